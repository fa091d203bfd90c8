// Live channels, live recommendations, the programmes on air and a channel's day bill.
#include "tests/api/ApiTest.h"

#include "app/model/OVCurrentLiveScheduleInfo.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OVLiveRecommendInfo.h"
#include "sandbox/Content.h"

#include <chrono>
#include <functional>

using namespace apitest;

namespace {

// What one live callback received: how often, how many rows, and the flag of the
// recommendations (true for the others).
struct LiveResult {
    int calls = 0;
    size_t rows = 0;
    bool flag = true;
};

enum class LiveRequest { Channels, Recommend, Current, DayBill };

std::string today()
{
    using namespace std::chrono;
    return sandbox::publisherDate(duration<double>(system_clock::now().time_since_epoch()).count());
}

class LiveRequestsTest : public ApiStoreTest {
protected:
    // Sends one request, waits for its completion and checks it called back once.
    LiveResult run(LiveRequest which, const std::optional<std::string>& positionId = std::nullopt,
                   const std::string& channelId = "lanyu-news", const std::string& day = today(), bool cancel = false)
    {
        auto result = std::make_shared<LiveResult>();
        std::shared_ptr<net::Task> task;
        switch (which) {
        case LiveRequest::Channels:
            task = CommonNetwork::requestOVLiveChannelInfoWithFinishBlock([result](OVLiveChannelInfoList rows) {
                ++result->calls;
                result->rows = rows.size();
            });
            break;
        case LiveRequest::Recommend:
            task = CommonNetwork::requestOVRecommendLiveInfoPositionId(positionId,
                                                                       [result](OVLiveRecommendInfoList rows, bool ok) {
                                                                           ++result->calls;
                                                                           result->rows = rows.size();
                                                                           result->flag = ok;
                                                                       });
            break;
        case LiveRequest::Current:
            task = CommonNetwork::requestOVCurrentLiveInfoWithFinishBlock(
                [result](std::map<std::string, OVLiveScheduleList> byChannel) {
                    ++result->calls;
                    result->rows = byChannel.size();
                });
            break;
        case LiveRequest::DayBill:
            task = CommonNetwork::requestOVLiveChannelInfoListOfChannelId(channelId, day,
                                                                          [result](OVLiveScheduleList bill) {
                                                                              ++result->calls;
                                                                              result->rows = bill.size();
                                                                          });
            break;
        }
        EXPECT_TRUE(task);
        if (cancel)
            task->cancel();
        EXPECT_TRUE(waitForTask(task));
        base::RunLoop::main().drain();
        EXPECT_EQ(result->calls, 1);
        return *result;
    }

    static const char* pathOf(LiveRequest which)
    {
        switch (which) {
        case LiveRequest::Channels: return "api/liveAddress";
        case LiveRequest::Recommend: return "api/liveRecommend";
        case LiveRequest::Current: return "api/currentLiveInfo";
        case LiveRequest::DayBill: return "api/liveInfo";
        }
        return "";
    }
};

} // namespace

