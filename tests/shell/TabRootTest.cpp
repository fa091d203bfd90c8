// The five-tab root: tab switches and what they send and start, the switch to live, the
// launch ad's page, and the icons drawn by default or from a server skin.
#include "tests/shell/ShellTest.h"
#include "platform/base/Json.h"

#include "app/model/LaunchADInfo.h"
#include "app/model/OVTabbarUpdate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Window.h"
#include "tests/support/Pictures.h"

using namespace shelltest;

namespace {

// A root screen that notes what the tab root asks of it.
class NotingScreen : public ui::ViewController, public TabRootScreen {
public:
    // Each override appends one fixed word to asked, so a test can compare a screen's whole call
    // history as a list; setIsStopFull records its argument as "stopFull" or "full".
    void tableAutoRefresh() override { asked.push_back("refresh"); }
    void refreshLiverecommendInfos() override { asked.push_back("live"); }
    void setIsStopFull(bool stop) override { asked.push_back(stop ? "stopFull" : "full"); }
    void showPlayerControlView() override { asked.push_back("controls"); }
    // Never cleared while the screen lives, so the tab-switch expectations list the history so far
    // rather than the calls of a single step.
    std::vector<std::string> asked;
};

// Builds the real tab root with a noting screen as the root of each of the five tabs, and keeps
// the root and its tab controller for the tests.
class TabRootTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The makers must be registered before install(), because setRootViewController builds the
        // root screens through them; home() and live() depend on every tab getting a NotingScreen.
        for (auto tab : {OVTabBarViewController::Home, OVTabBarViewController::News, OVTabBarViewController::Live,
                         OVTabBarViewController::Subscribe, OVTabBarViewController::Mine})
            OVTabBarViewController::setRootScreenMaker(tab, [] {
                auto s = ui::ViewController::make<NotingScreen>();
                s->view()->setBackgroundColor(ui::Color::white());
                return s;
            });
        // The version check is replaced by a counter, so no real check runs and the first test can
        // see how often it is asked for.
        app->softUpdateCheck = [this] { ++updateChecks; };
        install();
    }

    void TearDown() override
    {
        // The root screen makers and the ad page maker are set through static functions, so they
        // are cleared here rather than left for whatever builds a tab root next.
        for (auto tab : {OVTabBarViewController::Home, OVTabBarViewController::News, OVTabBarViewController::Live,
                         OVTabBarViewController::Subscribe, OVTabBarViewController::Mine})
            OVTabBarViewController::setRootScreenMaker(tab, nullptr);
        OVTabBarViewController::setAdPageMaker(nullptr);
        ShellTest::TearDown();
    }

    // Also called again by the snapshot test after it changes the device profile; settle() lets
    // layout and transitions finish before anything is asserted.
    void install()
    {
        app->setRootViewController();
        root = app->tabViewController;
        tabs = root->tabBarController();
        host->settle();
    }

    // Unchecked casts, valid only because SetUp's makers give every tab a NotingScreen.
    NotingScreen& home() { return static_cast<NotingScreen&>(*root->homeViewController); }
    NotingScreen& live() { return static_cast<NotingScreen&>(*root->liveViewController); }

    // The picture names shown in the band, tab by tab.
    std::vector<std::string> icons()
    {
        std::vector<std::string> names;
        for (long i = 0; i < 5; ++i) {
            // The band's picture views carry tags 200 to 204 in tab order; a missing tag, or a
            // view that is not an ImageView, gives an empty name.
            auto icon = std::dynamic_pointer_cast<ui::ImageView>(tabs->bottomView->viewWithTag(200 + i));
            names.push_back(icon ? nameOf(icon->image()) : "");
        }
        return names;
    }

    // The package picture an image is (named pictures are loaded once), or "".
    static std::string nameOf(const std::shared_ptr<ui::Image>& image)
    {
        // Tries the ten package names, plain then selected, and compares by pointer identity; a
        // null image, or any picture that is not a package picture, gives "".
        for (const char* tab : {"tab_home", "tab_news", "tab_live", "tab_sub", "tab_mine"})
            for (const std::string suffix : {"", "_selected"})
                if (image && image == ui::Image::named(tab + suffix))
                    return tab + suffix;
        return "";
    }

    // A stored skin with five items, in force for the test's time.
    std::shared_ptr<OVTabbarUpdate> skin(const std::string& background = "#336699")
    {
        // Each of the five icon entries gets distinct 2x and 3x addresses numbered by tab index,
        // so the home tab's selected 2x address is the one with index 0, which the band test puts
        // into the icon cache.
        base::Value icons = base::Value::object();
        const char* keys[] = {"homeIcon", "newsIcon", "liveIcon", "subIcon", "myIcon"};
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            icons[keys[i]] = {{"normal2x", "http://127.0.0.1:9/n" + n + ".png"},
                              {"selected2x", "http://127.0.0.1:9/s" + n + ".png"},
                              {"normal3x", "http://127.0.0.1:9/n3" + n + ".png"},
                              {"selected3x", "http://127.0.0.1:9/s3" + n + ".png"}};
        }
        // Only the background colour varies between callers; the line colour and period are fixed,
        // and the period test overwrites begin and end on the returned skin.
        base::Value tarbar = {{"isTabUpdate", "1"},
                              {"backgroundColor", background},
                              {"lineColor", "ff0000"},
                              {"beginTime", "2023-11-01 00:00:00"},
                              {"endTime", "2023-12-01 00:00:00"},
                              {"iconArray", icons}};
        // Saved with the switch on; the tests expect a stored skin back when all five items are
        // usable and null when any is missing or unusable.
        return OVTabbarUpdate::saveTabbarUpdate(tarbar, true);
    }

    std::shared_ptr<OVTabBarViewController> root;
    std::shared_ptr<OVTabController> tabs;
    // Counts calls to the replaced version check.
    int updateChecks = 0;
};

} // namespace

