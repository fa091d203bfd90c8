// Playing inside a picture channel's rows on the scripted media backend: the row hosts
// the player, the rest dims after three seconds, play moves on to the next row (over an
// ad row) at the end, stops when its row leaves the screen, asks first on the mobile
// network and goes full screen and back.
#include "app/cells/RuradUdadiPictureCell.h"
#include "app/home/OVListFullPlayerViewController.h"
#include "app/model/ADNormalInfo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/OVPlayerView.h"
#include "app/player/PlayItemInfo.h"
#include "app/shell/OVTabController.h"
#include "platform/base/Json.h"
#include "platform/media/PlayerBackend.h"
#include "platform/media/ScriptedBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/gfx/Image.h"
#include "tests/home/HomeTest.h"

namespace {

class HomePlayTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        backend = std::make_shared<media::ScriptedBackend>();
        media::PlayerBackend::setCurrent(backend);
        PlayContext::setCurrent(nullptr);
        base::Settings::standard().setBool("closelight", true);
        base::Settings::standard().setString("defaultUsetype", "mp4500k");
        for (const char* name : {"showMaskView", "hiddenMaskView", "MaskView_Player", "Hidden_MaskView_Player",
                                 "Hidden_MaskView_Player_Auto"})
            base::NotificationCenter::defaultCenter().addObserver(
                this, name, nullptr, [this, name](const base::Notification& n) {
                    std::string line = name;
                    if (!n.userInfo->is_null())
                        line += " " + std::to_string(base::asInt(n.userInfo));
                    posted.push_back(line);
                });
    }

    void TearDown() override
    {
        base::NotificationCenter::defaultCenter().removeObserver(this);
        if (home)
            if (auto shown = page())
                shown->deallocPicturePlayer();
        HomeTest::TearDown();
        OVAudioPlayerManager::shareObject()->stop();
        ui::Orientation::shared().reset();
        media::PlayerBackend::setCurrent(nullptr);
        PlayContext::setCurrent(nullptr);
    }

    // The tab root on the picture channel "21" with its first page.
    void showPictureChannel(const std::string& mode = "750x1334")
    {
        showTabRoot(mode);
        app->observeShellNotifications();
        // the lights-off masks over the tab root, as the application lays them
        host->window()->addSubview(app->topMaskView());
        host->window()->addSubview(app->bottomMaskView());
        ASSERT_TRUE(waitForList());
        home->switchToIndex(1, false);
        ASSERT_TRUE(waitForList());
        host->settle();
        ASSERT_EQ(page()->channelId(), "21");
        posted.clear();
    }

    std::shared_ptr<RuradUdadiPictureCell> row(int at)
    {
        return std::dynamic_pointer_cast<RuradUdadiPictureCell>(page()->tableView()->cellForRowAtIndexPath({0, at}));
    }

    // A tap on the picture of a row.
    void tapPlay(int at)
    {
        auto cell = row(at);
        ASSERT_TRUE(cell) << "row " << at << " is not on screen";
        cell->cellButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }

    // The player's view is inside the row.
    bool hosts(const std::shared_ptr<RuradUdadiPictureCell>& cell)
    {
        auto player = page()->playerView();
        return cell && player && player->view()->superview() == cell->playBlackView;
    }

    std::shared_ptr<media::ScriptedBackend> backend;
    std::vector<std::string> posted;
};

TEST_F(HomePlayTest, PlaysInItsRowDimsTheRestAndMovesOnToTheNextRow)
{
    showPictureChannel();
    tapPlay(0);
    auto player = page()->playerView();
    ASSERT_TRUE(player);
    EXPECT_TRUE(hosts(row(0)));
    EXPECT_TRUE(row(0)->cellContentView->isHidden());
    EXPECT_EQ(page()->savePlayIndex()->row, 0);
    auto context = PlayItemInfo::shareObject();
    EXPECT_TRUE(PlayItemInfo::isPlayListType());
    EXPECT_EQ(context->videoList.size(), page()->bodyList()->size());
    EXPECT_EQ(context->playVideo, (*page()->bodyList())[0]);
    EXPECT_EQ(posted, (std::vector<std::string>{"Hidden_MaskView_Player_Auto 0"}));
    advance(1);
    EXPECT_TRUE(player->isPlayingInfo());

    // three seconds after play began: the row goes to the top, then the rest dims
    posted.clear();
    advance(2.1);
    EXPECT_TRUE(posted.empty());
    advance(0.5);
    EXPECT_EQ(posted, (std::vector<std::string>{"showMaskView", "MaskView_Player 0"}));
    EXPECT_TRUE(app->isShowMaskView);
    EXPECT_FALSE(app->topMaskView()->isHidden());
    EXPECT_FALSE(row(1)->maskPlayView->isHidden());
    advance(0.5);
    EXPECT_TRUE(row(0)->maskPlayView->isHidden());
    // the playing row was brought to the top, the carousel above it scrolled away
    auto table = page()->tableView();
    ASSERT_TRUE(table->tableHeaderView());
    EXPECT_GT(table->tableHeaderView()->frame().height(), 0);
    // (the list's one section starts with a header of 0.01 points)
    EXPECT_NEAR(table->contentOffset().y, row(0)->frame().origin.y, 0.02);

    // a drag lifts everything at once; three quiet seconds after it dim again
    posted.clear();
    page()->scrollViewWillBeginDragging(*table);
    EXPECT_EQ(posted,
              (std::vector<std::string>{"hiddenMaskView", "Hidden_MaskView_Player", "Hidden_MaskView_Player_Auto 0"}));
    page()->scrollViewDidEndDragging(*table, false);
    posted.clear();
    advance(3.6);
    EXPECT_EQ(posted, (std::vector<std::string>{"showMaskView", "MaskView_Player 0"}));

    // the end of the video: the next row comes to the top and plays
    advance(7);
    EXPECT_EQ(page()->savePlayIndex()->row, 1);
    EXPECT_TRUE(hosts(row(1)));
    EXPECT_FLOAT_EQ(float(table->contentOffset().y), page()->getCellAllHeight(1));
    EXPECT_NE(page()->playerView(), player); // a new player for each row
    EXPECT_FALSE(row(0) && row(0)->cellContentView->isHidden());
    EXPECT_EQ(PlayItemInfo::shareObject()->playIndex, 1);
}

