// Start-up: its order, the first run of a new installation and of an updated version,
// the store-crash counter and the first screen, the default definition, launch kinds.
#include "tests/shell/StartUpShellTest.h"

#include <algorithm>

#include "app/api/Configure.h"
#include "app/api/iPhoneConfigure.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/shell/OVTabController.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/ui/Window.h"
#include "tests/support/LogCapture.h"

using namespace shelltest;

namespace {

// Adds helpers that read the phases logged during start-up and wait for sandbox requests.
class StartUpTest : public ShellStartTest {
protected:
    // The phases the start-up named, in order.
    static std::vector<std::string> phases(const testsupport::LogCapture& log)
    {
        std::vector<std::string> out;
        // 10 is the length of "start-up: ", so a captured line "... start-up: store" yields
        // "store".
        for (const std::string& line : log.lines())
            if (const size_t at = line.find("start-up: "); at != std::string::npos)
                out.push_back(line.substr(at + 10));
        return out;
    }

    bool sawAll(sandbox::Role role, const std::vector<std::string>& paths)
    {
        // Polls until every expected path is among those the role has seen, in any order and with
        // extra requests allowed; the result is whatever waitFor returns.
        return waitFor([&] {
            const auto got = seen(role);
            return std::all_of(paths.begin(), paths.end(),
                               [&](const std::string& p) { return std::find(got.begin(), got.end(), p) != got.end(); });
        });
    }
};

TEST_F(StartUpTest, FirstStartOfANewInstallationRunsInItsOrder)
{
    startSandbox();
    base::Settings& settings = base::Settings::standard();
    // Per-run keys hold their text anywhere in the name; the lights-off default is kept.
    settings.setString("home_lPage_3", "2");
    settings.setString("Mix_time_100", "1");
    settings.setString("LastMuteVolume", "0.4");
    // The capture starts just before the launch, so phases sees only this launch's lines.
    testsupport::LogCapture log;
    EXPECT_TRUE(app->didFinishLaunchingWithOptions({}));

    // Comparing the whole vector checks both the set of phases and their order; adding, dropping
    // or moving one phase fails.
    EXPECT_EQ(
        phases(log),
        (std::vector<std::string>{"definitions reset", "install time", "definitions", "first run of the version",
                                  "store", "built-in channels", "outside clients", "location", "per-run settings",
                                  "launch options", "notification permission", "start-up requests", "window", "done"}));
    // A new installation.
    EXPECT_EQ(settings.getString("isUpdateUser"), "0");
    EXPECT_TRUE(settings.getBool("needChannelUpdate"));
    EXPECT_EQ(settings.getString("LatestVersion"), "7.3.0");
    EXPECT_TRUE(app->isShowWelcomeView);
    EXPECT_TRUE(settings.getBool("closelight"));
    EXPECT_EQ(settings.getInt("kRemotePushNotification"), 2);
    EXPECT_EQ(settings.getString("defaultUsetype"), "mp4500k");
    EXPECT_EQ(settings.getString("defaultLiveUseType"), "video");
    EXPECT_FALSE(settings.contains("home_lPage_3"));
    EXPECT_FALSE(settings.contains("Mix_time_100"));
    EXPECT_FALSE(settings.contains("LastMuteVolume"));
    // The install time written once and kept in the settings.
    ASSERT_TRUE(GeneralUtils::isExistsLocalFile("LoginTimeData"));
    const std::string installed = GeneralUtils::readDataFromFile("LoginTimeData");
    // On the manual clock no time passes after the launch, so the stored install time still equals
    // the current time; the setting holds the same text parsed as a double.
    EXPECT_EQ(installed, GeneralUtils::getCurSystemTime());
    EXPECT_EQ(settings.getDouble("kDefaultsInstallTime"), std::stod(installed));
    EXPECT_TRUE(store::Store::defaultStore());
    EXPECT_FALSE(OVLiveChannelInfo::getAllLiveChannels().empty());
    EXPECT_TRUE(settings.getBool("init_liveChannelInfo"));
    // Outside clients.
    auto analytics = services::UsageAnalytics::shared().config();
    ASSERT_TRUE(analytics);
    // Only the key's length of 24 is checked, not its value.
    EXPECT_EQ(analytics->appKey.size(), 24u);
    EXPECT_EQ(analytics->channelId, "20001");
    EXPECT_EQ(analytics->reportPolicy, 1);
    ASSERT_TRUE(waitFor([] { return !services::UsageAnalytics::shared().activations().empty(); }));
    // The first activation request must carry that same app key in its stat.htm query.
    EXPECT_NE(
        services::UsageAnalytics::shared().activations()[0].find("/stat.htm?ak=" + analytics->appKey + "&device_name="),
        std::string::npos);
    // The first screen: with no launch-ad screen installed, the tab root.
    EXPECT_EQ(host->window()->rootViewController(),
              std::static_pointer_cast<ui::ViewController>(app->getCurrentTabController()));
    EXPECT_FALSE(app->isDidfinishLaunch);
    // The start-up requests (the configuration twice).
    EXPECT_TRUE(
        sawAll(sandbox::Role::Api, {"api/updateClient", "api/launchApp", "api/liveAddress", "api/tabbarUpdate"}));
    EXPECT_TRUE(sawAll(sandbox::Role::AdConfig, {"pdt/cfg/vm_iphone.js"}));
    EXPECT_TRUE(sawAll(sandbox::Role::NewsClient, {"totalProfile"}));
    // The wait needs exactly two configuration requests; a third one arriving before a poll would
    // keep this from holding.
    ASSERT_TRUE(waitFor([&] { return seen(sandbox::Role::Config).size() == 2; }));
    // Permission asked for badge, sound and alert; granted, so registered.
    ASSERT_TRUE(waitFor([] { return services::UserNotifications::shared().isRegisteredForRemoteNotifications(); }));
    EXPECT_EQ(services::UserNotifications::shared().journal().front(), "requestAuthorization 7");
}

TEST_F(StartUpTest, UpdateFromAnOlderVersion)
{
    startSandbox();
    base::Settings& settings = base::Settings::standard();
    // A stored LatestVersion older than the running 7.3.0 makes this launch an update rather than
    // a new installation.
    settings.setString("LatestVersion", "7.1.0");
    settings.setString("defaultUsetype", "mp41M");
    settings.setString("defaultLiveUseType", "audio");
    settings.setBool("userChangeUseType", true);
    // set_closelight true with closelight false: the check below shows the stored lights-off value
    // survives the update instead of taking the new-installation default of true.
    settings.setBool("set_closelight", true);
    settings.setBool("closelight", false);
    app->didFinishLaunchingWithOptions({});
    // The definitions were removed and set again (the user's own choice is kept only
    // within one version).
    EXPECT_EQ(settings.getString("defaultUsetype"), "mp4500k");
    EXPECT_EQ(settings.getString("defaultLiveUseType"), "video");
    EXPECT_EQ(settings.getString("isUpdateUser"), "1");
    EXPECT_EQ(settings.getString("LatestVersion"), "7.3.0");
    EXPECT_TRUE(app->isShowWelcomeView);
    EXPECT_FALSE(settings.getBool("closelight"));
    // The update leads to an api/channelInfo request; it is polled for because start-up requests
    // arrive asynchronously.
    EXPECT_TRUE(waitFor([&] { return !server->requests(sandbox::Role::Api, "api/channelInfo").empty(); }));
}

TEST_F(StartUpTest, StoreCrashesCountAndChooseTheFirstScreen)
{
    base::Settings& settings = base::Settings::standard();
    // No crash log: the counter stays away.
    app->initData();
    EXPECT_FALSE(settings.contains("coreData_crash"));
    // A log holding a CoreData failure text makes the next initData count one crash.
    ASSERT_TRUE(
        base::fs::writeFileAtomic(base::AppHome::documents() + "/crashInfo.log", "Fatal: CoreData could not fulfil"));
    app->initData();
    EXPECT_EQ(settings.getString("coreData_crash"), "1");
    // The same log is counted once: a count removed by the crash-recovery screen stays
    // away until the store crashes again.
    app->initData();
    EXPECT_EQ(settings.getString("coreData_crash"), "1");
    // A log with different text counts as a new crash and raises the count from 1 to 2.
    ASSERT_TRUE(base::fs::writeFileAtomic(base::AppHome::documents() + "/crashInfo.log",
                                          "Fatal: CoreData could not fulfil a fault, again"));
    app->initData();
    EXPECT_EQ(settings.getString("coreData_crash"), "2");
    settings.remove("coreData_crash");
    app->initData();
    EXPECT_FALSE(settings.contains("coreData_crash"));
    // A count of 2 is set directly to drive the first-screen choice below.
    settings.setString("coreData_crash", "2");

    std::shared_ptr<ui::ViewController> crash, launch;
    // The makers keep what they build in crash and launch, so the test can find those screens
    // under the navigation root.
    AppDelegate::setCrashScreenMaker([&] { return crash = screen(); });
    AppDelegate::setLaunchScreenMaker(
        [&](const std::string&, double, std::shared_ptr<ui::Image>) { return launch = screen(); });
    // With coreData_crash at 2 the crash screen comes first, with its navigation bar shown.
    app->initViewController();
    auto nav = std::dynamic_pointer_cast<OVNavController>(host->window()->rootViewController());
    ASSERT_TRUE(nav && crash);
    EXPECT_EQ(nav->viewControllers().front(), crash);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // Going on from the crash screen: the launch-ad screen, bar hidden.
    app->restartInitViewControllers();
    nav = std::dynamic_pointer_cast<OVNavController>(host->window()->rootViewController());
    ASSERT_TRUE(nav && launch);
    EXPECT_EQ(nav->viewControllers().front(), launch);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    // One crash: the launch-ad screen at once.
    settings.setString("coreData_crash", "1");
    app->initViewController();
    nav = std::dynamic_pointer_cast<OVNavController>(host->window()->rootViewController());
    ASSERT_TRUE(nav);
    // This only checks that the crash screen is not first; the launch maker stays installed.
    EXPECT_NE(nav->viewControllers().front(), crash);
}

TEST_F(StartUpTest, RemoteConfigurationChoosesTheDefaultDefinition)
{
    base::Settings& settings = base::Settings::standard();
    struct Case {
        int funCode;
        bool userChose;
        bool applies;
        const char* expected;
    } cases[] = {
        {2, false, true, "mp4350k"}, {1, false, true, "mp4500k"},
        {0, false, true, "mp41M"},   {3, false, true, "before"}, // an unknown code changes nothing
        {0, true, true, "before"}, // the user's own choice stands
        {0, false, false, "before"}, // a switch for other versions
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.funCode);
        // Each case starts from "before", so an unchanged value shows the rule did nothing.
        settings.setString("defaultUsetype", "before");
        settings.setBool("userChangeUseType", c.userChose);
        // A fresh configuration for each case, so no field carries over from the one before.
        auto configure = std::make_shared<iPhoneConfigure>();
        configure->playConfigure = std::make_shared<Configure>();
        configure->playConfigure->funCode = c.funCode;
        // A version list holding only 1.0.0 leaves out the running 7.3.0, so the switch does not
        // apply.
        if (!c.applies)
            configure->playConfigure->versionList = {"1.0.0"};
        AppDelegate::applyDefinitionRule(configure);
        EXPECT_EQ(settings.getString("defaultUsetype"), c.expected);
    }
}