// Every tab must hold an OVNavController whose first screen is that tab's root, and the window's
// root must be the tab controller itself.
TEST_F(TabRootTest, FiveTabsEachInItsNavigationController)
{
    ASSERT_EQ(tabs->viewControllers().size(), 5u);
    const std::shared_ptr<ui::ViewController> roots[] = {root->homeViewController, root->newsViewController,
                                                         root->liveViewController, root->subScribeViewController,
                                                         root->mineViewController};
    for (size_t i = 0; i < 5; ++i) {
        auto nav = std::dynamic_pointer_cast<OVNavController>(tabs->viewControllers()[i]);
        ASSERT_TRUE(nav);
        EXPECT_EQ(nav->viewControllers().front(), roots[i]);
    }
    EXPECT_EQ(host->window()->rootViewController(), tabs);
    // The version check is asked for once, on the first call.
    root->tabBarController();
    // The count stays at 1, from the tabBarController() call made inside install(), so the extra
    // call above asks for no second check.
    EXPECT_EQ(updateChecks, 1);
    EXPECT_EQ(app->getCurrentTabController(), tabs);
}

TEST_F(TabRootTest, UserTabSwitchesSendEventsAndKeepTheNewsTiming)
{
    // Set so the first step shows that tapping home keeps the channel id while any other tab
    // clears it.
    app->echannelId = "e1";
    // Each step is one user tap and the state expected after it; homeAsked and liveAsked are
    // cumulative. Traced: tapping the already selected home refreshes it and makes live stop full
    // screen; each tap on a tab other than live adds one "stopFull"; the first tap on live adds
    // "live", and tapping live again while on it adds nothing.
    struct Step {
        long tab;
        const char* event;
        bool newsTiming; // running after the step
        std::vector<std::string> homeAsked;
        std::vector<std::string> liveAsked;
        const char* echannel;
    } steps[] = {
        {0, "home@tab", false, {"refresh"}, {"stopFull"}, "e1"},
        {1, "news@", true, {"refresh"}, {"stopFull", "stopFull"}, ""},
        {2, "live@tab", false, {"refresh"}, {"stopFull", "stopFull", "live"}, ""},
        {2, "live@tab", false, {"refresh"}, {"stopFull", "stopFull", "live"}, ""},
        {3, "sub@tab", false, {"refresh"}, {"stopFull", "stopFull", "live", "stopFull"}, ""},
        {1, "news@", true, {"refresh"}, {"stopFull", "stopFull", "live", "stopFull", "stopFull"}, ""},
        {4, "mine@tab", false, {"refresh"}, {"stopFull", "stopFull", "live", "stopFull", "stopFull", "stopFull"}, ""},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tab);
        tabs->userSelected(static_cast<size_t>(s.tab));
        EXPECT_EQ(actions(), std::vector<std::string>{s.event});
        EXPECT_EQ(root->curentTabbarIndex, s.tab);
        // Start is later than end only right after a news tap, because leaving news sets the end
        // time.
        EXPECT_EQ(LogStatistics::startNewsSDKTime > LogStatistics::endNewsSDKTime, s.newsTiming);
        EXPECT_EQ(home().asked, s.homeAsked);
        EXPECT_EQ(live().asked, s.liveAsked);
        EXPECT_EQ(app->echannelId, s.echannel);
        // A second passes between taps so the start and end times of the news timing differ and
        // the strict comparison means something.
        host->advance(1);
    }
}

