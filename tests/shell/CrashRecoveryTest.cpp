// The crash-recovery screen shown after repeated store crashes: clearing the store,
// going on without clearing, the offer of a newer version; and the guide overlays.
#include "tests/shell/StartUpShellTest.h"

#include "app/model/LaunchADInfo.h"
#include "app/model/OVChannelInfo.h"
#include "app/shell/ADLaunchViewController.h"
#include "app/shell/DealCrashViewController.h"
#include "app/shell/OVGuideView.h"
#include "app/shell/OVTabController.h"
#include "platform/base/AppHome.h"
#include "platform/base/Files.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/Pictures.h"

#include <algorithm>
#include <filesystem>

using namespace shelltest;

namespace {

// Each test starts the app on the crash screen. The launch-ad screen is installed, so going on
// from the crash screen leads to it.
class CrashRecoveryTest : public ShellStartTest {
protected:
    void SetUp() override
    {
        ShellStartTest::SetUp();
        // Replaced with a no-op. The loops below set it again after each useProfile.
        app->softUpdateCheck = [] {};
        ADLaunchViewController::install();
    }

    void TearDown() override
    {
        // The held crash screen is dropped and the ad page maker cleared before the shell is torn
        // down.
        crash.reset();
        OVTabBarViewController::setAdPageMaker(nullptr);
        ShellStartTest::TearDown();
    }

    // Start-up after two store crashes, with a row in the store.
    void start()
    {
        base::Settings& settings = base::Settings::standard();
        // The crash count is stored as the string "2".
        settings.setString("coreData_crash", "2");
        // Marks the built-in channels as stored, so the clearing test can see them stored again
        // after the store is emptied.
        settings.setBool(OVChannelInfo::kInitLocalKey, true);
        // One launch-ad row, saved to disk, lets each test tell whether the store's contents
        // survived.
        auto row = OrvelDB::context().create<LaunchADInfo>(LaunchADInfo::kEntityName);
        row->setAdId("kept");
        row->setLevel("1");
        OrvelDB::save();
        app->initViewController();
        host->settle();
        // The crash screen is the first screen of a navigation controller, and its bar stays
        // visible.
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(host->window()->rootViewController());
        ASSERT_TRUE(nav);
        EXPECT_FALSE(nav->isNavigationBarHidden());
        crash = std::dynamic_pointer_cast<DealCrashViewController>(nav->viewControllers().front());
        ASSERT_TRUE(crash);
    }

    // The first screen of the window's root navigation controller.
    std::shared_ptr<ui::ViewController> rootScreen() const
    {
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(host->window()->rootViewController());
        // Null when the window's root is not a navigation controller.
        return nav ? nav->viewControllers().front() : nullptr;
    }

    static size_t storedRows(const char* entity) { return OrvelDB::context().findAll(entity).size(); }

    void tapButton(const std::shared_ptr<ui::Button>& button)
    {
        // Taps the button's centre in window coordinates, so the tap goes through hit-testing as a
        // user's would. This is why the overlay can swallow the second tap below.
        host->tap(button->convertPointTo(ui::Point(button->bounds().midX(), button->bounds().midY()), nullptr));
    }

