#pragma once

// The application launched as in its window, on the headless phone against the sandbox,
// with the real player and silent audio: what the tests of whole roads through the
// application set up and take down alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/api/CommonNetwork.h"
#include "app/controls/OVPlayerControlView.h"
#include "app/model/ModelInstall.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVGuideView.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/stats/LogStatistics.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/RealMedia.h"
#include "tests/support/TestEnv.h"

namespace testsupport {

// The two-colour clip that the sandbox's first picture row plays, under `mediaDir`/vod in
// every definition (whichever the start-up chooses).
inline bool makeVodClips(const std::string& mediaDir)
{
    std::filesystem::create_directories(mediaDir + "/vod");
    if (!makeTwoColourClip(mediaDir + "/vod/clip2_500k.mp4"))
        return false;
    for (const char* other : {"/vod/clip2_350k.mp4", "/vod/clip2_1M.mp4"})
        std::filesystem::copy_file(mediaDir + "/vod/clip2_500k.mp4", mediaDir + other);
    return true;
}

// The two-colour clip also under the names of other clips (`clips`, as "clip3"), in every
// definition, so that the rows which play them play it too.
inline bool copyVodClip(const std::string& mediaDir, const std::vector<std::string>& clips)
{
    std::error_code error;
    for (const auto& clip : clips)
        for (const char* definition : {"350k", "500k", "1M"})
            if (!std::filesystem::copy_file(mediaDir + "/vod/clip2_500k.mp4",
                                            mediaDir + "/vod/" + clip + "_" + definition + ".mp4",
                                            std::filesystem::copy_options::overwrite_existing, error))
                return false;
    return true;
}

class LaunchedAppTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        testsupport::useRealMediaSilently();
    }

    // The sandbox serving the media folder on Wi-Fi, the model and the player controls.
    void startServices(const std::string& mediaDir)
    {
        sandbox::Server::Options options;
        options.mediaDir = mediaDir;
        ASSERT_TRUE(server = startSandbox(options));
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        installModel();
        OVPlayerControlView::install();
    }

    // The phone of the profile and its headless host.
    void useProfile(const std::string& profileName)
    {
        const base::DeviceProfile profile = *base::DeviceProfile::named(profileName);
        base::DeviceProfile::setCurrent(profile);
        host = std::make_unique<ui::HeadlessHost>(profile);
    }

    // Start-up as the application runs it in its window; the home guide was seen on an
    // earlier start.
    void launch()
    {
        app = AppDelegate::shared();
        app->window = host->window();
        base::Settings::standard().setBool(OVGuideView::settingKey(OVGuideView::Home), true);
        ASSERT_TRUE(app->didFinishLaunchingWithOptions({}));
        app->applicationDidBecomeActive();
    }

    void TearDown() override
    {
        OVGuideView::sharedInstance()->removeGuideView(false);
        stopPlayers();
        OVAudioPlayerManager::shareObject()->stop();
        host.reset();
        if (app) {
            base::NotificationCenter::defaultCenter().removeObserver(app.get());
            app->tabViewController.reset();
            app->window.reset();
        }
        app.reset();
        AppState::setCurrent(nullptr);
        PlayContext::setCurrent(nullptr);
        PlayerControlLayer::setMaker(nullptr);
        resetScreenMakers();
        CommonNetwork::setDelegate(nullptr);
        OVNavController::setBarAppearance(std::nullopt);
        LogStatistics::launchAppType = 0;
        LogStatistics::launchAppID.clear();
        ui::TopMessage::reset();
        ui::Orientation::shared().reset();
        ui::animation::reset();
        store::Store::closeDefault();
        stopSandbox(server);
        net::Reachability::setOverride(std::nullopt);
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    // The fixture's players let go before the application goes.
    virtual void stopPlayers() { }
    // The fixture's screen makers and shared settings put back once the application is gone.
    virtual void resetScreenMakers() { }

    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<AppDelegate> app;
};

} // namespace testsupport
