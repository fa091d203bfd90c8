// Launch and configuration requests: what the sandbox sees, what each callback gets,
// and what the launch reply stores and starts.
#include "tests/api/ApiTest.h"
#include "platform/base/Json.h"

#include "app/api/LaunchInfo.h"
#include "app/api/UpdateInfo.h"
#include "app/api/iPhoneConfigure.h"
#include "app/model/NewsChannel.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "app/model/OVChannelInfo.h"
#include "platform/base/Clock.h"

using namespace apitest;

namespace {

using Summary = std::function<void(std::string)>;

// One row of the request table: where the sandbox records the request, how to send it, and the
// query text the single recorded request must show.
struct LaunchCase {
    const char* name;
    sandbox::Role role;
    // Path under the role's root; it goes through sandbox::rolePath when a fault is applied and
    // straight to seen() when requests are looked up.
    std::string path;
    // Sends the request; the summary of what the callback got goes to `done`.
    std::function<std::shared_ptr<net::Task>(Summary)> fire;
    std::string query;
};

// Builds the table afresh on each call. Each fire turns its typed callback argument into one
// summary string, "nil" when no object came, so every test compares plain text.
std::vector<LaunchCase> launchCases()
{
    // Read once and appended to most queries, so the expected queries follow whatever
    // CommonNetwork::adapterNo returns.
    const std::string v = CommonNetwork::adapterNo();
    return {
        {"launch", sandbox::Role::Api, "api/launchApp",
         [](Summary done) {
             return CommonNetwork::requestLauchInfoWithBlock([done](std::shared_ptr<LaunchInfo> info) {
                 // channelUpdate is optional and "-" marks it absent, so a launch reply without it
                 // summarises as "launch -".
                 done(info ? "launch " + info->channelUpdate.value_or("-") : "nil");
             });
         },
         "platformType=iPhone&protocol=1.0.0&adapterNo=" + v},
        {"update", sandbox::Role::Api, "api/updateClient",
         [](Summary done) {
             return CommonNetwork::requestUpdateInfoWithBlock([done](std::shared_ptr<UpdateInfo> info) {
                 done(info ? "update " + info->version.value_or("-") : "nil");
             });
         },
         "platformType=iPhone&channel=20001&protocol=1.0.0&adapterNo=" + v},
        {"web recommendation", sandbox::Role::Api, "api/webRecommendInfo",
         [](Summary done) {
             return CommonNetwork::requestWebViewRecommendInfoWithblock([done](std::optional<base::Value> list) {
                 // A present but empty array gives "array 0", which stays distinct from "nil".
                 done(list ? "array " + std::to_string(list->size()) : "nil");
             });
         },
         "platformType=iPhone&adapterNo=" + v + "&protocol=1.0.1"},
        {"tab-bar skin", sandbox::Role::Api, "api/tabbarUpdate",
         [](Summary done) {
             return CommonNetwork::requestTabbarUpdateWithBlock(
                 [done](std::shared_ptr<OVTabbarUpdate> skin, bool drop) {
                     // Joins whether a skin came with the second flag, e.g. no skin and a true
                     // flag give "nil YES".
                     done(std::string(skin ? "skin" : "nil") + (drop ? " YES" : " NO"));
                 });
         },
         "platformType=iPhone&protocol=1.0.1&adapterNo=" + v},
        {"function switches", sandbox::Role::Config, "appData/video/config_iPhone.js",
         [](Summary done) {
             CommonNetwork::requestiPhoneConfigureWithBlock([done](std::shared_ptr<iPhoneConfigure> c) {
                 // Reads funCode through PSPConfigure, so a configure object summarises by that
                 // code, "switches PSP 3" for the good reply.
                 done(c ? "switches PSP " + std::to_string(c->PSPConfigure->funCode) : "nil");
             });
             // No task is returned, so run() waits for the callback itself, and the cancel test
             // leaves this row out.
             return std::shared_ptr<net::Task>();
         },
         ""},
        {"ad configuration", sandbox::Role::AdConfig, "pdt/cfg/vm_iphone.js",
         [](Summary done) {
             // The callback gets only an optional status; the good and empty-object replies give
             // "success", the rest nil.
             return CommonNetwork::requestADConfigurationWithCallbackBlcok(
                 [done](std::optional<std::string> status) { done(status.value_or("nil")); });
         },
         ""},
        {"news channels", sandbox::Role::NewsClient, "totalProfile",
         [](Summary done) {
             CommonNetwork::requestNewsChannelsWithBlock(
                 [done](auto kept) { done(kept ? "news " + std::to_string(kept->size()) : "nil"); });
             // Also no task; kept is read as an optional list whose size is the channel count,
             // "news 8" for the good reply.
             return std::shared_ptr<net::Task>();
         },
         "os=ios&gv=5.5.0&proid=raridaderuvado&publishid=53004"},
    };
}

// Linear lookup by name that throws on no match, so a mistyped case name fails the test at once.
// The reference points into `all`, which must outlive it; hence tests keep the table in a local
// before looking rows up.
const LaunchCase& launchCase(const std::vector<LaunchCase>& all, const std::string& name)
{
    for (const auto& c : all) {
        if (c.name == name)
            return c;
    }
    throw std::runtime_error("no case " + name);
}

class LaunchRequestsTest : public ApiStoreTest {
protected:
    // Fires a request and returns what its callback got: one summary, or "no callback"
    // once its task is done without one.
    std::string run(const LaunchCase& c)
    {
        // A vector rather than one string, so a second callback shows up as a size failure instead
        // of overwriting the first.
        std::vector<std::string> results;
        auto task = c.fire([&](std::string s) { results.push_back(s); });
        // With a task, its end is the signal; without one, the only sign of completion is the
        // callback, and a request that never calls back fails this wait.
        if (task) {
            EXPECT_TRUE(waitForTask(task));
        } else {
            EXPECT_TRUE(waitFor([&] { return !results.empty(); }));
        }
        // Runs work posted to the main loop before results is read, since the callback can come
        // through that loop after the task is done.
        base::RunLoop::main().drain();
        // EXPECT rather than ASSERT, so a duplicate callback is reported while the first summary
        // is still returned for comparison.
        EXPECT_LE(results.size(), 1u);
        return results.empty() ? "no callback" : results.front();
    }

