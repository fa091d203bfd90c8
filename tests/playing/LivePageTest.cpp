// The live channel page: its three day titles on the server's clock, the day pages it
// makes and loads, the back gesture shared with the paging, and the channel it plays.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/live/OVLiveDayBillViewController.h"
#include "app/model/OVLiveChannelInfo.h"
#include "app/player/OVPlayerView.h"
#include "app/playing/OVLivePlayerViewController.h"
#include "app/shell/OVNavController.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TopMessage.h"
#include "platform/ui/Window.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/playing/VodScreenTest.h"

namespace {

class LivePageTest : public VodScreenTest {
protected:
    void SetUp() override
    {
        VodScreenTest::SetUp();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
    }

    void TearDown() override
    {
        if (page && page->hasPlayerView())
            page->playerView()->deallocObject();
        page.reset();
        nav.reset();
        host.reset();
        VodScreenTest::TearDown();
    }

    static std::shared_ptr<OVLiveChannelInfo> channel(const std::string& id, const std::string& name)
    {
        auto row = OrvelDB::context().create<OVLiveChannelInfo>(OVLiveChannelInfo::kEntityName);
        row->setChannelId(id);
        row->setCName(name);
        return row;
    }

    // The page as the root of a navigation controller on the window, loaded and shown.
    void open(const std::shared_ptr<OVLiveChannelInfo>& info, const std::string& homeChannelId = "")
    {
        page = ui::ViewController::make<OVLivePlayerViewController>();
        page->setLiveChannelInfo(info);
        page->homeChannelId = homeChannelId;
        nav = std::make_shared<OVNavController>(page);
        host->window()->setRootViewController(nav);
        host->settle();
    }

    // The day requests the sandbox saw, as "channelId/day".
    std::vector<std::string> billRequests() const
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests(sandbox::Role::Api, "api/liveInfo"))
            out.push_back(r.param("channelId") + "/" + r.param("day"));
        return out;
    }

    bool gestureOnPager() const
    {
        if (!page->panGesture)
            return false;
        const auto& list = page->liveBillView()->contentView()->gestureRecognizers();
        const std::shared_ptr<ui::GestureRecognizer> held = page->panGesture;
        return std::find(list.begin(), list.end(), held) != list.end();
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<OVLivePlayerViewController> page;
    std::shared_ptr<OVNavController> nav;
};

} // namespace

