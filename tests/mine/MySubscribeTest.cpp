// My subscriptions: the grid of followed accounts against the sandbox, its pages, the footer
// rule, the empty, failed and offline looks, the subscribe toggle and the reload on return.
#include "tests/mine/MineTest.h"

#include <set>

#include "app/accounts/OVImgTextView.h"
#include "app/accounts/OVLoginManager.h"
#include "app/api/CommonNetwork.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/mine/MineStyle.h"
#include "app/mine/OVMineSubscribeCollectCell.h"
#include "app/mine/OVMySubscribeViewController.h"
#include "app/model/OVLoginUserInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/offline/OVMineNoneView.h"
#include "app/shell/OVNavController.h"
#include "app/stats/OVLogsObject.h"
#include "app/wemedia/OVWeMediaInfoViewController.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TopMessage.h"
#include "sandbox/Fault.h"
#include "sandbox/Server.h"
#include "tests/support/AppServices.h"
#include "tests/support/SandboxLogin.h"

using namespace minetest;

namespace {

// Accounts of the sandbox in the order it lists them (its categories' order); the 19th and
// 20th make a second page.
const std::vector<std::string> kTwenty = {"1001", "1007", "1005", "1002", "1003", "1008", "1006",
                                          "1004", "2001", "2002", "2003", "2004", "2005", "2006",
                                          "2007", "2008", "2009", "2010", "2011", "2012"};

class MySubscribeTest : public MineTest {
protected:
    void SetUp() override
    {
        MineTest::SetUp();
        ASSERT_TRUE(server = testsupport::startSandbox());
        setNetwork(true);
        ui::TopMessage::reset();
    }

    void TearDown() override
    {
        OVLoginManager::shareInstance()->clearLoginGuard();
        ui::TopMessage::reset();
        screen.reset();
        nav.reset();
        root.reset();
        if (server)
            testsupport::stopSandbox(server);
        MineTest::TearDown();
    }

    // Runs the loop, the manual clock in small steps, until the condition holds.
    bool until(const std::function<bool()>& pred, double clockSeconds = 10)
    {
        return runUntil(pred, clockSeconds, [this] { host->settle(); });
    }
    void drain()
    {
        until([] { return false; }, 0.5);
    }

    void signIn()
    {
        testsupport::signInSandboxPhone([this](const auto& pred) { return until(pred); });
    }

    // Follows or unfollows on the server, as another device of the user would.
    void follow(const std::vector<std::string>& ids, bool on = true)
    {
        for (const auto& id : ids)
            ASSERT_NO_FATAL_FAILURE(
                testsupport::followOnSandbox(id, on, [this](const auto& pred) { return until(pred); }));
    }

    // Signed in, following the first `count` of kTwenty, on the phone.
    void following(size_t count, const std::string& mode = "750x1334")
    {
        useProfile(mode);
        signIn();
        follow(std::vector<std::string>(kTwenty.begin(), kTwenty.begin() + long(count)));
    }

    // The screen pushed over a plain root screen, as the user centre opens it.
    void open()
    {
        root = ui::ViewController::make();
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
        screen = OrvelBaseViewController::initWithBackItem<OVMySubscribeViewController>();
        nav->pushViewController(screen, false);
        host->settle();
    }

    // The first page (or its failure) has been shown.
    bool loaded()
    {
        return until([&] { return screen->waitingView()->isHidden(); });
    }

    // positionId of each page request, in order.
    std::vector<std::string> pagesAsked()
    {
        std::vector<std::string> out;
        for (const auto& r : server->requests(sandbox::Role::Api, "api/subscribeWeMedia"))
            out.push_back(r.param("positionId"));
        return out;
    }

    std::vector<std::string> shownIds()
    {
        std::vector<std::string> ids;
        for (const auto& info : screen->weMediaInfos)
            ids.push_back(info->weMediaID());
        return ids;
    }

    std::shared_ptr<OVMineSubscribeCollectCell> tile(int item)
    {
        host->settle();
        return std::dynamic_pointer_cast<OVMineSubscribeCollectCell>(
            screen->conllectView()->cellForItemAtIndexPath(ui::IndexPath(0, item)));
    }

