// Channel "20" of the home feed carries the search entry above its rows, tucked away
// under the channel bar until the list is pulled down.
#include <algorithm>

#include "app/home/OVSearchEnterView.h"
#include "app/foundation/DeviceInfo.h"
#include "app/model/OVWeMediaInfo.h"
#include "app/search/OVSearchKeyCell.h"
#include "app/search/OVSearchResultViewController.h"
#include "app/search/OVSearchViewController.h"
#include "app/search/OVSearchWemediaViewController.h"
#include "app/search/SearchInstall.h"
#include "app/shell/RouterScreens.h"
#include "platform/ui/Button.h"
#include "platform/ui/SearchBar.h"
#include "tests/home/HomeTest.h"
#include "tests/search/SearchTest.h"

namespace {

class HomeSearchBarTest : public HomeTest {
protected:
    // The pager on screen with channel "20"'s first list in.
    std::shared_ptr<HomeBaseViewController> channelTwenty(const std::string& mode = "750x1334")
    {
        showHome(mode);
        auto shown = page();
        if (!shown || shown->channelId() != "20" || !waitForList())
            return nullptr;
        host->settle();
        return shown;
    }

    void TearDown() override
    {
        RouterScreens::setMaker(RouterScreens::Kind::SearchStart, nullptr);
        HomeTest::TearDown();
    }

    // Runs the loop, the manual clock in small steps, until the condition holds.
    bool until(const std::function<bool()>& pred)
    {
        return runUntil(pred, 10, [this] { host->settle(); });
    }

    // A drag that starts at `from` and is let go at `to`.
    static void dragBetween(HomeBaseViewController& shown, double from, double to)
    {
        auto table = shown.tableView();
        table->setContentOffset(ui::Point(0, from), false);
        shown.scrollViewWillBeginDragging(*table);
        table->setContentOffset(ui::Point(0, to), false);
        shown.scrollViewDidEndDragging(*table, false);
    }
};

} // namespace

// The bar is the table's header, 44 points high; 0.4 s after the first list it is scrolled
// away, and a page shown again at a saved offset of 0 starts with it away.
TEST_F(HomeSearchBarTest, BarStartsTuckedAwayAtFortyFour)
{
    auto shown = channelTwenty();
    ASSERT_TRUE(shown);
    auto bar = shown->searchView();
    ASSERT_TRUE(bar);
    auto header = shown->tableView()->tableHeaderView();
    ASSERT_TRUE(header);
    EXPECT_EQ(bar->superview(), header);
    expectSameRect(header->frame(), ui::Rect(0, 0, 375, 44));
    expectSameRect(bar->frame(), ui::Rect(0, 0, 375, 44));

    // the first list put it away 0.4 s after it came
    host->advance(0.3);
    EXPECT_EQ(shown->tableView()->contentOffset().y, 0);
    host->advance(1);
    EXPECT_EQ(shown->tableView()->contentOffset().y, 44);

    shown->tableView()->setContentOffset(ui::Point(0, 0), false);
    shown->resetTableViewContentOffset(0);
    EXPECT_EQ(shown->tableView()->contentOffset().y, 44);
    shown->resetTableViewContentOffset(300);
    EXPECT_EQ(shown->tableView()->contentOffset().y, 300);
}

