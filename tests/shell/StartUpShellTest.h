/*
 * Provides a test double for the shell's background audio player and a fixture shared by the
 * start-up tests. FakeAudioPlayer answers each query from a flag the test sets, and records every
 * resume, stop and failure request in asked, in the order they came. ShellStartTest resets the
 * location, geocoder, notification, analytics and URL-opener services both before and after each
 * test. On teardown it also clears the delegate hooks and launch-statistics globals, then runs
 * ShellTest's own teardown. seen reads the sandbox, so startSandbox must run before it.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/stats/LogStatistics.h"
#include "platform/services/Location.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/services/UserNotifications.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TopMessage.h"
#include "sandbox/Server.h"
#include "tests/shell/ShellTest.h"

namespace shelltest {

// The background audio player as the life cycle sees it, with what was asked of it.
class FakeAudioPlayer : public ShellAudioPlayer {
public:
    bool isAudioPlaying() const override { return playing; }
    bool isAudioPause() const override { return paused; }
    bool isBgPause() const override { return bgPause; }
    void setIsBgPause(bool p) override { bgPause = p; }
    void resume() override { asked.push_back("resume"); }
    // Besides recording the request, stop clears playing, so isAudioPlaying reports false
    // afterwards.
    void stop() override
    {
        asked.push_back("stop");
        playing = false;
    }
    // The name keeps the overridden interface's spelling; override only compiles if it matches
    // exactly.
    void auidoNetWorkChangedNeedToFail() override { asked.push_back("fail"); }
    bool isAudioMode() const override { return audioMode; }
    bool isPlayDownLoadType() const override { return offline; }

    bool playing = false;
    bool paused = false;
    bool bgPause = false;
    bool audioMode = false;
    bool offline = false;
    std::vector<std::string> asked;
};

// ShellTest with the process-wide services put back between tests, and, on request, an
// in-process sandbox with every host role pointed at it.
class ShellStartTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Services are reset before the test as well as after, so each test starts from the same
        // state; the position is set to none until a test gives one.
        services::LocationServices::shared().reset();
        services::LocationServices::shared().setPosition(std::nullopt);
        services::Geocoder::reset();
        services::UserNotifications::shared().reset();
        services::UsageAnalytics::shared().reset();
        services::UrlOpener::shared().reset();
    }

    void TearDown() override
    {
        // ShellTest::TearDown runs last, after the sandbox is stopped and the hooks and globals
        // this fixture sets are cleared.
        testsupport::stopSandbox(server);
        CommonNetwork::setDelegate(nullptr);
        AppDelegate::setAudioPlayer(nullptr);
        AppDelegate::setLaunchScreenMaker(nullptr);
        AppDelegate::setCrashScreenMaker(nullptr);
        OVNavController::setBarAppearance(std::nullopt);
        LogStatistics::launchAppType = 0;
        LogStatistics::launchAppID.clear();
        ui::TopMessage::reset();
        services::LocationServices::shared().reset();
        services::Geocoder::reset();
        services::UserNotifications::shared().reset();
        services::UsageAnalytics::shared().reset();
        services::UrlOpener::shared().reset();
        ShellTest::TearDown();
    }

    void startSandbox()
    {
        // ASSERT_TRUE in a void helper returns only from the helper. Reachability becomes Wi-Fi,
        // replacing the NotReachable that useProfile sets, so startSandbox has to come after any
        // useProfile call.
        ASSERT_TRUE(server = testsupport::startSandbox());
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
    }

    // Paths the sandbox has seen for a role, in the order they came.
    std::vector<std::string> seen(sandbox::Role role)
    {
        std::vector<std::string> paths;
        // Requests are matched by comparing their role text with roleName(role), and their arrival
        // order is kept.
        for (const auto& r : server->requests())
            if (r.role == sandbox::roleName(role))
                paths.push_back(r.path);
        return paths;
    }

    static std::vector<std::shared_ptr<ui::AlertView>> alerts() { return ui::AlertView::visibleAlerts(); }

    // Answers the newest alert with a button and closes it.
    void answer(long index)
    {
        // back() needs a non-empty list, so answer may only be called while an alert is showing.
        auto alert = alerts().back();
        // The delegate hears of the click before the alert is dismissed without animation;
        // settling then lets the work the answer started run.
        app->alertViewClickedButtonAtIndex(*alert, index);
        alert->dismissWithClickedButtonIndex(index, false);
        host->settle();
    }

    std::unique_ptr<sandbox::Server> server;
};

} // namespace shelltest