    std::shared_ptr<OVRefreshFooter> installedFooter()
    {
        return std::dynamic_pointer_cast<OVRefreshFooter>(screen->conllectView()->refreshFooter());
    }

    bool failViewShows() { return !screen->loadFailView()->isHidden(); }
    std::string failText() { return screen->loadFailView()->titleLabel->text(); }

    static std::string banner()
    {
        auto current = ui::TopMessage::current();
        const std::string text = current ? current->text() : "";
        ui::TopMessage::reset();
        return text;
    }

    // Action records of an event, kept in the store or already sent.
    size_t events(const std::string& name)
    {
        const std::string mark = "#action#id=" + name + "$";
        size_t count = records(mark).size();
        for (const auto& r : server->requests())
            if (r.param("session").find(mark) != std::string::npos)
                ++count;
        return count;
    }

    std::string subscribeFault() const { return sandbox::rolePath(sandbox::Role::Api, "api/subscribeWeMedia"); }

    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<OVMySubscribeViewController> screen;
};

constexpr const char* kOffline = "网络未连接，请检查网络设置";

} // namespace

// Twenty follows: a full page of 18, then 2 more after the 18th, then an empty page that
// keeps the grid and ends the footer, then no request at all at the same last id.
TEST_F(MySubscribeTest, PagesByTheLastAccount)
{
    following(20);
    open();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(screen->titleLabel()->text(), "我的订阅");
    EXPECT_EQ(shownIds(), std::vector<std::string>(kTwenty.begin(), kTwenty.begin() + 18));
    EXPECT_FALSE(screen->conllectView()->isHidden());
    EXPECT_TRUE(screen->noneView()->isHidden());
    EXPECT_FALSE(screen->conllectView()->refreshHeader());
    ASSERT_TRUE(installedFooter());
    auto asked = server->requests(sandbox::Role::Api, "api/subscribeWeMedia");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].param("pageSize"), "18");
    EXPECT_EQ(asked[0].param("positionId"), "");
    EXPECT_EQ(asked[0].param("userID"), OVLoginUserInfo::getCurrentLoginUserInfo()->userId());
    EXPECT_EQ(OVLogsObject::shareObject()->currentPageId.value_or(""), "my_sub");

    screen->refreshMoreloadData();
    ASSERT_TRUE(until([&] { return screen->weMediaInfos.size() == 20u; }));
    EXPECT_EQ(shownIds(), kTwenty);
    EXPECT_EQ(screen->position, "2010");

    // an empty later page: the tiles stay, the footer has no more
    screen->refreshMoreloadData();
    ASSERT_TRUE(until([&] { return pagesAsked().size() == 3u; }));
    drain();
    EXPECT_EQ(screen->weMediaInfos.size(), 20u);
    EXPECT_FALSE(screen->conllectView()->isHidden());
    EXPECT_TRUE(screen->noneView()->isHidden());
    ASSERT_TRUE(installedFooter());
    EXPECT_EQ(installedFooter()->state(), ui::RefreshState::NoMoreData);

    // the same last id again: nothing is asked
    screen->refreshMoreloadData();
    drain();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"", "2010", "2012"}));
    EXPECT_EQ(installedFooter()->state(), ui::RefreshState::NoMoreData);
    EXPECT_EQ(events("pull_more"), 3u);
    // the stored subscriptions are the two pages
    EXPECT_EQ(OVWeMediaInfo::getMySubscribeWeMedias().size(), 20u);
}

// No follows: the empty view in its subscriptions look, no grid, no footer.
TEST_F(MySubscribeTest, EmptyFirstPage)
{
    following(0);
    open();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(screen->weMediaInfos.empty());
    EXPECT_TRUE(screen->conllectView()->isHidden());
    EXPECT_FALSE(screen->noneView()->isHidden());
    EXPECT_EQ(screen->noneView()->noneType(), 0u);
    EXPECT_EQ(screen->noneView()->noTitleLabel()->text(), "还没有订阅内容哦");
    EXPECT_FALSE(failViewShows());
}

