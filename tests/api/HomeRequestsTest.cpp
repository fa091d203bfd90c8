// Home lists by refresh kind and the video channel lists.
#include "tests/api/ApiTest.h"

#include "app/api/NetFailure.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "platform/base/Dispatch.h"

using namespace apitest;

namespace {

struct HomeResult {
    int calls = 0;
    OVHomeList body;
    OVHomeInfoList header;
    std::optional<std::string> failure;
};

// "20_001,20_002,|,..." with "|" for the marker.
std::string ids(const OVHomeList& list)
{
    std::string text;
    for (const auto& entry : list)
        text += (text.empty() ? "" : ",") + (entry.isFlag() ? std::string("|") : entry.info->infoId());
    return text;
}

class HomeRequestsTest : public ApiStoreTest {
protected:
    std::shared_ptr<HomeResult> load(const std::string& channelId, unsigned kind, const std::string& showType,
                                     const std::string& lastId = "")
    {
        auto result = std::make_shared<HomeResult>();
        lastTask = CommonNetwork::requestHomeDataWithId(
            channelId, kind, showType, lastId, false,
            [result](OVHomeList body, OVHomeInfoList header, std::optional<std::string> failure) {
                ++result->calls;
                result->body = std::move(body);
                result->header = std::move(header);
                result->failure = std::move(failure);
            });
        if (lastTask) {
            EXPECT_TRUE(waitForTask(lastTask));
        }
        base::RunLoop::main().drain();
        EXPECT_EQ(result->calls, 1);
        return result;
    }

    sandbox::RequestRecord lastHomeRequest() const
    {
        auto all = seen(sandbox::Role::Api, "api/homePageList");
        return all.empty() ? sandbox::RequestRecord{} : all.back();
    }

    std::shared_ptr<net::Task> lastTask;
};

} // namespace

// What each refresh kind sends: operation, page size, and the server time of the
// channel's last first load or pull-down, or the list cursor.
TEST_F(HomeRequestsTest, QueryByRefreshKind)
{
    DeviceInfo::setLoginUserIdSource([] { return std::string("u42"); });
    const std::string common = "adapterNo=" + CommonNetwork::adapterNo()
        + "&platformType=iPhone&isNotModified=1&protocol=1.0.1&deviceId=" + DeviceInfo::GetUserKey() + "&userId=u42";

    load("21", 1, "picture");
    EXPECT_EQ(queryText(lastHomeRequest()), "channelId=21&" + common + "&pageSize=20&operation=down&requireTime=")
        << "a pull-down on a channel that never had a server time";

    load("20", 0, "mix");
    EXPECT_EQ(queryText(lastHomeRequest()), "channelId=20&" + common + "&pageSize=20&operation=default&requireTime=");
    const std::string serverTime = GeneralUtils::getMixSystimeWithChannelId("20");
    ASSERT_FALSE(serverTime.empty());

    load("20", 1, "mix");
    EXPECT_EQ(queryText(lastHomeRequest()),
              "channelId=20&" + common + "&pageSize=6&operation=down&requireTime=" + serverTime);

    load("21", 2, "picture", "210020");
    EXPECT_EQ(queryText(lastHomeRequest()), "channelId=21&" + common + "&pageSize=20&operation=up&positionId=210020");
    load("21", 2, "picture", "");
    EXPECT_EQ(queryText(lastHomeRequest()), "channelId=21&" + common + "&pageSize=20&operation=up&positionId=");

    // Its own 6-second time-out, which the next request does not keep.
    EXPECT_DOUBLE_EQ(lastTask->originalRequest().timeout, 6);
    auto next = CommonNetwork::requestRelativeVideoWithGUID("g", "", "", {});
    EXPECT_DOUBLE_EQ(next->originalRequest().timeout, 15);
    next->cancel();
}

