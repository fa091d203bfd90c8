// Home lists by refresh kind and the video channel lists.
#include "tests/api/ApiTest.h"

#include <set>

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

namespace {

// A reply of `count` items (and `headers` header items): every seventh repeats an earlier id,
// every eleventh has no title, every thirteenth a title longer than the store keeps.
std::string longPage(int count, const std::string& prefix = "L", int headers = 0)
{
    auto items = [&](int n, const std::string& idPrefix) {
        base::Value list = base::Value::array();
        for (int i = 0; i < n; ++i) {
            base::Value item = base::Value::object();
            const int id = i % 7 == 6 ? i - 3 : i;
            item["infoId"] = idPrefix + std::to_string(id);
            item["itemId"] = std::to_string(500000 + id);
            item["title"] = i % 11 == 10 ? std::string()
                : i % 13 == 12           ? std::string(3000, 'w') + " " + std::to_string(i)
                               : "长列表 " + std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'x');
            item["showType"] = i % 2 ? "standard" : "big";
            item["memberType"] = "video";
            item["updateDate"] = "2023-11-14 10:00:00";
            item["memberItem"] = base::Value::object();
            item["memberItem"]["guid"] = "guid-" + std::to_string(id);
            list.push_back(std::move(item));
        }
        return list;
    };
    base::Value reply = base::Value::object();
    reply["bodyList"] = items(count, prefix);
    reply["header"] = items(headers, prefix + "h");
    return base::toJson(reply);
}

// "id:lines,..." of rows, "|" for the marker.
std::string idsAndLines(const OVHomeList& list)
{
    std::string text;
    for (const auto& entry : list)
        text += (text.empty() ? "" : ",")
            + (entry.isFlag() ? std::string("|") : entry.info->infoId() + ":" + std::to_string(entry.info->lines()));
    return text;
}

OVHomeList entries(const OVHomeInfoList& rows)
{
    OVHomeList list;
    for (const auto& row : rows)
        list.push_back({row});
    return list;
}

} // namespace

