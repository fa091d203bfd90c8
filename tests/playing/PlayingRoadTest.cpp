// The road from the home tab to the detail page in the headless host against the sandbox:
// a picture row plays in its row, a tap on its detail area opens the detail page with the
// same player, the page's first frame is drawn and the video's record is asked for before
// its related videos. Pictures of the page with "展开更多" on both phones.
#include <algorithm>
#include <filesystem>
#include <numbers>

#include "app/shell/OVGuideView.h"
#include "app/api/ApiHosts.h"
#include "app/api/CommonNetwork.h"
#include "app/cells/RuradUdadiPictureCell.h"
#include "app/controls/OVPlayerControlView.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ModelInstall.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVChannelInfo.h"
#include "app/model/OVHomeInfo.h"
#include "app/model/OrvelDB.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/home/OVListFullPlayerViewController.h"
#include "app/playing/OVTopicPlayerViewController.h"
#include "app/playing/OVTopicTableView.h"
#include "app/playing/OVVodBannerADView.h"
#include "app/playing/OVVodPlayerViewController.h"
#include "app/playing/OVVodTableView.h"
#include "app/playing/OVVodVideoToolView.h"
#include "app/playing/PlayingInstall.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/LogStatistics.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/PlayerBackend.h"
#include "platform/net/Reachability.h"
#include "platform/store/Store.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/host/HeadlessHost.h"
#include "sandbox/Server.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/LaunchedHome.h"
#include "tests/support/TestEnv.h"

namespace {

class PlayingRoadTest : public testsupport::LaunchedHomeTest {
protected:
    void stopPlayers() override
    {
        LaunchedHomeTest::stopPlayers();
        if (auto vod = detailPage(); vod && vod->hasPlayerView())
            vod->playerView()->deallocObject();
    }

    void resetScreenMakers() override
    {
        RouterScreens::setMaker(RouterScreens::Kind::VodPlayer, nullptr);
        RouterScreens::setMaker(RouterScreens::Kind::TopicPlayer, nullptr);
        OVHomeViewController::setPlayerScreenRouter(nullptr);
        LaunchedHomeTest::resetScreenMakers();
    }

    void startUp(const std::string& profileName)
    {
        useProfile(profileName);
        OVHomeViewController::install();
        PlayingInstall::install();
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(waitForHomeRequest());
    }

    std::shared_ptr<OVVodPlayerViewController> detailPage()
    {
        auto home = pager();
        auto nav = home ? home->navigationController() : nullptr;
        return nav ? std::dynamic_pointer_cast<OVVodPlayerViewController>(nav->topViewController()) : nullptr;
    }

    // The page's record and related list have come and its view is drawn.
    void waitForDetail(const std::shared_ptr<OVVodPlayerViewController>& page)
    {
        ASSERT_TRUE(runUntil(
            [&] {
                return page->playInfo && !page->vodTableView()->relateVideoArray()->empty()
                    && !page->relationVideoInfoTask;
            },
            30));
        runUntil([] { return false; }, 1);
        host->settle();
    }