// Three tiles a row; the footer stays only when the rows reach past the screen: 12 tiles
// (4 rows) do not, 13 (5 rows, counted up) do, on both phones.
TEST_F(MySubscribeTest, ThreeTilesARowAndTheFooterRule)
{
    struct Case {
        size_t tiles;
        bool footer;
    };
    for (const std::string& mode : phones()) {
        for (const Case c : {Case{7, false}, Case{12, false}, Case{13, true}}) {
            SCOPED_TRACE(mode + " " + std::to_string(c.tiles));
            useProfile(mode);
            server->clearRequests();
            if (!OVLoginUserInfo::isLogin())
                signIn();
            // the server's follows are set to exactly the case's
            follow(kTwenty, false);
            follow(std::vector<std::string>(kTwenty.begin(), kTwenty.begin() + long(c.tiles)));
            open();
            ASSERT_TRUE(loaded());
            ASSERT_EQ(screen->weMediaInfos.size(), c.tiles);
            EXPECT_EQ(bool(installedFooter()), c.footer);

            auto grid = screen->conllectView();
            std::set<double> rows;
            for (int i = 0; i < int(c.tiles); ++i)
                rows.insert(grid->layoutAttributesForItemAtIndexPath(ui::IndexPath(0, i))->frame.y());
            EXPECT_EQ(rows.size(), (c.tiles + 2) / 3);
            const double side = MineStyle::metric("Mine_mysubscribe_horizontalspace");
            auto first = grid->layoutAttributesForItemAtIndexPath(ui::IndexPath(0, 0))->frame;
            auto third = grid->layoutAttributesForItemAtIndexPath(ui::IndexPath(0, 2))->frame;
            EXPECT_EQ(first.y(), third.y());
            EXPECT_NEAR(first.x(), side, 0.01);
            EXPECT_LE(third.maxX(), grid->bounds().width() - side + 0.01);
            EXPECT_NEAR(first.y(), MineStyle::metric("Mine_mysubscribe_verticalspace"), 0.01);
        }
    }
}

// A tile binds the account: the name cut to six characters, the picture, the toggle state;
// a tap on the tile opens the account's page.
TEST_F(MySubscribeTest, TileShowsAndOpensItsAccount)
{
    following(12);
    open();
    ASSERT_TRUE(loaded());
    // 2004 厨房里的化学课 has seven characters, 1001 澜屿新闻眼 five
    auto cut = tile(11);
    auto whole = tile(0);
    ASSERT_TRUE(cut && whole);
    EXPECT_EQ(cut->weMediaInfo()->weMediaID(), "2004");
    EXPECT_EQ(cut->imgTextView()->titleString(), "厨房里的化学");
    EXPECT_EQ(whole->imgTextView()->titleString(), "澜屿新闻眼");
    EXPECT_EQ(whole->imgTextView()->imgUrl(), screen->weMediaInfos[0]->headPic());
    EXPECT_TRUE(whole->subscribeButton()->isSelected());
    EXPECT_EQ(whole->subscribeDelegate.lock().get(), static_cast<OVMineSubscribeCollectCellDelegate*>(screen.get()));

    host->tap(centerOf(*whole->imgTextView()));
    host->settle();
    auto page = std::dynamic_pointer_cast<OVWeMediaInfoViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->weMediaId, "1001");
    EXPECT_EQ(events("my_sub_item"), 1u);
}

// A failed first page shows the retry look; a tap on it loads again.
TEST_F(MySubscribeTest, FailedFirstPageAndItsRetry)
{
    following(3);
    sandbox::Fault broken;
    broken.status = 500;
    broken.times = 1;
    server->setFault(subscribeFault(), broken);
    open();
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(failViewShows());
    EXPECT_EQ(failText(), "加载数据失败，请点击屏幕重试");
    EXPECT_TRUE(screen->weMediaInfos.empty());

    host->tap(centerOf(*screen->loadFailView()));
    ASSERT_TRUE(until([&] { return screen->weMediaInfos.size() == 3u; }));
    EXPECT_FALSE(failViewShows());
    EXPECT_FALSE(screen->conllectView()->isHidden());
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"", ""}));
}

