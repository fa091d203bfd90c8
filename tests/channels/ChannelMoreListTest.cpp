// The more-channels list against the sandbox: its opening clean-up, paging by the last row's
// position, the placeholders, and what a tap on a row's button stores and reports.
#include "app/foundation/OVRefreshFooter.h"
#include "app/foundation/OVWaitingView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "platform/base/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sandbox/Fault.h"
#include "sandbox/Roles.h"
#include "tests/channels/ChannelEditorTest.h"

namespace {

// Runs the more-channels controller inside a navigation stack against the sandbox, and records
// each moreBlock call as the channel id followed by yes or no.
class ChannelMoreListTest : public ChannelEditorTest {
protected:
    void TearDown() override
    {
        more.reset();
        nav.reset();
        ChannelEditorTest::TearDown();
    }

    // The list pushed over a plain screen, opened with the count.
    void openMore(int64_t count)
    {
        onPhone("750x1334");
        auto root = ui::ViewController::make<ui::ViewController>();
        nav = std::make_shared<OVNavController>(root);
        host->window()->setRootViewController(nav);
        host->settle();
        // The count and the block are set before the push, ahead of anything the list does when
        // shown. Adds and cancels step from that count.
        more = OrvelBaseViewController::initWithBackItem<OVChannelMoreViewController>();
        more->lastOrdersCount = count;
        more->moreBlock = [this](const std::shared_ptr<OVChannelInfo>& channel, bool in) {
            blocks.push_back(channel->channelId() + (in ? " yes" : " no"));
        };
        nav->pushViewController(more, false);
        host->settle();
    }

    // Waits until the list holds exactly n channels, then settles so the table shows them; returns
    // false on timeout.
    bool waitForRows(size_t n)
    {
        const bool ok = waitFor([&] { return more->channels.size() == n; });
        host->settle();
        return ok;
    }

    std::vector<sandbox::RequestRecord> pageRequests() const
    {
        // Only calls to the channel-info path count as page requests.
        return server->requests(sandbox::Role::Api, "api/channelInfo");
    }

    // cellAt reads the cell the table holds for the row, while bound in the first test asks the
    // controller, as data source, to bind one.
    std::shared_ptr<OVMoreChannelCell> cellAt(size_t row)
    {
        return std::dynamic_pointer_cast<OVMoreChannelCell>(
            more->tableView()->cellForRowAtIndexPath(ui::IndexPath(0, int(row))));
    }

    ui::RefreshState footerState() const { return more->tableView()->footerView->state(); }

    // Sets a fault on the channel-info path. With only a body set, as in the short-page test, it
    // serves that body as the page.
    void failPages(const sandbox::Fault& fault)
    {
        server->setFault(sandbox::rolePath(sandbox::Role::Api, "api/channelInfo"), fault);
    }