    std::shared_ptr<DealCrashViewController> crash;
};

TEST_F(CrashRecoveryTest, ClearingClosesTheStoreSetsItsFilesAsideAndStartsAfresh)
{
    startSandbox();
    start();
    // Kept to check that the store opened afresh lives at the same path.
    const std::string file = store->path();
    tapButton(crash->clearCoredataButton);
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), "正在清理");
    // A black layer at 30% opacity is put over the crash screen while it clears.
    ASSERT_TRUE(crash->cleanOverlay());
    EXPECT_EQ(crash->cleanOverlay()->superview(), crash->view());
    EXPECT_EQ(crash->cleanOverlay()->backgroundColor(), ui::Color::black().withAlpha(0.3));
    // A second tap under the layer changes nothing; the clean-up waits a second.
    tapButton(crash->clearCoredataButton);
    // At 0.99 s the store is still open with its row. Adding 0.01 s reaches the one-second delay,
    // and the clean-up runs.
    advance(0.99);
    EXPECT_TRUE(store->isOpen());
    EXPECT_EQ(storedRows(LaunchADInfo::kEntityName), 1u);
    advance(0.01);

    // The old store was closed, its files set aside under a dated name (never deleted) and
    // replaced by an empty store on the same name.
    EXPECT_FALSE(store->isOpen());
    std::vector<std::string> aside;
    // Gathers the extensions of the set-aside files, matched by their name prefix in the documents
    // folder. Only ".sqlite" is expected, with no separate log file.
    for (const auto& e : std::filesystem::directory_iterator(base::AppHome::documents()))
        if (e.path().filename().string().rfind("orvelDB-20231115-", 0) == 0)
            aside.push_back(e.path().extension().string());
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(aside, std::vector<std::string>{".sqlite"}) << "its log was emptied into it at the close";
    // A new store object at the old path, open and without the kept row.
    auto reopened = store::Store::defaultStore();
    ASSERT_TRUE(reopened);
    EXPECT_NE(reopened, store);
    EXPECT_TRUE(reopened->isOpen());
    EXPECT_EQ(reopened->path(), file);
    EXPECT_EQ(storedRows(LaunchADInfo::kEntityName), 0u);
    base::Settings& settings = base::Settings::standard();
    // The crash count is removed, and both channel-update flags are set for the next fetch.
    EXPECT_FALSE(settings.contains("coreData_crash"));
    EXPECT_TRUE(settings.getBool("needChannelUpdate"));
    EXPECT_TRUE(settings.getBool("needLiveChannelTypeUpdate"));
    // The built-in channels were stored again, and the channel lists are asked for.
    EXPECT_GT(storedRows(OVChannelInfo::kEntityName), 0u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ADLaunchViewController>(rootScreen()));
    // Polls until the sandbox has been asked for the channel info, the live address and the news
    // profile.
    EXPECT_TRUE(waitFor([&] {
        return !server->requests(sandbox::Role::Api, "api/channelInfo").empty()
            && !server->requests(sandbox::Role::Api, "api/liveAddress").empty()
            && !server->requests(sandbox::Role::NewsClient, "totalProfile").empty();
    }));
    // The next start shows the launch-ad screen.
    app->initViewController();
    EXPECT_TRUE(std::dynamic_pointer_cast<ADLaunchViewController>(rootScreen()));
}

TEST_F(CrashRecoveryTest, GoingOnKeepsTheRowsAndUpdatingStays)
{
    // Runs once with skip and once with update, resetting the profile and the URL opener before
    // each start.
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "update" : "skip");
        useProfile("750x1334");
        app->softUpdateCheck = [] {};
        services::UrlOpener::shared().reset();
        start();
        tapButton(update ? crash->updateVersionButton : crash->skipButton);
        if (update) {
            // Not on screen without a newer version: the choice is made in code.
            crash->updateToLatestVersion();
            EXPECT_EQ(rootScreen(), crash);
            EXPECT_EQ(services::UrlOpener::shared().openedURLs(), std::vector<std::string>{AppDelegate::appStoreUrl()});
        } else {
            // Offline the launch-ad screen hands over to the tab root at once.
            EXPECT_EQ(host->window()->rootViewController(), app->getCurrentTabController());
        }
        EXPECT_FALSE(base::Settings::standard().contains("coreData_crash"));
        EXPECT_TRUE(store->isOpen());
        EXPECT_EQ(storedRows(LaunchADInfo::kEntityName), 1u);
        EXPECT_TRUE(base::Settings::standard().getBool(OVChannelInfo::kInitLocalKey));
        // Deletes the kept row and saves, so the next round's start() adds exactly one row again
        // and the count of 1 still holds.
        for (const auto& row : OrvelDB::context().findAll(LaunchADInfo::kEntityName))
            OrvelDB::context().deleteObject(row);
        OrvelDB::save();
        crash.reset();
    }
}

// The cases show versions compared part by part as numbers. 7.10.0 is newer than 7.2.0 although
// "1" sorts before "2" as text, 7.9.0 is older than 7.10.0, equal versions are not offered, and a
// missing stored version offers nothing.
TEST_F(CrashRecoveryTest, ANewerVersionIsOfferedWhenTheServerNamesOne)
{
    struct Case {
        const char* stored;
        const char* server;
        bool offered;
    } cases[] = {
        {"7.2.0", "7.10.0", true},
        {"7.2.0", "7.2.0", false},
        {"7.10.0", "7.9.0", false},
        {"", "7.10.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " against " + c.server);
        useProfile("750x1334");
        app->softUpdateCheck = [] {};
        startSandbox();
        // The sandbox answers the update request with the case's version as currentVersion.
        server->setFault("/api/api/updateClient",
                         sandbox::Fault{.body = std::string(R"({"currentVersion": ")") + c.server + R"("})"});
        // An empty stored version means the key is removed, not set to an empty string.
        if (*c.stored)
            base::Settings::standard().setString("LatestVersion", c.stored);
        else
            base::Settings::standard().remove("LatestVersion");
        start();
        ASSERT_TRUE(waitFor([&] { return !server->requests(sandbox::Role::Api, "api/updateClient").empty(); }));
        // A tenth of a second lets the reply be handled. Then the button's presence is polled for
        // up to a second until it matches the case.
        advance(0.1);
        EXPECT_TRUE(waitFor([&] { return (crash->updateVersionButton->superview() != nullptr) == c.offered; }, 1));
        EXPECT_EQ(crash->updateVersionButton->superview() != nullptr, c.offered);
        // Both are dropped so the next case's startSandbox gives a fresh server with its own
        // reply.
        crash.reset();
        server.reset();
    }
}

TEST_F(CrashRecoveryTest, Snapshots)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        app->softUpdateCheck = [] {};
        start();
        // Added by hand so the picture includes the update button, which no server version offered
        // here.
        crash->view()->addSubview(crash->updateVersionButton);
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-crash-recovery-") + mode)));
        crash->didClickOnClearCoreDataButton();
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-crash-recovery-clearing-") + mode)));
        // One second lets the clearing finish. The store is then taken again, since clearing
        // replaced it.
        advance(1.0);
        crash.reset();
        ui::TopMessage::reset();
        store = store::Store::defaultStore();
    }
}