    // The detail page of the sandbox's first video pushed from home, its lists loaded.
    void pushSandboxDetail(std::shared_ptr<OVVodPlayerViewController>& vod)
    {
        auto nav = pager()->navigationController();
        ASSERT_TRUE(nav);
        vod = ui::ViewController::make<OVVodPlayerViewController>();
        base::Value link = base::Value::object();
        link["type"] = "video";
        link["videoId"] = "c007a299-6342-564a-af71-d1366f519d7b";
        vod->prepareVodPlayInfo(link);
        nav->pushViewController(vod, false);
        ASSERT_NO_FATAL_FAILURE(waitForDetail(vod));
    }
};

TEST_F(PlayingRoadTest, ATappedFeedRowOpensTheDetailPageWithTheSamePlayer)
{
    ASSERT_NO_FATAL_FAILURE(startUp("750x1334"));
    ASSERT_NO_FATAL_FAILURE(showPictureChannel());
    auto page = homePage();
    ASSERT_TRUE(page);
    auto first = std::dynamic_pointer_cast<OVHomeInfo>(page->bodyList()->front());
    ASSERT_TRUE(first);
    auto row = std::dynamic_pointer_cast<RuradUdadiPictureCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    row->cellButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    auto player = page->playerView();
    ASSERT_TRUE(player);
    ASSERT_TRUE(runUntil([&] { return player->isPlayerVisible(); }, 20));
    const size_t requestsBefore = server->requests().size();

    // the row's detail area: the detail page takes the running player over
    row = std::dynamic_pointer_cast<RuradUdadiPictureCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    row->spaceButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(runUntil([&] { return detailPage() != nullptr; }, 5));
    auto vod = detailPage();
    EXPECT_TRUE(vod->isNeedNoGapVideo);
    EXPECT_EQ(vod->playerView(), player);
    EXPECT_EQ(vod->guid, first->meb_guid());
    ASSERT_NO_FATAL_FAILURE(waitForDetail(vod));
    EXPECT_EQ(player->view()->superview(), vod->view());
    EXPECT_EQ(PlayItemInfo::shareObject()->videoList.shared(), vod->vodTableView()->relateVideoArray());

    // the page's first frame: the player on top, the list under it
    auto screen = ui::HeadlessHost::renderScreen(1.0);
    ASSERT_TRUE(screen);
    std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
    EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/playing_road_detail.png"));
    const auto table = vod->vodTableView()->convertRectTo(vod->vodTableView()->bounds(), nullptr);
    const auto video = player->view()->convertRectTo(player->view()->bounds(), nullptr);
    EXPECT_NEAR(video.origin.y, 0, 1);
    EXPECT_NEAR(table.origin.y, video.origin.y + video.size.height, 1);
    const auto grey = screen->colorAt(int(table.origin.x + 5), int(table.origin.y + table.size.height - 5));
    EXPECT_GT(grey.r, 0.8);

    // the record before the related list
    auto log = server->requests();
    size_t record = 0, related = 0;
    for (size_t i = requestsBefore; i < log.size(); ++i) {
        if (!record && log[i].path == "api/videoGuid")
            record = i;
        if (!related && log[i].path == "api/getGuidRelativeVideoList")
            related = i;
    }
    ASSERT_TRUE(record && related);
    EXPECT_LT(record, related);
    EXPECT_EQ(log[record].param("guid"), first->meb_guid());

    // back: the player goes back to the feed untorn
    vod->playerBackAction();
    EXPECT_EQ(vod->playerView(), player);
    EXPECT_TRUE(player->videoPlayer);
}

class PlayingPictureTest : public PlayingRoadTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(PlayingPictureTest, TheDetailPageWithItsMoreButton)
{
    ASSERT_NO_FATAL_FAILURE(startUp(GetParam()));
    std::shared_ptr<OVVodPlayerViewController> vod;
    ASSERT_NO_FATAL_FAILURE(pushSandboxDetail(vod));
    auto table = vod->vodTableView();
    ASSERT_TRUE(table->showMoreButton());
    // the related list's end, with the button, on screen
    const auto footer = table->rectForFooterInSection(0);
    table->setContentOffset(ui::Point(0, footer.maxY() - table->bounds().size.height));
    host->settle();
    auto screen = ui::HeadlessHost::renderScreen(0);
    ASSERT_TRUE(screen);
    std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
    EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/playing_detail_more_" + GetParam() + ".png"));
    auto button = table->strentchMoreButton();
    ASSERT_TRUE(button->window());
    const auto frame = button->convertRectTo(button->bounds(), nullptr);
    const auto screenSize = host->window()->bounds().size;
    EXPECT_GE(frame.origin.y, 0);
    EXPECT_LE(frame.maxY(), screenSize.height + 0.5);
    EXPECT_NEAR(frame.size.width, screenSize.width, 0.5);
    EXPECT_EQ(button->titleLabel()->text(), "展开更多");
}

INSTANTIATE_TEST_SUITE_P(Phones, PlayingPictureTest, ::testing::Values("750x1334", "1242x2208"));

// A topic item of the home feed opens the topic page: the banner, the "导读" header, the
// titled sections with the ad among the first one's rows and the playing row marked.
class TopicPictureTest : public PlayingRoadTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(TopicPictureTest, AFeedTopicItemOpensTheTopicPage)
{
    ASSERT_NO_FATAL_FAILURE(startUp(GetParam()));
    auto page = homePage();
    ASSERT_TRUE(page);
    // the mixed channel's topic item, as its second page brings it
    auto topicItem = OrvelDB::context().create<OVHomeInfo>(OVHomeInfo::kEntityName);
    topicItem->setMemberType("focus");
    topicItem->setMeb_topicId("9002");
    topicItem->setTitle("航拍中国：从空中看家乡");
    ViewControllerBase::parseAndResponseActionWith(*page, topicItem);
    auto nav = pager()->navigationController();
    std::shared_ptr<OVTopicPlayerViewController> topic;
    ASSERT_TRUE(runUntil(
        [&] {
            topic = std::dynamic_pointer_cast<OVTopicPlayerViewController>(nav->topViewController());
            return topic && topic->topicDetailInfo && !topic->isRequesting();
        },
        30));
    runUntil([] { return false; }, 1);
    host->settle();
    auto table = topic->topicTableView();
    // the sandbox's topic has three sections, one of them empty: two are shown
    ASSERT_EQ(table->topicListArray.size(), 2u);
    ASSERT_EQ(table->topicListArray[0]->detailList.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ADNormalInfo>(table->topicListArray[0]->detailList[2]));
    EXPECT_EQ(table->focusIndexPath(), ui::IndexPath(0, 0));
    EXPECT_EQ(PlayItemInfo::shareObject()->videoList.size(), 6u);