// A drag let go between 0 and 44 finishes by its direction; elsewhere it stays.
TEST_F(HomeSearchBarTest, ReleaseBetweenZeroAndFortyFourSettlesByDirection)
{
    auto shown = channelTwenty();
    ASSERT_TRUE(shown);
    host->advance(1.5);
    struct Case {
        double from, to, settled;
    };
    for (const Case& c : {Case{50, 30, 0}, Case{10, 30, 44}, Case{0, 44, 44}, Case{60, 50, 50}, Case{20, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " → " + std::to_string(c.to));
        dragBetween(*shown, c.from, c.to);
        host->advance(1);
        EXPECT_EQ(shown->tableView()->contentOffset().y, c.settled);
    }
}

// A tap on the bar logs event 176 and opens the search start page from the top; back from
// it the list keeps its offset, the bar in view.
TEST_F(HomeSearchBarTest, TapOpensTheSearchPageAndTheOffsetStaysOnReturn)
{
    auto shown = channelTwenty();
    ASSERT_TRUE(shown);
    host->advance(1.5);
    shown->tableView()->setContentOffset(ui::Point(0, 0), false);
    host->settle();
    SearchInstall::install();
    net::Reachability::setOverride(net::Reachability::NotReachable);
    state->networkStatus = 0;
    auto bar = shown->searchView();
    const ui::Point centre = bar->convertPointTo(ui::Point(bar->bounds().midX(), 22), nullptr);
    host->tap(centre);
    host->advance(0.5);
    EXPECT_EQ(storedActions("search_entry"), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OVSearchViewController>(nav->topViewController()));
    EXPECT_TRUE(shown->isFromSearch);

    nav->popViewControllerAnimated(false);
    host->advance(0.5);
    EXPECT_EQ(shown->tableView()->contentOffset().y, 0);
    // the pager's restore of the saved offset keeps it as well, once
    shown->resetTableViewContentOffset(0);
    EXPECT_EQ(shown->tableView()->contentOffset().y, 0);
    EXPECT_FALSE(shown->isFromSearch);
}

// The whole road: the bar opens the start page, a hot-word chip the results, "全部" the
// related accounts, and one of them its self-media page.
TEST_F(HomeSearchBarTest, FromTheBarToAnAccount)
{
    auto shown = channelTwenty();
    ASSERT_TRUE(shown);
    host->advance(1.5);
    shown->tableView()->setContentOffset(ui::Point(0, 0), false);
    host->settle();
    SearchInstall::install();
    net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
    state->networkStatus = 2;
    // the push from the top reads the application delegate: it takes the state holder's place
    AppState::setCurrent(nullptr);
    app = AppDelegate::shared();
    app->autoLayoutSize = state->autoLayoutSize;
    app->reachability = state->reachability;
    app->window = host->window();
    ASSERT_TRUE(DeviceInfo::isNetWorkAvaliable());
    shown->showSearchAction();
    host->advance(0.5);
    auto start = std::dynamic_pointer_cast<OVSearchViewController>(nav->topViewController());
    ASSERT_TRUE(start);
    ASSERT_TRUE(until([&] { return start->searchCollectView()->numberOfSections() > 0; }));
    const auto& words = start->collectArray.back();
    auto at = std::find(words.begin(), words.end(), "联赛");
    ASSERT_NE(at, words.end());
    const int section = int(start->collectArray.size()) - 1;
    auto chip = std::dynamic_pointer_cast<OVSearchKeyCell>(
        start->searchCollectView()->cellForItemAtIndexPath(ui::IndexPath(section, int(at - words.begin()))));
    ASSERT_TRUE(chip);
    chip->keyWordBotton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    host->advance(0.5);
    auto results = std::dynamic_pointer_cast<OVSearchResultViewController>(nav->topViewController());
    ASSERT_TRUE(results);
    ASSERT_TRUE(until([&] { return results->searchVideos.size() == 20u; }));
    EXPECT_EQ(results->searchBar()->text(), "联赛");

    results->resultTableView()->showAllSearchSubsribeAction();
    host->advance(0.5);
    auto related = std::dynamic_pointer_cast<OVSearchWemediaViewController>(nav->topViewController());
    ASSERT_TRUE(related);
    EXPECT_EQ(related->keyString, "联赛");
    ASSERT_TRUE(until([&] { return related->searchWeMedias.size() == 18u; }));
    related->didSelectItemAtIndexPath(*related->collectionView(), ui::IndexPath(0, 0));
    host->advance(0.5);
    auto account = std::dynamic_pointer_cast<RouterStandInScreen>(nav->topViewController());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->kind(), RouterScreens::Kind::WeMedia);
    EXPECT_EQ(account->calls().front(), "initWithWeMediaId " + related->searchWeMedias[0]->weMediaID());
}

// Other channels carry no bar.
TEST_F(HomeSearchBarTest, OtherChannelsHaveNoBar)
{
    useProfile("750x1334");
    host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
    auto other = ui::ViewController::make<OVChannelViewController>();
    other->setMenuInfo(channel("21", "mix"));
    other->setChannelId("21");
    host->window()->setRootViewController(other);
    host->settle();
    EXPECT_FALSE(other->searchView());
    other->resetTableViewContentOffset(0);
    EXPECT_EQ(other->tableView()->contentOffset().y, 0);
}
