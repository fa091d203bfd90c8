// The home pager against the sandbox: stored rows at once, the first page, newer items on
// a pull-down and more on paging; no network; late replies; each page's offset.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVRefreshHeader.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/OVADConfigInfo.h"
#include "app/model/OVHomeInfo.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Strings.h"
#include "platform/net/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "sandbox/Fault.h"
#include "tests/home/HomeTest.h"

namespace {

class HomeFeedTest : public HomeTest {
protected:
    // Two rows of channel "20" kept from an earlier run.
    static void storeEarlierRows()
    {
        base::Value items = base::Value::array();
        for (const char* id : {"s1", "s2"})
            items.push_back(base::Value{{"itemId", id},
                                        {"infoId", std::string("i") + id},
                                        {"title", "早先的一条"},
                                        {"showType", "standard"},
                                        {"memberType", "video"}});
        OVHomeInfo::saveMixInfo(items, 0, "20", "mix", false);
    }

    static std::vector<std::string> head(const std::vector<std::string>& ids, size_t n)
    {
        return std::vector<std::string>(ids.begin(), ids.begin() + std::min(n, ids.size()));
    }
};

TEST_F(HomeFeedTest, StoredRowsFirstThenTheFirstPageNewerItemsAndMore)
{
    storeEarlierRows();
    useProfile("750x1334");
    host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
    home = ui::ViewController::make<OVHomeViewController>();
    nav = std::make_shared<OVNavController>(home);
    host->window()->setRootViewController(nav);
    // the kept rows show before any reply
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->channelId(), "20");
    EXPECT_EQ(rowIds(*page()), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_TRUE(page()->waitingView()->isHidden());

    ASSERT_TRUE(waitForList());
    host->settle();
    auto ids = rowIds(*page());
    ASSERT_EQ(ids.size(), 20u);
    EXPECT_EQ(ids.front(), "200001");
    EXPECT_EQ(ids.back(), "200020");
    EXPECT_EQ(page()->tableView()->numberOfRowsInSection(0), 20);
    EXPECT_EQ(page()->tableView()->footerView->state(), ui::RefreshState::Idle);
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"20/default/"}));

    // pull-down: the newer items in front of the marker
    server->clearRequests();
    page()->refreshPullingloadData();
    EXPECT_TRUE(page()->isLoadingData);
    ASSERT_TRUE(waitForList());
    EXPECT_FALSE(page()->isLoadingData);
    ids = rowIds(*page());
    EXPECT_EQ(head(ids, 6), (std::vector<std::string>{"20n1", "20n2", "20n3", "20n4", "flag", "200001"}));
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"20/down/"}));

    // paging: more after the last content row, only the new rows inserted
    server->clearRequests();
    const size_t before = ids.size();
    page()->refreshMoreloadData();
    EXPECT_TRUE(page()->isLoadingMore);
    ASSERT_TRUE(waitForList());
    EXPECT_FALSE(page()->isLoadingMore);
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"20/up/" + ids.back()}));
    ids = rowIds(*page());
    EXPECT_EQ(ids.size(), before + 20);
    EXPECT_EQ(ids[before], "200021");
    EXPECT_EQ(page()->tableView()->numberOfRowsInSection(0), int(ids.size()));
    EXPECT_EQ(page()->lastId(), ids.back());
    EXPECT_EQ(page()->tableView()->footerView->state(), ui::RefreshState::Idle);
}

// Paging past the end: the reply's last row is the one asked after, so nothing more.
TEST_F(HomeFeedTest, PagingPastTheEndSaysNothingMore)
{
    showHome();
    ASSERT_TRUE(waitForList());
    int pages = 0;
    while (page()->tableView()->footerView->state() != ui::RefreshState::NoMoreData && pages++ < 6) {
        page()->refreshMoreloadData();
        ASSERT_TRUE(waitForList());
    }
    EXPECT_EQ(page()->tableView()->footerView->state(), ui::RefreshState::NoMoreData);
    EXPECT_EQ(rowIds(*page()).size(), 45u);
    EXPECT_FALSE(page()->isLoadingMore);
}

