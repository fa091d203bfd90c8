// Self-media requests: what the sandbox sees, what each callback receives for every kind
// of reply and for a cancel, what is stored, and the follow round trip.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/api/NetFailure.h"
#include "app/model/OVHomeWeMediaInfo.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "platform/base/RunLoop.h"

using namespace apitest;

namespace {

using Summary = std::function<void(std::string)>;

// Runs the self-media requests of CommonNetwork against the sandbox server and compares, for each
// request, a single summary string of what its callback received. A table pairs each request name
// with its sandbox path and a lambda that fires the request and turns the callback's arguments
// into that summary. The fixture's run fires a request, optionally cancels it, waits for the task
// and drains the main run loop, so a test reads results such as "3 NetNullError", or "none" when
// no callback came. The tests check query strings, timeouts, replies of every kind, cancels, what
// ends up stored locally, and a follow and unfollow round trip. Several cases rely on state left
// by earlier ones, so their order matters.
template <typename List> std::string countOf(const std::optional<List>& list)
{
    // An absent list gives "nil" and a present one gives its size, so an empty list ("0
    // NetNullError") stays distinct from no list ("nil NetNullError") in the video pages cases.
    return list ? std::to_string(list->size()) : "nil";
}

std::string failureOf(const std::optional<std::string>& failure)
{
    // The leading space lets a joined summary read "nil NetRequestError", and no failure adds
    // nothing, so the result is just "4".
    return failure ? " " + *failure : "";
}

std::string yesNo(bool ok)
{
    // The leading space likewise joins "1" and true into "1 YES".
    return ok ? " YES" : " NO";
}

// The summary names the alternative the result holds. Stored rows give "rows N" and a raw
// base::Value list gives "list N"; the check-for-more call in FollowRoundTrip gives "list 2 YES".
// Anything else gives "nil".
std::string subscribeSummary(const CommonNetwork::WeMediaSubscribeResult& result, bool ok)
{
    if (auto rows = std::get_if<OVWeMediaInfoList>(&result))
        return "rows " + std::to_string(rows->size()) + yesNo(ok);
    if (auto list = std::get_if<base::Value>(&result))
        return "list " + std::to_string(list->size()) + yesNo(ok);
    return "nil" + yesNo(ok);
}

// name is the key request() looks up. path is the sandbox path whose faults and records belong to
// this request.
struct Request {
    const char* name;
    std::string path;
    // Sends the request; the summary of what the callback received goes to `done`.
    std::function<std::shared_ptr<net::Task>(Summary)> fire;
};

// The argument values here are the ones RequestsAsSent expects to find in each query. For example,
// "hot" and page 1 for video pages show up as type=hot and pageNo=1.
std::vector<Request> requests()
{
    return {
        {"follow state", "api/subscribeInfo",
         [](Summary done) {
             // A reply is turned back into JSON, so the Good case compares the whole body; no
             // reply gives "nil".
             return CommonNetwork::requestGetSubInfoWithWeMediaId(
                 "1001", "u100", [done](std::optional<base::Value> r) { done(r ? base::toJson(*r) : "nil"); });
         }},
        {"video pages", "api/weMediaVideoList",
         [](Summary done) {
             return CommonNetwork::requestGetWeMediaInfoWithWeMediaId(
                 "1001", 1, "u100", "hot", "", 0,
                 [done](auto pages, auto failure) { done(countOf(pages) + failureOf(failure)); });
         }},
        {"recommendations", "api/weMediaRecommendList",
         [](Summary done) {
             return CommonNetwork::requestGetEditRecomWeMediaInfo(
                 "", "u100", [done](auto accounts, auto failure) { done(countOf(accounts) + failureOf(failure)); });
         }},
        {"follow switch", "api/subscribe",
         [](Summary done) {
             // true asks to follow, which is sent as operate=1.
             return CommonNetwork::requestSubWeMediaWithWeMediaID("1001", "u100", true,
                                                                  [done](bool ok) { done(ok ? "YES" : "NO"); });
         }},
        {"categories", "api/weMediaCate",
         [](Summary done) {
             return CommonNetwork::requestWeMediaTypeListWithBlock(
                 [done](OVWeMeidaChannelInfoList rows) { done(std::to_string(rows.size())); });
         }},
        {"category accounts", "api/weMediaList",
         [](Summary done) {
             // The "18" shows up as pageSize=18 in the query.
             return CommonNetwork::requestWeMediaListWithWeMediaCId(
                 "101", 1, "u100", "18", "", 0, true,
                 [done](auto accounts, auto failure) { done(countOf(accounts) + failureOf(failure)); });
         }},
        {"search", "api/searchWeMedia",
         [](Summary done) {
             // The empty position id makes this a first page, which replaces any earlier search
             // results in the store (see StoredListsAndFallbacks).
             return CommonNetwork::requestSearchWeMediaWithKeyWord(
                 "城市", "u100", "20", "", [done](auto rows, bool ok) { done(countOf(rows) + yesNo(ok)); });
         }},
        {"followed accounts", "api/subscribeWeMedia",
         [](Summary done) {
             // With false the rows are stored; passing true instead hands back the raw list and
             // stores nothing, as FollowRoundTrip shows.
             return CommonNetwork::requestOrvelUserSubscribeWeMediaListWithPositionId(
                 "", false, [done](auto result, bool ok) { done(subscribeSummary(result, ok)); });
         }},
    };
}

class WeMediaRequestsTest : public ApiStoreTest {
protected:
    // A linear search by name. An unknown name throws, so a mistyped case fails the test instead
    // of matching nothing.
    const Request& request(const std::string& name)
    {
        for (const auto& r : m_requests)
            if (r.name == name)
                return r;
        throw std::runtime_error("no request " + name);
    }

