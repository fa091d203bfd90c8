// The live tab in the launched app on the headless phone, against the sandbox's rolling
// playlists, on the FFmpeg player: the first channel plays on past a segment boundary, a
// channel tap fetches the other channel's playlist and segments, and pictures of the tab
// playing, with the programme bill and in full screen on both phones.
#include <filesystem>
#include <set>

#include "app/controls/OVPlayerControlView.h"
#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/live/OVLiveBillController.h"
#include "app/live/OVLiveDayBillViewController.h"
#include "app/live/OVLiveViewController.h"
#include "app/model/ModelInstall.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/model/OrvelDB.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/OVQueuePlayer.h"
#include "platform/media/PlayerItem.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVGuideView.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/stats/LogStatistics.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/MediaNames.h"
#include "platform/media/PlayerBackend.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/LaunchedApp.h"
#include "tests/support/TestEnv.h"

namespace {

// Two 2-second segments of a small test picture turned to the hue. The sandbox loops them in
// a window of four, so a play of four seconds crosses a segment boundary and the loop's
// discontinuity (where the timestamps step back) whatever segment it starts from.
bool makeLiveSegments(const std::string& dir, int hue, int tone)
{
    std::filesystem::create_directories(dir);
    const bool made = testsupport::ffmpeg({"-f",
                                           "lavfi",
                                           "-i",
                                           "testsrc2=size=160x90:rate=25:duration=4,hue=h=" + std::to_string(hue),
                                           "-f",
                                           "lavfi",
                                           "-i",
                                           "sine=frequency=" + std::to_string(tone) + ":duration=4",
                                           "-c:v",
                                           "libx264",
                                           "-preset",
                                           "ultrafast",
                                           "-pix_fmt",
                                           "yuv420p",
                                           "-force_key_frames",
                                           "expr:gte(t,n_forced*2)",
                                           "-sc_threshold",
                                           "0",
                                           "-c:a",
                                           "aac",
                                           "-shortest",
                                           "-f",
                                           "hls",
                                           "-hls_time",
                                           "2",
                                           "-hls_list_size",
                                           "0",
                                           "-hls_segment_filename",
                                           dir + "/seg%d.ts",
                                           dir + "/index.m3u8"});
    std::error_code ec;
    std::filesystem::remove(dir + "/index.m3u8", ec);
    return made && std::filesystem::is_regular_file(dir + "/seg1.ts");
}

class LiveRoadTest : public testsupport::LaunchedAppTest {
protected:
    void SetUp() override
    {
        LaunchedAppTest::SetUp();
        // the sandbox's programme days are the real clock's
        clock->setNow(base::RealClock().now());
        const std::string media = home->path() + "/sandbox-media";
        ASSERT_TRUE(makeLiveSegments(media + "/live", 0, 523));
        ASSERT_TRUE(makeLiveSegments(media + "/live/news", 120, 440));
        ASSERT_TRUE(makeLiveSegments(media + "/live/ent", 240, 660));
        // the channels' icons and the recommendations' pictures
        ASSERT_TRUE(testsupport::makeSamplePictures(media));
        ASSERT_NO_FATAL_FAILURE(startServices(media));
        OVLiveViewController::install();
    }

    void stopPlayers() override
    {
        if (auto tab = live(); tab && tab->playerView())
            tab->viewWillDisappear(false);
    }

    void resetScreenMakers() override
    {
        OVTabBarViewController::setRootScreenMaker(OVTabBarViewController::Live, nullptr);
    }

    void startUp(const std::string& profileName)
    {
        useProfile(profileName);
        ASSERT_NO_FATAL_FAILURE(launch());
        host->settle();
    }

    std::shared_ptr<OVLiveViewController> live()
    {
        if (!app || !app->tabViewController)
            return nullptr;
        return std::dynamic_pointer_cast<OVLiveViewController>(app->tabViewController->liveViewController);
    }