// Path, method and query of each request; the programmes on air go without "adapterNo";
// a missing position, channel or day is sent as an empty value.
TEST_F(LiveRequestsTest, WhatTheSandboxSees)
{
    const std::string v = CommonNetwork::adapterNo();
    struct Case {
        LiveRequest which;
        std::optional<std::string> position;
        std::string channelId, day;
        std::string query;
    };
    const std::vector<Case> cases = {
        {LiveRequest::Channels, {}, "", "", "adapterNo=" + v + "&platformType=iPhone&protocol=1.0.0"},
        {LiveRequest::Recommend,
         {},
         "",
         "",
         "adapterNo=" + v + "&platformType=iPhone&pageSize=20&positionId=&protocol=1.0.0"},
        {LiveRequest::Recommend, "lr020", "", "",
         "adapterNo=" + v + "&platformType=iPhone&pageSize=20&positionId=lr020&protocol=1.0.0"},
        {LiveRequest::Current, {}, "", "", "platformType=iPhone&protocol=1.0.0"},
        {LiveRequest::DayBill,
         {},
         "lanyu-news",
         "2024-03-05",
         "adapterNo=" + v + "&platformType=iPhone&protocol=1.0.0&day=2024-03-05&channelId=lanyu-news"},
        {LiveRequest::DayBill, {}, "", "", "adapterNo=" + v + "&platformType=iPhone&protocol=1.0.0&day=&channelId="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        server->clearRequests();
        run(c.which, c.position, c.channelId, c.day);
        auto requests = seen(sandbox::Role::Api, pathOf(c.which));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(queryText(requests[0]), c.query);
    }
}

// What each callback gets for each kind of reply; stored channels and recommendations
// stay through every failure.
TEST_F(LiveRequestsTest, Outcomes)
{
    ASSERT_EQ(run(LiveRequest::Channels).rows, 6u);
    ASSERT_EQ(run(LiveRequest::Recommend).rows, 20u);

    struct Case {
        Outcome outcome;
        bool usable; // a good reply
        bool dictionary; // the recommendations' flag: a dictionary came back
    };
    const std::vector<Case> outcomes = {
        {Outcome::Good, true, true},        {Outcome::WrongShape, false, false}, {Outcome::Malformed, false, false},
        {Outcome::Status500, false, false}, {Outcome::Timeout, false, false},
    };
    // The recommendations page after the stored ones, so a good reply adds the last six.
    const std::vector<std::pair<LiveRequest, size_t>> requests = {
        {LiveRequest::Channels, 6}, {LiveRequest::Recommend, 6}, {LiveRequest::Current, 6}, {LiveRequest::DayBill, 7}};
    for (const auto& [which, goodRows] : requests) {
        for (const auto& c : outcomes) {
            SCOPED_TRACE(std::string(pathOf(which)) + ": " + outcomeName(c.outcome));
            if (which == LiveRequest::Recommend)
                run(LiveRequest::Recommend); // back to the first page
            applyOutcome(sandbox::rolePath(sandbox::Role::Api, pathOf(which)), c.outcome);
            auto result = run(which, std::string("lr020"));
            EXPECT_EQ(result.rows, c.usable ? goodRows : 0u);
            if (which == LiveRequest::Recommend) {
                EXPECT_EQ(result.flag, c.dictionary);
                EXPECT_EQ(OVLiveRecommendInfo::getAllOVLiveRecommendInfo().size(), c.usable ? 26u : 20u);
            }
            EXPECT_EQ(OVLiveChannelInfo::getAllLiveChannels().size(), 6u);
            server->clearFaults();
            CommonNetwork::setTimeoutScale(1);
        }
    }
}

// A dictionary without the list, or with an empty one: no rows; the recommendations
// still say true, and a first page has emptied the stored ones, a later page has not.
TEST_F(LiveRequestsTest, DictionaryWithoutAList)
{
    run(LiveRequest::Channels);
    for (const char* body : {"{}", R"({"liveInfo": [], "body": [], "currentLiveInfo": [], "schedule": []})"}) {
        SCOPED_TRACE(body);
        run(LiveRequest::Recommend);
        for (auto which : {LiveRequest::Channels, LiveRequest::Recommend, LiveRequest::Current, LiveRequest::DayBill})
            server->setFault(sandbox::rolePath(sandbox::Role::Api, pathOf(which)), sandbox::Fault{.body = body});
        EXPECT_EQ(run(LiveRequest::Channels).rows, 0u);
        EXPECT_EQ(OVLiveChannelInfo::getAllLiveChannels().size(), 6u) << "an empty list keeps the channels";
        EXPECT_EQ(run(LiveRequest::Current).rows, 0u);
        EXPECT_EQ(run(LiveRequest::DayBill).rows, 0u);

        auto later = run(LiveRequest::Recommend, std::string("lr020"));
        EXPECT_TRUE(later.flag);
        EXPECT_EQ(OVLiveRecommendInfo::getAllOVLiveRecommendInfo().size(), 20u);
        auto first = run(LiveRequest::Recommend);
        EXPECT_TRUE(first.flag);
        EXPECT_EQ(first.rows, 0u);
        EXPECT_TRUE(OVLiveRecommendInfo::getAllOVLiveRecommendInfo().empty());
        server->clearFaults();
    }
}

// A first page (no position) replaces the stored recommendations; a later page appends;
// an empty, present position deletes nothing.
TEST_F(LiveRequestsTest, RecommendationPages)
{
    auto first = run(LiveRequest::Recommend);
    EXPECT_TRUE(first.flag);
    EXPECT_EQ(first.rows, 20u);
    EXPECT_EQ(run(LiveRequest::Recommend, std::string("lr020")).rows, 6u);
    auto all = OVLiveRecommendInfo::getAllOVLiveRecommendInfo();
    ASSERT_EQ(all.size(), 26u);
    EXPECT_EQ(all.front()->itemId(), "lr001");
    EXPECT_EQ(all.back()->itemId(), "lr026");
    EXPECT_EQ(all.back()->index(), 25);

    // An empty position asks for the first page again, which adds nothing new.
    auto empty = run(LiveRequest::Recommend, std::string(""));
    EXPECT_TRUE(empty.flag);
    EXPECT_EQ(empty.rows, 0u);
    EXPECT_EQ(OVLiveRecommendInfo::getAllOVLiveRecommendInfo().size(), 26u);

    EXPECT_EQ(run(LiveRequest::Recommend).rows, 20u);
    EXPECT_EQ(OVLiveRecommendInfo::getAllOVLiveRecommendInfo().size(), 20u);
}

// The sandbox's programmes: one on air per channel, and a whole day's bill dated that day.
TEST_F(LiveRequestsTest, ProgrammesOnAirAndDayBill)
{
    std::map<std::string, OVLiveScheduleList> onAir;
    auto task = CommonNetwork::requestOVCurrentLiveInfoWithFinishBlock([&](auto byChannel) { onAir = byChannel; });
    ASSERT_TRUE(waitForTask(task));
    ASSERT_EQ(onAir.size(), 6u);
    ASSERT_FALSE(onAir["lanyu-news"].empty());
    EXPECT_FALSE(onAir["lanyu-news"][0]->programTitle.empty());
    EXPECT_LT(onAir["lanyu-news"][0]->startTime, onAir["lanyu-news"][0]->endTime);

    OVLiveScheduleList bill;
    task = CommonNetwork::requestOVLiveChannelInfoListOfChannelId("lanyu-news", "2024-02-28",
                                                                  [&](OVLiveScheduleList b) { bill = b; });
    ASSERT_TRUE(waitForTask(task));
    ASSERT_EQ(bill.size(), 7u);
    EXPECT_EQ(bill[0]->programTitle, "澜屿早新闻");
    EXPECT_EQ(bill[0]->startTime, "2024-02-28 00:00:00");
    EXPECT_EQ(bill.back()->endTime, "2024-02-29 00:00:00");

    for (const auto& [channel, day] : std::vector<std::pair<std::string, std::string>>{
             {"", "2024-02-28"}, {"lanyu-news", ""}, {"lanyu-news", "2024-2-28"}, {"nosuch", "2024-02-28"}}) {
        SCOPED_TRACE(channel + " " + day);
        EXPECT_EQ(run(LiveRequest::DayBill, std::nullopt, channel, day).rows, 0u);
    }
}

// A cancelled request of any of the four calls back once with nothing (and false).
TEST_F(LiveRequestsTest, CancelCallsBackOnceWithNothing)
{
    for (auto which : {LiveRequest::Channels, LiveRequest::Recommend, LiveRequest::Current, LiveRequest::DayBill}) {
        SCOPED_TRACE(pathOf(which));
        server->setFault(sandbox::rolePath(sandbox::Role::Api, pathOf(which)), sandbox::Fault{.delay = 2});
        auto result = run(which, std::nullopt, "lanyu-news", today(), true);
        EXPECT_EQ(result.rows, 0u);
        EXPECT_FALSE(which == LiveRequest::Recommend && result.flag);
    }
}