    // Sends a request and waits for its task; "none" when the callback never came.
    std::string run(const Request& r, bool cancel = false)
    {
        // Every call is collected, so a second callback shows up in the size check below instead
        // of overwriting the first.
        std::vector<std::string> results;
        // The callback writes into this local vector, which is why the wait and the drain below
        // come before the return.
        auto task = r.fire([&](std::string s) { results.push_back(std::move(s)); });
        // The cancel comes right after firing; the Cancelled test delays replies so that none can
        // arrive first.
        if (cancel)
            task->cancel();
        // Even a cancelled task has to finish within the wait.
        EXPECT_TRUE(waitForTask(task));
        // Callbacks can be queued on the main loop, and draining runs them before results is read.
        base::RunLoop::main().drain();
        EXPECT_LE(results.size(), 1u);
        return results.empty() ? "none" : results.front();
    }

    std::string run(const std::string& name) { return run(request(name)); }

    // Stores a login record. The followed accounts request takes its user from this record, as the
    // end of RequestsAsSent shows.
    void signIn(const std::string& userId)
    {
        OVLoginUserInfo::saveCurrentLgoinUserInfo(
            {{"userId", userId}, {"uname", "138****8000"}, {"nickname", "澜屿用户"}});
    }

    // Each fixture gets its own copy of the table.
    std::vector<Request> m_requests = requests();
};

} // namespace

