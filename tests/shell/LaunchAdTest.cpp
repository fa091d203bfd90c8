// The launch-ad screen: the ad falling in, the skip countdown, the one hand-over to the
// tab root whatever ends the ad, what it records, and the welcome pages.
#include "tests/shell/StartUpShellTest.h"

#include "app/model/ADCount.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/LaunchADInfo.h"
#include "app/shell/ADLaunchViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/WelcomeViewController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/AppHome.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"
#include "tests/support/Pictures.h"

using namespace shelltest;

namespace {

// Each test stores launch ads, calls start() to make the launch-ad screen the window's root, then
// steps time with advance() and checks when, and how often, the screen hands over to the tab root.
class LaunchAdTest : public ShellStartTest {
protected:
    void SetUp() override
    {
        ShellStartTest::SetUp();
        // The update check is replaced by a no-op, so start-up runs none while these tests drive
        // the launch screen.
        app->softUpdateCheck = [] {};
        // The launch screen is installed before start() builds it.
        ADLaunchViewController::install();
        // The ad's page in the router's browser screen (its stand-in here).
        OVTabBarViewController::setAdPageMaker([](const std::shared_ptr<LaunchADInfo>& ad) {
            // The page maker builds a web-page screen and gives it the ad as its content model; if
            // the made screen is not a WebPageScreen, the cast fails and the page goes back
            // without a model.
            auto page = RouterScreens::make(RouterScreens::Kind::WebPage);
            if (auto web = std::dynamic_pointer_cast<WebPageScreen>(page))
                web->setContentModel(std::static_pointer_cast<base::Object>(ad));
            return page;
        });
    }

    void TearDown() override
    {
        // The launch screen is dropped and the static ad-page hook is cleared, so neither outlives
        // the fixture.
        launch.reset();
        OVTabBarViewController::setAdPageMaker(nullptr);
        // The launch screen lowers the download timeout to 3 seconds while it shows, so it is put
        // back to 15 here whatever a test left.
        ui::ImageLoader::setDownloadTimeout(15);
        ShellStartTest::TearDown();
    }

    // A stored launch ad; its picture is kept in the launch pictures' cache when cached.
    std::shared_ptr<LaunchADInfo> storeAd(const std::string& id, const std::string& image, const std::string& click,
                                          int source, bool cached, std::shared_ptr<ui::Image> picture = nullptr)
    {
        // The position id is "p" plus the ad id, so ad "l1" gets "pl1", the key that the
        // impression-log lookups in the tests use.
        auto ad = OrvelDB::context().create<LaunchADInfo>(LaunchADInfo::kEntityName);
        ad->setAdId(id);
        ad->setAdPositionId("p" + id);
        ad->setLevel("1");
        ad->setImage(image);
        ad->setClickUrl(click);
        ad->setAdvert_source(source);
        // Offline cases have no server, so their ads carry no impression address.
        if (server)
            ad->setImpressions(server->baseUrl() + "/ad/ping?ev=imp&ad=" + id);
        OrvelDB::save();
        // A cached ad's picture is kept under its image address, so the screen shows it without a
        // download. It is a 64x64 solid colour unless a picture is passed. Uncached ads must be
        // loaded from the address.
        if (cached)
            LaunchADInfo::launchImageCache()->store(
                image, picture ? picture : ui::Image::fromColor(ui::Color::rgba255(30, 120, 200), ui::Size{64, 64}), {},
                false);
        return ad;
    }

    // Start-up's first screen: the launch-ad screen as the window's root.
    void start()
    {
        // initViewController puts a navigation controller at the window's root, and its first
        // controller has to be the launch screen; the asserts stop here otherwise.
        app->initViewController();
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(host->window()->rootViewController());
        ASSERT_TRUE(nav);
        launch = std::dynamic_pointer_cast<ADLaunchViewController>(nav->viewControllers().front());
        ASSERT_TRUE(launch);
        host->settle();
    }

    bool handedOver() const
    {
        auto tabs = app->getCurrentTabController();
        // This is true only when the window's root is the current tab controller itself. Before
        // the hand-over, the root is the navigation controller that holds the launch screen.
        return tabs && host->window()->rootViewController() == tabs;
    }

    std::string skipTitle() const
    {
        auto title = launch->countdownLable()->attributedTitleForState(ui::ControlStateNormal);
        // The skip button's normal-state title, or an empty string while it has none.
        return title ? title->text() : "";
    }

