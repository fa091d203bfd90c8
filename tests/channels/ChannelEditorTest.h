/*
 * Builds the app's tab root on a headless phone, with the home pager and channel editor installed
 * and a sandbox server started, then helps tests drive the editor and read what it stored. seed
 * writes own and recommended channels, showTabRoot puts the pager on screen, and openEditor pushes
 * the editor and keeps its controller and order view. setOnline switches the reachability override
 * and copies the status into the app. actions, subRecords, engineRecords and storedIds turn stored
 * rows into short strings for comparison. TearDown releases the screens and clears the installed
 * makers and overrides so that no state reaches the next test.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/channels/OVChannelMoreViewController.h"
#include "app/channels/OVOrderChViewController.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/IntelligentStaticInfo.h"
#include "app/model/ModelInstall.h"
#include "app/model/Statistics.h"
#include "app/shell/OVGuideView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "sandbox/Server.h"
#include "tests/channels/ChannelsTest.h"
#include "tests/support/AppServices.h"

// The channel editors in the application's tab root on a headless phone, with a sandbox that
// every host points at. Statistics go to the store while the network is off, where the tests
// read them.
class ChannelEditorTest : public ChannelsTest {
protected:
    // The model is installed before the sandbox starts. Tests begin online and go offline
    // themselves when they need stored statistics.
    void SetUp() override
    {
        ChannelsTest::SetUp();
        installModel();
        ASSERT_TRUE(server = testsupport::startSandbox());
        state->reachability = net::Reachability::forInternet();
        setOnline(true);
    }

    void TearDown() override
    {
        // The editor and pager are released before their makers are cleared and the tab root is
        // dropped.
        editor.reset();
        home.reset();
        if (tabRoot) {
            // The root-screen makers are cleared only when showTabRoot ran.
            OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home, nullptr);
            OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::News, nullptr);
        }
        OVHomeViewController::setChannelEditorMaker(nullptr);
        tabRoot.reset();
        if (app) {
            app->tabViewController.reset();
            // The app is removed as an observer so that later notifications do not reach a
            // torn-down delegate.
            base::NotificationCenter::defaultCenter().removeObserver(app.get());
        }
        app.reset();
        host.reset();
        ui::TopMessage::reset();
        testsupport::stopSandbox(server);
        net::Reachability::setOverride(std::nullopt);
        ChannelsTest::TearDown();
    }

    void setOnline(bool online)
    {
        net::Reachability::setOverride(online ? net::Reachability::ReachableViaWiFi : net::Reachability::NotReachable);
        // networkStatus is 2 online and 0 offline. It is copied into an existing app because
        // showTabRoot copies the state only once.
        state->networkStatus = online ? 2 : 0;
        if (app)
            app->networkStatus = state->networkStatus;
    }

    // Stored channels: own "o1"… in the bar, recommended "r1"… outside it.
    void seed(size_t own, size_t recommended)
    {
        // Own channels get level 3, isOrder 1 and indices 0 to n−1. Recommended ones get level 2,
        // isOrder 0 and their own 0-based indices. Everything is saved once at the end.
        for (size_t i = 0; i < own; ++i) {
            auto c = row("o" + std::to_string(i + 1));
            c->setShowType("picture");
            c->setChannelLevel(3);
            c->setIsOrder(1);
            c->setSortedIndex(int64_t(i));
        }
        for (size_t i = 0; i < recommended; ++i) {
            auto c = row("r" + std::to_string(i + 1), "", i == 0 ? "hot" : "");
            c->setShowType("picture");
            c->setChannelLevel(2);
            c->setIsOrder(0);
            c->setSortedIndex(int64_t(i));
        }
        OrvelDB::save();
    }

    // The tab root with the home pager (and its editor) installed, on screen.
    void showTabRoot(const std::string& mode = "750x1334")
    {
        onPhone(mode);
        AppState::setCurrent(nullptr);
        app = AppDelegate::shared();
        app->autoLayoutSize = state->autoLayoutSize;
        app->reachability = state->reachability;
        app->networkStatus = state->networkStatus;
        app->window = host->window();
        // the home guide was seen on an earlier start: it would take the first tap
        base::Settings::standard().setBool(OVGuideView::settingKey(OVGuideView::Home), true);
        OVHomeViewController::install();
        OVOrderChViewController::install();
        tabRoot = std::make_shared<OVTabBarViewController>();
        app->tabViewController = tabRoot;
        host->window()->setRootViewController(tabRoot->tabBarController());
        home = std::dynamic_pointer_cast<OVHomeViewController>(tabRoot->homeViewController);
        // settle lets the tab root finish laying out before tests tap it.
        host->settle();
    }

    std::shared_ptr<ui::NavigationController> homeNav() const { return home->navigationController(); }
    std::shared_ptr<ui::ViewController> top() const { return homeNav()->topViewController(); }

    // The pager's edit button: the editor pushed and shown.
    void openEditor()
    {
        home->showChannelEditAction();
        // Advancing one second lets the push finish before the top controller is read.
        host->advance(1);
        editor = std::dynamic_pointer_cast<OVOrderChViewController>(top());
        ASSERT_TRUE(editor);
        view = editor->channelOrderView;
        ASSERT_TRUE(view);
    }

    // The stored action records as "id" or "id:act", and the subscription records as
    // "sub id yes|no", in order.
    static std::vector<std::string> actions()
    {
        std::vector<std::string> out;
        for (const auto& row : Statistics::findAll()) {
            const std::string s = row->session();
            const auto at = s.find("#action#id=");
            if (at == std::string::npos)
                continue;
            // 11 is the length of "#action#id=". For example, "#action#id=ch_edit$act=yes$…" gives
            // id ch_edit and act yes, reported as "ch_edit:yes". An empty act reports the id
            // alone.
            const std::string rest = s.substr(at + 11);
            const std::string id = rest.substr(0, rest.find('$'));
            const auto actAt = rest.find("$act=");
            const std::string act = rest.substr(actAt + 5, rest.find('$', actAt + 1) - actAt - 5);
            out.push_back(act.empty() ? id : id + ":" + act);
        }
        return out;
    }

    static std::vector<std::string> subRecords()
    {
        std::vector<std::string> out;
        for (const auto& row : Statistics::findAll()) {
            const std::string s = row->session();
            const auto at = s.find("#sub#");
            // The text after "#sub#" is kept as it stands, for example
            // "type=ch$sub=yes$id=r2$title=频道r2".
            if (at != std::string::npos)
                out.push_back(s.substr(at + 5));
        }
        return out;
    }

    // The stored recommendation-engine operation records as "keyword act".
    static std::vector<std::string> engineRecords()
    {
        std::vector<std::string> out;
        for (const auto& row : IntelligentStaticInfo::findAll()) {
            auto json = base::parseJson(row->logInfo());
            // Rows whose log info does not parse to a JSON object are skipped.
            if (json && json->is_object())
                out.push_back(base::getString(*json, "keyword") + " " + base::getString(*json, "act"));
        }
        return out;
    }

    // Stored ids in the bar's order and outside it.
    static std::vector<std::string> storedIds(const OVChannelInfoList& list)
    {
        std::vector<std::string> out;
        for (const auto& c : list)
            out.push_back(c->channelId());
        return out;
    }

    // Started in SetUp and stopped in TearDown.
    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<OVTabBarViewController> tabRoot;
    std::shared_ptr<OVHomeViewController> home;
    std::shared_ptr<OVOrderChViewController> editor;
};
