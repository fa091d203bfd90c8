// The first whole road in the headless host against the sandbox: the application starts,
// the home tab shows, the first row of a picture channel is tapped, the video's first
// frame is drawn in the row on the real decoder and its play record reaches the
// statistics host. A row of the first channel opens the detail page, whose video goes on
// with the next one at its end.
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
#include "app/model/OVVideoInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/OVQueuePlayer.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/playing/OVVodPlayerViewController.h"
#include "app/playing/OVVodTableView.h"
#include "app/playing/PlayingInstall.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVGuideView.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/PlayerItem.h"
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
#include "tests/support/LogCapture.h"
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

    void stopPlayers() override
    {
        LaunchedHomeTest::stopPlayers();
        if (auto vod = detailPage(); vod && vod->hasPlayerView())
            vod->playerView()->deallocObject();
    }

    void resetScreenMakers() override
    {
        for (auto kind : {RouterScreens::Kind::VodPlayer, RouterScreens::Kind::TopicPlayer,
                          RouterScreens::Kind::FullPlayer, RouterScreens::Kind::FMPlayer})
            RouterScreens::setMaker(kind, nullptr);
        OVHomeViewController::setPlayerScreenRouter(nullptr);
        OVHomeViewController::setItemRouter(nullptr);
        LaunchedHomeTest::resetScreenMakers();
    }

    // Start-up, as the application runs it in its window, up to the home tab's first request.
    void startUp()
    {
        OVHomeViewController::install();
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(waitForHomeRequest());
    }

    std::shared_ptr<OVVodPlayerViewController> detailPage()
    {
        auto home = pager();
        auto nav = home ? home->navigationController() : nullptr;
        return nav ? std::dynamic_pointer_cast<OVVodPlayerViewController>(nav->topViewController()) : nullptr;
    }

    // The media requests the sandbox saw for an address ("…/media/vod/clip2_500k.mp4").
    size_t mediaRequests(const std::string& url)
    {
        size_t count = 0;
        for (const auto& r : server->requests())
            if (r.role == "media" && url.size() >= r.target.size()
                && url.compare(url.size() - r.target.size(), r.target.size(), r.target) == 0)
                ++count;
        return count;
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

// The first channel plays nowhere in its rows: its first row opens the detail page. When
// that video ends, play goes on with the first of its related videos, which the server gives
// without the opened one: here the channel's second row, not its third. The hand-over
// reports no failure of the ended item and asks the server for nothing more of its clip.
TEST_F(HomeRoadTest, AtItsEndAnOpenedVideoGoesOnWithTheFirstRelatedOne)
{
    ASSERT_TRUE(testsupport::copyVodClip(home->path() + "/sandbox-media", {"clip1", "clip3"}));
    // rows open their items through the router, as the application installs it
    PlayingInstall::install();
    OVHomeViewController::setItemRouter([](ui::ViewController& from, const std::shared_ptr<base::Object>& item) {
        ViewControllerBase::parseAndResponseActionWith(from, item);
    });
    ASSERT_NO_FATAL_FAILURE(startUp());
    // the videos in a definition of their own (the start-up chose 350k for this phone): the
    // sandbox's pre-roll ads play the 350k file of the first row's clip, so the ads of every
    // video ask for that file again
    base::Settings::standard().setString("defaultUsetype", "mp4500k");
    auto page = homePage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->channelId(), "20");
    ASSERT_TRUE(runUntil([&] { return page->bodyList()->size() >= 3; }, 20));
    host->settle();
    auto first = std::dynamic_pointer_cast<OVHomeInfo>((*page->bodyList())[0]);
    auto second = std::dynamic_pointer_cast<OVHomeInfo>((*page->bodyList())[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->title(), "《远山的回声》主创做客演播室 畅谈创作初心");

    testsupport::LogCapture log;
    auto failures = std::make_shared<int>(0);
    base::NotificationCenter::defaultCenter().addObserver(this, media::PlayerItemFailedToPlayToEndTimeNotification,
                                                          nullptr,
                                                          [failures](const base::Notification&) { ++*failures; });

    // a tap on the first row, once nothing lies over it
    ui::Point centre;
    std::string over;
    auto rowOnTop = [&] {
        host->settle();
        auto cell = page->tableView()->cellForRowAtIndexPath({0, 0});
        if (!cell)
            return false;
        const auto at = cell->convertRectTo(cell->bounds(), nullptr);
        centre = {at.midX(), at.midY()};
        auto hit = host->window()->hitTest(centre, nullptr);
        over = hit ? typeid(*hit).name() : "nothing";
        return hit && hit->isDescendantOf(cell.get());
    };
    ASSERT_TRUE(runUntil(rowOnTop, 20)) << over;
    host->tap(centre);
    ASSERT_TRUE(runUntil([&] { return detailPage() != nullptr; }, 5));
    auto vod = detailPage();
    auto player = vod->playerView();

    // the video itself (after its pre-roll ads) plays, then the one after it
    auto featurePlays = [&](const std::string& guid) {
        host->settle();
        auto item = player->videoPlayer ? player->videoPlayer->currentItem() : nullptr;
        return vod->playInfo && vod->playInfo->guid() == guid && item && item->asset()->url() == player->currentUrl
            && item->status() == media::PlayerItemStatus::ReadyToPlay && player->isPlayerVisible();
    };
    ASSERT_TRUE(runUntil([&] { return featurePlays(first->meb_guid()); }, 60));
    const std::string firstUrl = player->currentUrl;
    EXPECT_NE(firstUrl.find("/vod/clip2_500k.mp4"), std::string::npos) << firstUrl;
    const size_t firstRequests = mediaRequests(firstUrl);
    ASSERT_TRUE(runUntil([&] { return vod->playInfo && vod->playInfo->guid() != first->meb_guid(); }, 60));
    EXPECT_EQ(vod->playInfo->guid(), second->meb_guid()) << vod->playInfo->title();
    EXPECT_EQ(PlayItemInfo::shareObject()->playIndex, 0);
    EXPECT_EQ(vod->vodTableView()->focusIndex, 0);
    ASSERT_TRUE(runUntil([&] { return featurePlays(second->meb_guid()); }, 60));
    EXPECT_NE(player->currentUrl.find("/vod/clip3_500k.mp4"), std::string::npos) << player->currentUrl;

    EXPECT_EQ(*failures, 0);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.find("item failed"), std::string::npos) << line;
    EXPECT_EQ(mediaRequests(firstUrl), firstRequests);
    base::NotificationCenter::defaultCenter().removeObserver(this);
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