TEST_F(WeMediaRequestsTest, RequestsAsSent)
{
    // Signing in is needed because the followed accounts query carries the stored user.
    signIn("u100");
    const std::string v = CommonNetwork::adapterNo();
    // Every expected query below ends with this t text.
    const std::string t = "1700000000";
    // This first pass leaves one record per path. The two calls after it add a second record to
    // two of those paths.
    for (const auto& r : m_requests)
        run(r);
    // Paths built from arguments, and empty arguments sent as "".
    CommonNetwork::requestGetWeMediaInfoWithWeMediaId("1001,1002", 2, "", "subscribeAll", "300004", 2, {});
    // false sends operate=0, which gives the second subscribe record.
    CommonNetwork::requestSubWeMediaWithWeMediaID("1001", "u100", false, {});
    // The tasks of the two calls above are not kept, so the test polls the records until both
    // second records arrive.
    ASSERT_TRUE(waitFor([&] {
        return seen(sandbox::Role::Api, "api/weMediaVideoList").size() == 2
            && seen(sandbox::Role::Api, "api/subscribe").size() == 2;
    }));

    // Queries are compared as full text, so the parameter order of each request matters. In the
    // second video pages query, the caller's "subscribeAll" goes out as type=subscribe and the
    // empty user as userID=.
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"api/subscribeInfo",
         {"platformType=iPhone&userID=u100&weMediaID=1001&protocol=1.0.0&adapterNo=" + v + "&t=" + t}},
        {"api/weMediaVideoList",
         {"platformType=iPhone&userID=u100&weMediaID=1001&protocol=1.0.1&adapterNo=" + v
              + "&type=hot&positionId=&pageNo=1&pageSize=20&t=" + t,
          "platformType=iPhone&userID=&weMediaID=1001,1002&protocol=1.0.1&adapterNo=" + v
              + "&type=subscribe&positionId=300004&pageNo=2&pageSize=20&t=" + t}},
        {"api/weMediaRecommendList",
         {"platformType=iPhone&userID=u100&recommendId=&adapterNo=" + v + "&protocol=1.0.0&t=" + t}},
        {"api/subscribe",
         {"platformType=iPhone&userID=u100&weMediaID=1001&adapterNo=" + v + "&operate=1&protocol=1.0.0&t=" + t,
          "platformType=iPhone&userID=u100&weMediaID=1001&adapterNo=" + v + "&operate=0&protocol=1.0.0&t=" + t}},
        {"api/weMediaCate", {"platformType=iPhone&protocol=1.0.0&adapterNo=" + v + "&t=" + t}},
        {"api/weMediaList",
         {"pageSize=18&platformType=iPhone&userID=u100&weMediaCid=101&adapterNo=" + v
          + "&positionId=&protocol=1.0.0&pageNo=1&t=" + t}},
        {"api/searchWeMedia",
         {"platformType=iPhone&userID=u100&keyword=城市&pageSize=20&positionId=&protocol=1.0.0&adapterNo=" + v
          + "&t=" + t}},
        {"api/subscribeWeMedia",
         {"pageSize=18&platformType=iPhone&userID=u100&positionId=&adapterNo=" + v + "&protocol=1.0.0&t=" + t}},
    };
    for (const auto& [path, queries] : expected) {
        SCOPED_TRACE(path);
        auto records = seen(sandbox::Role::Api, path);
        // The counts are checked first so that records[i] below stays in range.
        ASSERT_EQ(records.size(), queries.size());
        for (size_t i = 0; i < queries.size(); ++i) {
            EXPECT_EQ(records[i].method, "GET");
            EXPECT_EQ(queryText(records[i]), queries[i]);
        }
    }

    // Nobody signed in: the followed accounts are asked for with an empty user.
    OVLoginUserInfo::deleteLoginUserInfo();
    // run waits for the task, so the new record is already the last one.
    run("followed accounts");
    EXPECT_EQ(seen(sandbox::Role::Api, "api/subscribeWeMedia").back().param("userID"), "");
    // This checks that userID is sent at all, not only that its value is empty.
    EXPECT_TRUE(seen(sandbox::Role::Api, "api/subscribeWeMedia").back().hasParam("userID"));
}

// The follow switch waits 2 s at most; the other requests wait the common 15 s.
TEST_F(WeMediaRequestsTest, TimeLimits)
{
    signIn("u100");
    for (const auto& r : m_requests) {
        SCOPED_TRACE(r.name);
        auto task = r.fire([](std::string) {});
        ASSERT_TRUE(task);
        // The timeout is read from the request the task sent: 2 for follow switch and 15 for every
        // other request.
        EXPECT_EQ(task->originalRequest().timeout, std::string(r.name) == "follow switch" ? 2 : 15);
        // Waiting here keeps one request's task from overlapping the next.
        EXPECT_TRUE(waitForTask(task));
    }
}

