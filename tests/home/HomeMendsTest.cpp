// What a person meets on the first road of the home feed: the refresh header through a
// re-tap of the tab, the share panel of a picture row, the home guide, the pager's own
// channel filters and the status bar over the light menu bar.
#include "app/cells/RuradUdadiPictureCell.h"
#include "app/foundation/OVRefreshHeader.h"
#include "app/foundation/RefreshCircleView.h"
#include "app/home/OVListFullPlayerViewController.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/shell/OVAudioEnterView.h"
#include "app/shell/OVGuideView.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/PageContainer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TitleMenu.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/home/HomeTest.h"

namespace {

class HomeMendsTest : public HomeTest {
protected:
    void TearDown() override
    {
        if (home)
            if (auto shown = page())
                if (auto panel = shown->shareViewControllerIfMade())
                    panel->hideAnimation(false);
        HomeTest::TearDown();
    }

    // The picture channel "21" on screen in the tab root.
    void showPictureChannel(const std::string& mode = "750x1334")
    {
        showTabRoot(mode);
        ASSERT_TRUE(waitForList());
        home->switchToIndex(1, false);
        ASSERT_TRUE(waitForList());
        host->settle();
        ASSERT_EQ(page()->channelId(), "21");
    }
};

} // namespace

// A re-tap of the home tab: "正在加载" with the spinning circle while the list reloads; when
// the reply lands the header says "下拉刷新" again, its arc is gone and the list is back at
// its top, never resting with the header in view.
TEST_F(HomeMendsTest, RefreshHeaderThroughATabReTap)
{
    showPictureChannel();
    host->advance(1);
    auto shown = page();
    auto table = shown->tableView();
    auto header = std::dynamic_pointer_cast<OVRefreshHeader>(table->headerView);
    ASSERT_TRUE(header);
    auto text = [&] { return header->label.lock() ? header->label.lock()->text() : std::string("?"); };
    EXPECT_EQ(text(), "下拉刷新");
    home->tableAutoRefresh();
    host->settle();
    EXPECT_EQ(header->state(), ui::RefreshState::Refreshing);
    EXPECT_EQ(text(), "正在加载");
    EXPECT_EQ(header->circleview->progress(), 1);
    ASSERT_TRUE(waitForList());
    host->settle();
    EXPECT_EQ(header->state(), ui::RefreshState::Idle);
    EXPECT_EQ(text(), "下拉刷新");
    for (int i = 0; i < 10; ++i) {
        host->advance(0.1);
        EXPECT_GE(table->contentOffset().y, 0) << i;
    }
    EXPECT_EQ(header->circleview->progress(), 0);
    EXPECT_EQ(table->contentInset().top, 0);
}

// The share button of a picture row opens the page's share panel for that row's item.
TEST_F(HomeMendsTest, ShareButtonOfAPictureRowOpensTheSharePanel)
{
    showPictureChannel();
    auto cell = std::dynamic_pointer_cast<RuradUdadiPictureCell>(page()->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    auto item = cell->objectModel.lock();
    ASSERT_TRUE(item);
    cell->shareButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->advance(1);
    auto panel = page()->shareViewControllerIfMade();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->getShareWindowStutas());
    EXPECT_TRUE(panel->isFromPicture);
    EXPECT_EQ(LogItemFields::as<base::Object>(panel->sharePictureVideo), item);
    EXPECT_EQ(panel->style, 1u);
    EXPECT_EQ(panel->shareType, 0u);
    EXPECT_EQ(panel->defaultViewController.lock(), page());

    // a link arriving closes it (the item opens by itself)
    base::NotificationCenter::defaultCenter().post(ViewControllerBase::kLaunchAppFromURLNotification);
    host->advance(1);
    EXPECT_FALSE(panel->getShareWindowStutas());
}