TEST_F(HomeFeedTest, WithoutNetworkTheBannerShowsAndTheRefreshClosesAsFailed)
{
    net::Reachability::setOverride(net::Reachability::NotReachable);
    showHome();
    ASSERT_TRUE(ui::TopMessage::current());
    EXPECT_EQ(ui::TopMessage::current()->text(), "无网络连接，请检查您的网络");
    EXPECT_FALSE(page()->waitingView()->isHidden());
    advance(0.5);
    // nothing stored, nothing loaded: the failure placeholder in its no-network look
    EXPECT_TRUE(page()->waitingView()->isHidden());
    EXPECT_FALSE(page()->loadFailView()->isHidden());
    EXPECT_EQ(page()->loadFailView()->titleLabel->text(), "无网络连接，请点击屏幕重试");

    // a pull-down is closed as failed too, half a second later
    page()->refreshPullingloadData();
    EXPECT_TRUE(page()->isLoadingData);
    advance(0.4);
    EXPECT_TRUE(page()->isLoadingData);
    advance(0.1);
    EXPECT_FALSE(page()->isLoadingData);
    EXPECT_TRUE(listRequests().empty());
    EXPECT_FALSE(home->hasRequestDic.count("20"));
}

// A reply of channel "20" that arrives after the switch to channel "21" is kept for "20"
// and never shown on "21"'s page: the rows "21" shows when it lands, its ad rows among
// them, stay as they were.
TEST_F(HomeFeedTest, AReplyForOneChannelNeverLandsOnAnothersPage)
{
    // the sandbox's ad configuration, as start-up fetches it: "21" has three ads at one slot
    std::ifstream file(testsupport::sourceDir() + "/sandbox/content/ad_config.json");
    std::stringstream text;
    text << file.rdbuf();
    auto config = base::parseJson(base::replaceAll(text.str(), "{{base}}", server->baseUrl()));
    ASSERT_TRUE(config && config->contains("infoAD"));
    OVADConfigInfo::shareInstance()->saveADInfo((*config)["infoAD"]);
    struct Forget {
        ~Forget() { OVADConfigInfo::shareInstance()->saveADInfo(base::Value::object()); }
    } forget;
    showHome();
    ASSERT_TRUE(waitForList());
    sandbox::Fault slow;
    slow.held = true; // until channel "21" has loaded
    slow.times = 1;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/homePageList"), slow);
    server->clearRequests();
    page()->refreshPullingloadData(); // the earlier request, replaced but not cancelled
    auto earlier = home->homeDataTask;
    // the held reply is the first to reach the sandbox, before the requests that follow are sent
    ASSERT_TRUE(waitFor([&] { return !server->requests(sandbox::Role::Api, "api/homePageList").empty(); }));
    home->requestDataPullOrNormal(1);
    home->switchToIndex(1, false);
    ASSERT_EQ(page()->channelId(), "21");
    auto channel21 = page();
    // "21" has its rows and its body ad before the late reply comes
    ASSERT_TRUE(waitForList());
    auto hasAd = [&] {
        auto ids = rowIds(*channel21);
        return std::find(ids.begin(), ids.end(), "ad") != ids.end();
    };
    ASSERT_TRUE(waitFor(hasAd));
    host->settle();
    ASSERT_NE(earlier->state(), net::Task::State::Completed) << "the slow reply came too early";
    const HomeList before = *channel21->bodyList();
    const int shownRows = channel21->tableView()->numberOfRowsInSection(0);
    const double offset = channel21->tableView()->contentOffset().y;
    server->releaseHeld();
    ASSERT_TRUE(waitFor([&] { return earlier->state() == net::Task::State::Completed; }));
    host->settle();
    EXPECT_EQ(page(), channel21);
    EXPECT_EQ(*channel21->bodyList(), before); // the same entries, the same ads
    EXPECT_EQ(channel21->tableView()->numberOfRowsInSection(0), shownRows);
    EXPECT_EQ(channel21->tableView()->contentOffset().y, offset);
    for (const auto& id : rowIds(*channel21))
        EXPECT_EQ(id.substr(0, 2) == "21" || id == "ad", true) << id;
    EXPECT_FALSE(channel21->isLoadingData);
    // the late reply went to channel "20"'s kept rows
    auto kept = home->channelBodyInfo["20"];
    ASSERT_TRUE(kept);
    EXPECT_EQ(HomeTest::rowIds(*home->currentPage()).empty(), false);
    bool newer = false;
    for (const auto& entry : *kept)
        if (auto info = std::dynamic_pointer_cast<OVHomeInfo>(entry))
            newer = newer || info->itemId() == "20n1";
    EXPECT_TRUE(newer);
}

TEST_F(HomeFeedTest, EachPageKeepsItsOffset)
{
    showHome();
    ASSERT_TRUE(waitForList());
    page()->tableView()->setContentOffset(ui::Point{0, 300.7});
    home->switchToIndex(1, false);
    ASSERT_TRUE(waitForList());
    host->settle();
    page()->tableView()->setContentOffset(ui::Point{0, 120});
    home->switchToIndex(0, false);
    host->settle();
    EXPECT_EQ(page()->channelId(), "20");
    EXPECT_EQ(page()->tableView()->contentOffset().y, 300);
    EXPECT_EQ(base::Settings::standard().getInt("hPage_20"), 300);
    home->switchToIndex(1, false);
    host->settle();
    EXPECT_EQ(page()->tableView()->contentOffset().y, 120);
}