// Offline: with nothing shown, the banner and the no-network look, no request; a retry tap
// or a load-more offline only repeats the banner. With tiles shown, the request still goes
// and its failure lays the retry look over the grid.
TEST_F(MySubscribeTest, Offline)
{
    following(15);
    setNetwork(false);
    open();
    EXPECT_EQ(banner(), kOffline);
    EXPECT_TRUE(failViewShows());
    EXPECT_EQ(failText(), "无网络连接，请点击屏幕重试");
    EXPECT_TRUE(screen->waitingView()->isHidden());
    host->tap(centerOf(*screen->loadFailView()));
    EXPECT_EQ(banner(), kOffline);
    screen->refreshMoreloadData();
    EXPECT_EQ(banner(), kOffline);
    drain();
    EXPECT_TRUE(pagesAsked().empty());

    setNetwork(true);
    host->tap(centerOf(*screen->loadFailView()));
    ASSERT_TRUE(until([&] { return screen->weMediaInfos.size() == 15u; }));
    EXPECT_FALSE(failViewShows());

    // back from another screen while offline, tiles shown
    setNetwork(false);
    screen->viewDidAppear(false);
    EXPECT_EQ(banner(), "");
    EXPECT_FALSE(screen->waitingView()->isHidden());
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(failViewShows());
    EXPECT_EQ(failText(), "加载数据失败，请点击屏幕重试");
    EXPECT_EQ(screen->weMediaInfos.size(), 15u);

    // load more offline: banner, the footer back to idle, nothing asked
    installedFooter()->beginRefreshing();
    host->settle();
    EXPECT_EQ(banner(), kOffline);
    EXPECT_NE(installedFooter()->state(), ui::RefreshState::Refreshing);
    drain();
    EXPECT_EQ(pagesAsked().size(), 1u);
}

// One subscription change at a time: a second toggle tap while the first is on its way is
// ignored. An unsubscribed tile stays, shown unsubscribed, and its next tap subscribes
// again. A refused change leaves the tile as it was.
TEST_F(MySubscribeTest, ToggleOneAtATime)
{
    following(4);
    open();
    ASSERT_TRUE(loaded());
    auto first = tile(0);
    auto second = tile(1);
    ASSERT_TRUE(first && second);
    auto account = first->weMediaInfo();
    ASSERT_EQ(account->followed(), 1);
    // the changes asked from here on
    const size_t before = server->requests(sandbox::Role::Api, "api/subscribe").size();
    auto changes = [&] {
        std::vector<std::string> out;
        auto asked = server->requests(sandbox::Role::Api, "api/subscribe");
        for (size_t i = before; i < asked.size(); ++i)
            out.push_back(asked[i].param("weMediaID") + ":" + asked[i].param("operate"));
        return out;
    };

    first->subscribeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(screen->isrequest);
    second->subscribeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    first->subscribeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(until([&] { return !screen->isrequest; }));
    drain();
    EXPECT_EQ(changes(), std::vector<std::string>{"1001:0"});
    EXPECT_EQ(account->followed(), 0);
    EXPECT_EQ(screen->weMediaInfos.size(), 4u);
    EXPECT_EQ(screen->weMediaInfos[0], account);
    ASSERT_TRUE(tile(0));
    EXPECT_FALSE(tile(0)->subscribeButton()->isSelected());
    EXPECT_TRUE(tile(1)->subscribeButton()->isSelected());
    EXPECT_EQ(screen->weMediaInfos[1]->followed(), 1);

    // subscribed again from the same tile
    tile(0)->subscribeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(until([&] { return !screen->isrequest; }));
    EXPECT_EQ(changes(), (std::vector<std::string>{"1001:0", "1001:1"}));
    EXPECT_EQ(account->followed(), 1);
    EXPECT_TRUE(tile(0)->subscribeButton()->isSelected());

    // a failed change: nothing flips, the next tap is taken
    sandbox::Fault broken;
    broken.status = 500;
    broken.times = 1;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/subscribe"), broken);
    tile(1)->subscribeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(until([&] { return !screen->isrequest; }));
    EXPECT_EQ(screen->weMediaInfos[1]->followed(), 1);
    EXPECT_TRUE(tile(1)->subscribeButton()->isSelected());

    // offline: the banner, no change asked
    setNetwork(false);
    ui::TopMessage::reset();
    tile(1)->subscribeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(banner(), kOffline);
    EXPECT_FALSE(screen->isrequest);
    EXPECT_EQ(changes().size(), 3u);
}

