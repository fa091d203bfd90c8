// The self-media category browser against the sandbox: where its categories come from,
// which category it opens on, paging a category, following from a grid, and each grid's
// kept position.
#include <algorithm>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "app/shell/OVNavController.h"
#include "app/shell/RouterScreens.h"
#include "app/shell/ViewControllerBase.h"
#include "app/wemedia/OVAllSubViewController.h"
#include "app/wemedia/OVSubCollectionCell.h"
#include "app/wemedia/WeMediaInstall.h"
#include "app/wemedia/WeMediaViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageContainer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "sandbox/Fault.h"
#include "tests/wemedia/WeMediaTest.h"

namespace {

class CategoryBrowserTest : public WeMediaTest {
protected:
    void SetUp() override
    {
        WeMediaTest::SetUp();
        startSandbox();
        startHost();
        root = ui::ViewController::make<ui::ViewController>();
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
    }

    void TearDown() override
    {
        browser.reset();
        nav.reset();
        root.reset();
        RouterScreens::setMaker(RouterScreens::Kind::AllSub, nullptr);
        WeMediaTest::TearDown();
    }

    // The sandbox's categories, stored as a reply would store them.
    void storeCategories(bool withFive)
    {
        base::Value list = base::Value::array();
        for (const auto& [cid, name] : std::vector<std::pair<const char*, const char*>>{
                 {"101", "资讯"}, {"5", "澜屿卫视"}, {"102", "生活"}, {"103", "娱乐体育"}}) {
            if (!withFive && std::string(cid) == "5")
                continue;
            list.push_back(base::Value{{"weMediaCid", cid}, {"name", name}});
        }
        OVWeMeidaChannelInfo::saveWeMeidaChannelInfo(list);
    }

    // The browser opened through the router's "全部", on category "5".
    void open(bool untilMoved = true)
    {
        WeMediaInstall::install();
        ViewControllerBase::parseAndResponseActionWith(*root, std::string_view("全部"));
        host->settle();
        browser = std::dynamic_pointer_cast<OVAllSubViewController>(nav->topViewController());
        ASSERT_TRUE(browser);
        // the push, then the move to the category
        for (int step = 0; untilMoved && step < 6; ++step)
            host->advance(0.25);
    }

    std::shared_ptr<WeMediaViewController> grid() { return browser->currentPage(); }
    std::vector<std::string> ids(const std::vector<std::shared_ptr<OVWeMediaInfo>>& list)
    {
        std::vector<std::string> out;
        for (const auto& row : list)
            out.push_back(row ? row->weMediaID() : "nil");
        return out;
    }
    // The account lists the sandbox was asked for, as "cid pageNo positionId" (of one
    // category, or of all).
    std::vector<std::string> listRequests(const std::string& cid = "")
    {
        std::vector<std::string> out;
        for (const auto& r : seen("api/weMediaList"))
            if (cid.empty() || r.param("weMediaCid") == cid)
                out.push_back(r.param("weMediaCid") + " " + r.param("pageNo") + " " + r.param("positionId"));
        return out;
    }
    // The cell the grid shows for an account's row.
    std::shared_ptr<OVSubCollectionCell> shownCell(int row)
    {
        host->settle();
        return std::dynamic_pointer_cast<OVSubCollectionCell>(
            grid()->collectionView()->cellForItemAtIndexPath(ui::IndexPath(0, row)));
    }
    bool gridShows(const std::string& cid, size_t count)
    {
        auto page = grid();
        return page && page->weMediaCid() == cid && page->weMediaList().size() == count;
    }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<OVAllSubViewController> browser;
};

} // namespace

TEST_F(CategoryBrowserTest, StoredCategoriesOpenOnFiveWithItsStoredAccountsFirst)
{
    storeCategories(true);
    // the stored accounts of "5" show before the reply, which comes late
    OVWeMediaInfo::saveWeMediaInfo(base::Value::array({base::Value{{"weMediaID", "2003"}, {"name", "萌宠日记"}}}), "5",
                                   1, 0);
    sandbox::Fault slow;
    slow.delay = 3;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaList"), slow);
    open();
    EXPECT_EQ(browser->titleLabel->text(), "全部自媒体");
    EXPECT_EQ(browser->container()->numberOfPages(), 4);
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ(browser->weMediaCid(), "5");
    EXPECT_TRUE(browser->waitingView->isHidden());
    EXPECT_TRUE(gridShows("5", 1));
    EXPECT_EQ(ids(grid()->weMediaList()), std::vector<std::string>{"2003"});

    ASSERT_TRUE(runUntil([&] { return gridShows("5", 18); }));
    settle();
    EXPECT_TRUE(seen("api/weMediaCate").empty()) << "stored categories are not asked for";
    // (the first category, shown while the screen moves to "5", may have been asked for)
    EXPECT_EQ(listRequests("5"), std::vector<std::string>{"5 1 "});
    EXPECT_TRUE(grid()->collectionView()->refreshFooter()) << "18 accounts: more may follow";
    // only the target category was counted before the screen first appeared
    EXPECT_EQ(actions("wemedia_cid_5"), 1u);
    EXPECT_EQ(actions("wemedia_cid_101"), 0u);
    EXPECT_EQ(browser->isFirstShowPage, false);
}