TEST_F(HomeRequestsTest, RefusedRequestsSendNothing)
{
    struct Case {
        std::string channelId;
        unsigned kind;
    };
    for (const auto& c : {Case{"", 0}, Case{"21", 3}, Case{"20", 7}}) {
        SCOPED_TRACE(c.channelId + "/" + std::to_string(c.kind));
        auto result = load(c.channelId, c.kind, "mix");
        EXPECT_FALSE(lastTask);
        EXPECT_EQ(result->failure, NetFailure::NullError);
    }
    EXPECT_TRUE(seen(sandbox::Role::Api, "api/homePageList").empty());
}

// A mixed channel: the first page, newer items in front of the last-seen marker, more
// items appended; a pull-up keeps the stored server time; never a header.
TEST_F(HomeRequestsTest, MixedChannelPagesAndMarker)
{
    auto first = load("20", 0, "mix");
    EXPECT_FALSE(first->failure);
    ASSERT_EQ(first->body.size(), 20u);
    EXPECT_EQ(first->body.front().info->infoId(), "20_001");
    EXPECT_TRUE(first->header.empty());
    const std::string time = GeneralUtils::getMixSystimeWithChannelId("20");

    auto newer = load("20", 1, "mix");
    ASSERT_EQ(newer->body.size(), 4u + 1u + 20u);
    EXPECT_TRUE(newer->body[4].isFlag()) << ids(newer->body);
    EXPECT_EQ(newer->body[5].info->infoId(), "20_001");
    EXPECT_TRUE(newer->header.empty());

    base::Settings::standard().setString("Mix_time_20", "1600000000000");
    auto more = load("20", 2, "mix", "200020");
    EXPECT_EQ(more->body.size(), 4u + 1u + 40u) << ids(more->body);
    EXPECT_EQ(more->body.back().info->infoId(), "20_040");
    EXPECT_EQ(GeneralUtils::getMixSystimeWithChannelId("20"), "1600000000000") << "a pull-up keeps the server time";
    (void)time;

    // A reply with a header still gives none on a mixed channel.
    applyOutcome(sandbox::rolePath(sandbox::Role::Api, "api/homePageList"), Outcome::WrongShape,
                 R"({"bodyList": [], "header": [{"infoId": "h1", "title": "头条", "memberType": "video"}]})");
    auto withHeader = load("20", 0, "mix");
    EXPECT_TRUE(withHeader->header.empty());
}

// An ordinary channel: body and header each stored; a pull-up hands back the stored header.
TEST_F(HomeRequestsTest, OrdinaryChannelKeepsItsHeaderOnPullUp)
{
    auto first = load("21", 0, "picture");
    ASSERT_EQ(first->body.size(), 20u);
    ASSERT_EQ(first->header.size(), 3u);
    auto more = load("21", 2, "picture", "210020");
    EXPECT_EQ(more->body.size(), 40u);
    EXPECT_EQ(more->header.size(), 3u);
    EXPECT_EQ(more->header.front()->infoId(), first->header.front()->infoId());
    EXPECT_EQ(OVHomeInfo::getBodyListWithChannelId("21", "picture").size(), 40u);
}