    // The number of requests the sandbox recorded for this role and path.
    size_t served(sandbox::Role role, const std::string& path) { return server->requests(role, path).size(); }

    // The launch screen's action records the statistics host received, as "id@page".
    std::vector<std::string> sentLaunchActions()
    {
        std::vector<std::string> out;
        for (const auto& request : server->requests(sandbox::Role::Stat, "appsta.js")) {
            // The statistics records travel in the session parameter. The part after "#action#" (8
            // characters, hence at + 8) is shortened. It is kept only if it starts with "launch@"
            // or "jump_launch_ad"; rfind with position 0 is a prefix test.
            const std::string session = request.param("session");
            const size_t at = session.find("#action#");
            if (at == std::string::npos)
                continue;
            const std::string action = shortAction(session.substr(at + 8));
            if (action.rfind("launch@", 0) == 0 || action.rfind("jump_launch_ad", 0) == 0)
                out.push_back(action);
        }
        return out;
    }

    // Set by start(), then reset in TearDown and between loop cases, so each start works on a
    // fresh screen.
    std::shared_ptr<ADLaunchViewController> launch;
};

TEST_F(LaunchAdTest, TheAdFallsInCountsDownAndHandsOverOnce)
{
    startSandbox();
    const std::string picture = server->baseUrl() + "/media/pic/p02.jpg";
    storeAd("l1", picture, server->baseUrl() + "/web/ad/spring", 1, true);
    // A link the application was opened with waits for the hand-over.
    app->openUrlDic = base::Value{{"url", "ruradUdadiPlayer://video?guid=g1"}};
    std::vector<base::Value> links;
    base::NotificationCenter::defaultCenter().addObserver(
        this, ViewControllerBase::kLaunchAppFromURLNotification, nullptr,
        [&](const base::Notification& n) { links.push_back(*n.userInfo); });
    start();
    ASSERT_EQ(launch->adInfo->adId(), "l1");
    EXPECT_EQ(launch->adImageView()->frame(), ui::Rect(0, 0, 375, 516));
    // The download timeout is 3 seconds while the ad shows, and 15 again once it has handed over.
    EXPECT_DOUBLE_EQ(ui::ImageLoader::downloadTimeout(), 3);
    // The skip button and the tag wait for the 1-second fall.
    EXPECT_TRUE(launch->countdownLable()->isHidden());
    // 0.99 + 0.01 makes exactly the 1-second fall, the point at which the skip button and the tag
    // appear.
    advance(0.99);
    EXPECT_TRUE(launch->countdownLable()->isHidden());
    advance(0.01);
    EXPECT_FALSE(launch->countdownLable()->isHidden());
    EXPECT_FALSE(launch->lableView()->isHidden());
    EXPECT_EQ(launch->lableView()->text(), "广告");
    // The countdown starts at 3 after the fall and drops by one each second. Its end, 4.0 seconds
    // after start, is the hand-over.
    EXPECT_EQ(skipTitle(), "跳过 3s");
    advance(1);
    EXPECT_EQ(skipTitle(), "跳过 2s");
    advance(1);
    EXPECT_EQ(skipTitle(), "跳过 1s");
    EXPECT_FALSE(handedOver());
    advance(1);
    ASSERT_TRUE(handedOver());
    EXPECT_DOUBLE_EQ(ui::ImageLoader::downloadTimeout(), 15);
    // Fading over the tab root; whatever comes now does not hand over again.
    EXPECT_EQ(launch->view()->superview(), app->getCurrentTabController()->view());
    auto tabs = host->window()->rootViewController();
    // All four ways of ending the ad are tried after the hand-over. None of them may replace the
    // root or post the link a second time.
    launch->imageTapAction();
    launch->jumpADView();
    launch->enterHomePage();
    launch->uiCountdownLableSendNoticeWhenCountdownEnd();
    // The link is posted 0.5 seconds after the hand-over: nothing at 0.49, exactly one at 0.5. It
    // is posted once, and openUrlDic is then cleared.
    advance(0.49);
    EXPECT_TRUE(links.empty());
    advance(0.01);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(base::getString(links.front(), "url"), "ruradUdadiPlayer://video?guid=g1");
    EXPECT_TRUE(app->openUrlDic.is_null());
    base::NotificationCenter::defaultCenter().removeObserver(this);
    // By the end of the fade, the launch view has left the tab root's view.
    EXPECT_FALSE(launch->view()->superview());
    EXPECT_EQ(host->window()->rootViewController(), tabs);

    // Ended by the countdown, the ad counts one show and no click, and logs one impression at
    // position "pl1".
    auto count = ADCount::getAdCountWithId("l1", ADCount::kInfo);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->showNum(), 1);
    EXPECT_EQ(count->clickNum(), 0);
    ASSERT_TRUE(ADServiceImpress::getADServiceImpressLogWithADId("l1", "pl1"));
    EXPECT_EQ(ADServiceImpress::getADServiceImpressLogWithADId("l1", "pl1")->value(), 1);
    // One impression ping, one refresh of each kind of stored launch picture.
    ASSERT_TRUE(waitFor([&] {
        return served(sandbox::Role::Ad, "ping") + served(sandbox::Role::LaunchAd, "coverVideoAdversApi")
            + served(sandbox::Role::Api, "api/launchAD")
            >= 3;
    }));
    advance(0.1);
    EXPECT_EQ(served(sandbox::Role::LaunchAd, "coverVideoAdversApi"), 1u);
    EXPECT_EQ(served(sandbox::Role::Api, "api/launchAD"), 1u);
    // An ad ended by its countdown sends no launch action record, unlike a tap or a skip.
    EXPECT_EQ(sentLaunchActions(), std::vector<std::string>{});
}