TEST_F(CategoryBrowserTest, WithoutFiveItOpensOnTheFirstCategory)
{
    storeCategories(false);
    open();
    EXPECT_EQ(browser->currentIndex(), 0);
    ASSERT_TRUE(runUntil([&] { return gridShows("101", 3); }));
    settle();
    EXPECT_EQ(actions("wemedia_cid_101"), 0u) << "not the category asked for";
    EXPECT_FALSE(grid()->collectionView()->refreshFooter()) << "3 accounts: no footer";
    // later pages are counted whenever they show
    browser->switchToIndex(1, false);
    host->settle();
    ASSERT_TRUE(runUntil([&] { return gridShows("102", 3); }));
    settle();
    EXPECT_EQ(actions("wemedia_cid_102"), 1u);
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"101 1 ", "102 1 "}));
    // back to a category that has its list: no new request
    browser->switchToIndex(0, false);
    host->settle();
    settle();
    EXPECT_TRUE(gridShows("101", 3));
    EXPECT_EQ(listRequests().size(), 2u);
}

TEST_F(CategoryBrowserTest, CategoriesFromTheServerAndOffline)
{
    setNetwork(net::Reachability::NotReachable);
    open(false);
    EXPECT_EQ(notice(), "无网络连接，请检查您的网络");
    EXPECT_FALSE(browser->waitingView->isHidden());
    EXPECT_TRUE(browser->loadFailView->isHidden());
    advance(1);
    EXPECT_FALSE(browser->loadFailView->isHidden()) << "the failure view a second later";
    EXPECT_TRUE(browser->waitingView->isHidden());
    EXPECT_EQ(browser->loadFailView->titleLabel->text(), "无网络连接，请点击屏幕重试");
    EXPECT_TRUE(seen("api/weMediaCate").empty());

    // a tap on it with the network back asks again
    setNetwork(net::Reachability::ReachableViaWiFi);
    const ui::Rect failure = frameIn(*browser->loadFailView, *host->window());
    host->tap(ui::Point(failure.midX(), failure.midY()));
    ASSERT_TRUE(runUntil([&] { return browser->container()->numberOfPages() == 4; }));
    EXPECT_TRUE(browser->loadFailView->isHidden());
    EXPECT_TRUE(browser->waitingView->isHidden());
    EXPECT_EQ(seen("api/weMediaCate").size(), 1u);
    ASSERT_TRUE(runUntil([&] { return gridShows("5", 18); }));
}

TEST_F(CategoryBrowserTest, LoadMoreUntilTheSameLastAccount)
{
    storeCategories(true);
    open();
    ASSERT_TRUE(runUntil([&] { return gridShows("5", 18); }));
    const std::string last18 = grid()->lastId();

    browser->requestMoreData("");
    settle();
    EXPECT_EQ(listRequests("5").size(), 1u) << "an empty last id sends nothing";

    grid()->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return gridShows("5", 20); }));
    EXPECT_EQ(browser->channelPageNo["5"], 3);
    EXPECT_EQ(grid()->collectionView()->footerView->state(), ui::RefreshState::Idle);

    // the next page brings nothing new: the stored list ends on the same account
    grid()->refreshMoreloadData();
    ASSERT_TRUE(runUntil([&] { return listRequests("5").size() == 3; }));
    ASSERT_TRUE(
        runUntil([&] { return grid()->collectionView()->footerView->state() == ui::RefreshState::NoMoreData; }));
    EXPECT_TRUE(gridShows("5", 20));
    EXPECT_EQ(browser->channelPageNo["5"], 3) << "the page number stays";
    const std::string last20 = grid()->lastId();
    EXPECT_EQ(listRequests("5"), (std::vector<std::string>{"5 1 ", "5 2 " + last18, "5 3 " + last20}));
    // the second pull's report may still be on its way after the list's reply
    ASSERT_TRUE(waitFor(testsupport::reportsAnswered));
    EXPECT_EQ(actions("pull_more"), 2u);
}

