#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/foundation/AppState.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/model/OrvelDB.h"
#include "app/player/PlayItemInfo.h"
#include "app/share/ShareEditViewController.h"
#include "app/share/ShareLoginCenter.h"
#include "app/share/ShareViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/services/SharingClient.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/Store.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"
#include "tests/support/AppRecords.h"
#include "tests/support/AppScreen.h"
#include "tests/support/TestEnv.h"

namespace sharetest {

using testsupport::snapshotFile;

namespace sp = services::platform;

inline std::string repeat(const std::string& unit, size_t times)
{
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += unit;
    return out;
}

// A panel's owner that records what the panel reports; the browser form's owner also
// takes the link actions.
class Owner : public ShareViewControllerDelegate, public base::Object {
public:
    void shareViewControllerDidSelectPlatform(ShareViewController&, unsigned platform) override
    {
        selected.push_back(int(platform));
    }
    void shareViewControllerDidCompleteFromPlatform(ShareViewController&, unsigned, int result) override
    {
        results.push_back(result);
    }
    std::vector<int> selected;
    std::vector<int> results;
};

class Browser : public Owner, public ShareLinkActionTarget {
public:
    void linkAction(int action) override { actions.push_back(action); }
    std::vector<int> actions;
};

// Records the sign-ins the share editor asks for.
class FakeLoginCenter : public ShareLoginCenter {
public:
    void thirdPartyValidationWithUserInfo(const services::SocialUser& user, int platform) override
    {
        calls.push_back(user.token + "@" + std::to_string(platform));
    }
    std::vector<std::string> calls;
};

// A phone (750×1334 unless a test picks another) on the manual clock with a headless window,
// the application delegate as the state holder, an empty store, Wi-Fi, a sandbox on a free
// port for the statistics, the four networks registered with every app installed, and a
// white owner's screen in a navigation controller.
class ShareTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(server = testsupport::startSandbox());
        useProfile("750x1334");
        ASSERT_TRUE(store = testsupport::openStore());
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        ui::TopMessage::reset();
        services::UrlOpener::shared().reset();
        auto& client = services::SharingClient::shared();
        client.reset();
        client.registerApp("lanyu-test", {sp::SinaWeibo, sp::Wechat, sp::QQ, sp::AlipayFriends}, {}, {});
        login = std::make_shared<FakeLoginCenter>();
        ShareLoginCenter::install(login);
        PlayItemInfo::shareObject()->playVideo = nullptr;
    }

    void TearDown() override
    {
        if (panel)
            panel->hideAnimation(false);
        panel.reset();
        ShareLoginCenter::install(nullptr);
        ui::TopMessage::reset();
        ui::Orientation::shared().reset();
        host.reset();
        nav.reset();
        app.reset();
        AppState::setCurrent(nullptr);
        PlayItemInfo::shareObject()->playVideo = nullptr;
        testsupport::closeStore(store);
        net::Reachability::setOverride(std::nullopt);
        services::SharingClient::shared().reset();
        services::UrlOpener::shared().reset();
        base::Settings::standard().reset();
        ui::animation::reset();
        testsupport::stopSandbox(server);
        AppTest::TearDown();
    }

    void useProfile(const std::string& mode)
    {
        app = testsupport::appOnPhone(mode, host);
        nav.reset();
    }

    // The owner's screen: white, the root of a navigation controller in the window.
    std::shared_ptr<ui::ViewController> ownerScreen()
    {
        auto caller = ui::ViewController::make();
        caller->view()->setBackgroundColor(ui::Color::white());
        nav = std::make_shared<OVNavController>(caller);
        nav->setNavigationBarHidden(true);
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>(host->window()->subviews()))
            view->removeFromSuperview();
        host->window()->setRootViewController(nav);
        host->settle();
        return caller;
    }

    // A panel of the form, owned by the owner's screen.
    std::shared_ptr<ShareViewController> makePanel(unsigned style, std::shared_ptr<ShareViewControllerDelegate> owner)
    {
        auto screen = ownerScreen();
        panel = std::make_shared<ShareViewController>();
        panel->style = style;
        panel->shareType = style == 0 ? 2 : 0;
        panel->defaultViewController = screen;
        panel->delegate = owner;
        return panel;
    }

    // Shows the panel and lets its slide end.
    void show()
    {
        panel->showAnimation();
        settleFor(0.3);
    }

    void settleFor(double seconds)
    {
        host->settle();
        advance(seconds);
        host->settle();
    }

    std::shared_ptr<ui::ViewController> top() const { return nav ? nav->topViewController() : nullptr; }

    // The centre of a view in screen points.
    ui::Point centerOf(const ui::View& view)
    {
        host->settle();
        const ui::Window* w = view.window();
        ui::Rect r = w ? const_cast<ui::Window*>(w)->convertRectFrom(view.bounds(), &view) : view.frame();
        return ui::Point{r.minX() + r.width() / 2, r.minY() + r.height() / 2};
    }

    // Waits (real time) until every report the application sent has been answered, running
    // what is posted meanwhile: then a record that was on its way has arrived.
    void waitForReports()
    {
        EXPECT_TRUE(waitFor(
            [] {
                base::RunLoop::main().drain();
                return testsupport::reportsAnswered();
            },
            30));
    }

    // The statistics records that arrived holding the text, once `count` have (when a count
    // is given) and every report on its way has been answered, so that one too many shows.
    std::vector<std::string> records(const std::string& part, size_t count = 0)
    {
        std::vector<std::string> out;
        auto collect = [&] {
            base::RunLoop::main().drain();
            out.clear();
            for (const auto& r : server->requests()) {
                const std::string session = r.param("session");
                if (session.find(part) != std::string::npos)
                    out.push_back(session.substr(session.find('#')));
            }
            return out.size() >= count;
        };
        waitFor(collect, 30);
        waitForReports();
        collect();
        return out;
    }

    // The recommendation records of the operation kind that arrived, the same way.
    std::vector<std::string> operationLogs(size_t count = 0)
    {
        std::vector<std::string> out;
        auto collect = [&] {
            base::RunLoop::main().drain();
            out.clear();
            for (const auto& r : server->requests())
                if (r.path.find("submitAction") != std::string::npos && r.param("type") == "operation")
                    out.push_back(r.body);
            return out.size() >= count;
        };
        waitFor(collect, 30);
        waitForReports();
        collect();
        return out;
    }

    // The banners shown since the last call, in order.
    std::vector<std::string> notices()
    {
        std::vector<std::string> out;
        for (int i = 0; i < 20; ++i) {
            auto current = ui::TopMessage::current();
            if (!current)
                break;
            out.push_back(current->text());
            ui::TopMessage::dismissCurrent(false);
            host->settle();
        }
        return out;
    }

    bool writeScreen(const std::string& name)
    {
        host->settle();
        auto image = ui::HeadlessHost::renderScreen();
        return image && image->writePng(snapshotFile(name));
    }

    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<store::Store> store;
    std::shared_ptr<ShareViewController> panel;
    std::shared_ptr<FakeLoginCenter> login;
};

} // namespace sharetest