// The share panel over a picture row, on both phones: the feed stays under its dimmed
// background, the panel at the bottom.
TEST_F(HomeMendsTest, SharePanelPictures)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        showPictureChannel(mode);
        auto cell =
            std::dynamic_pointer_cast<RuradUdadiPictureCell>(page()->tableView()->cellForRowAtIndexPath({0, 1}));
        ASSERT_TRUE(cell);
        cell->shareButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        host->advance(1);
        host->settle();
        auto panel = page()->shareViewControllerIfMade();
        ASSERT_TRUE(panel && panel->getShareWindowStutas());
        const double scale = base::DeviceProfile::current().scale;
        auto shot = ui::HeadlessHost::renderScreen(scale);
        ASSERT_TRUE(shot);
        ASSERT_TRUE(shot->writePng(snapshotFile(std::string("home-share-panel-") + mode)));
        // the feed at the top is dimmed, not hidden
        const auto top = shot->colorAt(int(20 * scale), int(200 * scale));
        EXPECT_LT(top.r + top.g + top.b, 2.4);
        panel->hideAnimation(false);
    }
}

// The home guide covers the window the first time the home tab shows, once: a tap takes it
// away for good; a link arriving takes it away as well.
TEST_F(HomeMendsTest, HomeGuideShowsOnceAndGoes)
{
    showTabRoot("750x1334", true);
    auto guide = OVGuideView::sharedInstance();
    ASSERT_TRUE(guide->guideView);
    EXPECT_EQ(guide->guideView->superview(), host->window());
    host->tap(ui::Point(187, 400));
    EXPECT_FALSE(guide->guideView);
    EXPECT_TRUE(base::Settings::standard().getBool(OVGuideView::settingKey(OVGuideView::Home)));
    // the tab shown again: no guide
    home->viewWillAppear(false);
    EXPECT_FALSE(guide->guideView);

    base::Settings::standard().setBool(OVGuideView::settingKey(OVGuideView::Home), false);
    home->viewWillAppear(false);
    ASSERT_TRUE(guide->guideView);
    base::NotificationCenter::defaultCenter().post(ViewControllerBase::kPushNotification);
    EXPECT_FALSE(guide->guideView);
    EXPECT_TRUE(base::Settings::standard().getBool(OVGuideView::settingKey(OVGuideView::Home)));
}

// The guide's dashed outline for "点击频道名称，切换频道" lies on the channel bar on every
// phone: the outline is the topmost white drawn over the dimmed window, and its box must
// sit inside the bar's frame and span most of the channel titles' width.
TEST_F(HomeMendsTest, HomeGuideOutlineLiesOnTheChannelBar)
{
    for (const char* mode : {"750x1334", "640x960", "1242x2208"}) {
        SCOPED_TRACE(mode);
        showTabRoot(mode, true);
        ASSERT_TRUE(waitForList());
        host->settle();
        auto guide = OVGuideView::sharedInstance();
        ASSERT_TRUE(guide->guideView);
        auto menu = home->container()->titleMenu();
        const ui::Rect bar = host->window()->convertRectFrom(menu->bounds(), menu.get());
        ASSERT_GT(bar.height(), 0);

        const double scale = base::DeviceProfile::current().scale;
        auto shown = ui::HeadlessHost::renderScreen(scale);
        ASSERT_TRUE(shown);
        auto white = [&](int x, int y) {
            const ui::Color c = shown->colorAt(x, y);
            return c.r > 0.9 && c.g > 0.9 && c.b > 0.9;
        };
        // the outline: the first band of rows holding white below the status bar (whose
        // texts are white as well); a dash gap in a row is no end, 6 empty points are
        const int width = shown->pixelWidth(), height = shown->pixelHeight();
        int top = -1, bottom = -1, left = width, right = -1, empty = 0;
        for (int y = int(20 * scale); y < height && bottom < 0; ++y) {
            bool any = false;
            for (int x = 0; x < width; ++x)
                if (white(x, y)) {
                    any = true;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            if (any) {
                if (top < 0)
                    top = y;
                empty = 0;
            } else if (top >= 0 && ++empty >= int(6 * scale)) {
                bottom = y - empty + 1;
            }
        }
        ASSERT_GE(top, 0) << "no outline drawn";
        const ui::Rect outline(left / scale, top / scale, (right + 1 - left) / scale, (bottom - top) / scale);
        EXPECT_GE(outline.minY(), bar.minY()) << "outline " << outline.minY() << "-" << outline.maxY();
        EXPECT_LE(outline.maxY(), bar.maxY()) << "outline " << outline.minY() << "-" << outline.maxY();
        EXPECT_GT(outline.height(), bar.height() / 2);
        EXPECT_GT(outline.width(), bar.width() * 0.6);
        EXPECT_TRUE(ui::snapshot(*host->window(), testsupport::snapshotFile(std::string("home-guide-") + mode), scale));
        OVGuideView::sharedInstance()->removeGuideView(false);
        home.reset();
        tabRoot.reset();
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home, nullptr);
    }
}