// Row 5 is an ad: play at the end of row 4 goes on in row 6; a scroll that hides the
// playing row stops it, one that keeps it does not.
TEST_F(HomePlayTest, PlayStepsOverAnAdRowAndStopsWhenItsRowLeaves)
{
    showPictureChannel();
    HomeList rows(*page()->bodyList());
    rows.insert(rows.begin() + 5, OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName));
    page()->setBodyList(std::make_shared<const HomeList>(rows));
    auto table = page()->tableView();
    table->setContentOffset(ui::Point(0, page()->getCellAllHeight(4)));
    host->settle();
    tapPlay(4);
    advance(1);
    advance(10);
    EXPECT_EQ(page()->savePlayIndex()->row, 6);
    EXPECT_EQ(page()->saveTableIndex(), 6);
    EXPECT_TRUE(hosts(row(6)));

    // a little scroll keeps the row on screen
    const auto player = page()->playerView();
    table->setContentOffset(ui::Point(0, table->contentOffset().y + 40));
    host->settle();
    EXPECT_EQ(page()->playerView(), player);
    // one that hides it stops play
    posted.clear();
    table->setContentOffset(ui::Point(0, page()->getCellAllHeight(12)));
    host->settle();
    EXPECT_FALSE(page()->playerView());
    EXPECT_FALSE(page()->savePlayIndex());
    EXPECT_EQ(posted.front(), "hiddenMaskView");
}

TEST_F(HomePlayTest, OnTheMobileNetworkPlayAsksFirstOrWarns)
{
    showPictureChannel();
    app->networkStatus = 1;
    app->isNeedShow3GView = true;
    tapPlay(0);
    advance(1);
    ASSERT_TRUE(page()->playerView());
    EXPECT_EQ(page()->playerView()->playState(), PlayerPlayStateFailed);
    EXPECT_FALSE(page()->playerView()->isPlayingInfo());
    for (const auto& line : backend->journal())
        EXPECT_FALSE(line.starts_with("open ")) << line;

    app->isNeedShow3GView = false;
    tapPlay(0);
    advance(1);
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), "您正在使用运营商网络");
    EXPECT_TRUE(page()->playerView()->isPlayingInfo());
}

TEST_F(HomePlayTest, FullScreenAndBackIntoTheSameRow)
{
    showPictureChannel();
    tapPlay(0);
    advance(1);
    auto player = page()->playerView();
    player->fullScreenAction();
    host->settle();
    auto holder = page()->fullVC();
    ASSERT_TRUE(holder);
    EXPECT_EQ(tabRoot->tabBarController()->presentedViewController(), holder);
    EXPECT_EQ(player->view()->superview(), holder->view());
    EXPECT_TRUE(app->willListFullOffLight);
    EXPECT_TRUE(player->isFullScreen);
    EXPECT_TRUE(ui::isLandscape(ui::Orientation::shared().statusBarOrientation()));
    // the page keeps its player while full screen covers it
    advance(4);
    EXPECT_EQ(page()->playerView(), player);
    EXPECT_TRUE(player->isPlayingInfo());

    player->minScreenActionIsEnd(false);
    host->settle();
    EXPECT_FALSE(page()->fullVC());
    EXPECT_FALSE(tabRoot->tabBarController()->presentedViewController());
    EXPECT_FALSE(app->willListFullOffLight);
    EXPECT_EQ(page()->playerView(), player);
    EXPECT_TRUE(hosts(row(0)));
    EXPECT_EQ(page()->savePlayIndex()->row, 0);
    EXPECT_EQ(ui::Orientation::shared().statusBarOrientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_FALSE(player->isFullScreen);
}

// With the lights-off switch off, play goes on but nothing is ever dimmed.
TEST_F(HomePlayTest, WithTheLightsOffSwitchOffNothingDims)
{
    base::Settings::standard().setBool("closelight", false);
    showPictureChannel();
    tapPlay(0);
    advance(5);
    EXPECT_TRUE(page()->playerView()->isPlayingInfo());
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(app->isShowMaskView);
}

// The dimmed list with a video playing in its first row, under the carousel, on both
// phones: the row comes to the top, the carousel out of sight.
TEST_F(HomePlayTest, DimmedListPictures)
{
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        showPictureChannel(mode);
        tapPlay(0);
        advance(4);
        host->settle();
        ASSERT_TRUE(app->isShowMaskView);
        EXPECT_NEAR(page()->tableView()->contentOffset().y, row(0)->frame().origin.y, 0.02);
        auto shot = ui::HeadlessHost::renderScreen(base::DeviceProfile::current().scale);
        ASSERT_TRUE(shot);
        ASSERT_TRUE(shot->writePng(snapshotFile(std::string("home_dimmed_play_") + mode)));
        // the tab bar and the row below the player are dark; the player's row is not masked
        const double scale = base::DeviceProfile::current().scale;
        const auto bottom = shot->colorAt(int(10 * scale), int(shot->pixelHeight() - 10 * scale));
        EXPECT_LT(bottom.r + bottom.g + bottom.b, 0.5);
        page()->deallocPicturePlayer();
        posted.clear();
    }
}

} // namespace