// A page far longer than asked is turned into rows a part a turn of the main loop, the loop
// free between the parts: the rows, their order, their title lines and the stored lists come
// out as for the same page imported at once (repeated ids and unacceptable items dropped as
// always), for a first load, a pull-down (newer rows in front) and a pull-up (rows after the
// stored ones), and for a long header list.
TEST_F(HomeRequestsTest, ALongPageIsImportedInPartsWithTheLoopFreeBetween)
{
    const std::string path = sandbox::rolePath(sandbox::Role::Api, "api/homePageList");
    struct Case {
        const char* name;
        const char* channel;
        const char* showType;
        unsigned kind;
        int items;
        int headers;
    };
    for (const Case& c : {Case{"picture, first load of 450", "21", "picture", 0, 450, 0},
                          Case{"mixed, first load of 137", "20", "mix", 0, 137, 0},
                          Case{"mixed, pull-down of 300", "20", "mix", 1, 300, 0},
                          Case{"picture, pull-up of 260", "21", "picture", 2, 260, 0},
                          Case{"picture, 21 and a header list of 40", "22", "picture", 0, 21, 40}}) {
        SCOPED_TRACE(c.name);
        const bool mix = std::string(c.showType) == "mix";
        // stored rows before the page: a first page of other items
        const std::string earlier = longPage(12, "E");
        auto storeEarlier = [&] {
            OVHomeInfo::deleteAllDataWithChannelId(c.channel);
            if (c.kind == 0)
                return;
            base::Value items = (*base::parseJson(earlier))["bodyList"];
            if (mix)
                OVHomeInfo::saveMixInfo(items, 0, c.channel, c.showType, false);
            else
                OVHomeInfo::saveOtherInfo(items, 0, c.channel, c.showType, false);
        };
        auto stored = [&] {
            return idsAndLines(entries(OVHomeInfo::getBodyListWithChannelId(c.channel, c.showType))) + " / "
                + idsAndLines(entries(OVHomeInfo::getHeaderListWithChannelId(c.channel, c.showType)));
        };

        // at once, as a reference
        storeEarlier();
        base::Value reply = *base::parseJson(longPage(c.items, "L", c.headers));
        const int kind = static_cast<int>(c.kind);
        const OVHomeList reference = mix
            ? OVHomeInfo::saveMixInfo(reply["bodyList"], kind, c.channel, c.showType, false)
            : entries(OVHomeInfo::saveOtherInfo(reply["bodyList"], kind, c.channel, c.showType, false));
        const OVHomeInfoList referenceHeader = c.headers
            ? OVHomeInfo::saveOtherInfo(reply["header"], kind, c.channel, c.showType, true)
            : OVHomeInfoList{};
        const std::string referenceStored = stored();

        storeEarlier();
        server->setFault(path, sandbox::Fault{.body = longPage(c.items, "L", c.headers)});
        auto result = std::make_shared<HomeResult>();
        lastTask = CommonNetwork::requestHomeDataWithId(c.channel, c.kind, c.showType, "500010", false,
                                                        [result](OVHomeList body, OVHomeInfoList header, auto failure) {
                                                            ++result->calls;
                                                            result->body = std::move(body);
                                                            result->header = std::move(header);
                                                            result->failure = failure;
                                                        });
        ASSERT_TRUE(waitForTask(lastTask));
        base::RunLoop::main().drain();
        EXPECT_EQ(result->calls, 0) << "the reply is not turned into rows in one go";
        // The loop a turn at a time: wait for the turn (titles are counted on the pool first),
        // look at the stored rows, then move the clock to the next turn's timer alone.
        std::set<size_t> rowsBetweenTurns;
        for (int turn = 0; turn < 2000 && !result->calls; ++turn) {
            ASSERT_TRUE(waitFor([&] { return result->calls > 0 || base::RunLoop::main().nextDueIn() >= 0; }));
            if (!result->calls) {
                rowsBetweenTurns.insert(OVHomeInfo::getBodyListWithChannelId(c.channel, c.showType).size()
                                        + OVHomeInfo::getHeaderListWithChannelId(c.channel, c.showType).size());
                advance(base::RunLoop::main().nextDueIn());
            }
        }
        ASSERT_EQ(result->calls, 1);
        EXPECT_FALSE(result->failure);
        // more than a turn's rows, or a header list after the body: stored in parts
        if (c.items > 200 || c.headers > 0) {
            EXPECT_GE(rowsBetweenTurns.size(), 2u);
        }
        EXPECT_EQ(idsAndLines(result->body), idsAndLines(reference));
        EXPECT_EQ(idsAndLines(entries(result->header)), idsAndLines(entries(referenceHeader)));
        EXPECT_EQ(stored(), referenceStored);
        server->clearFaults();
    }
}

// While a long page of a channel is on its way into rows, the channel's later replies wait
// for it: they are delivered after it, in the order they came, and the last one's rows stay.
TEST_F(HomeRequestsTest, LaterRepliesOfAChannelWaitForItsLongPage)
{
    const std::string path = sandbox::rolePath(sandbox::Role::Api, "api/homePageList");
    std::vector<std::string> delivered;
    auto request = [&](const std::string& name) {
        return CommonNetwork::requestHomeDataWithId(
            "21", 0, "picture", "", false, [&delivered, name](OVHomeList body, OVHomeInfoList, auto failure) {
                delivered.push_back(name + (failure ? " failed" : "") + " " + std::to_string(body.size()));
            });
    };
    server->setFault(path, sandbox::Fault{.body = longPage(400)});
    ASSERT_TRUE(waitForTask(request("long")));
    server->setFault(path, sandbox::Fault{.body = longPage(5, "S")});
    ASSERT_TRUE(waitForTask(request("short")));
    server->setFault(path, sandbox::Fault{.status = 500});
    ASSERT_TRUE(waitForTask(request("failing")));
    EXPECT_TRUE(delivered.empty());
    // another channel does not wait
    server->clearFaults();
    auto other = load("22", 0, "picture");
    EXPECT_FALSE(other->body.empty());
    EXPECT_TRUE(delivered.empty());

    for (int turn = 0; turn < 2000 && delivered.size() < 3; ++turn) {
        waitFor([&] { return delivered.size() >= 3 || base::RunLoop::main().nextDueIn() >= 0; }, 0.05);
        advance(0.016);
    }
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0].rfind("long ", 0), 0u) << delivered[0];
    EXPECT_EQ(delivered[1], "short 5");
    EXPECT_EQ(delivered[2], "failing failed 0");
    EXPECT_EQ(ids(entries(OVHomeInfo::getBodyListWithChannelId("21", "picture"))), "S0,S1,S2,S3,S4");
}
