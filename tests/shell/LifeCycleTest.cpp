// The life cycle: new launches after more than 30 seconds away, end records once a stay,
// the network watch's notices and banners, the audio entry and the opened-push record.
#include "tests/shell/StartUpShellTest.h"

#include "app/shell/OVTabController.h"
#include "platform/ui/Window.h"

using namespace shelltest;

namespace {

class LifeCycleTest : public ShellStartTest {
protected:
    void SetUp() override
    {
        ShellStartTest::SetUp();
        player = std::make_shared<FakeAudioPlayer>();
        AppDelegate::setAudioPlayer(player);
        app->setRootViewController();
        host->settle();
    }

    // One stay away of `seconds`, then back.
    void away(double seconds)
    {
        app->applicationWillResignActive();
        app->applicationDidEnterBackground();
        advance(seconds);
        app->applicationWillEnterForeground();
        app->applicationDidBecomeActive();
        advance(0.1);
    }

    // The application's launch records kept since the last call (the news tab's own
    // entry records, which carry no notification state, are left out).
    size_t launches()
    {
        size_t n = 0;
        for (const std::string& record : taken("#in#"))
            n += record.find("systz=") != std::string::npos;
        return n;
    }

    std::shared_ptr<FakeAudioPlayer> player;
};

TEST_F(LifeCycleTest, ANewLaunchAfterMoreThanThirtySecondsAway)
{
    // The first activation is a launch; its record waits for the location (none here).
    app->applicationDidBecomeActive();
    advance(0.1);
    EXPECT_EQ(launches(), 1u);
    EXPECT_EQ(app->launchTimes, 1);
    away(29);
    EXPECT_EQ(launches(), 0u);
    // On the news tab the news tab's launch comes too.
    app->getCurrentTabController()->userSelected(OVTabBarViewController::News);
    LogStatistics::startNewsSDKTime = 0;
    away(31);
    EXPECT_EQ(launches(), 1u);
    EXPECT_GT(LogStatistics::startNewsSDKTime, 0);
    // A call: inactive without the background; the time away does not count.
    app->applicationWillResignActive();
    advance(40);
    app->applicationDidBecomeActive();
    advance(0.1);
    EXPECT_EQ(launches(), 0u);
    EXPECT_EQ(app->launchTimes, 4);
}

TEST_F(LifeCycleTest, OneEndRecordAStayUnlessAudioPlaysOn)
{
    app->applicationDidBecomeActive();
    app->applicationDidEnterBackground();
    app->applicationDidEnterBackground();
    EXPECT_EQ(taken("#end#").size(), 1u);
    EXPECT_TRUE(app->isAppRunningInBack);
    app->applicationWillEnterForeground();
    app->applicationDidBecomeActive();
    EXPECT_FALSE(app->isAppRunningInBack);
    // Audio playing on: no end record for this stay; the termination sends it.
    player->playing = true;
    app->applicationDidEnterBackground();
    EXPECT_TRUE(taken("#end#").empty());
    EXPECT_FALSE(app->isSendEndLog);
    app->applicationWillTerminate();
    EXPECT_EQ(taken("#end#").size(), 1u);
    app->applicationWillTerminate();
    EXPECT_TRUE(taken("#end#").empty());
}

TEST_F(LifeCycleTest, TheAudioEntryShowsOnAPlainTabWhileAudioPlays)
{
    app->applicationDidBecomeActive();
    player->playing = true;
    app->applicationWillEnterForeground();
    auto entry = app->audioEnterView();
    EXPECT_TRUE(entry->isShowing());
    // Stopped from the lock screen while away: stopped for good, entry hidden.
    player->playing = false;
    player->bgPause = true;
    app->applicationDidBecomeActive();
    EXPECT_EQ(player->asked, std::vector<std::string>{"stop"});
    EXPECT_FALSE(player->bgPause);
    EXPECT_FALSE(entry->isShowing());
    // A screen pushed on the tab or the live tab: no entry.
    player->playing = true;
    auto tabs = app->getCurrentTabController();
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    nav->pushViewController(screen(), false);
    app->applicationWillEnterForeground();
    EXPECT_FALSE(entry->isShowing());
    nav->popViewControllerAnimated(false);
    tabs->userSelected(OVTabBarViewController::Live);
    app->applicationWillEnterForeground();
    EXPECT_FALSE(entry->isShowing());
}

TEST_F(LifeCycleTest, NetworkChangesPostTheirNoticesAndBanners)
{
    std::vector<std::string> posted;
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name :
         {"NetworkChangedReachableViaWIFI", "NetworkChangedReachableViaWWAN", "NetworkChangedReachableViaNoNet"})
        center.addObserver(this, name, nullptr, [&posted](const base::Notification& n) { posted.push_back(n.name); });
    // Requests the changes start go to the sandbox.
    startSandbox();
    app->checkNetwork();
    advance(0.1);
    EXPECT_EQ(posted, std::vector<std::string>{"NetworkChangedReachableViaWIFI"});
    EXPECT_FALSE(app->isFirstNetChange);
    EXPECT_EQ(app->networkStatus, 2);
    EXPECT_FALSE(ui::TopMessage::current());