// What the callback gets for each kind of reply, with and without stored rows.
TEST_F(HomeRequestsTest, OutcomesAndStoredRows)
{
    struct Case {
        const char* name;
        Outcome outcome;
        std::string body;
        bool stored; // rows of channel 21 stored before
        std::optional<std::string> failure;
        size_t bodyRows;
        size_t headerRows;
    };
    const std::vector<Case> cases = {
        {"good", Outcome::Good, "", false, std::nullopt, 20, 3},
        {"empty lists, nothing stored", Outcome::WrongShape, R"({"bodyList": [], "header": []})", false,
         NetFailure::NullError, 0, 0},
        {"empty lists, rows stored", Outcome::WrongShape, R"({"bodyList": [], "header": []})", true, std::nullopt, 20,
         0},
        {"array, rows stored", Outcome::WrongShape, "[1]", true, std::nullopt, 20, 3},
        {"{}, nothing stored", Outcome::EmptyObject, "", false, NetFailure::NullError, 0, 0},
        {"malformed, rows stored", Outcome::Malformed, "", true, NetFailure::RequestError, 0, 0},
        {"500, rows stored", Outcome::Status500, "", true, NetFailure::RequestError, 0, 0},
        {"time-out, rows stored", Outcome::Timeout, "", true, NetFailure::RequestError, 0, 0},
    };
    const std::string path = sandbox::rolePath(sandbox::Role::Api, "api/homePageList");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OVHomeInfo::deleteAllDataWithChannelId("21");
        if (c.stored)
            load("21", 0, "picture");
        applyOutcome(path, c.outcome, c.body);
        auto result = load("21", 1, "picture");
        EXPECT_EQ(result->failure, c.failure);
        EXPECT_EQ(result->body.size(), c.bodyRows);
        EXPECT_EQ(result->header.size(), c.headerRows);
        if (c.stored) {
            EXPECT_EQ(OVHomeInfo::getBodyListWithChannelId("21", "picture").size(), 20u) << "stored rows stay";
        }
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
}

// A cancelled home list says so, once.
TEST_F(HomeRequestsTest, CancelReportsNetRequestCancel)
{
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/homePageList"), sandbox::Fault{.delay = 2});
    std::vector<std::optional<std::string>> failures;
    auto task = CommonNetwork::requestHomeDataWithId(
        "21", 0, "picture", "", false,
        [&](OVHomeList, OVHomeInfoList, std::optional<std::string> f) { failures.push_back(f); });
    task->cancel();
    ASSERT_TRUE(waitForTask(task));
    base::RunLoop::main().drain();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], NetFailure::RequestCancel);
}

// The search index of home videos follows first loads and pull-downs of channel "20".
TEST_F(HomeRequestsTest, SearchIndexAfterLoadsOfChannel20)
{
    load("20", 0, "mix");
    load("20", 1, "mix");
    load("20", 2, "mix", "200020");
    load("21", 0, "picture");
    EXPECT_EQ(delegate->count("addSearchItemsArray"), 2u);
}

