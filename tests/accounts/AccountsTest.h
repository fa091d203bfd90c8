#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/accounts/OVLoginManager.h"
#include "app/accounts/ThirdPlatformLoginCenter.h"
#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OrvelDB.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/stats/LogStatistics.h"
#include "platform/base/AppHome.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Files.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/services/SharingClient.h"
#include "platform/store/Store.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/web/ScriptedBackend.h"
#include "platform/web/WebView.h"
#include "sandbox/Server.h"
#include "tests/support/AppScreen.h"
#include "tests/support/TestEnv.h"

namespace accountstest {

using testsupport::snapshotFile;

// A phone (750×1334 unless a test picks another) on the manual clock with a headless
// window, the application delegate as the state holder, an empty store, Wi-Fi, a sandbox
// on a free port serving every host, the sharing client's stand-in fresh, and web views
// played by a scripted engine.
class AccountsTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(server = testsupport::startSandbox());
        useProfile("750x1334");
        ASSERT_TRUE(store = testsupport::openStore());
        setNetwork(true);
        registerNetworks();
        ui::TopMessage::reset();
        web::WebView::setBackendFactory([this] {
            auto backend = std::make_unique<web::ScriptedBackend>();
            scripted.push_back(backend.get());
            for (const auto& [url, page] : pages)
                backend->setPage(url, page);
            return backend;
        });
    }

    void TearDown() override
    {
        auto guard = OVLoginManager::shareInstance();
        guard->clearLoginGuard();
        guard->checkLoginEvent = 0;
        ThirdPlatformLoginCenter::sharedInstance()->loginResultBlock = nullptr;
        ui::TopMessage::reset();
        ui::Keyboard::shared().reset();
        host.reset();
        nav.reset();
        app.reset();
        AppState::setCurrent(nullptr);
        web::WebView::setBackendFactory(nullptr);
        testsupport::closeStore(store);
        net::Reachability::setOverride(std::nullopt);
        services::SharingClient::shared().reset();
        base::Settings::standard().reset();
        ui::animation::reset();
        testsupport::stopSandbox(server);
        AppTest::TearDown();
    }

    void useProfile(const std::string& mode) { app = testsupport::appOnPhone(mode, host); }

    // The sharing client fresh, with the three networks of the login registered.
    static void registerNetworks()
    {
        namespace sp = services::platform;
        auto& client = services::SharingClient::shared();
        client.reset();
        client.registerApp("lanyu-test", {sp::SinaWeibo, sp::Wechat, sp::QQ}, {}, {});
    }

    void setNetwork(bool on)
    {
        net::Reachability::setOverride(on ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
    }

    // A navigation controller in the window with a plain white caller's screen at its root.
    std::shared_ptr<ui::ViewController> callerScreen()
    {
        auto caller = ui::ViewController::make();
        caller->view()->setBackgroundColor(ui::Color::white());
        nav = std::make_shared<OVNavController>(caller);
        // What an earlier navigation controller left in the window (its slide background) goes.
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>(host->window()->subviews()))
            view->removeFromSuperview();
        host->window()->setRootViewController(nav);
        host->settle();
        return caller;
    }

    std::shared_ptr<ui::ViewController> top() const { return nav ? nav->topViewController() : nullptr; }

    // The centre of a view in window points, laid out first.
    ui::Point centerOf(const ui::View& view)
    {
        host->settle();
        const ui::Rect r = host->window()->convertRectFrom(view.bounds(), &view);
        return ui::Point{r.minX() + r.width() / 2, r.minY() + r.height() / 2};
    }

    // Types into a field as a person would: focus, then the keys.
    void typeInto(ui::TextField& field, const std::string& text)
    {
        field.becomeFirstResponder();
        host->typeText(text);
    }

    // The files of the app's home, but for the keychain, that hold the text.
    static std::vector<std::string> filesHolding(const std::string& text)
    {
        base::Settings::standard().synchronize();
        std::vector<std::string> out;
        for (const auto& file : std::filesystem::recursive_directory_iterator(base::AppHome::root())) {
            if (!file.is_regular_file() || file.path().filename() == "keychain.json")
                continue;
            auto bytes = base::fs::readFile(file.path().string());
            if (bytes && bytes->find(text) != std::string::npos)
                out.push_back(file.path().string());
        }
        return out;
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

    // The banners shown since the last call, in order (each taken away as it is read).
    std::vector<std::string> notices()
    {
        std::vector<std::string> out;
        for (int i = 0; i < 50; ++i) {
            auto current = ui::TopMessage::current();
            if (!current)
                break;
            out.push_back(current->text());
            ui::TopMessage::dismissCurrent(false);
            host->settle();
        }
        return out;
    }

    // The banners of a reply being handled: waits (real time) for the first when some are
    // expected, else gives the reply a moment to show any.
    std::vector<std::string> noticesOfReply(bool expectSome)
    {
        if (expectSome)
            settleUntil([] { return ui::TopMessage::current() != nullptr; });
        else
            settleUntil([] { return false; }, 0.3);
        return notices();
    }

    std::vector<sandbox::RequestRecord> seen(const std::string& path) const
    {
        return server->requests(sandbox::Role::User, path);
    }

    std::string sandboxPath(const std::string& path) const { return sandbox::rolePath(sandbox::Role::User, path); }

    // The statistics records the sandbox received holding the text.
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

    void reply(const std::string& path, const std::string& body, int times = -1)
    {
        sandbox::Fault fault;
        fault.body = body;
        fault.times = times;
        server->setFault(sandboxPath(path), fault);
    }

    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<store::Store> store;
    std::vector<web::ScriptedBackend*> scripted;
    std::vector<std::pair<std::string, web::ScriptedBackend::Page>> pages;
};

} // namespace accountstest