TEST_F(TabRootTest, CodeSelectionsAndSwitchesDuringATransitionSendNothing)
{
    // A selection made in code sends no event and leaves curentTabbarIndex at 0; only userSelected
    // goes through the tab root's bookkeeping.
    tabs->setSelectedIndex(3);
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(root->curentTabbarIndex, 0);
    tabs->setSelectedIndex(0);
    // While isAnimation is set a user tap is ignored altogether: the selection stays on 0 and
    // nothing is sent, while the same tap after it is cleared goes through.
    app->isAnimation = true;
    tabs->userSelected(2);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_TRUE(actions().empty());
    app->isAnimation = false;
    tabs->userSelected(2);
    EXPECT_EQ(actions(), std::vector<std::string>{"live@tab"});
}

TEST_F(TabRootTest, JumpToLive)
{
    tabs->userSelected(1);
    auto news = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[1]);
    // A screen pushed on the news stack lets the test see that the jump pops news back to its
    // root.
    news->pushViewController(screen(), false);
    host->settle();
    // Discards the news tap's event so only the jump's event is compared.
    actions();
    root->jumpToLiveNavigationController();
    host->advance(1);
    EXPECT_EQ(actions(), std::vector<std::string>{"live@tab"});
    EXPECT_EQ(tabs->selectedIndex(), 2);
    EXPECT_EQ(root->curentTabbarIndex, 2);
    EXPECT_EQ(news->viewControllers().size(), 1u);
    // Leaving news this way ends its timing too.
    EXPECT_GT(LogStatistics::endNewsSDKTime, 0);
    EXPECT_GE(LogStatistics::endNewsSDKTime, LogStatistics::startNewsSDKTime);
    // After the jump the live cell shows its selected package picture, as it would after a tap.
    EXPECT_EQ(icons()[2], "tab_live_selected");
    // Already on live: nothing.
    root->jumpToLiveNavigationController();
    EXPECT_TRUE(actions().empty());
}

TEST_F(TabRootTest, LaunchAdPageOpensTheAdThatWasShown)
{
    std::shared_ptr<LaunchADInfo> opened;
    // The maker records the LaunchADInfo it is given, so the test can check that the page opens
    // the same object that was passed to jumpToWebView.
    OVTabBarViewController::setAdPageMaker([&](const std::shared_ptr<LaunchADInfo>& ad) {
        opened = ad;
        return screen();
    });
    auto shown = OrvelDB::context().create<LaunchADInfo>(LaunchADInfo::kEntityName);
    root->jumpToWebView(shown);
    host->advance(1);
    EXPECT_EQ(opened, shown);
    auto homeNav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[0]);
    // The ad page is pushed on the home tab's stack, above its root screen.
    EXPECT_EQ(homeNav->viewControllers().size(), 2u);
    // The tab root forwards showPlayerControlView to the home screen.
    root->showPlayerControlView();
    EXPECT_EQ(home().asked.back(), "controls");
}

TEST_F(TabRootTest, DefaultIconsFollowTheSelectedTab)
{
    // By default the selected tab shows its "_selected" picture and the other four show their
    // plain ones.
    EXPECT_EQ(icons(), (std::vector<std::string>{"tab_home_selected", "tab_news", "tab_live", "tab_sub", "tab_mine"}));
    tabs->userSelected(1);
    EXPECT_EQ(icons(), (std::vector<std::string>{"tab_home", "tab_news_selected", "tab_live", "tab_sub", "tab_mine"}));
    // The band: a full-width strip of the pale grey, under a 0.5-point line.
    EXPECT_DOUBLE_EQ(tabs->bottomView->frame().width(), 375);
    EXPECT_DOUBLE_EQ(tabs->bottomView->frame().height(), 49);
    EXPECT_DOUBLE_EQ(tabs->lineView->frame().height(), 0.5);
    // With a 375-point band split in five, each cell is 75 points wide, so the cell tagged 103,
    // the fourth, starts at 3 × 75 = 225.
    auto cell = tabs->bottomView->viewWithTag(103);
    ASSERT_TRUE(cell);
    EXPECT_DOUBLE_EQ(cell->frame().x(), 3 * 75);
}