    // Serves `reply` as the body of api/launchApp, replacing any earlier body, then fires the
    // launch row.
    std::string launchWith(const std::string& reply)
    {
        server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/launchApp"), sandbox::Fault{.body = reply});
        // The temporary table lives to the end of this full expression, which covers run(), so the
        // reference launchCase returns stays valid while the request is fired and awaited.
        return run(launchCase(launchCases(), "launch"));
    }

    size_t channelRequests() const { return seen(sandbox::Role::Api, "api/channelInfo").size(); }
};

} // namespace

TEST_F(LaunchRequestsTest, RequestsAsSent)
{
    for (const auto& c : launchCases()) {
        SCOPED_TRACE(c.name);
        // The summary is ignored here; only the recorded request is checked.
        run(c);
        auto requests = seen(c.role, c.path);
        // Each row has its own path, so earlier rows in the loop do not add to this count, and a
        // request sent twice fails here.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, "GET");
        EXPECT_EQ(queryText(requests[0]), c.query);
    }
}

// "no callback" marks replies after which the task finished but the callback never ran, e.g. a
// launch reply of "[]".
TEST_F(LaunchRequestsTest, Outcomes)
{
    struct Case {
        const char* request;
        Outcome outcome;
        std::string body;
        std::string expected;
    };
    // A minimal skin object placed in a reply whose isTabUpdate is "0"; that reply still
    // summarises as "nil YES".
    const std::string skin = R"({"backgroundColor": "#FFFFFF", "iconArray": {}})";
    const std::vector<Case> cases = {
        {"launch", Outcome::Good, "", "launch 2023111401"},
        {"launch", Outcome::WrongShape, "[]", "no callback"},
        {"launch", Outcome::EmptyObject, "", "no callback"},
        {"launch", Outcome::Malformed, "", "nil"},
        {"launch", Outcome::Status500, "", "nil"},
        {"launch", Outcome::Timeout, "", "nil"},
        {"update", Outcome::Good, "", "update 1.0.0"},
        {"update", Outcome::WrongShape, R"(["1.0.0"])", "nil"},
        {"update", Outcome::EmptyObject, "", "nil"},
        {"update", Outcome::Malformed, "", "nil"},
        {"update", Outcome::Status500, "", "nil"},
        {"update", Outcome::Timeout, "", "nil"},
        {"web recommendation", Outcome::Good, "", "array 4"},
        {"web recommendation", Outcome::WrongShape, "[]", "no callback"},
        {"web recommendation", Outcome::EmptyObject, "", "no callback"},
        {"web recommendation", Outcome::Malformed, "", "nil"},
        {"web recommendation", Outcome::Status500, "", "nil"},
        {"web recommendation", Outcome::Timeout, "", "nil"},
        {"tab-bar skin", Outcome::Good, "", "nil NO"},
        {"tab-bar skin", Outcome::WrongShape, R"({"isTabUpdate": "0", "tarbar": )" + skin + "}", "nil YES"},
        {"tab-bar skin", Outcome::WrongShape, R"({"isTabUpdate": "1"})", "nil YES"},
        {"tab-bar skin", Outcome::WrongShape, R"({"isTabUpdate": "1", "tarbar": {}})", "nil YES"},
        {"tab-bar skin", Outcome::WrongShape, "[]", "nil YES"},
        {"tab-bar skin", Outcome::Malformed, "", "nil NO"},
        {"tab-bar skin", Outcome::Status500, "", "nil NO"},
        {"tab-bar skin", Outcome::Timeout, "", "nil NO"},
        {"function switches", Outcome::Good, "", "switches PSP 3"},
        {"function switches", Outcome::WrongShape, R"({"funList": []})", "nil"},
        {"function switches", Outcome::WrongShape, R"([{"name": "newsTab"}])", "nil"},
        {"function switches", Outcome::Malformed, "", "nil"},
        {"function switches", Outcome::Status500, "", "nil"},
        {"function switches", Outcome::Timeout, "", "nil"},
        {"ad configuration", Outcome::Good, "", "success"},
        {"ad configuration", Outcome::EmptyObject, "", "success"},
        {"ad configuration", Outcome::WrongShape, "[]", "nil"},
        {"ad configuration", Outcome::Malformed, "", "nil"},
        {"ad configuration", Outcome::Status500, "", "nil"},
        {"ad configuration", Outcome::Timeout, "", "nil"},
        {"news channels", Outcome::Good, "", "news 8"},
        {"news channels", Outcome::WrongShape, R"({"defaultChannel": []})", "nil"},
        {"news channels", Outcome::EmptyObject, "", "nil"},
        {"news channels", Outcome::Malformed, "", "nil"},
        {"news channels", Outcome::Status500, "", "nil"},
        {"news channels", Outcome::Timeout, "", "nil"},
    };
    // Kept in a local for the whole loop because launchCase returns references into it.
    const auto all = launchCases();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.request) + ", " + outcomeName(c.outcome) + " " + c.body);
        const auto& request = launchCase(all, c.request);
        // c.body is the reply text for wrong-shaped rows; rows of other outcomes leave it empty.
        applyOutcome(sandbox::rolePath(request.role, request.path), c.outcome, c.body);
        EXPECT_EQ(run(request), c.expected);
        // Both resets follow every row, so a fault or a changed time-out scale cannot carry into
        // the next row.
        server->clearFaults();
        CommonNetwork::setTimeoutScale(1);
    }
}

