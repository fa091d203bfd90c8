#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/ADNormalList.h"
#include "app/model/ADRequestContext.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/OVADConfigSubInfo.h"
#include "platform/net/SessionConfig.h"
#include "platform/net/Task.h"

// Stands in for the API client's ad requests: it records them and answers when the
// test says so, storing replies as the client does.
class FakeADRequestContext : public ADRequestContext {
public:
    struct ListRequest {
        std::shared_ptr<OVADConfigSubInfo> slot;
        std::string adId;
        unsigned type;
        bool isMore;
        ListBlock block;
    };

    // A task for a request that was made.
    class FakeTask : public net::Task {
    public:
        FakeTask()
            : net::Task(std::make_shared<net::SessionConfig>(), net::Request::get("http://127.0.0.1/"))
        {
        }
    };

    std::shared_ptr<net::Task> requestADListWithInfo(const std::shared_ptr<OVADConfigSubInfo>& slot, unsigned type,
                                                     bool isMore, ListBlock block) override
    {
        if (!slot || slot->adId.empty() || refuseRequests)
            return nullptr;
        lists.push_back({slot, slot->adId, type, isMore, std::move(block)});
        return std::make_shared<FakeTask>();
    }

    // Answers the oldest open list request with a reply dictionary (stored as the client
    // stores it) or with nothing.
    void answerList(const std::optional<std::string>& replyJson)
    {
        ASSERT_FALSE(lists.empty());
        ListRequest request = std::move(lists.front());
        lists.pop_front();
        std::shared_ptr<ADNormalList> list;
        if (replyJson)
            list = ADNormalList::saveInfo(*base::parseJson(*replyJson), request.slot, static_cast<int>(request.type),
                                          request.isMore);
        request.block(list && !list->adInfoList().empty() ? list : nullptr);
    }

    void requestADServiceWithFinishedBlock(std::function<void(bool)> block) override
    {
        auto body = ADServiceImpress::getPostParamDic();
        if (!body)
            return;
        uploads.push_back(*body);
        uploadBlocks.push_back(std::move(block));
    }

    void finishUpload(bool ok)
    {
        ASSERT_FALSE(uploadBlocks.empty());
        auto block = std::move(uploadBlocks.front());
        uploadBlocks.pop_front();
        block(ok);
    }

    bool refuseRequests = false;
    std::deque<ListRequest> lists;
    std::vector<base::Value> uploads;
    std::deque<std::function<void(bool)>> uploadBlocks;
};