// Channel "20" shown again more than two hours after it was left loads from the start;
// any other return keeps its rows.
TEST_F(HomeFeedTest, ChannelTwentyReloadsAfterTwoHoursAway)
{
    showHome();
    ASSERT_TRUE(waitForList());
    for (double away : {7199.0, 7201.0}) {
        SCOPED_TRACE(away);
        home->switchToIndex(1, false); // leaving "20" stamps it
        waitForList();
        server->clearRequests();
        clock->setNow(clock->now() + away);
        home->switchToIndex(0, false);
        if (away > 7200) {
            ASSERT_TRUE(waitForList());
        }
        EXPECT_EQ(listRequests(), away > 7200 ? std::vector<std::string>{"20/default/"} : std::vector<std::string>{});
    }
}

// In the tab root the home tab shows the pager; a re-tap of the home tab loads the channel
// from the start and a tap on the title shown pulls down for newer items.
TEST_F(HomeFeedTest, TheHomeTabShowsThePagerAndReloadsOnItsTaps)
{
    showTabRoot();
    ASSERT_TRUE(home);
    ASSERT_TRUE(waitForList());
    EXPECT_EQ(rowIds(*page()).size(), 20u);
    server->clearRequests();
    auto tabs = tabRoot->tabBarController();
    tabRoot->tabBarControllerDidSelect(*tabs, *tabs->selectedViewController());
    advance(0);
    base::RunLoop::main().drain();
    ASSERT_TRUE(page()->isLoadingData);
    ASSERT_TRUE(waitForList());
    home->container()->titleMenu()->onItemTapped(0);
    advance(0);
    base::RunLoop::main().drain();
    ASSERT_TRUE(waitForList());
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"20/default/", "20/down/"}));
    EXPECT_FALSE(page()->isLoadingData);
}

// A failed pull-down keeps the rows and is closed as failed, not as the end of the list;
// a mixed channel offers its new-content button.
TEST_F(HomeFeedTest, AFailedPullDownKeepsTheRowsAndClosesAsFailed)
{
    showHome();
    ASSERT_TRUE(waitForList());
    const auto shown = rowIds(*page());
    sandbox::Fault broken;
    broken.status = 500;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/homePageList"), broken);
    page()->refreshPullingloadData();
    ASSERT_TRUE(waitForList());
    EXPECT_FALSE(page()->isLoadingData);
    EXPECT_EQ(rowIds(*page()), shown);
    EXPECT_NE(page()->tableView()->footerView->state(), ui::RefreshState::NoMoreData);
    advance(0.3);
    EXPECT_EQ(page()->newButton()->alpha(), 1);
    EXPECT_EQ(page()->newButton()->frame().y(), 0);
    advance(3.3);
    EXPECT_EQ(page()->newButton()->alpha(), 0);
}

// The home screen with channels "20", "21" and "23" on both phones, for a look by eye.
TEST_F(HomeFeedTest, HomeScreenOnBothPhones)
{
    ui::ScopedTextMeasurer realText(ui::TextMeasurer::pango());
    // the pictures made by scripts/make-media, when this machine has them
    const char* cache = std::getenv("LANYU_MEDIA_CACHE");
    const std::string media =
        cache && *cache ? cache : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.cache/lanyu-media";
    if (std::filesystem::is_directory(media + "/pic")) {
        sandbox::Server::Options options;
        options.mediaDir = media;
        ASSERT_TRUE(server = testsupport::startSandbox(options));
    }
    for (const char* mode : {"750x1334", "1242x2208"}) {
        SCOPED_TRACE(mode);
        showTabRoot(mode);
        ASSERT_TRUE(waitForList());
        waitFor([] { return false; }, 1.0); // pictures
        host->settle();
        const double scale = base::DeviceProfile::current().scale;
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("home-mix-") + mode), scale));
        home->switchToIndex(1, false);
        ASSERT_TRUE(waitForList());
        waitFor([] { return false; }, 1.0);
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("home-picture-") + mode), scale));
        home->switchToIndex(3, false);
        ASSERT_EQ(home->channelId(), "23");
        ASSERT_TRUE(waitForList());
        waitFor([] { return false; }, 1.0);
        host->settle();
        EXPECT_TRUE(ui::snapshot(*host->window(), snapshotFile(std::string("home-audio-") + mode), scale));
        home.reset();
        tabRoot.reset();
        host.reset();
    }
}

} // namespace