// In store review channel "28" is left out, on a low-end phone the VR channels, and both
// together leave out both; the status bar is dark over the light menu bar.
TEST_F(HomeMendsTest, PagerLeavesOutReviewAndVRChannels)
{
    OVChannelInfo::initOVChannelInfoOnlyOnce();
    int index = 10;
    for (const auto& [id, type] : std::vector<std::pair<std::string, std::string>>{{"26", "vr"}, {"28", "picture"}}) {
        auto extra = channel(id, type);
        extra->setChannelName(id);
        extra->setIsOrder(1);
        extra->setSortedIndex(index++);
    }
    OrvelDB::save();
    struct Case {
        bool review;
        bool lowEnd;
        bool has26, has28;
    };
    for (const Case& c : {Case{false, false, true, true}, Case{true, false, true, false},
                          Case{false, true, false, true}, Case{true, true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.review) + " " + std::to_string(c.lowEnd));
        state->isRealInReview = c.review;
        auto profile = *base::DeviceProfile::named("750x1334");
        profile.machine = c.lowEnd ? "iPhone4,1" : "iPhone7,2";
        base::DeviceProfile::setCurrent(profile);
        host = std::make_unique<ui::HeadlessHost>(profile);
        home = ui::ViewController::make<OVHomeViewController>();
        nav = std::make_shared<OVNavController>(home);
        host->window()->setRootViewController(nav);
        host->settle();
        std::vector<std::string> ids;
        for (const auto& shown : home->menuList)
            ids.push_back(shown->channelId());
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "26"), c.has26 ? 1 : 0);
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "28"), c.has28 ? 1 : 0);
        EXPECT_EQ(host->window()->statusBarStyle(), ui::StatusBarStyle::Default);
        home.reset();
        nav.reset();
    }
}

// The full-screen holder is presented on its one landscape side, whichever way the device
// is held.
TEST_F(HomeMendsTest, FullScreenHolderTakesItsLandscapeSide)
{
    auto holder = ui::ViewController::make<OVListFullPlayerViewController>();
    for (auto side : {ui::DeviceOrientation::Portrait, ui::DeviceOrientation::LandscapeLeft,
                      ui::DeviceOrientation::LandscapeRight, ui::DeviceOrientation::FaceUp}) {
        ui::Orientation::shared().setDeviceOrientation(side);
        EXPECT_EQ(holder->preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::LandscapeLeft);
        EXPECT_EQ(holder->supportedInterfaceOrientations(), unsigned(ui::InterfaceOrientationMaskLandscape));
    }
    ui::Orientation::shared().reset();
}

// The floating audio entry goes when the pager leaves the screen (no audio plays).
TEST_F(HomeMendsTest, AudioEntryGoesWhenThePagerLeaves)
{
    showTabRoot();
    auto entry = app->audioEnterView();
    entry->showAudioEnter();
    host->advance(1);
    ASSERT_TRUE(entry->isShowing());
    home->viewWillDisappear(false);
    host->advance(1);
    EXPECT_FALSE(entry->isShowing());
    home->viewDidDisappear(false);
}