// The skin goes to the shell's store: online replaces, offline deletes.
TEST_F(LaunchRequestsTest, SkinHandedToTheShell)
{
    // First run with the default reply, then with a reply whose isTabUpdate is empty; the delegate
    // records each saved skin with a flag.
    const auto all = launchCases();
    const auto& request = launchCase(all, "tab-bar skin");
    run(request);
    applyOutcome(sandbox::rolePath(sandbox::Role::Api, "api/tabbarUpdate"), Outcome::WrongShape,
                 R"({"isTabUpdate": "", "tarbar": {"backgroundColor": "#000000"}})");
    run(request);
    // Two saves even though neither callback got a skin, so the shell store is fed apart from what
    // the callback receives.
    ASSERT_EQ(delegate->savedSkins.size(), 2u);
    // The default reply's skin is saved with a true flag and its background colour can be read
    // back; the empty-isTabUpdate reply gives false.
    EXPECT_TRUE(delegate->savedSkins[0].second);
    EXPECT_EQ(base::getString(delegate->savedSkins[0].first, "backgroundColor"), "#FFF6E5");
    EXPECT_FALSE(delegate->savedSkins[1].second);
}

// Only the parts of the ad configuration that come are applied.
TEST_F(LaunchRequestsTest, AdConfigurationFillsTheAdContexts)
{
    const auto all = launchCases();
    const auto& request = launchCase(all, "ad configuration");
    // The default reply fills the video ad interface with the sandbox base URL and text-bar
    // positions for channel "20".
    EXPECT_EQ(run(request), "success");
    auto video = OVADConfigVideo::shareInstance();
    ASSERT_TRUE(video->interface);
    EXPECT_EQ(*video->interface, server->baseUrl() + "/ad/mvad?appid=lanyu&os=ios");
    EXPECT_FALSE(OVADConfigInfo::getSubAdinfoWithChannelId("20", OVADConfigInfo::kTypeTextbar).empty());

    // A reply carrying only videoAD.multinterface: the interface changes while the positions from
    // the first reply remain.
    applyOutcome(sandbox::rolePath(sandbox::Role::AdConfig, "pdt/cfg/vm_iphone.js"), Outcome::WrongShape,
                 R"({"videoAD": {"multinterface": "http://ads.example/v"}})");
    EXPECT_EQ(run(request), "success");
    EXPECT_EQ(video->interface, std::optional<std::string>("http://ads.example/v"));
    EXPECT_FALSE(OVADConfigInfo::getSubAdinfoWithChannelId("20", OVADConfigInfo::kTypeTextbar).empty())
        << "no infoAD: the ad positions stay";
}

// The server clock offset from "systemTime" (milliseconds), stored and handed on.
TEST_F(LaunchRequestsTest, ClockOffsetFromServerTime)
{
    // Fixed now in seconds; systemTime is in milliseconds and the offset is now minus server time:
    // "1699999990000" is 1699999990 s, offset 10; 1700000005000 gives -5. Missing, null, empty or
    // non-numeric values give 0.
    clock->setNow(1700000000.0);
    struct Case {
        const char* systemTime; // JSON value, nullptr for none
        double offset;
    };
    const Case cases[] = {
        {R"("1699999990000")", 10}, {"1700000005000", -5}, {nullptr, 0}, {"null", 0}, {R"("")", 0}, {R"("abc")", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.systemTime ? c.systemTime : "none");
        // systemTime is pasted in verbatim, so the row's raw JSON (quoted string, number or null)
        // reaches the parser as written.
        std::string reply = R"({"date": "2023-11-15", "inreview": "0")";
        if (c.systemTime)
            reply += std::string(R"(, "systemTime": )") + c.systemTime;
        reply += "}";
        // Resetting the delegate value and seeding 99 means a row that wrote nothing would show a
        // stale 99 rather than pass as 0.
        delegate->timeDifference.reset();
        base::Settings::standard().setDouble("timeDifference", 99);
        ASSERT_NE(launchWith(reply), "no callback");
        EXPECT_DOUBLE_EQ(base::Settings::standard().getDouble("timeDifference", -1), c.offset);
        ASSERT_TRUE(delegate->timeDifference);
        EXPECT_DOUBLE_EQ(*delegate->timeDifference, c.offset);
        // serverTime is stored whenever the key is present and not null, even for "" or "abc",
        // which still give offset 0.
        EXPECT_EQ(base::Settings::standard().contains("serverTime"),
                  c.systemTime && std::string(c.systemTime) != "null");
    }
}

// The review flag reaches the application, then the version check runs, then the callback.
TEST_F(LaunchRequestsTest, ReviewFlagAndVersionCheck)
{
    // inreview "0" gives false and a missing key gives true; neither reply has channelUpdate,
    // hence "launch -" both times.
    EXPECT_EQ(launchWith(R"({"inreview": "0", "date": "d"})"), "launch -");
    EXPECT_EQ(delegate->inReview, false);
    EXPECT_EQ(launchWith(R"({"date": "d"})"), "launch -");
    EXPECT_EQ(delegate->inReview, true);
    // Each of the two launches ran the version check once.
    EXPECT_EQ(delegate->count("checkUpdateAndLaunchRequestStatus"), 2u);
    EXPECT_TRUE(base::Settings::standard().contains("timeDifference"));
}

// A changed stamp starts its request once; an unchanged one nothing; a missing
// channel stamp asks for the channels at every launch.
TEST_F(LaunchRequestsTest, ChangedStampsStartTheirRequestsOnce)
{
    auto& settings = base::Settings::standard();
    // Seeded as a bool; after the launch the key holds the channel stamp string.
    settings.setBool("needChannelUpdate", true); // what a first start leaves there

    const std::string reply =
        R"({"channelUpdate": "c1", "liveUpdate": "l1", "myMediaUpdate": "m1", "date": "2023-11-15", "systemTime": "1700000000000"})";
    launchWith(reply);
    // The channel request starts after the launch callback path, so the test waits on the sandbox
    // for it instead of counting at once.
    EXPECT_TRUE(
        server->waitForRequests([](const sandbox::RequestRecord& r) { return r.path == "api/channelInfo"; }, 1, 10));
    EXPECT_EQ(settings.getString("needChannelUpdate"), "c1");
    EXPECT_EQ(settings.getString("liveChannelUpdate"), "l1");
    EXPECT_EQ(settings.getString("myMediaUpdate"), "m1");
    EXPECT_EQ(settings.getString("serverDate"), "2023-11-15");
    EXPECT_EQ(delegate->count("requestWeMediaTypeList"), 1u);
    EXPECT_EQ(delegate->count("setUpLoadTimes:0"), 1u);
    EXPECT_EQ(delegate->count("upLoadUserInfo"), 1u);
    ASSERT_TRUE(waitFor([] { return !OVChannelInfo::getRecommendChannels().empty(); }));
    auto channelQuery = seen(sandbox::Role::Api, "api/channelInfo").front().param("recommendNo");
    // The launch asks for the recommended form of the channel list, the same recommendNo the
    // recommend row of the channel requests sends.
    EXPECT_EQ(channelQuery, "3,2");

    // The same stamps again: nothing more.
    launchWith(reply);
    EXPECT_EQ(delegate->count("requestWeMediaTypeList"), 1u);
    EXPECT_EQ(delegate->count("upLoadUserInfo"), 1u);
    // Same stamps: no second we-media or upload call, and no second channel request within half a
    // second.
    EXPECT_FALSE(
        server->waitForRequests([](const sandbox::RequestRecord& r) { return r.path == "api/channelInfo"; }, 2, 0.5));

    // A new date only: one more upload. No channel stamp: channels at every launch.
    launchWith(R"({"liveUpdate": "l1", "myMediaUpdate": "m1", "date": "2023-11-16"})");
    // A reply without channelUpdate removes needChannelUpdate, so the next launch, also without
    // it, asks for the channels again while the unchanged date adds no upload.
    EXPECT_EQ(delegate->count("upLoadUserInfo"), 2u);
    EXPECT_FALSE(settings.contains("needChannelUpdate"));
    launchWith(R"({"liveUpdate": "l1", "myMediaUpdate": "m1", "date": "2023-11-16"})");
    EXPECT_TRUE(
        server->waitForRequests([](const sandbox::RequestRecord& r) { return r.path == "api/channelInfo"; }, 3, 10));
    EXPECT_EQ(delegate->count("upLoadUserInfo"), 2u);
}

// A failed launch request changes none of the launch settings.
TEST_F(LaunchRequestsTest, FailedLaunchLeavesTheSettings)
{
    auto& settings = base::Settings::standard();
    settings.setString("needChannelUpdate", "c0");
    settings.setDouble("timeDifference", 7);
    // A "[]" body serves the wrong-shaped case; per the outcome table that launch reply gets no
    // callback, yet run still returns once the task ends.
    for (Outcome o : {Outcome::Status500, Outcome::Malformed, Outcome::WrongShape}) {
        SCOPED_TRACE(outcomeName(o));
        applyOutcome(sandbox::rolePath(sandbox::Role::Api, "api/launchApp"), o, "[]");
        run(launchCase(launchCases(), "launch"));
        EXPECT_EQ(settings.getString("needChannelUpdate"), "c0");
        EXPECT_DOUBLE_EQ(settings.getDouble("timeDifference"), 7);
        // No delegate call at all, so a failed launch starts none of the follow-up requests.
        EXPECT_TRUE(delegate->calls.empty());
        server->clearFaults();
    }
}

// A cancelled request reports like any failure of its form, once.
TEST_F(LaunchRequestsTest, CancelledRequestsCallBackOnce)
{
    struct Case {
        const char* request;
        std::string expected;
    };
    // Only rows that return a task; the switches and news rows give none and cannot be cancelled
    // here.
    const Case cases[] = {
        {"launch", "nil"},          {"update", "nil"},           {"web recommendation", "nil"},
        {"tab-bar skin", "nil NO"}, {"ad configuration", "nil"},
    };
    const auto all = launchCases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        const auto& request = launchCase(all, c.request);
        // A two-second delay keeps the reply from arriving before the cancel.
        server->setFault(sandbox::rolePath(request.role, request.path), sandbox::Fault{.delay = 2});
        std::vector<std::string> results;
        auto task = request.fire([&](std::string s) { results.push_back(s); });
        ASSERT_TRUE(task);
        task->cancel();
        // A second cancel must not produce a second callback, which the size check below catches.
        task->cancel();
        ASSERT_TRUE(waitForTask(task));
        base::RunLoop::main().drain();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.expected);
        server->clearFaults();
    }
}
