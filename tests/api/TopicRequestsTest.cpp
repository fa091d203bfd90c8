// Topic channel pages by refresh kind and a topic's details.
#include "tests/api/ApiTest.h"

#include "app/api/NetFailure.h"
#include "app/model/OVHomeTopicInfo.h"
#include "app/model/OVTopicDetailInfo.h"
#include "app/model/OVVideoInfo.h"

using namespace apitest;

namespace {

// What one list callback handed back: body rows, header rows and the failure name, if any.
struct TopicResult {
    int calls = 0;
    OVHomeTopicInfoList body;
    OVHomeTopicInfoList header;
    std::optional<std::string> failure;
};

class TopicRequestsTest : public ApiStoreTest {
protected:
    // Sends a topic list request (show type "cmpptopic" and channel "29" by default) and may
    // cancel it at once. It then waits for the task, drains the main loop so late callbacks run,
    // and expects exactly one callback.
    TopicResult load(unsigned kind, const std::optional<std::string>& position = std::nullopt,
                     const std::string& showType = "cmpptopic", const std::string& channelId = "29",
                     bool cancel = false)
    {
        // The callback captures this shared_ptr, so the result outlives the request whenever it is
        // called.
        auto result = std::make_shared<TopicResult>();
        auto task = CommonNetwork::requestTopicListWithShowType(
            showType, kind, channelId, position,
            [result](OVHomeTopicInfoList body, OVHomeTopicInfoList header, std::optional<std::string> failure) {
                ++result->calls;
                result->body = std::move(body);
                result->header = std::move(header);
                result->failure = std::move(failure);
            });
        EXPECT_TRUE(task);
        // Cancelling straight after sending comes before any delayed reply can arrive.
        if (cancel)
            task->cancel();
        EXPECT_TRUE(waitForTask(task));
        base::RunLoop::main().drain();
        EXPECT_EQ(result->calls, 1);
        return *result;
    }

    // The detail counterpart of load. `calls`, when given, receives how many times the callback
    // ran.
    std::shared_ptr<OVTopicDetailInfo> detail(const std::string& type, const std::string& id, int* calls = nullptr)
    {
        auto result = std::make_shared<std::shared_ptr<OVTopicDetailInfo>>();
        auto count = std::make_shared<int>(0);
        auto task = CommonNetwork::requestTopicDetailWithType(type, id, [result, count](auto topic) {
            ++*count;
            *result = topic;
        });
        EXPECT_TRUE(waitForTask(task));
        base::RunLoop::main().drain();
        EXPECT_EQ(*count, 1);
        if (calls)
            *calls = *count;
        return *result;
    }

    // Returns the latest recorded request for the path, or an empty record when none was seen, so
    // back() is never called on an empty list.
    sandbox::RequestRecord last(const char* path) const
    {
        auto all = seen(sandbox::Role::Api, path);
        return all.empty() ? sandbox::RequestRecord{} : all.back();
    }
};

// Full sandbox paths that the fault and outcome helpers take.
const std::string kListPath = sandbox::rolePath(sandbox::Role::Api, "api/topicList");
const std::string kDetailPath = sandbox::rolePath(sandbox::Role::Api, "api/detailTopic");

} // namespace