TEST_F(TabRootTest, SkinsStoredCheckedAndApplied)
{
    // Four icons: nothing usable comes back, and the stored skin has no items.
    base::Value four = {{"isTabUpdate", "1"},
                        {"iconArray",
                         {{"homeIcon", {{"normal2x", "a"}, {"selected2x", "b"}}},
                          {"newsIcon", {{"normal2x", "a"}, {"selected2x", "b"}}},
                          {"liveIcon", {{"normal2x", "a"}, {"selected2x", "b"}}},
                          {"subIcon", {{"normal2x", "a"}, {"selected2x", "b"}}}}}};
    // With only four icon entries the save returns null, yet a record is still stored, with no
    // items.
    EXPECT_FALSE(OVTabbarUpdate::saveTabbarUpdate(four, true));
    auto incomplete = OVTabbarUpdate::getTabbarUpdateInfo();
    ASSERT_TRUE(incomplete);
    EXPECT_TRUE(incomplete->subItems().empty());
    app->tabbarUpdateInfo = incomplete;
    // checkTabbarUpdateInfo drops a skin that has no items, clearing app->tabbarUpdateInfo.
    app->checkTabbarUpdateInfo();
    EXPECT_FALSE(app->tabbarUpdateInfo);

    ASSERT_TRUE(skin());
    auto stored = OVTabbarUpdate::getTabbarUpdateInfo();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->subItems().size(), 5u);
    // Items are indexed from 1, so the fifth item's indexName is "5".
    EXPECT_EQ(stored->subItems()[4]->indexName(), "5");
    // Only the last two skins are kept; switched off, none.
    EXPECT_EQ(OrvelDB::context().count(OVTabbarUpdate::kEntityName), 2u);
    skin();
    EXPECT_EQ(OrvelDB::context().count(OVTabbarUpdate::kEntityName), 2u);
    // Saving with the switch off returns null and deletes every stored skin and every sub item.
    EXPECT_FALSE(OVTabbarUpdate::saveTabbarUpdate(base::Value::object(), false));
    EXPECT_EQ(OrvelDB::context().count(OVTabbarUpdate::kEntityName), 0u);
    EXPECT_EQ(OrvelDB::context().count(OVTabbarSubItem::kEntityName), 0u);

    // The period, both ends included (the clock reads 2023-11-15 06:13:20 in Shanghai).
    struct Period {
        const char* begin;
        const char* end;
        bool shown;
    } periods[] = {
        {"2023-11-15 06:13:20", "2023-11-15 06:13:20", true},
        {"2023-11-15 06:13:21", "2023-11-16 00:00:00", false},
        {"2023/11/01 00:00:00", "2023/11/15 06:13:19", false},
        {"", "2023-11-16 00:00:00", false},
        {"soon", "2023-11-16 00:00:00", true},
        {"2023-11-01 00:00:00", "later", false},
    };
    // Expected: both ends count at the clock's current second; a begin one second later, or a
    // slash-written end one second earlier, hides the skin; an empty begin hides it, an unreadable
    // begin keeps it, and an unreadable end hides it.
    for (const auto& p : periods) {
        SCOPED_TRACE(p.begin);
        // A fresh skin is used for each case, because a case that hides the skin sets
        // app->tabbarUpdateInfo to null.
        auto s = skin();
        s->setBeginTime(p.begin);
        s->setEndTime(p.end);
        app->tabbarUpdateInfo = s;
        app->checkTabbarUpdateInfo();
        EXPECT_EQ(app->tabbarUpdateInfo != nullptr, p.shown);
    }
}

