// Channel "20" of the home feed carries the search entry above its rows, tucked away
// under the channel bar until the list is pulled down.
#include "app/home/OVSearchEnterView.h"
#include "app/shell/RouterScreens.h"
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
    net::Reachability::setOverride(net::Reachability::NotReachable);
    state->networkStatus = 0;
    auto bar = shown->searchView();
    const ui::Point centre = bar->convertPointTo(ui::Point(bar->bounds().midX(), 22), nullptr);
    host->tap(centre);
    host->advance(0.5);
    EXPECT_EQ(storedActions("search_entry"), 1u);
    auto top = std::dynamic_pointer_cast<RouterStandInScreen>(nav->topViewController());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->kind(), RouterScreens::Kind::SearchStart);
    EXPECT_TRUE(shown->isFromSearch);

    nav->popViewControllerAnimated(false);
    host->advance(0.5);
    EXPECT_EQ(shown->tableView()->contentOffset().y, 0);
    // the pager's restore of the saved offset keeps it as well, once
    shown->resetTableViewContentOffset(0);
    EXPECT_EQ(shown->tableView()->contentOffset().y, 0);
    EXPECT_FALSE(shown->isFromSearch);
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
