// A category grid page on its own: its footer, the endings of its container's requests,
// its waiting and failure views, its subscribe reports and a confirmed follow's count.
#include "app/foundation/OVLoadDataFailView.h"
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/model/OVWeMeidaChannelInfo.h"
#include "app/wemedia/OVSubCollectionCell.h"
#include "app/wemedia/WeMediaViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/wemedia/WeMediaTest.h"

namespace {

// Records each delegate call as one string, in call order, so a test can compare the whole
// sequence at once; a subscribe entry ends in " selected" when the button was selected at the
// moment of the call.
class RecordingContainer : public WeMediaPageDelegate {
public:
    void requestDataPullOrNormal(unsigned long type) override { calls.push_back("pull " + std::to_string(type)); }
    void requestMoreData(const std::string& lastId) override { calls.push_back("more " + lastId); }
    void userSubscribeWeMediaAction(const std::shared_ptr<OVWeMediaInfo>& account, ui::Button& button) override
    {
        calls.push_back("subscribe " + account->weMediaID() + (button.isSelected() ? " selected" : ""));
    }
    std::vector<std::string> calls;
};

class CategoryGridTest : public WeMediaTest {
protected:
    // Builds count accounts with ids prefix1 to prefixN, each with a follow count of "10"; for
    // example, accounts(12) gives w1 to w12, and the grid keeps the last id, w12, as its paging
    // position.
    std::vector<std::shared_ptr<OVWeMediaInfo>> accounts(size_t count, const std::string& prefix = "w")
    {
        std::vector<std::shared_ptr<OVWeMediaInfo>> list;
        for (size_t i = 0; i < count; ++i)
            list.push_back(account(prefix + std::to_string(i + 1), "号" + std::to_string(i + 1), "10"));
        return list;
    }
    // Each call makes a new grid and gives it a new category entity, created in the shared store
    // context, whose cid and name both carry the given cid.
    std::shared_ptr<WeMediaViewController> makePage(const std::string& cid = "101")
    {
        auto grid = ui::ViewController::make<WeMediaViewController>();
        auto category = OrvelDB::context().create<OVWeMeidaChannelInfo>(OVWeMeidaChannelInfo::kEntityName);
        category->setWeMediaCid(cid);
        category->setName("分类" + cid);
        grid->setMenuInfo(category);
        return grid;
    }
};

} // namespace

TEST_F(CategoryGridTest, FooterFromTwelveAccountsAndTheLastIdKept)
{
    auto grid = makePage();
    // Before any list arrives, only the waiting view shows, and the grid has no pull-down header
    // at all.
    EXPECT_FALSE(grid->weMediaWaitingView()->isHidden()) << "waiting at first";
    EXPECT_TRUE(grid->weMedialoadFailView()->isHidden());
    EXPECT_FALSE(grid->collectionView()->refreshHeader()) << "no pull-down header";

    // Eleven accounts is one short of the twelve that bring a footer, but the last id still
    // follows the last row.
    grid->setWeMediaList(accounts(11));
    EXPECT_FALSE(grid->collectionView()->refreshFooter());
    EXPECT_EQ(grid->lastId(), "w11");
    EXPECT_TRUE(grid->weMediaWaitingView()->isHidden());
    // At twelve accounts a footer appears, and all twelve rows are items of section 0.
    grid->setWeMediaList(accounts(12));
    EXPECT_TRUE(grid->collectionView()->refreshFooter());
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 12);

    // an empty list keeps the last id and waits; an outcome then shows the failure view
    grid->setWeMediaList({});
    // The empty list does not touch the last id, so a later "more" request would still start after
    // w12.
    EXPECT_EQ(grid->lastId(), "w12");
    EXPECT_FALSE(grid->weMediaWaitingView()->isHidden());
    // With the list empty, ending a request of type 0 in state 1 swaps the waiting view for the
    // failure view.
    grid->hiddenCollectionViewRefreshType(0, 1);
    EXPECT_FALSE(grid->weMedialoadFailView()->isHidden());
    EXPECT_TRUE(grid->weMediaWaitingView()->isHidden());
    EXPECT_EQ(grid->weMedialoadFailView()->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    setNetwork(net::Reachability::NotReachable);
    // The failure title is re-read from reachability only when updateLoadFailView runs, so the
    // offline text appears after this call and not when the network changes.
    grid->updateLoadFailView();
    EXPECT_EQ(grid->weMedialoadFailView()->titleLabel->text(), "无网络连接，请点击屏幕重试");

    // a page given another category forgets the last one's position
    grid->setMenuInfo(makePage("102")->menuInfo());
    EXPECT_EQ(grid->lastId(), "");
}