TEST_F(StartUpTest, LaunchKinds)
{
    const base::Value payload = {{"aps", {{"alert", "新闻"}}}, {"type", "video"}, {"id", "9"}};
    LaunchOptions push;
    push.remoteNotification = payload;
    // Each call goes through applyLaunchOptions alone, and the delegate and statistics globals
    // carry over from one call to the next.
    app->applyLaunchOptions(push);
    EXPECT_EQ(app->remoteNotiUserInfo, payload);
    EXPECT_TRUE(app->isLaunch);
    EXPECT_EQ(LogStatistics::launchAppType, 1);

    LaunchOptions link;
    link.url = "lanyuvideo://video?id=1";
    app->applyLaunchOptions(link);
    // A URL launch replaces the stored push payload with the URL text and clears the isLaunch the
    // push had set.
    EXPECT_EQ(app->remoteNotiUserInfo, base::Value("lanyuvideo://video?id=1"));
    EXPECT_FALSE(app->isLaunch);
    EXPECT_EQ(LogStatistics::launchAppType, 2);

    LaunchOptions web;
    web.userActivityType = "NSUserActivityTypeBrowsingWeb";
    web.sourceApplication = "org.example.browser";
    app->applyLaunchOptions(web);
    EXPECT_EQ(LogStatistics::launchAppID, "org.example.browser");
    LaunchOptions search;
    search.userActivityType = "com.apple.corespotlightitem";
    // The Spotlight activity type gives "opensearch" as launchAppID, since there is no source
    // application.
    app->applyLaunchOptions(search);
    EXPECT_EQ(LogStatistics::launchAppType, 2);
    EXPECT_EQ(LogStatistics::launchAppID, "opensearch");
}

} // namespace