    std::shared_ptr<OVNavController> nav;
    std::shared_ptr<OVChannelMoreViewController> more;
    std::vector<std::string> blocks;
};

// A stored level-1 channel; isOrder 1 marks it as being on the home list.
std::shared_ptr<OVChannelInfo> storedMore(const std::string& id, int isOrder)
{
    auto c = OrvelDB::context().create<OVChannelInfo>(OVChannelInfo::kEntityName);
    c->setChannelId(id);
    c->setChannelName("更多" + id);
    c->setChannelLevel(1);
    c->setIsOrder(isOrder);
    return c;
}

TEST_F(ChannelMoreListTest, OpensCleanAndPagesByTheLastRow)
{
    storedMore("m-old", 0);
    storedMore("m-added", 1);
    OrvelDB::save();
    openMore(10);
    // stale rows went before the first request; the added one stays
    EXPECT_FALSE(OVChannelInfo::getChannelInfoByChannelId("m-old"));
    EXPECT_TRUE(OVChannelInfo::getChannelInfoByChannelId("m-added"));
    EXPECT_TRUE(more->channels.empty());
    EXPECT_FALSE(more->waitingView()->isHidden());
    EXPECT_EQ(more->titleLabel()->text(), "更多频道");

    // The first page brings twenty rows and is asked with no positionId, recommendNo 1 and
    // pageSize 20.
    ASSERT_TRUE(waitForRows(20));
    EXPECT_TRUE(more->waitingView()->isHidden());
    ASSERT_EQ(pageRequests().size(), 1u);
    EXPECT_FALSE(pageRequests()[0].hasParam("positionId"));
    EXPECT_EQ(pageRequests()[0].param("recommendNo"), "1");
    EXPECT_EQ(pageRequests()[0].param("pageSize"), "20");
    EXPECT_NE(footerState(), ui::RefreshState::NoMoreData);
    EXPECT_EQ(more->tableView()->numberOfRowsInSection(0), 20);
    EXPECT_EQ(more->cellHeight, std::ceil(OrvelLayoutSize::sizeForKey("Mine_more_height")));

    const std::string twentieth = more->channels[19]->itemId();
    const std::string first = more->channels[0]->channelId();
    // The next page is asked from the itemId of the last row held, row 19. Its six rows are fewer
    // than twenty, so the footer turns to no more data.
    more->refreshMoreloadData();
    ASSERT_TRUE(waitForRows(26));
    ASSERT_EQ(pageRequests().size(), 2u);
    EXPECT_EQ(pageRequests()[1].param("positionId"), twentieth);
    EXPECT_EQ(footerState(), ui::RefreshState::NoMoreData);
    // the second page deleted nothing: page one's rows and the added channel stay
    EXPECT_TRUE(OVChannelInfo::getChannelInfoByChannelId(first));
    ASSERT_TRUE(OVChannelInfo::getChannelInfoByChannelId("m-added"));
    EXPECT_EQ(OVChannelInfo::getChannelInfoByChannelId("m-added")->isOrder(), 1);
    // The pull is also reported through a session parameter carrying the pull_more action.
    EXPECT_TRUE(waitFor([&] {
        for (const auto& r : server->requests())
            if (r.param("session").find("#action#id=pull_more") != std::string::npos)
                return true;
        return false;
    }));
    // every row but the last has its line (rows as the list binds them)
    auto bound = [&](int row) {
        return std::dynamic_pointer_cast<OVMoreChannelCell>(
            more->cellForRowAtIndexPath(*more->tableView(), ui::IndexPath(0, row)));
    };
    // With 26 rows, row 25 is the last one.
    EXPECT_TRUE(bound(25)->lineView()->isHidden());
    EXPECT_FALSE(bound(24)->lineView()->isHidden());
}

TEST_F(ChannelMoreListTest, AShortFirstPageEndsThePaging)
{
    sandbox::Fault seven;
    // Seven rows are fewer than the page size of twenty, so the first page already ends the
    // paging.
    std::string body = R"({"channelInfo":[)";
    for (int i = 1; i <= 7; ++i)
        body += std::string(i > 1 ? "," : "") + R"({"channelId":"s)" + std::to_string(i) + R"(","channelName":"短)"
            + std::to_string(i) + R"(","itemId":"p)" + std::to_string(i) + R"("})";
    body += "]}";
    seven.body = body;
    failPages(seven);
    openMore(3);
    ASSERT_TRUE(waitForRows(7));
    EXPECT_EQ(footerState(), ui::RefreshState::NoMoreData);
}

