// The first whole road in the headless host against the sandbox: the application starts,
// the home tab shows, the first row of a picture channel is tapped, the video's first
// frame is drawn in the row on the real decoder and its play record reaches the
// statistics host.
#include <filesystem>

#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/cells/RuradUdadiPictureCell.h"
#include "app/controls/OVPlayerControlView.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/ModelInstall.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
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
#include "platform/media/AudioOutput.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/PlayerLayer.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/TestEnv.h"

namespace {

class HomeRoadTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        const base::DeviceProfile profile = *base::DeviceProfile::named("750x1334");
        base::DeviceProfile::setCurrent(profile);
        media::PlayerBackend::setCurrent(nullptr);
        media::AudioOutput::shared().setMode(media::AudioOutput::Mode::Silent);
        // the first row of channel "21" plays this clip
        const std::string media = home->path() + "/sandbox-media";
        std::filesystem::create_directories(media + "/vod");
        // (every definition, whichever the start-up chooses)
        ASSERT_TRUE(testsupport::makeTwoColourClip(media + "/vod/clip2_500k.mp4"));
        for (const char* other : {"/vod/clip2_350k.mp4", "/vod/clip2_1M.mp4"})
            std::filesystem::copy_file(media + "/vod/clip2_500k.mp4", media + other);
        sandbox::Server::Options options;
        options.mediaDir = media;
        ASSERT_TRUE(server = testsupport::startSandbox(options));
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        installModel();
        OVPlayerControlView::install();
        host = std::make_unique<ui::HeadlessHost>(profile);
    }

    void TearDown() override
    {
        OVGuideView::sharedInstance()->removeGuideView(false);
        if (auto page = homePage())
            page->deallocPicturePlayer();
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
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Home, nullptr);
        OVADConfigInfo::shareInstance()->saveADInfo(base::Value::object());
        CommonNetwork::setDelegate(nullptr);
        OVNavController::setBarAppearance(std::nullopt);
        LogStatistics::launchAppType = 0;
        LogStatistics::launchAppID.clear();
        ui::TopMessage::reset();
        ui::Orientation::shared().reset();
        ui::animation::reset();
        store::Store::closeDefault();
        testsupport::stopSandbox(server);
        net::Reachability::setOverride(std::nullopt);
        base::Settings::standard().reset();
        AppTest::TearDown();
    }

    // Start-up, as the application runs it in its window, up to the home tab's first request.
    void startUp()
    {
        // the home guide was seen on an earlier start
        base::Settings::standard().setBool(OVGuideView::settingKey(OVGuideView::Home), true);
        OVHomeViewController::install();
        app = AppDelegate::shared();
        app->window = host->window();
        ASSERT_TRUE(app->didFinishLaunchingWithOptions({}));
        app->applicationDidBecomeActive();
        ASSERT_TRUE(runUntil([&] { return pager() && pager()->hasRequestDic.count("20"); }, 20));
    }

    std::shared_ptr<OVHomeViewController> pager()
    {
        return app && app->tabViewController
            ? std::dynamic_pointer_cast<OVHomeViewController>(app->tabViewController->homeViewController)
            : nullptr;
    }
    std::shared_ptr<HomeBaseViewController> homePage()
    {
        auto home = pager();
        return home ? home->currentPage() : nullptr;
    }

    // Moves the clock in small steps while the network and the decoder work in real time.
    bool runUntil(const std::function<bool()>& pred, double clockSeconds)
    {
        for (double t = 0; t < clockSeconds; t += 0.1) {
            if (waitFor(pred, 0.05))
                return true;
            advance(0.1);
        }
        return pred();
    }

    std::unique_ptr<sandbox::Server> server;
    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<AppDelegate> app;
};

TEST_F(HomeRoadTest, TheFirstPictureRowPlaysInItsRowAndItsPlayRecordReachesTheServer)
{
    ASSERT_NO_FATAL_FAILURE(startUp());
    // dark text over the light menu bar, whatever the launch screen had
    EXPECT_EQ(host->window()->statusBarStyle(), ui::StatusBarStyle::Default);

    // the home tab's first picture channel
    auto home = pager();
    size_t picture = 0;
    while (picture < home->menuList.size() && home->menuList[picture]->showType() != "picture")
        ++picture;
    ASSERT_LT(picture, home->menuList.size());
    home->switchToIndex(int(picture), false);
    ASSERT_TRUE(runUntil([&] { return home->hasRequestDic.count(home->channelId()); }, 20));
    host->settle();
    auto page = homePage();
    ASSERT_TRUE(page);
    auto first = std::dynamic_pointer_cast<OVHomeInfo>(page->bodyList()->front());
    ASSERT_TRUE(first);
    const std::string guid = first->meb_guid();

    // a tap on the first row's picture
    auto row = std::dynamic_pointer_cast<RuradUdadiPictureCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    row->cellButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    auto player = page->playerView();
    ASSERT_TRUE(player);
    ASSERT_TRUE(runUntil([&] { return player->isPlayerVisible(); }, 20));
    host->settle();

    // the first frame on the screen, inside the row (drawn once the decoder has handed it over)
    std::shared_ptr<ui::Image> screen;
    ui::Rect video;
    auto drawn = [&] {
        host->settle();
        screen = ui::HeadlessHost::renderScreen(1.0);
        if (!player->playerLayer)
            return false;
        video = player->playerLayer->convertRectTo(player->playerLayer->videoRect(), nullptr);
        if (!screen || video.size.width <= 0)
            return false;
        const auto left =
            screen->colorAt(int(video.origin.x + video.size.width * 0.25), int(video.origin.y + video.size.height / 2));
        const auto right =
            screen->colorAt(int(video.origin.x + video.size.width * 0.75), int(video.origin.y + video.size.height / 2));
        return left.g > 0.3 && left.r < 0.2 && right.r > 0.7 && right.g < 0.2;
    };
    EXPECT_TRUE(runUntil(drawn, 10));
    ASSERT_TRUE(screen);
    screen->writePng(testsupport::snapshotFile("home_road_first_frame"));
    // (the feed's ads may have come meanwhile and the rows been made again)
    row = std::dynamic_pointer_cast<RuradUdadiPictureCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(player->view()->superview(), row->playBlackView);
    const auto inRow = row->convertRectTo(row->bounds(), nullptr);
    EXPECT_GE(video.origin.y, inRow.origin.y - 1);
    EXPECT_LE(video.origin.y + video.size.height, inRow.origin.y + inRow.size.height + 1);

    // at its end play moves on to the next row, and the ended video's record goes out
    auto recorded = [&] {
        for (const auto& r : server->requests(sandbox::Role::Stat, "appsta.js"))
            if (r.param("session").find("#v#vid=" + guid) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(runUntil(recorded, 30));
    EXPECT_TRUE(runUntil([&] { return page->savePlayIndex() && page->savePlayIndex()->row == 1; }, 5));
}

// A link arriving while the home tab shows opens its screen once, over the home tab.
TEST_F(HomeRoadTest, ALinkOnTheHomeTabOpensItsScreenOnce)
{
    ASSERT_NO_FATAL_FAILURE(startUp());
    host->settle();
    auto nav = pager()->navigationController();
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->viewControllers().size(), 1u);

    EXPECT_TRUE(app->openURL("ruradUdadiPlayer://wemedia/W1/app"));
    EXPECT_TRUE(runUntil([&] { return nav->viewControllers().size() > 1; }, 5));
    // waiting notices are tried every 0.3 s: give a second opener time to show itself
    runUntil([] { return false; }, 2);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

} // namespace