    // The live tab chosen by a tap on the tab bar, its channel list in and its first picture shown.
    void openLiveTab()
    {
        auto tabs = app->tabViewController->tabBarController();
        auto button = tabs->tabBar()->buttonAt(OVTabBarViewController::Live);
        ASSERT_TRUE(button);
        const auto frame = button->convertRectTo(button->bounds(), nullptr);
        host->tap(ui::Point(frame.midX(), frame.midY()));
        ASSERT_EQ(tabs->selectedIndex(), long(OVTabBarViewController::Live));
        ASSERT_TRUE(live());
        ASSERT_TRUE(runUntil([&] { return live()->liveChannels && !live()->liveChannels->empty(); }, 30));
        ASSERT_NO_FATAL_FAILURE(waitForPicture());
    }

    void waitForPicture()
    {
        ASSERT_TRUE(runUntil(
            [&] {
                auto player = live()->playerView();
                return player && player->liveVideoHasFirstFrame() && player->isPlayerVisible();
            },
            60));
    }

    // The live playlists and segments the sandbox served, by path below "media/".
    std::vector<std::string> mediaAsked(const std::string& part) const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests())
            if (r.target.find("/media/live/") != std::string::npos && r.target.find(part) != std::string::npos)
                out.push_back(r.target.substr(r.target.find("/media/live/") + 12));
        return out;
    }

    std::string playingId() const
    {
        auto item = std::dynamic_pointer_cast<OVLiveChannelInfo>(PlayItemInfo::shareObject()->playVideo);
        return item ? item->channelId() : "none";
    }

    void writePicture(const std::string& name)
    {
        host->settle();
        auto screen = ui::HeadlessHost::renderScreen(0);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->writePng(testsupport::snapshotFile(name)));
    }
};

