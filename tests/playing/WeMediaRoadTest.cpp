// The roads from the self-media lists to a playing video, in the launched application against
// the sandbox, through the item router and the on-demand page with the real player: a video
// row of the subscribe tab, of "全部订阅" and of an account's page each opens the page, whose
// player plays the video (its position moves) instead of showing its failure page.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/cells/OrvelNormalCell.h"
#include "app/home/OVHomeViewController.h"
#include "app/model/OVHomeWeMediaBodyInfo.h"
#include "app/player/OVPlayerView.h"
#include "app/player/OVQueuePlayer.h"
#include "app/playing/OVVodPlayerViewController.h"
#include "app/playing/PlayingInstall.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/RouterScreens.h"
#include "app/wemedia/OVSubAllCell.h"
#include "app/wemedia/OVSubWeMediaCell.h"
#include "app/wemedia/OVSubscribeViewController.h"
#include "app/wemedia/OVUserSubViewController.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"
#include "app/wemedia/WeMediaInstall.h"
#include "platform/base/Strings.h"
#include "platform/ui/Button.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/LaunchedApp.h"
#include "tests/support/SandboxLogin.h"

namespace {

class WeMediaRoadTest : public testsupport::LaunchedAppTest {
protected:
    void SetUp() override
    {
        LaunchedAppTest::SetUp();
        // the self-media videos play the three clips of the sandbox, in every definition: here
        // one of twenty seconds, so a video is still playing when its position is looked at
        const std::string media = home->path() + "/sandbox-media";
        std::filesystem::create_directories(media + "/vod");
        ASSERT_TRUE(testsupport::makeTwoColourClip(media + "/vod/clip.mp4", 20));
        for (const char* clip : {"clip1", "clip2", "clip3"})
            for (const char* definition : {"350k", "500k", "1M"})
                std::filesystem::copy_file(media + "/vod/clip.mp4", media + "/vod/" + clip + "_" + definition + ".mp4");
        ASSERT_NO_FATAL_FAILURE(startServices(media));
    }

    void stopPlayers() override
    {
        if (auto page = vodPage(); page && page->hasPlayerView())
            page->playerView()->deallocObject();
    }

    void resetScreenMakers() override
    {
        for (auto kind : {RouterScreens::Kind::VodPlayer, RouterScreens::Kind::TopicPlayer,
                          RouterScreens::Kind::WeMedia, RouterScreens::Kind::AllSub})
            RouterScreens::setMaker(kind, nullptr);
        for (auto tab : {OVTabBarViewController::Home, OVTabBarViewController::Subscribe})
            OVTabBarViewController::setRootScreenMaker(tab, nullptr);
        OVHomeViewController::setPlayerScreenRouter(nullptr);
    }

    // Launched as the application starts in its window, signed in with two accounts followed,
    // on the subscribe tab with its lists loaded.
    void startUp()
    {
        useProfile("750x1334");
        OVHomeViewController::install();
        PlayingInstall::install();
        WeMediaInstall::install();
        OVSubscribeViewController::install();
        ASSERT_NO_FATAL_FAILURE(launch());
        const auto wait = [this](const std::function<bool()>& pred) { return runUntil(pred, 30); };
        ASSERT_TRUE(wait([&] { return app->getCurrentTabController() != nullptr; }));
        ASSERT_NO_FATAL_FAILURE(testsupport::signInSandboxPhone(wait));
        for (const char* id : {"1001", "1002"})
            ASSERT_NO_FATAL_FAILURE(testsupport::followOnSandbox(id, true, wait));

        auto tabs = app->getCurrentTabController();
        tabs->setSelectedIndex(OVTabBarViewController::Subscribe);
        nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
        ASSERT_TRUE(nav);
        app->tabViewController->tabBarControllerDidSelect(*tabs, *nav);
        host->settle();
        tab = std::dynamic_pointer_cast<OVSubscribeViewController>(nav->viewControllers().front());
        ASSERT_TRUE(tab);
        ASSERT_TRUE(runUntil(
            [&] {
                return tab->userWeMediaIds.size() == 2 && rowOf<OrvelNormalCell>(*tab, *tab->tableView, 0)
                    && !tab->weMediaRecList.empty() && rowOf<OVSubWeMediaCell>(*tab, *tab->tableView, 2);
            },
            30));
    }

    // The first row of the kind in the section, as the list makes it.
    template <class Cell, class Screen>
    static std::shared_ptr<Cell> rowOf(Screen& screen, ui::TableView& table, int section)
    {
        for (int r = 0; r < screen.numberOfRowsInSection(table, section); ++r)
            if (auto cell =
                    std::dynamic_pointer_cast<Cell>(screen.cellForRowAtIndexPath(table, ui::IndexPath(section, r))))
                return cell;
        return nullptr;
    }