// Back from an account's page the grid reloads from the first page, scrolled to the top;
// the accounts unsubscribed meanwhile are gone.
TEST_F(MySubscribeTest, ReturnReloadsToTheTop)
{
    following(20);
    open();
    ASSERT_TRUE(loaded());
    screen->refreshMoreloadData();
    ASSERT_TRUE(until([&] { return screen->weMediaInfos.size() == 20u; }));
    auto grid = screen->conllectView();
    grid->setContentOffset(ui::Point(0, 300));
    host->settle();
    ASSERT_GT(grid->contentOffset().y, 0);

    screen->didSelectItemAtIndexPath(*grid, ui::IndexPath(0, 2));
    host->settle();
    ASSERT_NE(nav->topViewController(), screen);
    follow({"1001"}, false);
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(until([&] { return pagesAsked().size() == 3u && screen->waitingView()->isHidden(); }))
        << testing::PrintToString(pagesAsked()) << screen->waitingView()->isHidden()
        << (nav->topViewController() == screen);
    EXPECT_EQ(pagesAsked().back(), "");
    EXPECT_EQ(screen->weMediaInfos.size(), 18u);
    EXPECT_EQ(screen->weMediaInfos.front()->weMediaID(), "1007");
    EXPECT_EQ(grid->contentOffset().y, 0);
    EXPECT_FALSE(screen->position.has_value());
}

// A page two still on its way when the screen reloads from the first page never lands:
// the list is the new first page, and the store holds no stale rows after it.
TEST_F(MySubscribeTest, LatePageTwoDropped)
{
    following(20);
    open();
    ASSERT_TRUE(loaded());
    ASSERT_EQ(screen->weMediaInfos.size(), 18u);

    sandbox::Fault held;
    held.held = true;
    held.times = 1;
    server->setFault(subscribeFault(), held);
    screen->refreshMoreloadData();
    ASSERT_TRUE(until([&] { return pagesAsked().size() == 2u; }));
    // meanwhile one account was unfollowed elsewhere, and the screen shows again
    follow({"1001"}, false);
    screen->viewDidAppear(false);
    ASSERT_TRUE(until([&] { return pagesAsked().size() == 3u && screen->waitingView()->isHidden(); }));
    server->releaseHeld();
    drain();
    std::vector<std::string> expected(kTwenty.begin() + 1, kTwenty.begin() + 19);
    EXPECT_EQ(shownIds(), expected);
    EXPECT_FALSE(screen->position.has_value());
    EXPECT_EQ(OVWeMediaInfo::getMySubscribeWeMedias().size(), 18u);

    // a load-more asked while the first page is on its way waits for it
    held.times = 1;
    server->setFault(subscribeFault(), held);
    screen->viewDidAppear(false);
    ASSERT_TRUE(until([&] { return pagesAsked().size() == 4u; }));
    screen->refreshMoreloadData();
    drain();
    EXPECT_EQ(pagesAsked().size(), 4u);
    server->releaseHeld();
    ASSERT_TRUE(until([&] { return screen->waitingView()->isHidden(); }));
    EXPECT_EQ(shownIds(), expected);
}

// Pictures of the grid and of the empty screen on both phones.
TEST_F(MySubscribeTest, Snapshots)
{
    for (const std::string& phone : phones()) {
        SCOPED_TRACE(phone);
        useProfile(phone);
        if (!OVLoginUserInfo::isLogin())
            signIn();
        follow(kTwenty, false);
        open();
        ASSERT_TRUE(loaded());
        ASSERT_FALSE(screen->noneView()->isHidden());
        shoot(*host->window(), "mine_my_subscriptions_empty_" + phone);

        follow(std::vector<std::string>(kTwenty.begin(), kTwenty.begin() + 14));
        open();
        ASSERT_TRUE(loaded());
        ASSERT_EQ(screen->weMediaInfos.size(), 14u);
        screen->weMediaInfos[1]->setFollowed(0);
        OrvelDB::save();
        screen->conllectView()->reloadData();
        drain();
        shoot(*host->window(), "mine_my_subscriptions_grid_" + phone);
    }
}