TEST_F(LiveRoadTest, TheFirstChannelPlaysPastASegmentBoundaryAndATapFetchesAnotherPlaylist)
{
    ASSERT_NO_FATAL_FAILURE(startUp("750x1334"));
    int ended = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(media::PlayerItemDidPlayToEndTimeNotification,
                                                                       [&](const base::Notification&) { ++ended; });
    ASSERT_NO_FATAL_FAILURE(openLiveTab());
    auto tab = live();
    EXPECT_EQ(playingId(), "lanyu-news");
    auto player = tab->playerView();
    const double first = player->getPlayItemCurrentTime();

    // Four seconds and more of play cross a segment boundary and the loop; the stream goes on.
    ASSERT_TRUE(runUntil([&] { return player->getPlayItemCurrentTime() >= first + 4.5; }, 60))
        << player->getPlayItemCurrentTime() - first;
    std::set<std::string> segments;
    for (const auto& path : mediaAsked("news/seg"))
        segments.insert(path);
    EXPECT_GE(segments.size(), 2u);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(player->isShowFailedView);
    EXPECT_EQ(tab->playerView(), player);

    // A tap on the second channel: its own playlist and segments are fetched and shown.
    EXPECT_TRUE(mediaAsked("ent").empty());
    auto strip = tab->liveChannelView();
    tab->liveChannelCollectView(*strip, ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(playingId(), "lanyu-ent");
    ASSERT_TRUE(runUntil([&] { return !mediaAsked("ent/seg").empty(); }, 100));
    EXPECT_FALSE(mediaAsked("ent.m3u8").empty());
    ASSERT_TRUE(runUntil(
        [&] { return player->currentUrl.find("ent.m3u8") != std::string::npos && player->liveVideoHasFirstFrame(); },
        100));
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(player->isShowFailedView);
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

class LiveRoadPictureTest : public LiveRoadTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(LiveRoadPictureTest, TheTabPlayingWithTheBillAndInFullScreen)
{
    const std::string profile = GetParam();
    ASSERT_NO_FATAL_FAILURE(startUp(profile));
    ASSERT_NO_FATAL_FAILURE(openLiveTab());
    auto tab = live();
    // the recommendations and the strip's pictures in
    ASSERT_TRUE(runUntil([&] { return tab->liveRecommendInfos && !tab->liveRecommendInfos->empty(); }, 30));
    runUntil([] { return false; }, 1);
    ASSERT_NO_FATAL_FAILURE(writePicture("live-tab-playing-" + profile));
    const double width = host->window()->bounds().size.width;
    auto player = tab->playerView();
    const auto video = player->view()->convertRectTo(player->view()->bounds(), nullptr);
    const auto list = tab->liveRecomTableView()->convertRectTo(tab->liveRecomTableView()->bounds(), nullptr);
    EXPECT_NEAR(video.size.width, width, 0.5);
    EXPECT_NEAR(list.origin.y, video.maxY(), 0.5);
    EXPECT_EQ(tab->navigationItem()->titleView(), tab->titleLabel());
    EXPECT_EQ(tab->titleLabel()->text(), "直播");
    // dark status-bar text over the light bar
    EXPECT_EQ(host->window()->statusBarStyle(), ui::StatusBarStyle::Default);

    // the programme bill over the tab
    tab->showProgrammeView();
    auto panel = tab->billController();
    ASSERT_TRUE(panel);
    host->settle();
    ASSERT_TRUE(runUntil(
        [&] {
            auto today = panel->billControllers.find(0);
            return today != panel->billControllers.end() && today->second && today->second->liveBills;
        },
        30));
    runUntil([] { return false; }, 0.5);
    ASSERT_NO_FATAL_FAILURE(writePicture("live-tab-bill-" + profile));
    EXPECT_TRUE(panel->view()->window());

    // full screen closes the bill and hides the bars, the list and the tab bar
    player->fullScreenAction();
    runUntil([] { return false; }, 1);
    EXPECT_FALSE(tab->isShowBilling);
    EXPECT_TRUE(tab->isFullScreen());
    EXPECT_TRUE(tab->liveRecomTableView()->isHidden());
    EXPECT_TRUE(app->tabViewController->tabBarController()->tabBar()->isHidden());
    host->settle();
    const auto full = player->view()->convertRectTo(player->view()->bounds(), nullptr);
    EXPECT_NEAR(full.size.width, host->window()->bounds().size.width, 0.5);
    EXPECT_GT(full.size.width, full.size.height);
    // the picture playing on, with its controls brought up by a tap
    auto controls = std::dynamic_pointer_cast<OVPlayerControlView>(player->controlView());
    ASSERT_TRUE(controls);
    ASSERT_TRUE(runUntil([&] { return player->isPlayerVisible() && player->hasFirstFrame(); }, 30));
    if (!controls->isShowingControlView)
        host->tap(ui::Point(full.midX(), full.midY()));
    ASSERT_TRUE(runUntil([&] { return controls->isShowingControlView; }, 5));
    host->settle();
    auto shot = ui::HeadlessHost::renderScreen(1);
    ASSERT_TRUE(shot);
    int lit = 0; // points of the picture that are not black
    for (int y = 0; y < shot->pixelHeight(); y += 8)
        for (int x = 0; x < shot->pixelWidth(); x += 8) {
            const ui::Color c = shot->colorAt(x, y);
            lit += c.r + c.g + c.b > 0.3 ? 1 : 0;
        }
    EXPECT_GT(lit, (shot->pixelWidth() / 8) * (shot->pixelHeight() / 8) / 2);
    ASSERT_NO_FATAL_FAILURE(writePicture("live-tab-full-" + profile));

    player->minScreenActionIsEnd(false);
    runUntil([] { return false; }, 1);
    EXPECT_FALSE(tab->isFullScreen());
    EXPECT_FALSE(tab->liveRecomTableView()->isHidden());
    EXPECT_FALSE(app->tabViewController->tabBarController()->tabBar()->isHidden());
    EXPECT_EQ(host->window()->statusBarStyle(), ui::StatusBarStyle::Default);
}

INSTANTIATE_TEST_SUITE_P(Phones, LiveRoadPictureTest, ::testing::Values("750x1334", "1242x2208"));

} // namespace