TEST_F(LaunchAdTest, ATapOpensTheAdsPageAndCountsOneClick)
{
    startSandbox();
    const std::string picture = server->baseUrl() + "/media/pic/p03.jpg";
    storeAd("l2", picture, server->baseUrl() + "/web/ad/spring", 2, true);
    start();
    advance(1.5);
    // An ad whose source is 2 gets a different tag text from a source-1 ad.
    EXPECT_EQ(launch->lableView()->text(), "推广");
    // The point (180, 300) lies inside the picture's frame. The tap hands over at once and pushes
    // the ad's page on the home tab, so the home stack has 2 controllers.
    host->tap(ui::Point(180, 300));
    ASSERT_TRUE(handedOver());
    auto home = app->tabViewController->homeViewController->navigationController();
    ASSERT_TRUE(home);
    ASSERT_EQ(home->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<RouterStandInScreen>(home->viewControllers().back());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->kind(), RouterScreens::Kind::WebPage);
    EXPECT_TRUE(waitFor([&] { return sentLaunchActions() == std::vector<std::string>{"launch@launchAD"}; }));
    // The countdown would end within the fade: it was stopped with the hand-over.
    auto tabs = host->window()->rootViewController();
    // Four seconds cover the rest of the countdown, which would have ended 2.5 seconds after the
    // tap. Neither the root nor the home stack changes.
    advance(4);
    EXPECT_EQ(host->window()->rootViewController(), tabs);
    EXPECT_EQ(home->viewControllers().size(), 2u);
    // Ended by a tap, the ad counts one click and no show, and leaves no impression log.
    auto count = ADCount::getAdCountWithId("l2", ADCount::kInfo);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->clickNum(), 1);
    EXPECT_EQ(count->showNum(), 0);
    EXPECT_FALSE(ADServiceImpress::getADServiceImpressLogWithADId("l2", "pl2"));
}

TEST_F(LaunchAdTest, AClickAddressThatIsNoWebAddressOpensNothing)
{
    startSandbox();
    // The click address uses the app's own scheme rather than a web address.
    storeAd("l3", server->baseUrl() + "/media/pic/p04.jpg", "ruradUdadiPlayer://video/1", 1, true);
    start();
    advance(1.5);
    launch->imageTapAction();
    // The tap opens nothing and the launch screen stays.
    EXPECT_FALSE(handedOver());
    // The stored pictures are refreshed all the same.
    EXPECT_TRUE(waitFor([&] { return served(sandbox::Role::Api, "api/launchAD") == 1; }));
}