    auto screen = ui::HeadlessHost::renderScreen(0);
    ASSERT_TRUE(screen);
    std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
    EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/playing_topic_" + GetParam() + ".png"));
    // banner, player and list stacked from the top, the list to the bottom of the screen
    const double width = host->window()->bounds().size.width;
    const auto banner = topic->topicHeadImgView()->convertRectTo(topic->topicHeadImgView()->bounds(), nullptr);
    const auto video = topic->playerView()->view()->convertRectTo(topic->playerView()->view()->bounds(), nullptr);
    const auto list = table->convertRectTo(table->bounds(), nullptr);
    EXPECT_NEAR(banner.origin.y, 0, 0.5);
    EXPECT_NEAR(banner.size.height, 46, 0.5);
    EXPECT_NEAR(banner.size.width, width, 0.5);
    EXPECT_NEAR(video.origin.y, 46, 0.5);
    EXPECT_NEAR(list.origin.y, video.maxY(), 0.5);
    EXPECT_NEAR(list.maxY(), host->window()->bounds().size.height, 0.5);
    const auto share = topic->shareButton()->convertRectTo(topic->shareButton()->bounds(), nullptr);
    EXPECT_NEAR(share.maxX(), width, 0.5);
    EXPECT_NEAR(share.size.width, 46, 0.5);

    // the player's back control leaves the page and ends its play
    topic->playerView()->backClickBlock();
    EXPECT_TRUE(topic->isBackAction);
    EXPECT_FALSE(topic->hasPlayerView());
}

INSTANTIATE_TEST_SUITE_P(Phones, TopicPictureTest, ::testing::Values("750x1334", "1242x2208"));

// A feed video turned full screen sits alone in the landscape holder over the tab root and
// goes back to its row; a push message meanwhile sends it back at once and is handed on a
// second later.
TEST_F(PlayingRoadTest, AFullScreenFeedVideoSitsInTheHolderAndGoesBackToItsRow)
{
    ASSERT_NO_FATAL_FAILURE(startUp("750x1334"));
    ASSERT_NO_FATAL_FAILURE(showPictureChannel());
    auto page = homePage();
    auto row = std::dynamic_pointer_cast<RuradUdadiPictureCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(row);
    row->cellButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    auto player = page->playerView();
    ASSERT_TRUE(player);
    ASSERT_TRUE(runUntil([&] { return player->isPlayerVisible(); }, 20));
    // held still: the short clip must not end (and move the list on) meanwhile
    player->pauseWithIsUser(true);
    int pushes = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(ViewControllerBase::kPushNotification,
                                                                       [&](const base::Notification&) { ++pushes; });

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        player->fullScreenAction();
        host->settle();
        auto holder = page->fullVC();
        ASSERT_TRUE(holder);
        EXPECT_EQ(player->view()->superview(), holder->view());
        EXPECT_TRUE(ui::isLandscape(ui::Orientation::shared().statusBarOrientation()));
        EXPECT_TRUE(ViewControllerBase::isViewShow(*holder));
        EXPECT_EQ(app->playNetType, 2u);
        if (round == 0) {
            auto screen = ui::HeadlessHost::renderScreen(0);
            ASSERT_TRUE(screen);
            std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
            EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/playing_holder_landscape.png"));
            const auto shown = player->view()->convertRectTo(player->view()->bounds(), nullptr);
            EXPECT_NEAR(shown.size.width, host->window()->bounds().size.width, 0.5);
            EXPECT_GT(shown.size.width, shown.size.height);
            player->minScreenActionIsEnd(false);
        } else {
            base::Notification push;
            push.name = ViewControllerBase::kPushNotification;
            base::NotificationCenter::defaultCenter().post(push);
            EXPECT_EQ(pushes, 1);
        }
        host->settle();
        EXPECT_FALSE(page->fullVC());
        EXPECT_FALSE(ViewControllerBase::isViewShow(*holder));
        EXPECT_EQ(app->playNetType, 0u);
        row = std::dynamic_pointer_cast<RuradUdadiPictureCell>(page->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(row);
        EXPECT_EQ(player->view()->superview(), row->playBlackView);
        EXPECT_EQ(ui::Orientation::shared().statusBarOrientation(), ui::InterfaceOrientation::Portrait);
    }
    // the push reaches the screens again one second after it came
    advance(0.5);
    EXPECT_EQ(pushes, 1);
    advance(0.6);
    EXPECT_EQ(pushes, 2);
    base::NotificationCenter::defaultCenter().removeObserver(token);
}

// Held in a navigation controller, the holder takes the controller's swipe-back away while it
// shows and gives it back when it goes.
TEST_F(PlayingRoadTest, TheHolderLiftsThePanBackWhileShown)
{
    ASSERT_NO_FATAL_FAILURE(startUp("750x1334"));
    auto holder = ui::ViewController::make<OVListFullPlayerViewController>();
    auto nav = std::make_shared<OVNavController>(holder);
    auto installed = [&] {
        const auto& list = nav->view()->gestureRecognizers();
        return std::find(list.begin(), list.end(), nav->recognizer) != list.end();
    };
    app->tabViewController->tabBarController()->presentViewController(nav, false);
    host->settle();
    ASSERT_TRUE(nav->recognizer);
    EXPECT_FALSE(installed());
    holder->backAction();
    host->settle();
    EXPECT_TRUE(installed());
}

// The quarter turn the player's view starts from, on entry and on its way back.
TEST(ListFullTurnTest, FollowsTheSavedDeviceOrientation)
{
    const double quarter = std::numbers::pi / 2;
    struct Case {
        int saved;
        double entry, back;
    };
    for (const Case& c : std::vector<Case>{
             {4, quarter, -quarter}, {3, -quarter, quarter}, {0, -quarter, -quarter}, {1, -quarter, -quarter}}) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(OVListFullPlayerViewController::entryTurnAngle(c.saved), c.entry);
        EXPECT_EQ(OVListFullPlayerViewController::returnTurnAngle(c.saved), c.back);
    }
}
// The detail page with the sandbox's two video ads at places 3 and 6, its banner, and the
// video kept as a favourite and offline: the ad rows, then the banner under the list.
class PlayingAdsPictureTest : public PlayingRoadTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(PlayingAdsPictureTest, TheDetailPageWithItsAdsFavouriteAndDownload)
{
    ASSERT_NO_FATAL_FAILURE(startUp(GetParam()));
    std::shared_ptr<OVVodPlayerViewController> vod;
    ASSERT_NO_FATAL_FAILURE(pushSandboxDetail(vod));
    auto table = vod->vodTableView();
    auto adPlaces = [&] {
        std::vector<size_t> places;
        for (size_t i = 0; i < table->relateVideoArray()->size(); ++i)
            if (std::dynamic_pointer_cast<ADNormalInfo>((*table->relateVideoArray())[i]))
                places.push_back(i);
        return places;
    };
    ASSERT_TRUE(runUntil([&] { return adPlaces().size() == 2 && table->adInfo(); }, 20));
    EXPECT_EQ(adPlaces(), (std::vector<size_t>{2, 5}));
    auto tool = vod->toolView();
    tool->collectButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    tool->downLoadButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(tool->collectButton->isSelected());
    EXPECT_TRUE(tool->downLoadButton->isSelected());
    ui::TopMessage::reset();
    std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
    const std::string name = std::string(LANYU_SNAPSHOT_DIR) + "/playing_detail_ads_" + GetParam();