// The query of each kind: a "mix" show type asks for 6 on every refresh kind, any other
// for 20; the kind itself is not sent; a missing position goes as an empty value.
TEST_F(TopicRequestsTest, WhatTheSandboxSees)
{
    // Every list and detail query ends with this tail.
    const std::string tail = "&protocol=1.0.0&adapterNo=" + CommonNetwork::adapterNo();
    struct Case {
        std::string showType;
        unsigned kind;
        std::optional<std::string> position;
        std::string query;
    };
    // No position and an empty position both send "positionId=" with an empty value.
    const std::vector<Case> cases = {
        {"cmpptopic", 0, {}, "platformType=iPhone&channelId=29&itemType=cmpptopic&pageSize=20&positionId=" + tail},
        {"cmpptopic", 2, "t020",
         "platformType=iPhone&channelId=29&itemType=cmpptopic&pageSize=20&positionId=t020" + tail},
        {"mix", 0, {}, "platformType=iPhone&channelId=29&itemType=mix&pageSize=6&positionId=" + tail},
        {"mix", 1, "", "platformType=iPhone&channelId=29&itemType=mix&pageSize=6&positionId=" + tail},
        {"mix", 2, "t006", "platformType=iPhone&channelId=29&itemType=mix&pageSize=6&positionId=t006" + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        load(c.kind, c.position, c.showType);
        EXPECT_EQ(last("api/topicList").method, "GET");
        EXPECT_EQ(queryText(last("api/topicList")), c.query);
    }

    detail("lianbo", "t002");
    EXPECT_EQ(queryText(last("api/detailTopic")), "platformType=iPhone&itemId=t002&itemType=lianbo" + tail);
    // Unlike the list request, an empty type and id are still sent, with empty values.
    detail("", "");
    EXPECT_EQ(queryText(last("api/detailTopic")), "platformType=iPhone&itemId=&itemType=" + tail);
}

// An empty channel id or show type sends nothing and never calls back.
TEST_F(TopicRequestsTest, RefusedListSendsNothing)
{
    int calls = 0;
    auto block = [&](OVHomeTopicInfoList, OVHomeTopicInfoList, std::optional<std::string>) { ++calls; };
    // An empty show type or channel id returns no task.
    EXPECT_FALSE(CommonNetwork::requestTopicListWithShowType("", 0, "29", std::nullopt, block));
    EXPECT_FALSE(CommonNetwork::requestTopicListWithShowType("cmpptopic", 0, "", std::nullopt, block));
    base::RunLoop::main().drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(seen(sandbox::Role::Api, "api/topicList").empty());
}

// First load with its header, a pull-up that appends and keeps the stored header, and
// a pull-down that replaces both.
TEST_F(TopicRequestsTest, PagesByRefreshKind)
{
    // The first load (kind 0) gives 20 body rows with "t001" first, and 3 header rows.
    auto first = load(0);
    EXPECT_FALSE(first.failure);
    ASSERT_EQ(first.body.size(), 20u);
    ASSERT_EQ(first.header.size(), 3u);
    EXPECT_EQ(first.body.front()->itemId(), "t001");

    // A pull-up (kind 2) from t020 hands back the stored rows plus the new ones: 20 + 6 = 26,
    // ending at "t026".
    auto more = load(2, std::string("t020"));
    EXPECT_FALSE(more.failure);
    ASSERT_EQ(more.body.size(), 26u);
    EXPECT_EQ(more.body.back()->itemId(), "t026");
    ASSERT_EQ(more.header.size(), 3u);
    // The header is the stored one from the first load, not a new one.
    EXPECT_EQ(more.header.front()->itemId(), first.header.front()->itemId());

    // A pull-down (kind 1) replaces both lists, and the store then holds 20 body and 3 header
    // rows.
    auto down = load(1);
    EXPECT_EQ(down.body.size(), 20u);
    EXPECT_EQ(down.header.size(), 3u);
    EXPECT_EQ(OVHomeTopicInfo::getBodyListWithChannelId("29", "cmpptopic").size(), 20u);
    EXPECT_EQ(OVHomeTopicInfo::getHeaderListWithChannelId("29", "cmpptopic").size(), 3u);
}

// What the callback gets for each kind of reply, with and without stored rows; a
// failure never hands back or removes the stored rows.
TEST_F(TopicRequestsTest, ListOutcomes)
{
    struct Case {
        const char* name;
        Outcome outcome;
        std::string body;
        bool stored;
        std::optional<std::string> failure;
        size_t bodyRows, headerRows;
    };
    // With nothing stored, an unusable reply fails with NullError. With rows stored, the stored
    // rows come back with no failure, except that empty reply lists give no header. Request
    // failures give RequestError with no rows, even though the store keeps its 20.
    const std::vector<Case> cases = {
        {"good", Outcome::Good, "", false, std::nullopt, 20, 3},
        {"array, nothing stored", Outcome::WrongShape, "[]", false, NetFailure::NullError, 0, 0},
        {"array, rows stored", Outcome::WrongShape, "[1]", true, std::nullopt, 20, 3},
        {"{}, rows stored", Outcome::EmptyObject, "", true, std::nullopt, 20, 3},
        {"empty lists, nothing stored", Outcome::WrongShape, R"({"bodyList": [], "header": []})", false,
         NetFailure::NullError, 0, 0},
        // the stored body, and no header: the reply had none
        {"empty lists, rows stored", Outcome::WrongShape, R"({"bodyList": [], "header": []})", true, std::nullopt, 20,
         0},
        {"malformed, rows stored", Outcome::Malformed, "", true, NetFailure::RequestError, 0, 0},
        {"500, rows stored", Outcome::Status500, "", true, NetFailure::RequestError, 0, 0},
        {"time-out, rows stored", Outcome::Timeout, "", true, NetFailure::RequestError, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties channel 29's store, so each case starts from nothing.
        OVHomeTopicInfo::deleteAllDataWithChannelId("29");
        // Seeds the store with a good first load before the fault is applied.
        if (c.stored)
            load(0);
        applyOutcome(kListPath, c.outcome, c.body);
        auto result = load(1);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.body.size(), c.bodyRows);
        EXPECT_EQ(result.header.size(), c.headerRows);
        if (c.stored) {
            // A failed or odd reply leaves the stored body rows in place.
            EXPECT_EQ(OVHomeTopicInfo::getBodyListWithChannelId("29", "cmpptopic").size(), 20u);
        }
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
}

TEST_F(TopicRequestsTest, CancelledListSaysSo)
{
    // Delays the reply so the immediate cancel inside load comes first.
    server->setFault(kListPath, sandbox::Fault{.delay = 2});
    auto result = load(0, std::nullopt, "cmpptopic", "29", true);
    // A cancel is reported as RequestCancel and hands back no rows.
    EXPECT_EQ(result.failure, NetFailure::RequestCancel);
    EXPECT_TRUE(result.body.empty());
}

// A topic's details with its sub-topics in order and its videos stored with the topic's
// kind and id; nothing for every other reply, a cancel included.
TEST_F(TopicRequestsTest, Details)
{
    // A good detail reply carries the topic, its sub-topics in order and their videos.
    auto topic = detail("lianbo", "t001");
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->title, "春运回家路");
    ASSERT_EQ(topic->subTopicList.size(), 3u);
    EXPECT_EQ(topic->subTopicList[0]->subTitle, "现场直击");
    const auto& videos = topic->subTopicList[0]->detailList;
    ASSERT_EQ(videos.size(), 3u);
    // Each video records the topic's kind, id and share address.
    EXPECT_TRUE(videos[0]->isChannelVideo());
    EXPECT_EQ(videos[0]->topicType(), "lianbo");
    EXPECT_EQ(videos[0]->topicId(), "t001");
    EXPECT_EQ(videos[0]->topicShareURL(), topic->topicShareURL);

    EXPECT_FALSE(detail("lianbo", "nosuch")) << "the sandbox answers {}";
    // Each failing outcome also gives no topic, still through exactly one callback.
    for (auto outcome : {Outcome::WrongShape, Outcome::Malformed, Outcome::Status500, Outcome::Timeout}) {
        SCOPED_TRACE(outcomeName(outcome));
        applyOutcome(kDetailPath, outcome);
        EXPECT_FALSE(detail("lianbo", "t001"));
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }

    server->setFault(kDetailPath, sandbox::Fault{.delay = 2});
    std::vector<std::shared_ptr<OVTopicDetailInfo>> calls;
    auto task = CommonNetwork::requestTopicDetailWithType("lianbo", "t001", [&](auto t) { calls.push_back(t); });
    // Cancelled before the delayed reply, the callback still runs once, with no topic.
    task->cancel();
    ASSERT_TRUE(waitForTask(task));
    base::RunLoop::main().drain();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0]);
}