// ---- Guides ----

class GuideTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        app->softUpdateCheck = [] {};
        // One shared guide view serves all tests. TearDown removes it unmarked, so no setting is
        // written.
        guide = OVGuideView::sharedInstance();
    }
    void TearDown() override
    {
        guide->removeGuideView(false);
        guide.reset();
        ShellTest::TearDown();
    }

    // A landscape player view in the window.
    std::shared_ptr<ui::View> playerView()
    {
        // 667x375 is the 375x667 screen turned to landscape.
        auto player = std::make_shared<ui::View>(ui::Rect(0, 0, 667, 375));
        player->setBackgroundColor(ui::Color::rgba255(20, 20, 20));
        host->window()->addSubview(player);
        return player;
    }

    // A horizontal drag centred on x=187 at y=200. With dx=200 it runs from 87 to 287, and a
    // negative dx runs leftwards.
    void swipe(double dx) { host->drag(ui::Point(187 - dx / 2, 200), ui::Point(187 + dx / 2, 200), 4, 0.1); }

    static std::shared_ptr<ui::Image> pictureOf(const std::shared_ptr<ui::View>& view)
    {
        // Null when the view is not an image view.
        auto image = std::dynamic_pointer_cast<ui::ImageView>(view);
        return image ? image->image() : nullptr;
    }

    std::shared_ptr<OVGuideView> guide;
};

TEST_F(GuideTest, TheHomeGuideShowsUntilTappedOrSwipedRightOnce)
{
    app->setRootViewController();
    host->settle();
    guide->showGuideViewWithType(OVGuideView::Home, nullptr);
    ASSERT_TRUE(guide->guideView);
    EXPECT_EQ(guide->guideView->superview(), host->window());
    EXPECT_EQ(guide->guideView->frame(), ui::Rect(0, 0, 375, 667));
    ASSERT_EQ(guide->guideView->subviews().size(), 1u);
    EXPECT_EQ(pictureOf(guide->guideView->subviews().front()), testsupport::artwork("homeGuid_6"));
    // A swipe to the left does not close it.
    swipe(-200);
    ASSERT_TRUE(guide->guideView);
    swipe(200);
    // Only the rightward swipe closes it, and the home guide is then marked as seen, so showing it
    // again does nothing.
    EXPECT_FALSE(guide->guideView);
    EXPECT_TRUE(base::Settings::standard().getBool("NeedShowGuideHome"));
    guide->showGuideViewWithType(OVGuideView::Home, nullptr);
    EXPECT_FALSE(guide->guideView);
}