TEST_F(CategoryBrowserTest, FollowingFromAGrid)
{
    signIn();
    storeCategories(true);
    open();
    ASSERT_TRUE(runUntil([&] { return gridShows("5", 18); }));
    auto target = grid()->weMediaList()[4];
    const std::string id = target->weMediaID();
    const long long before = std::stoll(target->followNo().empty() ? "0" : target->followNo());
    auto cell = shownCell(4);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->object(), target);
    auto other = grid()->weMediaList()[0];
    const std::string otherFollowers = other->followNo();

    // a guard busy with another check says no, and the screen takes taps again
    OVLoginManager::shareInstance()->isChecking = true;
    cell->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    OVLoginManager::shareInstance()->isChecking = false;
    EXPECT_FALSE(browser->isSubscribeReq);

    // two taps: one action
    cell->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    cell->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(browser->isSubscribeReq);
    // the page changes before the answer; the cell is reused for another category
    browser->switchToIndex(0, false);
    host->settle();
    ASSERT_TRUE(runUntil([&] { return !browser->isSubscribeReq; }));
    settle();
    EXPECT_EQ(seen("api/subscribe").size(), 1u);
    EXPECT_EQ(seen("api/subscribe").front().param("weMediaID"), id);
    EXPECT_EQ(seen("api/subscribe").front().param("operate"), "1");
    // the tapped account is followed and counted, and nothing else
    EXPECT_EQ(target->followed(), 1);
    EXPECT_EQ(target->followNo(), std::to_string(before + 1));
    EXPECT_EQ(other->followed(), 0);
    EXPECT_EQ(other->followNo(), otherFollowers);
    for (const auto& row : grid()->weMediaList())
        EXPECT_EQ(row->followed(), 0) << row->weMediaID();
    auto stored = OVWeMediaInfo::getWeMediaAllListWithChannelId("5");
    ASSERT_GT(stored.size(), 4u);
    EXPECT_EQ(stored[4]->followed(), 1) << "saved";

    // back on "5": the cell shows the follow; unfollowing takes the count back
    browser->switchToIndex(1, false);
    host->settle();
    settle();
    cell = shownCell(4);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->subButton->isSelected());
    cell->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(runUntil([&] { return !browser->isSubscribeReq; }));
    EXPECT_EQ(seen("api/subscribe").back().param("operate"), "0");
    EXPECT_EQ(target->followed(), 0);
    EXPECT_EQ(target->followNo(), std::to_string(before));
    EXPECT_FALSE(cell->subButton->isSelected());
}

// One drag-back recogniser, on the page area while the first category shows; the
// navigation controller's own swipe is off while the screen shows. A page reused for
// another category waits for that category's accounts.
TEST_F(CategoryBrowserTest, DragBackOnTheFirstPageAndReusedPages)
{
    storeCategories(false);
    open();
    ASSERT_TRUE(runUntil([&] { return gridShows("101", 3); }));
    auto area = browser->container()->pageScrollView();
    auto ours = [&] {
        size_t n = 0;
        for (const auto& g : area->gestureRecognizers())
            n += g == browser->panGesture;
        return n;
    };
    auto navSwipe = [&] {
        const auto& list = nav->view()->gestureRecognizers();
        return std::find(list.begin(), list.end(), nav->recognizer) != list.end();
    };
    ASSERT_TRUE(browser->panGesture);
    EXPECT_EQ(ours(), 1u);
    EXPECT_FALSE(navSwipe());
    sandbox::Fault slow;
    slow.delay = 1;
    server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/weMediaList"), slow);
    for (int index : {1, 2}) {
        browser->switchToIndex(index, false);
        host->settle();
        EXPECT_FALSE(browser->panGesture);
        EXPECT_EQ(ours(), 0u);
        // the page waits, empty, for its own category
        EXPECT_TRUE(grid()->weMediaList().empty()) << index;
        EXPECT_FALSE(grid()->weMediaWaitingView()->isHidden()) << index;
    }
    server->clearFaults();
    ASSERT_TRUE(runUntil([&] { return gridShows("103", 2); }));
    browser->switchToIndex(0, false);
    host->settle();
    EXPECT_EQ(ours(), 1u);
    EXPECT_TRUE(gridShows("101", 3));

    // leaving gives the navigation controller its swipe back
    browser->backAction();
    host->advance(1);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(navSwipe());
    settle();
    EXPECT_EQ(actions("back"), 1u);
}

TEST_F(CategoryBrowserTest, EachGridKeepsItsPositionLessFifty)
{
    storeCategories(true);
    open();
    ASSERT_TRUE(runUntil([&] { return gridShows("5", 18); }));
    grid()->collectionView()->setContentOffset(ui::Point(0, 300.7));
    browser->switchToIndex(2, false);
    host->settle();
    EXPECT_EQ(GeneralUtils::getPageContentOffsetY(1, "5"), 250);
    ASSERT_TRUE(runUntil([&] { return gridShows("102", 3); }));
    grid()->collectionView()->setContentOffset(ui::Point(0, 30));
    browser->switchToIndex(1, false);
    host->settle();
    EXPECT_EQ(GeneralUtils::getPageContentOffsetY(1, "102"), 0) << "never below 0";
    // the kept list shows again, 50 points above where it was left
    EXPECT_TRUE(gridShows("5", 18));
    EXPECT_DOUBLE_EQ(grid()->collectionView()->contentOffset().y, 250);
}