TEST_F(HomeRequestsTest, ChannelLists)
{
    struct Case {
        bool recommend;
        std::optional<std::string> position, pid;
        std::string query;
    };
    const std::string v = CommonNetwork::adapterNo();
    const std::vector<Case> cases = {
        {true, std::nullopt, std::nullopt, "adapterNo=" + v + "&recommendNo=3,2&platformType=iPhone&protocol=1.0.1"},
        {false, std::nullopt, std::nullopt,
         "adapterNo=" + v + "&recommendNo=1&platformType=iPhone&protocol=1.0.1&pageSize=20"},
        {false, "c9", "",
         "adapterNo=" + v + "&recommendNo=1&platformType=iPhone&protocol=1.0.1&pageSize=20&pid=&positionId=c9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        server->clearRequests();
        std::optional<OVChannelInfoList> channels;
        auto task = CommonNetwork::requestOVChannelInfoIsRecommend(c.recommend, c.position, c.pid,
                                                                   [&](OVChannelInfoList list) { channels = list; });
        ASSERT_TRUE(waitForTask(task));
        ASSERT_TRUE(channels);
        auto requests = seen(sandbox::Role::Api, "api/channelInfo");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(queryText(requests[0]), c.query);
        if (!c.position) {
            EXPECT_FALSE(channels->empty());
        }
    }
    EXPECT_FALSE(OVChannelInfo::getRecommendChannels().empty());

    for (Outcome o : {Outcome::WrongShape, Outcome::Malformed, Outcome::Status500, Outcome::Timeout}) {
        SCOPED_TRACE(outcomeName(o));
        applyOutcome(sandbox::rolePath(sandbox::Role::Api, "api/channelInfo"), o, "[]");
        std::optional<OVChannelInfoList> channels;
        auto task = CommonNetwork::requestOVChannelInfoIsRecommend(true, std::nullopt, std::nullopt,
                                                                   [&](OVChannelInfoList list) { channels = list; });
        ASSERT_TRUE(waitForTask(task));
        ASSERT_TRUE(channels);
        EXPECT_TRUE(channels->empty());
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
}

// A page far longer than asked is imported twenty items a turn of the main loop: other work
// runs between the slices, and the rows, their order and the store come out as for a page
// imported at once (repeated ids and unacceptable items dropped as always).
TEST_F(HomeRequestsTest, ALongPageIsImportedInSlices)
{
    auto page = [](int count) {
        base::Value body = base::Value::array();
        for (int i = 0; i < count; ++i) {
            base::Value item = base::Value::object();
            // every seventh id repeats an earlier one; every eleventh item has no title
            const int id = i % 7 == 6 ? i - 3 : i;
            item["infoId"] = "L" + std::to_string(id);
            item["itemId"] = std::to_string(500000 + id);
            item["title"] = i % 11 == 10 ? std::string() : "长列表 " + std::to_string(i);
            item["memberType"] = "video";
            item["updateDate"] = "2023-11-14 10:00:00";
            item["memberItem"] = base::Value::object();
            item["memberItem"]["guid"] = "guid-" + std::to_string(id);
            body.push_back(std::move(item));
        }
        base::Value reply = base::Value::object();
        reply["bodyList"] = std::move(body);
        reply["header"] = base::Value::array();
        return base::toJson(reply);
    };
    const std::string path = sandbox::rolePath(sandbox::Role::Api, "api/homePageList");
    struct Case {
        const char* name;
        const char* channel;
        const char* showType;
        int items;
    };
    for (const Case& c : {Case{"picture, 300", "21", "picture", 300}, Case{"mixed, 137", "20", "mix", 137},
                          Case{"picture, 21", "22", "picture", 21}}) {
        SCOPED_TRACE(c.name);
        // at once, as a reference: the same items in pages short enough not to be sliced
        OVHomeInfo::deleteAllDataWithChannelId(c.channel);
        base::Value items = (*base::parseJson(page(c.items)))["bodyList"];
        OVHomeList reference =
            std::string(c.showType) == "mix" ? OVHomeInfo::saveMixInfo(items, 0, c.channel, c.showType, false) : [&] {
                OVHomeList l;
                for (auto& r : OVHomeInfo::saveOtherInfo(items, 0, c.channel, c.showType, false))
                    l.push_back({r});
                return l;
            }();
        OVHomeInfo::deleteAllDataWithChannelId(c.channel);

        server->setFault(path, sandbox::Fault{.body = page(c.items)});
        int turnsBetween = 0;
        bool delivered = false;
        std::function<void()> tick = [&] {
            if (delivered)
                return;
            ++turnsBetween;
            base::dispatch::main(tick);
        };
        auto result = std::make_shared<HomeResult>();
        lastTask = CommonNetwork::requestHomeDataWithId(c.channel, 0, c.showType, "", false,
                                                        [&, result](OVHomeList body, OVHomeInfoList, auto failure) {
                                                            delivered = true;
                                                            ++result->calls;
                                                            result->body = std::move(body);
                                                            result->failure = failure;
                                                        });
        base::dispatch::main(tick);
        ASSERT_TRUE(waitForTask(lastTask));
        base::RunLoop::main().drain();
        EXPECT_EQ(result->calls, 1);
        EXPECT_FALSE(result->failure);
        EXPECT_EQ(ids(result->body), ids(reference));
        EXPECT_EQ(OVHomeInfo::getBodyListWithChannelId(c.channel, c.showType).size(), reference.size());
        // a sliced page let the loop run between its slices
        EXPECT_GE(turnsBetween, (c.items - 1) / 20);
        server->clearFaults();
    }
}
