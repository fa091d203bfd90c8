// The state holder's floating audio entry, review state, location manager, first screens
// and skin icon downloads.
#include "tests/shell/ShellTest.h"
#include "tests/shell/RouterShellTest.h"

#include <httplib.h>

#include <atomic>
#include <thread>

#include "app/shell/OVNavController.h"
#include "app/model/FMResourceInfo.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/services/Location.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Window.h"

using namespace shelltest;

namespace {

// Clears the play context and launch-screen maker that these tests install, before the shared
// teardown.
class StateHolderTest : public ShellTest {
protected:
    void TearDown() override
    {
        RouterScreens::setPlayContext(nullptr);
        AppDelegate::setLaunchScreenMaker(nullptr);
        ShellTest::TearDown();
    }
};

TEST_F(StateHolderTest, AudioEntryIsMadeOnceAndRestartsItsPictureOnEveryCall)
{
    auto entry = app->audioEnterView();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->audioEnterDelegate().lock(), app);
    auto picture = entry->audioView()->animationView();
    ASSERT_TRUE(picture);
    // A second call returns the same entry but gives it a new animation view and takes the old one
    // out of its superview.
    EXPECT_EQ(app->audioEnterView(), entry);
    EXPECT_NE(entry->audioView()->animationView(), picture);
    EXPECT_FALSE(picture->superview());

    // A window of its own over the main one, hidden again at once.
    entry->showAudioEnter();
    host->settle();
    EXPECT_FALSE(entry->isHidden());
    EXPECT_EQ(ui::Screen::main().windows().back(), entry);
    // hiddenAnimation only starts hiding the entry; moving the manual clock 0.5 s forward lets it
    // finish.
    entry->hiddenAnimation();
    host->advance(0.5);
    EXPECT_TRUE(entry->isHidden());
}

TEST_F(StateHolderTest, AudioEntryTapReopensThePlayerOnlyFromATabRoot)
{
    // What plays is an audio programme: the entry reopens its page.
    auto context = std::make_shared<FakePlayContext>();
    context->video = row<FMResourceInfo>();
    RouterScreens::setPlayContext(context);
    // No tab root yet: nothing.
    app->tapAudioEnterViewEnterPlayerVC();
    EXPECT_FALSE(app->isFromAudioEnter);

    // setRootViewController builds the tab root; the player page must land in the selected tab's
    // navigation controller.
    app->setRootViewController();
    host->settle();
    auto tabs = app->getCurrentTabController();
    ASSERT_TRUE(tabs);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    ASSERT_TRUE(nav);
    // The entry's own tap goes to the delegate.
    auto entry = app->audioEnterView();
    entry->showAudioEnter();
    host->settle();
    host->tap(ui::Point(entry->frame().midX(), entry->frame().midY()));
    host->settle();
    // Two controllers: the tab's own root plus the player page that was pushed.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<RouterStandInScreen>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->kind(), RouterScreens::Kind::FMPlayer);
    EXPECT_EQ(page->calls(), (std::vector<std::string>{"setIsFromEnterance YES", "setModel FMResourceInfo "}));
    EXPECT_TRUE(app->isFromAudioEnter);
    // actions() also deletes the records it reads, so the empty check below sees only what the
    // second request logged.
    EXPECT_EQ(actions(), std::vector<std::string>{"audio_entry@"});

    // With the player page now on top rather than a tab root, a second request pushes nothing and
    // leaves the flag false.
    app->isFromAudioEnter = false;
    app->tapAudioEnterViewEnterPlayerVC();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_FALSE(app->isFromAudioEnter);
    EXPECT_TRUE(actions().empty());
}

TEST_F(StateHolderTest, ReviewStateComparesVersionsAsNumbers)
{
    // The running version is 7.3.0.
    struct Case {
        bool inReview;
        const char* server;
        bool expected;
    } cases[] = {
        {true, "7.3.0", false}, // equal: not in review
        {true, "7.2.9", true}, // running one step newer
        {true, "7.10.0", false}, // 10 > 3 as numbers, though "1" < "3" as text
        {true, "7.3", false}, // a missing part counts as 0
        {false, "7.2.0", false}, {true, "", true}, // server version unknown yet: follows the flag
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.server) + (c.inReview ? " in review" : ""));
        // Setting the flag to its opposite first means the last setIsInReview always changes it,
        // so each case is worked out from the new server version.
        app->setIsInReview(!c.inReview);
        app->setServerVersion(c.server);
        app->setIsInReview(c.inReview);
        EXPECT_EQ(app->isRealInReview, c.expected);
        EXPECT_EQ(base::Settings::standard().getBool("CurrentVersionIsReviewing"), c.expected);
    }
    // Either setter recomputes it.
    app->setIsInReview(true);
    app->setServerVersion("7.2.0");
    EXPECT_TRUE(app->isRealInReview);
    app->setServerVersion("8.0");
    EXPECT_FALSE(app->isRealInReview);
}