TEST_F(ChannelMoreListTest, PlaceholdersForNoNetworkAndFailedPages)
{
    // no network: the no-network placeholder and nothing sent; a tap once it is back loads
    setOnline(false);
    openMore(3);
    EXPECT_FALSE(more->loadFailView()->isHidden());
    EXPECT_EQ(more->loadFailView()->titleLabel->text(), "无网络连接，请点击屏幕重试");
    EXPECT_TRUE(pageRequests().empty());
    setOnline(true);
    // The retry goes through the fail view's handler, which hides the placeholder and shows the
    // waiting view before loading.
    more->freshCurrentRequestByOVLoadDataFailView(*more->loadFailView());
    EXPECT_TRUE(more->loadFailView()->isHidden());
    EXPECT_FALSE(more->waitingView()->isHidden());
    ASSERT_TRUE(waitForRows(20));

    // a pull without network sends nothing and leaves the footer ready
    setOnline(false);
    more->refreshMoreloadData();
    EXPECT_EQ(pageRequests().size(), 1u);
    EXPECT_NE(footerState(), ui::RefreshState::NoMoreData);

    // a later page that fails keeps the rows and ends the paging
    setOnline(true);
    // A 500 on the second page.
    sandbox::Fault broken;
    broken.status = 500;
    failPages(broken);
    more->refreshMoreloadData();
    ASSERT_TRUE(waitFor([&] { return footerState() == ui::RefreshState::NoMoreData; }));
    EXPECT_EQ(more->channels.size(), 20u);
    EXPECT_TRUE(more->loadFailView()->isHidden());
}

TEST_F(ChannelMoreListTest, AFailedFirstPageShowsTheFailedPlaceholder)
{
    sandbox::Fault broken;
    broken.status = 500;
    failPages(broken);
    openMore(3);
    ASSERT_TRUE(waitFor([&] { return !more->loadFailView()->isHidden(); }));
    EXPECT_EQ(more->loadFailView()->titleLabel->text(), "加载数据失败，请点击屏幕重试");
    EXPECT_TRUE(more->waitingView()->isHidden());
    EXPECT_TRUE(more->channels.empty());
}

TEST_F(ChannelMoreListTest, AddsAndCancelsCountFromTheHomeList)
{
    openMore(10);
    ASSERT_TRUE(waitForRows(20));
    auto a = more->channels[0];
    auto b = more->channels[1];
    struct Step {
        size_t row;
        std::string channel;
        int isOrder;
        int64_t sortedIndex, count;
        const char* banner;
    };
    // With ten on the home list, adding a gives it sortedIndex 11 and a count of 11, and b then
    // gets 12. Cancelling a drops the count back to 11 but leaves a's sortedIndex at 11.
    for (const Step& s :
         {Step{0, a->channelId(), 1, 11, 11, "已添加至首页"}, Step{1, b->channelId(), 1, 12, 12, "已添加至首页"},
          Step{0, a->channelId(), 0, 11, 11, "已从首页取消"}}) {
        SCOPED_TRACE(s.channel);
        ui::TopMessage::reset();
        auto cell = cellAt(s.row);
        cell->addButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_EQ(cell->addButton()->isSelected(), s.isOrder == 1);
        auto channel = OVChannelInfo::getChannelInfoByChannelId(s.channel);
        EXPECT_EQ(channel->isOrder(), s.isOrder);
        EXPECT_EQ(channel->sortedIndex(), s.sortedIndex);
        EXPECT_EQ(more->lastOrdersCount, s.count);
        EXPECT_TRUE(base::Settings::standard().getBool("hadedited"));
        ASSERT_TRUE(ui::TopMessage::current());
        EXPECT_EQ(ui::TopMessage::current()->text(), s.banner);
        // Each tap saves the channel at once, leaving no unsaved changes.
        EXPECT_FALSE(channel->hasChanges());
    }
    EXPECT_EQ(blocks,
              (std::vector<std::string>{a->channelId() + " yes", b->channelId() + " yes", a->channelId() + " no"}));
    // an added channel shows the selected button when bound again
    auto reused = std::make_shared<OVMoreChannelCell>("morecellid");
    reused->setChInfo(b);
    EXPECT_TRUE(reused->addButton()->isSelected());
    EXPECT_EQ(reused->titleLabel()->text(), b->channelName());
}

} // namespace