TEST_F(CategoryGridTest, RefreshEndings)
{
    // Each case pairs a request type with an ending state; footer is the state expected
    // afterwards.
    struct Case {
        unsigned long type, state;
        std::optional<ui::RefreshState> footer; // none: as it was
    };
    // the footer starts each case loading more
    const Case cases[] = {
        {0, 0, std::nullopt},           {0, 1, std::nullopt},           {0, 2, ui::RefreshState::NoMoreData},
        {1, 0, std::nullopt},           {1, 1, std::nullopt},           {1, 2, ui::RefreshState::NoMoreData},
        {2, 0, ui::RefreshState::Idle}, {2, 1, ui::RefreshState::Idle}, {2, 2, ui::RefreshState::NoMoreData},
    };
    // Read across the table: state 2 always ends in NoMoreData, type 2 with state 0 or 1 returns
    // the footer to Idle, and types 0 and 1 with state 0 or 1 leave it loading.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " × " + std::to_string(c.state));
        auto grid = makePage();
        grid->setWeMediaList(accounts(12));
        auto footer = grid->collectionView()->footerView;
        ASSERT_TRUE(footer);
        // The loading state is captured after beginRefreshing, so a case without an expected state
        // compares against exactly that value.
        footer->beginRefreshing();
        const ui::RefreshState loading = footer->state();
        EXPECT_TRUE(footer->isRefreshing());
        grid->hiddenCollectionViewRefreshType(c.type, c.state);
        EXPECT_EQ(footer->state(), c.footer.value_or(loading));
        // Because the grid holds twelve rows, none of the nine endings clears it or brings up the
        // failure view, unlike the empty list in the test above.
        EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 12) << "the grid unchanged";
        EXPECT_TRUE(grid->weMedialoadFailView()->isHidden());
    }
}

TEST_F(CategoryGridTest, ReportsToTheContainer)
{
    auto grid = makePage();
    auto list = accounts(12);
    // Row 3 holds w4; marking it followed makes its cell's subscribe button selected.
    list[3]->setFollowed(1);
    grid->setWeMediaList(list);
    auto container = std::make_shared<RecordingContainer>();
    auto cell = std::dynamic_pointer_cast<OVSubCollectionCell>(
        grid->cellForItemAtIndexPath(*grid->collectionView(), ui::IndexPath(0, 3)));
    ASSERT_TRUE(cell);
    // The button's tag is its row index, which the grid uses to find the account when the button
    // is tapped.
    EXPECT_EQ(cell->subButton->tag(), 3);
    // This first tap comes before any delegate is set, so nothing is recorded for it.
    cell->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    grid->setDelegate(container);
    // Once the container is attached, the same tap reports w4 with its button selected.
    cell->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // a button whose row is no longer in the list is dropped
    cell->subButton->setTag(40);
    cell->subButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // Asking for more reports the kept last id, w12; the expected list shows that no pull request
    // is sent.
    grid->refreshMoreloadData();
    EXPECT_EQ(container->calls, (std::vector<std::string>{"subscribe w4 selected", "more w12"}));
}

TEST_F(CategoryGridTest, AConfirmedFollowChangesTheCountAndIsSaved)
{
    struct Case {
        const char* before;
        bool followed;
        const char* after;
    };
    // A follow adds one and an unfollow takes one away, and an empty count is read as 0; for
    // example, "12" becomes "13" or "11", "" followed becomes "1", and "0" or "" unfollowed stays
    // "0".
    const Case cases[] = {
        {"0", false, "0"}, {"", true, "1"}, {"12", true, "13"}, {"12", false, "11"}, {"", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + (c.followed ? " follow" : " unfollow"));
        // The row starts in the opposite follow state, so every case is a real change.
        auto row = account("9", "号", c.before, !c.followed);
        WeMediaViewController::changeFollowState(*row, c.followed);
        EXPECT_EQ(row->followNo(), c.after);
        EXPECT_EQ(row->followed(), c.followed ? 1 : 0);
        // changeFollowState also saves the store context, leaving no pending changes behind.
        EXPECT_FALSE(OrvelDB::context().hasChanges()) << "saved";
    }
}
