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
#include "tests/support/LaunchedHome.h"
#include "tests/support/TestEnv.h"

namespace {

class HomeRoadTest : public testsupport::LaunchedHomeTest {
protected:
    void SetUp() override
    {
        // the first row of channel "21" plays the clip
        LaunchedHomeTest::SetUp();
        useProfile("750x1334");
    }

    // Start-up, as the application runs it in its window, up to the home tab's first request.
    void startUp()
    {
        OVHomeViewController::install();
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(waitForHomeRequest());
    }
};

TEST_F(HomeRoadTest, TheFirstPictureRowPlaysInItsRowAndItsPlayRecordReachesTheServer)
{
    ASSERT_NO_FATAL_FAILURE(startUp());
    // dark text over the light menu bar, whatever the launch screen had
    EXPECT_EQ(host->window()->statusBarStyle(), ui::StatusBarStyle::Default);

    // the home tab's first picture channel
    ASSERT_NO_FATAL_FAILURE(showPictureChannel());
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