    // the ad rows at places 3 and 6 and the tool bar
    table->setContentOffset(ui::Point(0, table->rectForRowAtIndexPath({0, 2}).minY()));
    host->settle();
    auto screen = ui::HeadlessHost::renderScreen(0);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->writePng(name + "_rows.png"));
    for (int row : {2, 5}) {
        auto cell = static_cast<ui::TableView&>(*table).cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell && cell->window()) << row;
        EXPECT_EQ(cell->reuseIdentifier(), OVVodTableView::kAdCellIdentifier);
        const auto frame = cell->convertRectTo(cell->bounds(), nullptr);
        const auto shown = table->convertRectTo(table->bounds(), nullptr);
        // on the small phone the last ad row's foot may be under the tool bar
        EXPECT_GE(frame.minY(), shown.minY() - 0.5) << row;
        EXPECT_LE(frame.maxY(), shown.maxY() + frame.size.height / 4) << row;
    }

    // the banner under the list's end
    const auto footer = table->rectForFooterInSection(0);
    table->setContentOffset(ui::Point(0, footer.maxY() - table->bounds().size.height));
    host->settle();
    screen = ui::HeadlessHost::renderScreen(0);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->writePng(name + "_banner.png"));
    auto banner = table->bannerAdView();
    ASSERT_TRUE(banner->window());
    const auto frame = banner->convertRectTo(banner->bounds(), nullptr);
    EXPECT_GT(frame.size.height, 0);
    EXPECT_LE(frame.maxY(), tool->convertRectTo(tool->bounds(), nullptr).minY() + 0.5);
}

INSTANTIATE_TEST_SUITE_P(Phones, PlayingAdsPictureTest, ::testing::Values("750x1334", "1242x2208"));

} // namespace