TEST_F(StateHolderTest, LocationManagerIsMadeOnFirstUseAndDroppedWhenStopped)
{
    auto manager = app->locationManager();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->desiredAccuracy(), 0);
    EXPECT_EQ(app->locationManager(), manager);
    manager->startUpdatingLocation();
    app->stopLocation();
    EXPECT_FALSE(manager->isUpdating());
    EXPECT_NE(app->locationManager(), manager);
}

TEST_F(StateHolderTest, LaunchImageByTheLongerSide)
{
    struct Case {
        const char* profile;
        const char* image;
    } cases[] = {{"640x960", "LaunchImage-700"},
                 {"640x1136", "LaunchImage-700-568h"},
                 {"750x1334", "LaunchImage-800-667h"},
                 {"1242x2208", "LaunchImage-800-Portrait-736h"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        // Each useProfile makes a new delegate and host; launchImageName is static, yet the cases
        // show it follows the active profile's longer side.
        useProfile(c.profile);
        EXPECT_EQ(AppDelegate::launchImageName(), c.image);
    }
}

TEST_F(StateHolderTest, RestartPutsTheLaunchScreenBackOrElseTheTabRoot)
{
    // Without a launch-ad screen the tab root comes at once.
    app->restartInitViewControllers();
    EXPECT_TRUE(app->tabViewController);
    EXPECT_EQ(host->window()->rootViewController(), app->getCurrentTabController());

    // adUrl starts as "?", so an empty string afterwards shows the maker really ran and was given
    // an empty address.
    std::string adUrl = "?";
    double seconds = 0;
    std::shared_ptr<ui::ViewController> launch;
    AppDelegate::setLaunchScreenMaker([&](const std::string& url, double s, std::shared_ptr<ui::Image>) {
        adUrl = url;
        seconds = s;
        launch = screen();
        return launch;
    });
    app->restartInitViewControllers();
    auto nav = std::dynamic_pointer_cast<OVNavController>(host->window()->rootViewController());
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->viewControllers().front(), launch);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(adUrl, "");
    EXPECT_EQ(seconds, 3);
}

// Serves one skin icon and counts its requests.
class IconServer {
public:
    IconServer()
    {
        // The served bytes are a real PNG made from a bundled image, so the cache can decode them.
        const std::string png = ui::Image::named("tab_live_selected")->encodePng();
        m_server.Get("/icon.png", [this, png](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(png, "image/png");
        });
        // Labelled image/png but holding text, so loading it has to fail at decoding.
        m_server.Get("/broken.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content("not a picture", "image/png");
        });
        // Binding to any free loopback port avoids a fixed port; url builds addresses that use it.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits until the listening thread is running, so the first request is not refused.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~IconServer()
    {
        // stop comes before join because listen_after_bind returns only once the server is
        // stopped.
        m_server.stop();
        m_thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Atomic because the handlers increment it on server threads while the test reads it.
    std::atomic<int> requests{0};

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

TEST_F(StateHolderTest, SkinIconsAreFetchedIntoTheIconCacheOnce)
{
    IconServer server;
    // ShellTest leaves the network NotReachable; switching to Wi-Fi lets the download go out.
    net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
    auto cache = OVTabController::iconCache();
    ASSERT_TRUE(cache);
    const std::string icon = server.url("/icon.png");
    app->downloadTabbarPicture(icon);
    ASSERT_TRUE(waitFor([&] { return cache->memoryContains(icon); }));
    // flush writes pending entries to disk before diskContains is asked.
    cache->flush();
    EXPECT_TRUE(cache->diskContains(icon));
    EXPECT_EQ(server.requests, 1);

    // Already in memory: no second request.
    app->downloadTabbarPicture(icon);
    // Moving the manual clock forward lets any queued work run before the count is read.
    advance(0.1);
    EXPECT_EQ(server.requests, 1);

    // An answer that is no picture stores nothing; an empty address asks for nothing.
    const std::string broken = server.url("/broken.png");
    app->downloadTabbarPicture(broken);
    // Waiting for the second request and for no pending loads makes sure the failed decode has
    // been handled before the cache is checked.
    ASSERT_TRUE(waitFor([&] { return server.requests == 2 && ui::ImageLoader::shared().pendingDownloads() == 0; }));
    advance(0.1);
    EXPECT_FALSE(cache->memoryContains(broken));
    cache->flush();
    EXPECT_FALSE(cache->diskContains(broken));
    app->downloadTabbarPicture("");
    advance(0.1);
    EXPECT_EQ(server.requests, 2);
}

} // namespace