TEST_F(TabRootTest, IconsOfTheScreensDensity)
{
    base::Value icons = base::Value::object();
    for (const char* key : {"homeIcon", "newsIcon", "liveIcon", "subIcon", "myIcon"})
        icons[key] = {{"normal3x", "n3"}, {"selected3x", "s3"}, {"normal2x", ""}, {"selected2x", "s2"}};
    base::Value tarbar = {{"isTabUpdate", "1"}, {"iconArray", icons}};
    // An empty normal2x address in every entry makes the whole save return null.
    EXPECT_FALSE(OVTabbarUpdate::saveTabbarUpdate(tarbar, true));
    // On the 1242x2208 profile saveTabbarSubItem takes the 3x addresses, so the empty 2x entry
    // does not matter and all five items come back.
    useProfile("1242x2208");
    auto items = OVTabbarSubItem::saveTabbarSubItem(icons);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->normalAddress(), "n3");
}

TEST_F(TabRootTest, SkinColoursAndIconsInTheBand)
{
    // Icons already in the icon cache show at once.
    auto cache = OVTabController::iconCache();
    ASSERT_TRUE(cache);
    auto picture = ui::Image::named("tab_sub_selected");
    ASSERT_TRUE(picture);
    // The package picture is stored under the home tab's selected 2x address, so after the home
    // tap the home icon must show it, checked by its pixel width.
    cache->store("http://127.0.0.1:9/s0.png", picture);
    cache->flush();
    // The background "12345" is expected to draw the band black, while the line colour "ff0000",
    // written without '#', gives opaque red.
    app->tabbarUpdateInfo = skin("12345");
    tabs->userSelected(0);
    EXPECT_EQ(tabs->bottomView->backgroundColor(), ui::Color::black());
    EXPECT_EQ(tabs->lineView->backgroundColor(), ui::Color(1, 0, 0, 1));
    auto homeIcon = std::dynamic_pointer_cast<ui::ImageView>(tabs->bottomView->viewWithTag(200));
    ASSERT_TRUE(homeIcon && homeIcon->image());
    EXPECT_EQ(homeIcon->image()->pixelWidth(), picture->pixelWidth());
    // Icons not cached yet keep the picture they had while they load.
    auto newsIcon = std::dynamic_pointer_cast<ui::ImageView>(tabs->bottomView->viewWithTag(201));
    ASSERT_TRUE(newsIcon && newsIcon->image());
    EXPECT_EQ(nameOf(newsIcon->image()), "tab_news");

    // A second skin with "#336699" takes effect on the next tap, each pair of hex digits becoming
    // one channel divided by 255.
    app->tabbarUpdateInfo = skin("#336699");
    tabs->userSelected(1);
    EXPECT_EQ(tabs->bottomView->backgroundColor(), ui::Color(0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 1));
}

TEST_F(TabRootTest, SnapshotsOnBothPhones)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        // Replaced with a no-op before each install() so that no real version check runs when the
        // root is rebuilt.
        app->softUpdateCheck = [] {};
        install();
        tabs->userSelected(2);
        host->settle();
        const std::string file = snapshotFile(std::string("shell-tab-root-") + mode);
        EXPECT_TRUE(ui::snapshot(*host->window(), file));
        auto shot = ui::HeadlessHost::renderScreen();
        ASSERT_TRUE(shot);
        const double s = shot->scale();
        const auto& p = base::DeviceProfile::current();
        // The band's pale grey at the bottom, and ink in each of the five cells.
        const auto band = testsupport::rgbAt(*shot, int(3 * s), int((p.pointHeight - 3) * s));
        EXPECT_EQ(band.r, 249);
        for (int i = 0; i < 5; ++i) {
            // Each cell is a fifth of the screen width and the band's 49 points tall; more than 50
            // pixels in it must differ from the band grey.
            const double cell = p.pointWidth / 5;
            const auto ink = testsupport::inkIn(
                *shot, testsupport::pixelsOf(*shot, ui::Rect(i * cell, p.pointHeight - 49, cell, 49)), {249, 249, 249});
            EXPECT_GT(ink.count, 50) << "tab " << i;
        }
        // The live tab is drawn in the selected red.
        const auto liveInk = testsupport::inkIn(
            *shot,
            testsupport::pixelsOf(*shot, ui::Rect(2 * p.pointWidth / 5, p.pointHeight - 49, p.pointWidth / 5, 49)),
            {249, 249, 249});
        EXPECT_GT(liveInk.strongest.r, 200);
        EXPECT_LT(liveInk.strongest.g, 100);
    }
}