TEST_F(GuideTest, PlayerGuidesComeBackUntilTheUserClosesThem)
{
    struct Case {
        unsigned type;
        const char* setting;
        std::vector<std::string> pictures;
    } cases[] = {
        {OVGuideView::Video, "NeedShowGuideVideo", {"brightnessGuide", "volumeGuide", "scheduleGuide"}},
        {OVGuideView::Live, "NeedShowGuideLive", {"brightnessGuide", "volumeGuide"}},
    };
    // Pictures are squares of `side`, centred vertically. The first sits `inset` from the left,
    // the second mirrors it on the right, and the third is centred. For example, with side 100 the
    // top is (375-100)/2 = 137.5.
    const double side = app->autoLayoutSize->getSizeForKey("guide_view_width");
    const double inset = app->autoLayoutSize->getSizeForKey("guide_view_left");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        auto player = playerView();
        guide->showGuideViewWithType(c.type, player);
        ASSERT_TRUE(guide->guideView);
        EXPECT_EQ(guide->guideView->superview(), player);
        EXPECT_EQ(guide->guideView->frame(), ui::Rect(0, 0, 667, 375));
        EXPECT_EQ(guide->guideView->backgroundColor(), ui::Color::black().withAlpha(0.8));
        const auto& pictures = guide->guideView->subviews();
        ASSERT_EQ(pictures.size(), c.pictures.size());
        const double top = (375 - side) / 2;
        const ui::Rect frames[] = {ui::Rect(inset, top, side, side), ui::Rect(667 - inset - side, top, side, side),
                                   ui::Rect((667 - side) / 2, top, side, side)};
        for (size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(pictureOf(pictures[i]), testsupport::artwork(c.pictures[i]));
            EXPECT_EQ(pictures[i]->frame(), frames[i]);
        }
        // Leaving full screen takes it away unmarked: the next full-screen play shows it.
        guide->removeGuideView(false);
        EXPECT_FALSE(guide->guideView);
        EXPECT_FALSE(base::Settings::standard().getBool(c.setting));
        guide->showGuideViewWithType(c.type, player);
        ASSERT_TRUE(guide->guideView);
        host->tap(ui::Point(100, 100));
        EXPECT_FALSE(guide->guideView);
        EXPECT_TRUE(base::Settings::standard().getBool(c.setting));
        guide->showGuideViewWithType(c.type, player);
        EXPECT_FALSE(guide->guideView);
        // Removed so the next case starts with a fresh player view.
        player->removeFromSuperview();
    }
}

TEST_F(GuideTest, OneGuideAtATimeAndOnlyKnownTypes)
{
    auto player = playerView();
    guide->showGuideViewWithType(OVGuideView::Live, player);
    auto live = guide->guideView;
    ASSERT_TRUE(live);
    guide->showGuideViewWithType(OVGuideView::Video, player);
    // A second show while a guide is up keeps the first one, and the type stays Live.
    EXPECT_EQ(guide->guideView, live);
    EXPECT_EQ(guide->type, unsigned(OVGuideView::Live));
    // Once the action has closed it, a new guide can show.
    guide->removeGuideViewAction();
    guide->showGuideViewWithType(OVGuideView::Video, player);
    EXPECT_NE(guide->guideView, nullptr);
    guide->removeGuideView(false);
    // Type 3 shows nothing and marks nothing.
    guide->showGuideViewWithType(3, player);
    EXPECT_FALSE(guide->guideView);
    // Removing with true when no guide is up does not mark the video guide.
    guide->removeGuideView(true);
    EXPECT_FALSE(base::Settings::standard().getBool("NeedShowGuideVideo"));
}

TEST_F(GuideTest, TheHomePictureFollowsTheScreen)
{
    // Unmatched profiles such as "none" fall to the 6p picture, as does 1242x2208. 1125x2001
    // shares the 750x1334 picture.
    const std::pair<const char*, const char*> cases[] = {
        {"640x960", "homeGuid_4"},   {"640x1136", "homeGuid_5"},   {"750x1334", "homeGuid_6"},
        {"1125x2001", "homeGuid_6"}, {"1242x2208", "homeGuid_6p"}, {"none", "homeGuid_6p"},
    };
    for (const auto& [mode, picture] : cases) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        EXPECT_EQ(OVGuideView::homeGuideName(), picture);
        EXPECT_TRUE(testsupport::artwork(picture));
    }
}

TEST_F(GuideTest, Snapshots)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        app->softUpdateCheck = [] {};
        app->setRootViewController();
        host->settle();
        guide->showGuideViewWithType(OVGuideView::Home, nullptr);
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-guide-home-") + mode)));
        guide->removeGuideView(false);
        // Width and height are swapped to get the landscape player. It is not in the window, so
        // each snapshot is of the player itself.
        const ui::Rect bounds = ui::Screen::main().bounds();
        auto player = std::make_shared<ui::View>(ui::Rect(0, 0, bounds.height(), bounds.width()));
        player->setBackgroundColor(ui::Color::rgba255(40, 60, 80));
        guide->showGuideViewWithType(OVGuideView::Video, player);
        EXPECT_TRUE(ui::snapshot(*player, snapshotFile(std::string("shell-guide-video-") + mode)));
        guide->removeGuideView(false);
        guide->showGuideViewWithType(OVGuideView::Live, player);
        EXPECT_TRUE(ui::snapshot(*player, snapshotFile(std::string("shell-guide-live-") + mode)));
        guide->removeGuideView(false);
    }
}

} // namespace