// At 00:30 on a Tuesday with the device an hour ahead, the server is still on Monday.
TEST_F(LivePageTest, DayTitlesOnTheServersClockInTheDevicesLanguage)
{
    const double tuesday = base::dateFromComponents(2024, 3, 5, 0, 30, 0, "Asia/Shanghai");
    clock->setNow(tuesday);
    struct Case {
        const char* locale;
        std::optional<double> difference;
        std::vector<std::string> titles;
    } cases[] = {
        {"zh_CN", 3600, {"今天", "周二", "周三"}},
        {"en_US", 3600, {"今天", "Tue", "Wed"}},
        {"zh_CN", std::nullopt, {"今天", "周三", "周四"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        clock->setLocale(c.locale);
        base::Settings::standard().reset();
        if (c.difference)
            base::Settings::standard().setDouble("timeDifference", *c.difference);
        OVLivePlayerViewController live;
        live.generatLiveDayData();
        EXPECT_EQ(live.menuList, c.titles);
        EXPECT_EQ(live.daysDic[c.titles[0]], "1");
        EXPECT_EQ(live.daysDic[c.titles[1]], "2");
        EXPECT_EQ(live.daysDic[c.titles[2]], "3");
    }
}

// Loading: the pager reports index 0 while it is made (gesture on, nothing loaded), the
// reload makes three day pages and today's asks once; the channel plays under its name.
TEST_F(LivePageTest, LoadingMakesTheDaysLoadsTodayAndPlays)
{
    startSandbox();
    open(channel("lanyu-news", "澜屿资讯台"));
    EXPECT_TRUE(gestureOnPager());
    EXPECT_EQ(page->billControllers.size(), 3u);
    EXPECT_EQ(page->billControllers[0]->day, "1");
    EXPECT_EQ(page->billControllers[1]->day, "2");
    EXPECT_EQ(page->billControllers[2]->day, "3");
    EXPECT_EQ(page->dayBillVC, page->billControllers[0]);
    ASSERT_TRUE(runUntil([&] { return page->billControllers[0]->liveBills.has_value(); }));
    EXPECT_EQ(billRequests(), std::vector<std::string>{"lanyu-news/1"});
    EXPECT_EQ(context->modelType(), static_cast<uint64_t>(PlayModelType::Live));
    EXPECT_EQ(context->playVideo, page->liveChannelInfo);
    EXPECT_EQ(page->playerView()->videoTitle(), "澜屿资讯台");
    EXPECT_TRUE(app->livePlayDate.has_value());
    // The player's height, then the bill under it.
    EXPECT_EQ(page->liveBillView()->frame().y(), OrvelLayoutSize::sizeForKey("BigVideoPicCell_pic_height"));
}

// Paging to tomorrow takes the gesture off and loads tomorrow once; back to today puts it
// on again and refocuses without asking; the gesture shares the paging only at offset 0.
TEST_F(LivePageTest, PagingMovesTheBackGestureAndLoadsEachDayOnce)
{
    startSandbox();
    open(channel("lanyu-news", "澜屿资讯台"));
    ASSERT_TRUE(runUntil([&] { return page->billControllers[0]->liveBills.has_value(); }));
    auto bill = page->liveBillView();
    bill->setSelectIndex(1);
    EXPECT_FALSE(gestureOnPager());
    EXPECT_EQ(page->currentPage, 1);
    EXPECT_EQ(page->dayBillVC, page->billControllers[1]);
    ASSERT_TRUE(runUntil([&] { return page->billControllers[1]->liveBills.has_value(); }));
    bill->setSelectIndex(0);
    EXPECT_TRUE(gestureOnPager());
    advance(0.5);
    EXPECT_EQ(billRequests(), (std::vector<std::string>{"lanyu-news/1", "lanyu-news/2"}));

    auto content = bill->contentView();
    ui::PanGestureRecognizer other;
    content->setContentOffset({0, 0});
    EXPECT_TRUE(bill->gestureRecognizerShouldRecognizeSimultaneously(*page->panGesture, other));
    content->setContentOffset({content->bounds().width(), 0});
    EXPECT_FALSE(bill->gestureRecognizerShouldRecognizeSimultaneously(*page->panGesture, other));
    bill->removeContentViewGesture(page->panGesture);
    EXPECT_FALSE(gestureOnPager());
}

// A stored channel id plays that channel; one not stored is fetched; one nowhere leaves
// the page without play while the day pages still ask for it.
TEST_F(LivePageTest, HomeChannelIdFoundFetchedOrMissing)
{
    startSandbox();
    app->echannelId = "c9";
    auto stored = channel("lanyu-sports", "澜屿体育台");
    ASSERT_TRUE(OrvelDB::context().save());
    open(nullptr, "lanyu-sports");
    EXPECT_EQ(page->liveChannelInfo, stored);
    EXPECT_EQ(context->playVideo, stored);
    EXPECT_EQ(context->logChannelId, "c9");
    EXPECT_FALSE(page->isRequestingChannels());

    // Not stored: the channel list brings it.
    ASSERT_FALSE(OVLiveChannelInfo::getLiveChannelInfo("lanyu-ent"));
    open(nullptr, "lanyu-ent");
    ASSERT_TRUE(runUntil([&] { return !page->isRequestingChannels(); }));
    ASSERT_TRUE(page->liveChannelInfo);
    EXPECT_EQ(page->liveChannelInfo->channelId(), "lanyu-ent");
    EXPECT_EQ(context->playVideo, page->liveChannelInfo);

    context->playVideo.reset();
    open(nullptr, "nowhere");
    ASSERT_TRUE(runUntil([&] { return !page->isRequestingChannels(); }));
    EXPECT_FALSE(page->liveChannelInfo);
    EXPECT_FALSE(context->playVideo);
    EXPECT_EQ(page->billControllers[0]->channelId, "nowhere");
}

// Before the user accepts mobile play the player fails and nothing shows; afterwards the
// banner shows and the channel plays.
TEST_F(LivePageTest, MobileNetworkBeforeAndAfterAcceptance)
{
    startSandbox();
    app->networkStatus = 1;
    app->isNeedShow3GView = true;
    open(channel("lanyu-news", "澜屿资讯台"));
    EXPECT_EQ(page->playerView()->playState(), 0);
    EXPECT_FALSE(ui::TopMessage::current());
    EXPECT_TRUE(opened().empty());

    app->isNeedShow3GView = false;
    page->reTryRequestVideoInfo();
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), OVBasePlayerViewController::kMobileNetworkMessage);
}

// The page with today's bill under the player, on both phones, for a look by eye.
class LivePagePictureTest : public LivePageTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(LivePagePictureTest, ThePageWithItsBill)
{
    const base::DeviceProfile profile = *base::DeviceProfile::named(GetParam());
    base::DeviceProfile::setCurrent(profile);
    state->autoLayoutSize = std::make_shared<OrvelLayoutSize>(profile);
    app->autoLayoutSize = state->autoLayoutSize;
    host = std::make_unique<ui::HeadlessHost>(profile);
    startSandbox();
    clock->setNow(base::RealClock().now());
    open(channel("lanyu-news", "澜屿资讯台"));
    ASSERT_TRUE(runUntil([&] { return page->billControllers[0]->liveBills.has_value(); }));
    host->settle();
    EXPECT_EQ(page->liveBillView()->titleItemViews().size(), 3u);
    EXPECT_TRUE(page->liveBillView()->titleItemViews()[0]->isSelected());
    auto screen = ui::HeadlessHost::renderScreen(profile.scale);
    ASSERT_TRUE(screen);
    std::filesystem::create_directories(LANYU_SNAPSHOT_DIR);
    EXPECT_TRUE(screen->writePng(std::string(LANYU_SNAPSHOT_DIR) + "/playing_live_" + GetParam() + ".png"));
}

INSTANTIATE_TEST_SUITE_P(BothPhones, LivePagePictureTest, ::testing::Values("750x1334", "1242x2208"));
