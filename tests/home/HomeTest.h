#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/home/HomeBaseViewController.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/ModelInstall.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVGuideView.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "platform/net/Reachability.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"
#include "tests/cells/CellsTest.h"
#include "tests/support/AppScreen.h"

using testsupport::snapshotFile;

// The home pager in a headless window (750×1334 unless a test picks another), on a
// sandbox that every host role points at, with the network up.
class HomeTest : public CellsTest {
protected:
    void SetUp() override
    {
        CellsTest::SetUp();
        installModel();
        ASSERT_TRUE(server = testsupport::startSandbox());
        state->reachability = net::Reachability::forInternet();
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        state->networkStatus = 2;
    }

    void TearDown() override
    {
        OVGuideView::sharedInstance()->removeGuideView(false);
        home.reset();
        nav.reset();
        if (tabRoot)
            OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home, nullptr);
        tabRoot.reset();
        if (app)
            base::NotificationCenter::defaultCenter().removeObserver(app.get());
        app.reset();
        host.reset();
        ui::TopMessage::reset();
        testsupport::stopSandbox(server);
        net::Reachability::setOverride(std::nullopt);
        CellsTest::TearDown();
    }

    // The pager on screen in its navigation controller, laid out.
    void showHome(const std::string& mode = "750x1334")
    {
        useProfile(mode);
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        home = ui::ViewController::make<OVHomeViewController>();
        nav = std::make_shared<OVNavController>(home);
        host->window()->setRootViewController(nav);
        host->settle();
    }

    // The application's tab root with the pager installed in its home tab, on screen; the
    // home guide was seen before unless the test wants it.
    void showTabRoot(const std::string& mode = "750x1334", bool withGuide = false)
    {
        useProfile(mode);
        OVGuideView::sharedInstance()->removeGuideView(false);
        base::Settings::standard().setBool(OVGuideView::settingKey(OVGuideView::Home), !withGuide);
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        // the tab root reads the application delegate: it takes the state holder's place
        AppState::setCurrent(nullptr);
        app = AppDelegate::shared();
        app->autoLayoutSize = state->autoLayoutSize;
        app->reachability = state->reachability;
        app->window = host->window();
        OVHomeViewController::install();
        tabRoot = std::make_shared<OVTabBarViewController>();
        host->window()->setRootViewController(tabRoot->tabBarController());
        home = std::dynamic_pointer_cast<OVHomeViewController>(tabRoot->homeViewController);
        host->settle();
    }

    std::shared_ptr<HomeBaseViewController> page() { return home->currentPage(); }

    // Runs the main loop until the pager's list request has been answered.
    bool waitForList()
    {
        auto task = home->homeDataTask;
        return task && waitFor([&] { return task->state() == net::Task::State::Completed; });
    }

    // The item ids of a page's rows ("flag" for the marker, "ad" for an ad).
    static std::vector<std::string> rowIds(const HomeBaseViewController& shown);

    // The home-list requests the sandbox saw, as "channel/operation/position".
    std::vector<std::string> listRequests();

    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVHomeViewController> home;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<OVTabBarViewController> tabRoot;
    std::shared_ptr<AppDelegate> app;
};