    // Mobile network with a player screen open: the notice without the banner; online
    // audio stops (the warning is still due, so the player is not failed).
    app->playNetType = 2;
    app->isNeedShow3GView = true;
    player->playing = true;
    net::Reachability::setOverride(net::Reachability::ReachableViaWWAN);
    net::Reachability::refreshAll();
    advance(0.1);
    EXPECT_EQ(posted.back(), "NetworkChangedReachableViaWWAN");
    EXPECT_FALSE(ui::TopMessage::current());
    EXPECT_EQ(player->asked, std::vector<std::string>{"stop"});

    // The same status again: nothing.
    posted.clear();
    net::Reachability::refreshAll();
    advance(0.1);
    EXPECT_TRUE(posted.empty());

    // Lost, playing an offline item: the banner, the audio plays on.
    player->asked.clear();
    player->playing = true;
    player->offline = true;
    net::Reachability::setOverride(net::Reachability::NotReachable);
    net::Reachability::refreshAll();
    advance(0.1);
    EXPECT_EQ(posted, std::vector<std::string>{"NetworkChangedReachableViaNoNet"});
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), "网络未连接，请检查网络设置");
    EXPECT_TRUE(player->asked.empty());

    // Mobile network with no player screen: the banner; online audio stops and fails.
    ui::TopMessage::reset();
    app->playNetType = 0;
    app->isNeedShow3GView = false;
    player->offline = false;
    net::Reachability::setOverride(net::Reachability::ReachableViaWWAN);
    net::Reachability::refreshAll();
    advance(0.1);
    EXPECT_EQ(posted.back(), "NetworkChangedReachableViaWWAN");
    EXPECT_EQ(player->asked, (std::vector<std::string>{"stop", "fail"}));
    app->isNeedShow3GView = true;
    net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
    net::Reachability::refreshAll();
    advance(0.1);
    net::Reachability::setOverride(net::Reachability::ReachableViaWWAN);
    net::Reachability::refreshAll();
    advance(0.1);
    bool bannerSeen = ui::TopMessage::current() && ui::TopMessage::current()->text() == "您正在使用运营商网络";
    EXPECT_TRUE(bannerSeen);
    center.removeObserver(this);
}

TEST_F(LifeCycleTest, OpenedPushRecordsNameLiveChannels)
{
    struct Case {
        const char* type;
        const char* id;
        const char* recorded;
    } cases[] = {{"live", "12", "id=info$type=live"},
                 {"live", "11", "id=chinese$type=live"},
                 {"live", "13", "id=hongkong$type=live"},
                 {"live", "14", "id=14$type=live"},
                 {"video", "12", "id=12$type=video"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + c.id);
        app->pushType = c.type;
        app->pushID = c.id;
        app->sendOpenPushLog();
        const auto records = taken("#openpush#");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NE(records[0].find(c.recorded), std::string::npos) << records[0];
    }
    EXPECT_EQ(OVLogsObject::shareObject()->refPageIDType, 1);
}

} // namespace