// Every request against good, odd, broken, failed and slow replies. Each callback form
// answers in its own way; "none" means the callback was not called.
TEST_F(WeMediaRequestsTest, Outcomes)
{
    signIn("u100");
    struct Case {
        const char* request;
        Outcome outcome;
        // Only WrongShape cases use body; the others leave it "".
        std::string body; // for WrongShape
        std::string expected;
    };
    // A reply object without any list, shared by several cases.
    const std::string noList = R"({"code": "1"})";
    // Order matters here. The category accounts no-list case gets "3" from the list its Good case
    // stored, and the followed accounts Good case finds the account that the follow switch Good
    // case followed.
    const std::vector<Case> cases = {
        {"follow state", Outcome::Good, "", R"({"weMediaList":[{"weMediaID":"1001","followed":0}]})"},
        {"follow state", Outcome::WrongShape, "[]", "none"},
        {"follow state", Outcome::EmptyObject, "", "none"},
        {"follow state", Outcome::Malformed, "", "nil"},
        {"follow state", Outcome::Status500, "", "nil"},
        {"follow state", Outcome::Timeout, "", "nil"},

        {"video pages", Outcome::Good, "", "1"},
        {"video pages", Outcome::WrongShape, R"({"infoList": [{"weMedia": {"weMediaID": "1"}}]})", "0 NetNullError"},
        {"video pages", Outcome::WrongShape, R"({"infoList": []})", "nil NetNullError"},
        {"video pages", Outcome::WrongShape, noList, "nil NetNullError"},
        {"video pages", Outcome::WrongShape, "[]", "nil NetRequestError"},
        {"video pages", Outcome::EmptyObject, "", "nil NetRequestError"},
        {"video pages", Outcome::Malformed, "", "nil NetRequestError"},
        {"video pages", Outcome::Status500, "", "nil NetRequestError"},
        {"video pages", Outcome::Timeout, "", "nil NetRequestError"},

        {"recommendations", Outcome::Good, "", "4"},
        {"recommendations", Outcome::WrongShape, R"({"weMediaList": [{"name": "无id"}]})", "nil NetNullError"},
        {"recommendations", Outcome::WrongShape, "[]", "nil NetNullError"},
        {"recommendations", Outcome::EmptyObject, "", "nil NetNullError"},
        {"recommendations", Outcome::Malformed, "", "nil NetRequestError"},
        {"recommendations", Outcome::Status500, "", "nil NetRequestError"},
        {"recommendations", Outcome::Timeout, "", "nil NetRequestError"},

        {"follow switch", Outcome::Good, "", "YES"},
        {"follow switch", Outcome::WrongShape, R"({"result": 0})", "NO"},
        {"follow switch", Outcome::WrongShape, R"({"result": "0"})", "NO"},
        {"follow switch", Outcome::WrongShape, R"({"result": "1"})", "YES"},
        {"follow switch", Outcome::WrongShape, R"({"result": 2})", "YES"},
        {"follow switch", Outcome::WrongShape, R"({"msg": "ok"})", "YES"},
        {"follow switch", Outcome::WrongShape, R"(["result"])", "NO"},
        {"follow switch", Outcome::EmptyObject, "", "NO"},
        {"follow switch", Outcome::Malformed, "", "NO"},
        {"follow switch", Outcome::Status500, "", "NO"},
        {"follow switch", Outcome::Timeout, "", "NO"},

        {"categories", Outcome::Good, "", "4"},
        {"categories", Outcome::WrongShape, R"({"weMediaInfo": []})", "0"},
        {"categories", Outcome::WrongShape, "[]", "0"},
        {"categories", Outcome::Malformed, "", "0"},
        {"categories", Outcome::Status500, "", "0"},
        {"categories", Outcome::Timeout, "", "0"},

        // A usable reply comes with "NetNullError", which callers do not take as a failure.
        {"category accounts", Outcome::Good, "", "3 NetNullError"},
        // the list the good reply above stored
        {"category accounts", Outcome::WrongShape, noList, "3 NetNullError"},
        {"category accounts", Outcome::WrongShape, "[]", "nil NetNullError"},
        {"category accounts", Outcome::EmptyObject, "", "nil NetNullError"},
        {"category accounts", Outcome::Malformed, "", "nil NetRequestError"},
        {"category accounts", Outcome::Status500, "", "nil NetRequestError"},
        {"category accounts", Outcome::Timeout, "", "nil NetRequestError"},

        {"search", Outcome::Good, "", "1 YES"},
        {"search", Outcome::WrongShape, noList, "nil YES"},
        {"search", Outcome::WrongShape, "[]", "nil YES"},
        {"search", Outcome::Malformed, "", "nil NO"},
        {"search", Outcome::Status500, "", "nil NO"},
        {"search", Outcome::Timeout, "", "nil NO"},

        {"followed accounts", Outcome::WrongShape, R"({"weMediaList": [{"weMediaID": "1005", "name": "科技早知道"}]})",
         "rows 1 YES"},
        {"followed accounts", Outcome::Good, "", "rows 1 YES"}, // followed by the switch above
        {"followed accounts", Outcome::EmptyObject, "", "nil YES"},
        {"followed accounts", Outcome::WrongShape, "[]", "nil NO"},
        {"followed accounts", Outcome::Malformed, "", "nil NO"},
        {"followed accounts", Outcome::Status500, "", "nil NO"},
        {"followed accounts", Outcome::Timeout, "", "nil NO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + ", " + outcomeName(c.outcome) + " " + c.body);
        const Request& r = request(c.request);
        // The fault is set only on this request's path.
        applyOutcome(sandbox::rolePath(sandbox::Role::Api, r.path), c.outcome, c.body);
        EXPECT_EQ(run(r), c.expected);
        // Both resets run after every case, so neither a fault nor a changed timeout scale carries
        // into the next case.
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
}

// Video pages, recommendations and category accounts say nothing of a cancel; the
// others report it as a failure.
TEST_F(WeMediaRequestsTest, Cancelled)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"follow state", "nil"},     {"video pages", "none"},
        {"recommendations", "none"}, {"follow switch", "NO"},
        {"categories", "0"},         {"category accounts", "none"},
        {"search", "nil NO"},        {"followed accounts", "nil NO"},
    };
    // A 2-second delay on every api path makes sure each cancel happens before any reply arrives.
    sandbox::Fault slow;
    slow.delay = 2;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/*"), slow);
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        // true cancels right after firing.
        EXPECT_EQ(run(request(name), true), expected);
    }
}

TEST_F(WeMediaRequestsTest, FollowSwitchNeedsBothIds)
{
    // Each pair leaves one of the two ids empty.
    for (auto [media, user] : {std::pair{"", "u100"}, std::pair{"1001", ""}}) {
        std::vector<bool> results;
        auto task =
            CommonNetwork::requestSubWeMediaWithWeMediaID(media, user, true, [&](bool ok) { results.push_back(ok); });
        // No task is made, so nothing is sent.
        EXPECT_FALSE(task);
        // The callback has already run once with false before any waiting.
        EXPECT_EQ(results, std::vector<bool>{false}) << "answered at once";
    }
    // Running and waiting on another request gives any stray subscribe request time to show up
    // before the check below.
    run("categories");
    EXPECT_TRUE(seen(sandbox::Role::Api, "api/subscribe").empty());
}

// A first load of every followed account's videos drops the stored pages before it
// sends, so a failure leaves none; loading more keeps them and adds the new ones.
TEST_F(WeMediaRequestsTest, FollowedVideoPagesAreDroppedBeforeAFirstLoad)
{
    std::vector<std::string> results;
    // refreshType 0 is the first load, which drops the stored pages; 2 loads more and adds to
    // them, as the checks below show.
    auto load = [&](const std::string& ids, unsigned refreshType) {
        return CommonNetwork::requestGetWeMediaInfoWithWeMediaId(
            ids, 1, "u100", "subscribeAll", "", refreshType,
            [&](auto pages, auto failure) { results.push_back(countOf(pages) + failureOf(failure)); });
    };
    auto stored = [] { return OVHomeWeMediaInfo::getLoacalHomeWithRequestType("subscribeAll").size(); };

    ASSERT_TRUE(waitForTask(load("1001,1002", 0)));
    // The pages are stored under "subscribeAll", even though the query sent type=subscribe.
    EXPECT_EQ(stored(), 2u) << "stored under the caller's type";
    EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("subscribe").size(), 0u);

    // Loading more adds one page to the stored two: 2 + 1 = 3.
    ASSERT_TRUE(waitForTask(load("1003", 2)));
    EXPECT_EQ(stored(), 3u);

    applyOutcome(sandbox::rolePath(sandbox::Role::Api, "api/weMediaVideoList"), Outcome::Status500);
    auto refresh = load("1001", 0);
    // This is checked before waiting, because the drop happens when the request is sent.
    EXPECT_EQ(stored(), 0u) << "gone before the reply";
    ASSERT_TRUE(waitForTask(refresh));
    EXPECT_EQ(stored(), 0u);
    // The results are the first load (2), the load more (3) and the failed refresh.
    EXPECT_EQ(results, (std::vector<std::string>{"2", "3", "nil NetRequestError"}));

    // Pages of one account are not touched before sending.
    server->clearFaults();
    ASSERT_TRUE(waitForTask(request("video pages").fire([](std::string) {})));
    // A good load of one account stores its one page under "hot".
    EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("hot").size(), 1u);
    applyOutcome(sandbox::rolePath(sandbox::Role::Api, "api/weMediaVideoList"), Outcome::Status500);
    ASSERT_TRUE(waitForTask(request("video pages").fire([](std::string) {})));
    // A failed load of one account keeps the page it had stored.
    EXPECT_EQ(OVHomeWeMediaInfo::getLoacalHomeWithRequestType("hot").size(), 1u);
}

// Replies without a list fall back to what is stored; failures leave the store alone.
TEST_F(WeMediaRequestsTest, StoredListsAndFallbacks)
{
    // These three good loads fill the store that the fallbacks below read.
    EXPECT_EQ(run("recommendations"), "4");
    EXPECT_EQ(run("categories"), "4");
    EXPECT_EQ(run("category accounts"), "3 NetNullError");

    const std::string path = sandbox::rolePath(sandbox::Role::Api, "api/*");
    // The same no-list body is set on every api path.
    applyOutcome(path, Outcome::WrongShape, R"({"code": "1"})");
    EXPECT_EQ(run("recommendations"), "4") << "the stored picks, no failure text";
    EXPECT_EQ(run("category accounts"), "3 NetNullError") << "the stored all-accounts list";
    // Categories have no stored fallback, so a reply without a list gives "0".
    EXPECT_EQ(run("categories"), "0");
    server->clearFaults();
    applyOutcome(path, Outcome::Status500);
    // A failed request gives nil with NetRequestError, and the checks below show the store kept
    // its rows.
    EXPECT_EQ(run("recommendations"), "nil NetRequestError");
    EXPECT_EQ(run("categories"), "0");
    server->clearFaults();

    std::vector<std::string> names;
    for (const auto& row : OVWeMeidaChannelInfo::getWeMediaChannelInfo())
        names.push_back(row->name());
    // The stored categories keep the order of the good reply.
    EXPECT_EQ(names, (std::vector<std::string>{"资讯", "澜屿卫视", "生活", "娱乐体育"}));
    // The recommendations are stored under the "editRecommend" channel id.
    EXPECT_EQ(OVWeMediaInfo::getWeMediaListWithChannelId("editRecommend").size(), 4u);
    EXPECT_EQ(OVWeMediaInfo::getWeMediaAllListWithChannelId("101").size(), 3u);

    // Search pages: a first page replaces the earlier search, a later one adds to it.
    EXPECT_EQ(run("search"), "1 YES");
    std::optional<std::string> more;
    // The non-empty position id "1001" makes this a later page, so its rows are added to the
    // store.
    auto task = CommonNetwork::requestSearchWeMediaWithKeyWord(
        "新", "u100", "20", "1001", [&](auto rows, bool ok) { more = countOf(rows) + yesNo(ok); });
    ASSERT_TRUE(waitForTask(task));
    EXPECT_EQ(more, std::optional<std::string>("1 YES"));
    // The first page's one row plus this page's one row gives 2.
    EXPECT_EQ(OVWeMediaInfo::getSearchWeMediaInfos().size(), 2u);
    EXPECT_EQ(run("search"), "1 YES");
    // A new first page replaces both rows with its one.
    EXPECT_EQ(OVWeMediaInfo::getSearchWeMediaInfos().size(), 1u);
}

// Follow, read the state back, list the user's follows and their videos, unfollow.
TEST_F(WeMediaRequestsTest, FollowRoundTrip)
{
    signIn("u100");
    auto follow = [&](const std::string& id, bool on) {
        std::optional<bool> ok;
        auto task = CommonNetwork::requestSubWeMediaWithWeMediaID(id, "u100", on, [&](bool r) { ok = r; });
        EXPECT_TRUE(waitForTask(task));
        // A callback that never came counts as false.
        return ok.value_or(false);
    };
    auto followed = [&](const std::string& id) {
        std::optional<base::Value> reply;
        auto task = CommonNetwork::requestGetSubInfoWithWeMediaId(id, "u100", [&](auto r) { reply = r; });
        EXPECT_TRUE(waitForTask(task));
        const base::Value* list = reply ? base::getArray(*reply, "weMediaList") : nullptr;
        // An account counts as followed only when the last entry of weMediaList has followed equal
        // to 1.
        return list && !list->empty() && base::getInt(list->back(), "followed") == 1;
    };

    EXPECT_FALSE(follow("9999", true)) << "the server refuses an unknown account";
    EXPECT_TRUE(follow("1005", true));
    EXPECT_TRUE(follow("1002", true));
    EXPECT_TRUE(followed("1005"));

    // The two accounts followed above; the refused "9999" is not among them.
    EXPECT_EQ(run("followed accounts"), "rows 2 YES");
    std::vector<std::string> mine;
    for (const auto& row : OVWeMediaInfo::getMySubscribeWeMedias())
        mine.push_back(row->weMediaID());
    // The rows keep the order in which the accounts were followed.
    EXPECT_EQ(mine, (std::vector<std::string>{"1005", "1002"}));

    // Checking for more stores nothing and hands over the list itself.
    OVWeMediaInfo::deleteMySubscribeWeMedais();
    std::optional<std::string> checked;
    auto task = CommonNetwork::requestOrvelUserSubscribeWeMediaListWithPositionId(
        "", true, [&](auto result, bool ok) { checked = subscribeSummary(result, ok); });
    ASSERT_TRUE(waitForTask(task));
    EXPECT_EQ(checked, std::optional<std::string>("list 2 YES"));
    EXPECT_TRUE(OVWeMediaInfo::getMySubscribeWeMedias().empty());

    EXPECT_TRUE(follow("1005", false));
    // After the unfollow, 1005 reads as not followed while 1002 is still followed.
    EXPECT_FALSE(followed("1005"));
    EXPECT_TRUE(followed("1002"));
}