    std::shared_ptr<OVVodPlayerViewController> vodPage()
    {
        return nav ? std::dynamic_pointer_cast<OVVodPlayerViewController>(nav->topViewController()) : nullptr;
    }

    // A tap on the row's video: the on-demand page comes, asks for the video's record, and its
    // player plays the video: the player's position moves on by half a second.
    void tapAndWatch(const std::shared_ptr<OrvelNormalCell>& row)
    {
        ASSERT_TRUE(row);
        auto video = std::dynamic_pointer_cast<OVHomeWeMediaBodyInfo>(row->objectModel.lock());
        ASSERT_TRUE(video);
        const std::string guid = video->meb_guid();
        ASSERT_FALSE(guid.empty());
        row->cellButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        ASSERT_TRUE(runUntil([&] { return vodPage() != nullptr; }, 10));
        auto page = vodPage();
        EXPECT_EQ(page->guid, guid);
        ASSERT_TRUE(runUntil([&] { return page->hasPlayerView() && page->playerView()->videoPlayer; }, 30));
        auto player = page->playerView();

        // the position as the player reports it, from its first report on; a player the view
        // makes anew (after the pre-roll ads, or another definition) is watched from its start
        auto positions = std::make_shared<std::vector<double>>();
        std::shared_ptr<OVQueuePlayer> watched;
        uint64_t token = 0;
        std::vector<std::string> guids;
        const bool moved = runUntil(
            [&] {
                if (guids.empty() || guids.back() != page->guid)
                    guids.push_back(page->guid);
                if (player->videoPlayer != watched) {
                    if (watched)
                        watched->removeTimeObserver(token);
                    watched = player->videoPlayer;
                    positions->clear();
                    if (watched)
                        token = watched->addPeriodicTimeObserver(
                            0.1, [positions](media::Time time) { positions->push_back(time.seconds()); });
                }
                return page->guid == guid && positions->size() >= 2 && positions->back() >= positions->front() + 0.5;
            },
            120);
        if (watched)
            watched->removeTimeObserver(token);
        EXPECT_TRUE(moved) << "reports " << positions->size() << ", last "
                           << (positions->empty() ? -1.0 : positions->back()) << ", now "
                           << player->getPlayItemCurrentTime() << ", pages of " << base::join(guids, " ");
        EXPECT_FALSE(player->isShowFailedView);

        bool recordAsked = false;
        for (const auto& r : server->requests(sandbox::Role::Api, "api/videoGuid"))
            recordAsked |= r.param("guid") == guid;
        EXPECT_TRUE(recordAsked) << guid;
        EXPECT_EQ(page->guid, guid) << "still the tapped video";

        player->deallocObject();
        nav->popToRootViewControllerAnimated(false);
        host->settle();
    }

    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<OVSubscribeViewController> tab;
};

TEST_F(WeMediaRoadTest, EverySelfMediaListOpensAVideoThatPlays)
{
    ASSERT_NO_FATAL_FAILURE(startUp());
    {
        SCOPED_TRACE("a followed account's video on the subscribe tab");
        ASSERT_NO_FATAL_FAILURE(tapAndWatch(rowOf<OrvelNormalCell>(*tab, *tab->tableView, 0)));
    }
    {
        SCOPED_TRACE("a video of 全部订阅");
        auto all = rowOf<OVSubAllCell>(*tab, *tab->tableView, 0);
        ASSERT_TRUE(all);
        all->button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        ASSERT_TRUE(runUntil(
            [&] { return std::dynamic_pointer_cast<OVUserSubViewController>(nav->topViewController()) != nullptr; }));
        auto list = std::dynamic_pointer_cast<OVUserSubViewController>(nav->topViewController());
        ASSERT_TRUE(runUntil([&] { return list->userWeMediaArray && !list->userWeMediaArray->empty(); }, 30));
        host->settle();
        ASSERT_NO_FATAL_FAILURE(tapAndWatch(rowOf<OrvelNormalCell>(*list, *list->tableView, 0)));
    }
    {
        SCOPED_TRACE("a video of an account's page");
        auto account = rowOf<OVSubWeMediaCell>(*tab, *tab->tableView, 2);
        ASSERT_TRUE(account);
        account->cellButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        ASSERT_TRUE(runUntil([&] {
            return std::dynamic_pointer_cast<OVWeMediaInfoViewController>(nav->topViewController()) != nullptr;
        }));
        auto page = std::dynamic_pointer_cast<OVWeMediaInfoViewController>(nav->topViewController());
        ASSERT_TRUE(runUntil([&] { return page->shownList() && !page->shownList()->empty(); }, 30));
        host->settle();
        ASSERT_NO_FATAL_FAILURE(tapAndWatch(rowOf<OrvelNormalCell>(*page, *page->tableView, 0)));
    }
}

} // namespace
