#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OrvelDB.h"
#include "app/share/ShareViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/ViewControllerBase.h"
#include "app/webpages/OVWebViewController.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/Store.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/web/ScriptedBackend.h"
#include "platform/web/WebView.h"
#include "sandbox/Server.h"
#include "tests/support/AppRecords.h"
#include "tests/support/TestEnv.h"

namespace webpagestest {

// A share panel that only counts its shows and hides.
class WatchedSharePanel : public ShareViewController {
public:
    void showAnimation() override
    {
        ++shows;
        ShareViewController::showAnimation();
    }
    void hideAnimation(bool animated) override
    {
        ++hides;
        ShareViewController::hideAnimation(animated);
    }
    int shows = 0;
    int hides = 0;
};

template <class T> std::shared_ptr<T> row()
{
    return OrvelDB::context().create<T>(T::kEntityName);
}

// A phone (750×1334 unless a test picks another) on the manual clock with a headless
// window, an empty store, Wi-Fi, a sandbox on a free port serving every host, web views
// played by a scripted engine with the pages the test describes, and share panels watched.
class WebPagesTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        server = std::make_unique<sandbox::Server>();
        ASSERT_GT(server->start(0), 0) << server->error();
        ApiHosts::setSandboxBaseUrl(server->baseUrl());
        useProfile("750x1334");
        std::string error;
        store = OrvelDB::open(&error);
        ASSERT_TRUE(store) << error;
        setNetwork(true);
        ui::TopMessage::reset();
        services::UrlOpener::shared().reset();
        services::Pasteboard::general().reset();
        web::WebView::setBackendFactory([this] {
            auto backend = std::make_unique<web::ScriptedBackend>();
            for (const auto& [url, page] : pages)
                backend->setPage(url, page);
            return backend;
        });
        OVWebViewController::setSharePanelMaker([this] {
            auto panel = std::make_shared<WatchedSharePanel>();
            panels.push_back(panel);
            return panel;
        });
    }

    void TearDown() override
    {
        OVWebViewController::setSharePanelMaker(nullptr);
        ui::TopMessage::reset();
        host.reset();
        nav.reset();
        caller.reset();
        app.reset();
        AppState::setCurrent(nullptr);
        web::WebView::setBackendFactory(nullptr);
        store.reset();
        store::Store::closeDefault();
        net::Reachability::setOverride(std::nullopt);
        services::UrlOpener::shared().reset();
        services::Pasteboard::general().reset();
        base::Settings::standard().reset();
        ui::animation::reset();
        server.reset();
        ApiHosts::setSandboxBaseUrl(std::nullopt);
        AppTest::TearDown();
    }

    void useProfile(const std::string& mode, const std::string& systemVersion = "10.3.1")
    {
        host.reset();
        nav.reset();
        caller.reset();
        base::DeviceProfile profile = *base::DeviceProfile::named(mode);
        profile.systemVersion = systemVersion;
        base::DeviceProfile::setCurrent(profile);
        host = std::make_unique<ui::HeadlessHost>(profile);
        AppState::setCurrent(nullptr);
        app = AppDelegate::shared();
        app->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
        app->window = host->window();
        app->reachability = net::Reachability::forInternet();
    }

    void setNetwork(bool on)
    {
        net::Reachability::setOverride(on ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
    }

    // The network watch's change notice, as the application's watch posts it.
    void postNetworkChange()
    {
        base::NotificationCenter::defaultCenter().post(net::Reachability::ChangedNotification, app->reachability);
    }

    // A navigation controller in the window with a plain white caller's screen at its root.
    std::shared_ptr<ui::ViewController> callerScreen()
    {
        auto root = ui::ViewController::make();
        root->view()->setBackgroundColor(ui::Color::white());
        nav = std::make_shared<OVNavController>(root);
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>(host->window()->subviews()))
            view->removeFromSuperview();
        host->window()->setRootViewController(nav);
        host->settle();
        return root;
    }

    std::shared_ptr<ui::ViewController> top() const { return nav ? nav->topViewController() : nullptr; }

    // Pushes the screen over the caller (made when there is none yet), as the router does.
    void push(const std::shared_ptr<ui::ViewController>& screen)
    {
        if (!nav)
            caller = callerScreen();
        ViewControllerBase::pushViewController(*top(), screen, false);
        host->settle();
    }

    // A browser with the model, pushed, its first page loaded (the clock moves a second).
    template <class Model>
    std::shared_ptr<OVWebViewController> open(const Model& model, std::function<void()> leave = {})
    {
        auto browser = ui::ViewController::make<OVWebViewController>();
        if (leave)
            browser->setWebBackClickBlock(std::move(leave));
        browser->setContentModel(model);
        push(browser);
        letRun();
        return browser;
    }

    static web::ScriptedBackend& engine(OVWebViewController& browser)
    {
        return static_cast<web::ScriptedBackend&>(browser.webView()->backend());
    }

    // Lets replies arrive and animations end: a little real time, then the clock moves on.
    void letRun(double clockSeconds = 1)
    {
        for (int i = 0; i < 20; ++i) {
            base::RunLoop::main().drain();
            host->settle();
        }
        advance(clockSeconds);
        host->settle();
    }

    // Runs the main loop (real time for the sandbox, no clock movement) until pred holds.
    bool settleUntil(const std::function<bool()>& pred, double seconds = 10)
    {
        return waitFor(
            [&] {
                host->settle();
                return pred();
            },
            seconds);
    }

    // Whether the real engine has painted a page into the view: some pixel of what the view
    // draws is no longer its own white.
    static bool painted(web::WebView& view)
    {
        auto picture = ui::Renderer::renderToImage(view, 1);
        if (!picture)
            return false;
        for (int y = 0; y < picture->pixelHeight(); y += 2)
            for (int x = 0; x < picture->pixelWidth(); x += 2)
                if (const ui::Color c = picture->colorAt(x, y); c.r < 0.99 || c.g < 0.99 || c.b < 0.99)
                    return true;
        return false;
    }

    // The statistics records the sandbox received holding the text (from the kind on).
    std::vector<std::string> records(const std::string& part) const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests()) {
            const std::string session = r.param("session");
            if (session.find(part) != std::string::npos)
                out.push_back(session.substr(session.find('#')));
        }
        return out;
    }

    // Waits until every report on its way has been answered, then reads the records.
    std::vector<std::string> answeredRecords(const std::string& part)
    {
        EXPECT_TRUE(settleUntil(testsupport::reportsAnswered, 30));
        return records(part);
    }

    // A push message while the screen shows closes it at once, and the screen below gets the
    // same message 1 s later. One that comes while the screen is covered waits (`handle` is
    // the screen's handler); when the screen leaves its stack, the waiting ends.
    void expectGivesWayToAPushMessage(const std::function<std::shared_ptr<ui::ViewController>()>& openScreen,
                                      const std::function<void(const base::Notification&)>& handle)
    {
        openScreen();
        std::vector<base::Value> received;
        auto& center = base::NotificationCenter::defaultCenter();
        center.addObserver(this, ViewControllerBase::kPushNotification, nullptr,
                           [&](const base::Notification& n) { received.push_back(n.userInfo); });
        const base::Value message{{"type", "none"}, {"id", "m1"}};
        center.post(ViewControllerBase::kPushNotification, nullptr, message);
        advance(0.9);
        host->settle();
        EXPECT_EQ(top(), caller);
        EXPECT_EQ(received.size(), 1u);
        advance(0.1);
        EXPECT_EQ(received, (std::vector<base::Value>{message, message}));

        auto screen = openScreen();
        nav->pushViewController(ui::ViewController::make(), false);
        letRun();
        received.clear();
        handle(base::Notification{ViewControllerBase::kPushNotification, nullptr, message});
        advance(0.6);
        nav->popToRootViewControllerAnimated(false);
        letRun(5);
        EXPECT_TRUE(received.empty());
        center.removeObserver(this);
    }

    static std::string snapshotFile(const std::string& name)
    {
        const std::string dir = LANYU_SNAPSHOT_DIR;
        std::filesystem::create_directories(dir);
        return dir + "/" + name + ".png";
    }

    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<ui::ViewController> caller;
    std::shared_ptr<store::Store> store;
    std::vector<std::pair<std::string, web::ScriptedBackend::Page>> pages;
    std::vector<std::shared_ptr<WatchedSharePanel>> panels;
};

} // namespace webpagestest
