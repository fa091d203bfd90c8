#pragma once

#include <functional>
#include <memory>

#include "platform/base/Object.h"

namespace net {
class Task;
}

class ADNormalList;
class OVADConfigSubInfo;

// The requests of the API client that the ad models start: the ad list of a configured
// slot and the exposure upload. The API client derives from it and installs itself;
// while none is installed no request is made and no answer comes. Answers come on the
// main queue.
class ADRequestContext : public base::Object {
public:
    ~ADRequestContext() override;

    // The installed client, or nullptr.
    static std::shared_ptr<ADRequestContext> current();
    static void setCurrent(std::shared_ptr<ADRequestContext> context);

    using ListBlock = std::function<void(std::shared_ptr<ADNormalList>)>;
    // Asks the ad server for the slot's list (type 0 focus, 1 textbar, 2 banner; isMore:
    // the follow-up of a placeholder), stores the reply with ADNormalList::saveInfo and
    // hands over the stored list when it holds an ad, else nullptr. Returns the request's
    // task, or nullptr when no request is made (no ad id or no base address); block is
    // then never called.
    virtual std::shared_ptr<net::Task> requestADListWithInfo(const std::shared_ptr<OVADConfigSubInfo>& slot,
                                                             unsigned type, bool isMore, ListBlock block) = 0;
    // Posts the body of ADServiceImpress::getPostParamDic(); makes no request and never
    // calls back when that gives nothing; block hears whether the post succeeded.
    virtual void requestADServiceWithFinishedBlock(std::function<void(bool)> block) = 0;
};