// Each case checks how long the screen waits, once the ad's loading has ended, before it hands
// over when no picture is shown.
TEST_F(LaunchAdTest, WithNoAdToShowTheScreenEndsByItsRule)
{
    struct Case {
        const char* name;
        bool online;
        const char* picture; // "" stores no ad
        bool review;
        // 0 means the hand-over has already happened when loading ends.
        double endsAfter; // seconds after the picture's load ended (or the start)
    } cases[] = {
        {"offline", false, "p02.jpg", false, 0},
        {"no ad", true, "", false, 1.0},
        {"store review", true, "p02.jpg", true, 1.0},
        {"picture fails", true, "missing.jpg", false, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useProfile("750x1334");
        // The update check is set to a no-op again after useProfile, as in SetUp.
        app->softUpdateCheck = [] {};
        if (c.online)
            startSandbox();
        // An empty picture stores no ad. Otherwise the id is "n" plus the case name, for example
        // "npicture fails", stored uncached so the screen must load it.
        if (*c.picture)
            storeAd(std::string("n") + c.name,
                    (server ? server->baseUrl() : "http://127.0.0.1:9") + "/media/pic/" + c.picture, "", 1, false);
        app->isRealInReview = c.review;
        start();
        // Time is counted from the end of loading. For example, "picture fails" hands over 0.3
        // seconds after its failed load, and "no ad" and "store review" hand over after 1.0
        // second.
        ASSERT_TRUE(waitFor([&] { return !launch->isLoadingAd(); }));
        host->settle();
        if (c.endsAfter > 0) {
            EXPECT_FALSE(handedOver());
            advance(c.endsAfter - 0.01);
            EXPECT_FALSE(handedOver());
            advance(0.01);
        }
        EXPECT_TRUE(handedOver());
        // Offline the skip button is never put up.
        EXPECT_EQ(launch->countdownLable()->superview() == nullptr, !c.online);
        advance(0.5);
        // No picture was shown: nothing is counted as seen.
        EXPECT_TRUE(ADCount::getAllADCount().empty());
        EXPECT_EQ(OrvelDB::context().findAll(ADServiceImpress::kEntityName).size(), 0u);
        for (const auto& row : OrvelDB::context().findAll(LaunchADInfo::kEntityName))
            OrvelDB::context().deleteObject(row);
        OrvelDB::save();
        launch.reset();
        server.reset();
        net::Reachability::setOverride(net::Reachability::NotReachable);
    }
}

TEST_F(LaunchAdTest, TheSkipCountdownsText)
{
    // The countdown button is tested on its own, outside the launch screen.
    auto button = UICountdownLable::initUICountdownLable();
    button->setFrame(ui::Rect(0, 0, 69, 29.5));
    button->setOverlayText(3);
    struct Case {
        double seconds;
        const char* shown;
    } cases[] = {{3, "跳过 3s"}, {3.9, "跳过 3s"}, {123, "跳过 23s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        button->startCountdownWithCount(c.seconds, nullptr);
        auto title = button->attributedTitleForState(ui::ControlStateNormal);
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.shown);
        // The word is drawn by the white layer above; the button draws the seconds in red.
        EXPECT_EQ(title->attributesAt(0).color, ui::Color::clear());
        EXPECT_EQ(title->attributesAt(3).color, UICountdownLable::countdownRed());
        EXPECT_EQ(title->attributesAt(title->length() - 1).color, UICountdownLable::countdownRed());
        // A second start while counting changes nothing.
        button->startCountdownWithCount(50, nullptr);
        EXPECT_EQ(button->attributedTitleForState(ui::ControlStateNormal)->text(), c.shown);
        button->cancelCountdown();
    }
    const auto& overlay = button->overlayLabel()->attributedText();
    ASSERT_TRUE(overlay);
    // The overlay draws the word in white and leaves the digit at index 3 clear.
    EXPECT_EQ(overlay->attributesAt(1).color, ui::Color::white());
    EXPECT_EQ(overlay->attributesAt(3).color, ui::Color::clear());
    // No seconds, no countdown; the end comes after the last second with the block.
    button->startCountdownWithCount(0, nullptr);
    EXPECT_FALSE(button->isCountingDown());
    bool ended = false;
    // The block runs with finished true exactly 2 seconds on, not at 1.99, and counting has
    // stopped by then.
    button->startCountdownWithCount(2, [&](bool finished) { ended = finished; });
    advance(1.99);
    EXPECT_FALSE(ended);
    advance(0.01);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(button->isCountingDown());
}

// ---- Welcome pages ----

TEST_F(LaunchAdTest, WelcomePagesByScreen)
{
    // On 640x960 the scroll view is 568 high, 88 more than the 480-point screen, and sits 44
    // points above the top. The largest screen uses the "welcome_p_" pictures.
    struct Case {
        const char* mode;
        ui::Rect scroll;
        const char* prefix;
    } cases[] = {
        {"640x960", ui::Rect(0, -44, 320, 568), "welcome_"},
        {"750x1334", ui::Rect(0, 0, 375, 667), "welcome_"},
        {"1242x2208", ui::Rect(0, 0, 414, 736), "welcome_p_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        useProfile(c.mode);
        const double w = c.scroll.width();
        // The frame passed in is 480 high, yet the scroll frame follows the screen profile, not
        // this height.
        auto welcome = WelcomeViewController::initWithFrame(ui::Rect(0, 0, w, 480), true);
        auto scroll = welcome->scrollview();
        EXPECT_EQ(scroll->frame(), c.scroll);
        const double longer = ui::Screen::main().bounds().height();
        // The content is five pages plus one point wide, for example 5 × 375 + 1 = 1876. Its
        // height is the screen's height, not the scroll view's.
        EXPECT_EQ(scroll->contentSize(), (ui::Size{5 * w + 1, longer}));
        EXPECT_TRUE(scroll->isPagingEnabled());
        EXPECT_FALSE(scroll->bounces());
        for (int p = 0; p < 5; ++p) {
            const auto& page = welcome->viewArray()[static_cast<size_t>(p)];
            ASSERT_TRUE(page);
            EXPECT_EQ(page->image(), testsupport::artwork(c.prefix + std::to_string(p + 1)));
            // Pages lie side by side, with page p at x = p × w.
            EXPECT_EQ(page->frame(), ui::Rect(p * w, 0, w, c.scroll.height()));
        }
        // The start button covers the fifth page only.
        EXPECT_EQ(welcome->startButton()->frame(), ui::Rect(4 * w, 0, w, longer));
        EXPECT_EQ(welcome->startButton()->superview(), scroll);
    }
}

TEST_F(LaunchAdTest, WelcomePagesPageAndEndOnce)
{
    for (const bool byStartButton : {false, true}) {
        SCOPED_TRACE(byStartButton ? "start button" : "drag past the last page");
        useProfile("750x1334");
        app->softUpdateCheck = [] {};
        // With the welcome flag set and no ad stored, the welcome view appears inside the launch
        // view after 1.0 second, before any hand-over.
        app->isShowWelcomeView = true;
        startSandbox();
        start();
        advance(1.0);
        auto welcome = launch->welcomeView();
        ASSERT_TRUE(welcome);
        EXPECT_EQ(welcome->view()->superview(), launch->view());
        EXPECT_FALSE(handedOver());
        auto scroll = welcome->scrollview();
        for (int page = 1; page <= 4; ++page) {
            // Each 240-point drag to the left turns one page, so the offset becomes page × 375.
            host->drag(ui::Point(300, 300), ui::Point(60, 300), 10, 0.3);
            advance(1.0);
            EXPECT_DOUBLE_EQ(scroll->contentOffset().x, page * 375.0);
        }
        EXPECT_FALSE(handedOver());
        if (byStartButton) {
            // At offset 1500 the point (187, 400) falls on the start button, which covers the
            // fifth page.
            host->tap(ui::Point(187, 400));
        } else {
            // The last page moves one point at most; that point ends the pages.
            host->drag(ui::Point(300, 300), ui::Point(60, 300), 10, 0.3);
            // The furthest offset is 1876 − 375 = 1501, one point past the last page. The delegate
            // call is made directly at that offset.
            EXPECT_LE(scroll->contentOffset().x, 1501.0);
            launch->scrollViewDidScroll(*scroll);
        }
        ASSERT_TRUE(handedOver());
        // A further enterHomePage after the hand-over adds nothing; the view is gone 0.5 seconds
        // later.
        launch->enterHomePage();
        advance(0.5);
        EXPECT_FALSE(launch->view()->superview());
        // The launch pictures are refreshed exactly once after the welcome pages end.
        ASSERT_TRUE(waitFor([&] { return served(sandbox::Role::Api, "api/launchAD") >= 1; }));
        advance(0.1);
        EXPECT_EQ(served(sandbox::Role::Api, "api/launchAD"), 1u);
        // The refresh stored the sandbox's launch ads: the next start is to have none.
        for (const auto& row : OrvelDB::context().findAll(LaunchADInfo::kEntityName))
            OrvelDB::context().deleteObject(row);
        OrvelDB::save();
        launch.reset();
        server.reset();
    }
}

TEST_F(LaunchAdTest, ASkipWhileTheWelcomePagesAreDueGoesStraightToTheTabs)
{
    startSandbox();
    app->isShowWelcomeView = true;
    // Source 0 hides the tag.
    storeAd("l4", server->baseUrl() + "/media/pic/p05.jpg", "", 0, true);
    start();
    advance(1.0);
    EXPECT_TRUE(launch->lableView()->isHidden());
    const ui::Rect skip = launch->countdownLable()->frame();
    // Tapping the centre of the skip button hands over at once. No welcome view is made despite
    // the flag, and the ad picture's alpha drops to 0.
    host->tap(ui::Point(skip.midX(), skip.midY()));
    ASSERT_TRUE(handedOver());
    EXPECT_FALSE(launch->welcomeView());
    EXPECT_DOUBLE_EQ(launch->adImageView()->alpha(), 0);
    EXPECT_TRUE(waitFor([&] { return sentLaunchActions() == std::vector<std::string>{"jump_launch_ad@launchAD"}; }));
    // Even 3.5 seconds later, no welcome view has appeared.
    advance(3.5);
    EXPECT_FALSE(launch->welcomeView());
}

// The page dots of the first four pages lie on screen on every phone: on 640x960 the
// pictures reach 44 points past the screen's top and bottom, and the dots must not be in
// the part cut off. The current page's dot is the one drawn in opaque white.
TEST_F(LaunchAdTest, WelcomePageDotsShowOnEveryScreen)
{
    for (const char* mode : {"640x960", "750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        // The welcome view is made the window's root view directly, without the launch screen.
        auto welcome = WelcomeViewController::initWithFrame(host->window()->bounds(), true);
        host->setRootView(welcome->view());
        const ui::Rect screen = host->window()->bounds();
        for (int page = 0; page < 4; ++page) {
            SCOPED_TRACE(page);
            welcome->scrollview()->setContentOffset(ui::Point(page * screen.width(), 0));
            host->settle();
            // The loop reads the rendered pixels at point coordinates.
            auto shown = ui::HeadlessHost::renderScreen(1);
            ASSERT_TRUE(shown);
            // white pixels in the lowest quarter (below the page's texts)
            int white = 0;
            // This counts the pixels in the lowest quarter with all channels above 0.95; on a
            // 480-high screen those are rows 360 to 479. More than 10 are needed.
            for (int y = int(screen.height() * 0.75); y < int(screen.height()); ++y)
                for (int x = 0; x < int(screen.width()); ++x) {
                    const ui::Color c = shown->colorAt(x, y);
                    white += c.r > 0.95 && c.g > 0.95 && c.b > 0.95;
                }
            EXPECT_GT(white, 10) << "no page dot on screen";
        }
        // Only 640x960 is snapshotted here, at its first page.
        if (std::string(mode) == "640x960") {
            welcome->scrollview()->setContentOffset(ui::Point(0, 0));
            host->settle();
            EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-welcome-1-") + mode)));
        }
    }
}

TEST_F(LaunchAdTest, Snapshots)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        useProfile(mode);
        app->softUpdateCheck = [] {};
        startSandbox();
        // One of our own posters stands for the ad's picture.
        storeAd(std::string("s") + mode, server->baseUrl() + "/media/pic/p06.jpg", "", 1, true,
                testsupport::artwork("welcome_3"));
        start();
        ASSERT_TRUE(launch->adImageView()->image());
        // After the 1-second fall, the snapshot includes the skip button and the tag.
        advance(1.0);
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-launch-ad-") + mode)));
        // Welcome pages one and five are snapshotted in their own root view on the same screen
        // profile.
        auto welcome = WelcomeViewController::initWithFrame(host->window()->bounds(), true);
        host->setRootView(welcome->view());
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-welcome-1-") + mode)));
        welcome->scrollview()->setContentOffset(ui::Point(4 * host->window()->bounds().width(), 0));
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("shell-welcome-5-") + mode)));
        launch.reset();
        server.reset();
    }
}

} // namespace
