// The detail list: rows and the "展开更多" footer by the size of the related list, and
// when a video ad row or the banner counts as seen.
#include <memory>
#include <string>
#include <vector>

#include "app/cells/OrvelNormalCell.h"
#include "app/model/ADCount.h"
#include "app/model/ADNormalInfo.h"
#include "app/model/ADServiceImpress.h"
#include "app/model/Statistics.h"
#include "app/playing/OVVodDescribeView.h"
#include "app/playing/OVVodTableHeadView.h"
#include "app/playing/OVVodTableView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"
#include "platform/net/Reachability.h"
#include "sandbox/Server.h"
#include "tests/playing/PlayingTest.h"

namespace {

// Fixture for the related-video table: before each test it builds a grouped table as wide as the
// screen and 600 high; after each test it drops the table.
class DetailTableTest : public PlayingTest {
protected:
    void SetUp() override
    {
        PlayingTest::SetUp();
        // The base setup runs first, so the table is built on what PlayingTest has already
        // prepared.
        table = OVVodTableView::initWithFrame(ui::Rect(0, 0, screenWidth(), 600), ui::TableViewStyle::Grouped);
    }
    void TearDown() override
    {
        // The table is released before the base teardown, so it never outlives the state it was
        // built on.
        table.reset();
        PlayingTest::TearDown();
    }

    // Replaces the related list with n videos whose guids run g0 to g(n-1); fill(3) gives g0, g1,
    // g2.
    void fill(size_t n)
    {
        // Clearing first lets a loop call fill repeatedly without the lists adding up.
        table->relateVideoArray()->clear();
        for (size_t i = 0; i < n; ++i) {
            auto v = video({{"guid", "g" + std::to_string(i)}, {"title", "标题"}});
            // Two title lines is the case the row-height test expects to give NormalCell_height.
            v->setLines(2);
            table->relateVideoArray()->push_back(v);
        }
    }

    // Action records with the id, counted and taken.
    size_t takeActions(const std::string& id)
    {
        size_t n = 0;
        for (const auto& row : Statistics::findAll()) {
            // The trailing "$" ends the id, so asking for "play_item" does not count
            // "id=play_item_more$" records.
            if (row->session().find("#action#") == std::string::npos
                || row->session().find("id=" + id + "$") == std::string::npos)
                continue;
            ++n;
            // Each counted record is deleted, so the next call counts only actions recorded after
            // this one.
            OrvelDB::context().deleteObject(row);
        }
        return n;
    }

    std::shared_ptr<OVVodTableView> table;
};

TEST_F(DetailTableTest, LongRelatedListsShowTenRowsAndTheButtonUntilExpanded)
{
    // Footer height expected whenever the "more" button is absent.
    const double line = 0.5;
    struct Case {
        size_t items;
        int collapsedRows;
        bool button;
        int expandedRows;
    };
    // The collapsed list shows at most ten rows: 0 items give one failure row, 10 give 10 rows
    // with no button, and 11 give 10 rows plus the button, then 11 once expanded.
    for (const Case& c : {Case{0, 1, false, 1}, Case{10, 10, false, 10}, Case{11, 10, true, 11}}) {
        SCOPED_TRACE(c.items);
        fill(c.items);
        // A false isStrentch puts the table in the collapsed state.
        table->isStrentch = false;
        table->reloadData();
        EXPECT_EQ(table->numberOfRowsInSection(*table, 0), c.collapsedRows);
        EXPECT_EQ(table->showMoreButton(), c.button);
        EXPECT_EQ(table->showRelationFail, c.items == 0);
        EXPECT_DOUBLE_EQ(table->heightForFooterInSection(*table, 0), c.button ? 40 : line);
        if (c.items == 0) {
            // The single failure row is four normal rows tall plus 40.
            EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(*table, {0, 0}), 4 * key("NormalCell_height") + 40);
        }
        if (c.items > 0) {
            // the last row shown hides its separator, the others keep theirs
            auto last = std::dynamic_pointer_cast<OrvelNormalCell>(
                table->cellForRowAtIndexPath(*table, {0, c.collapsedRows - 1}));
            ASSERT_TRUE(last);
            EXPECT_TRUE(last->lineView->isHidden());
            auto first = std::dynamic_pointer_cast<OrvelNormalCell>(table->cellForRowAtIndexPath(*table, {0, 0}));
            EXPECT_FALSE(first->lineView->isHidden());
        }
        // Clears earlier play_item_more records, so the check after the tap sees only the tap's
        // own record.
        takeActions("play_item_more");
        if (c.button) {
            auto footer = table->viewForFooterInSection(*table, 0);
            ASSERT_EQ(footer->subviews().size(), 1u);
            EXPECT_EQ(footer->subviews()[0], table->strentchMoreButton());
            table->strentchMoreButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
            EXPECT_EQ(takeActions("play_item_more"), 1u);
        } else {
            // With no button to tap, expansion is set directly, so the expanded row count is still
            // checked.
            table->isStrentch = true;
        }
        table->reloadData();
        EXPECT_EQ(table->numberOfRowsInSection(*table, 0), c.expandedRows);
        EXPECT_FALSE(table->showMoreButton());
        EXPECT_DOUBLE_EQ(table->heightForFooterInSection(*table, 0), line);
    }
}

TEST_F(DetailTableTest, RowHeightFollowsTheTitleLinesAndFocusMarksOneShownRow)
{
    fill(12);
    // Only row 1 gets three title lines, so rows 0 and 1 should get the two different heights.
    std::static_pointer_cast<OVVideoInfo>((*table->relateVideoArray())[1])->setLines(3);
    table->reloadData();
    EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(*table, {0, 0}), key("NormalCell_height"));
    EXPECT_DOUBLE_EQ(table->heightForRowAtIndexPath(*table, {0, 1}), key("NormalCell_height_more"));
    // A focus of -1 marks no row. The loop visits only the rows the table reports, so a focus
    // index past them expects no marked cell.
    for (long focus : {-1L, 4L, 11L}) {
        table->focusIndex = focus;
        table->reloadData();
        for (int row = 0; row < table->numberOfRowsInSection(*table, 0); ++row) {
            auto cell = std::dynamic_pointer_cast<OrvelNormalCell>(table->cellForRowAtIndexPath(*table, {0, row}));
            EXPECT_EQ(cell->isFocus(), row == focus) << focus << " " << row;
        }
    }
}

TEST_F(DetailTableTest, TheAbstractOpensAndClosesTheHeaderAndANewVideoClosesIt)
{
    // A 400-character abstract makes the opened header taller than the closed one, which the check
    // below relies on.
    auto first = video({{"guid", "g1"}, {"title", "标题"}, {"abstractDesc", std::string(400, 'a')}});
    table->setVideoInfo(first);
    auto head = table->vodHeadView();
    const double closed = head->frame().size.height;
    EXPECT_DOUBLE_EQ(closed, OVVodTableView::getHeadViewHeightForVideoInfo(first, false));
    EXPECT_EQ(table->tableHeaderView(), head);

    head->descrebeView->titleButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(head->descrebeView->isStretch());
    EXPECT_DOUBLE_EQ(head->frame().size.height, OVVodTableView::getHeadViewHeightForVideoInfo(first, true));
    EXPECT_GT(head->frame().size.height, closed);
    // Opening the abstract resizes the header without setting the header-reload flag.
    EXPECT_FALSE(table->isHeaderReload);
    // the object already shown changes nothing
    table->setVideoInfo(first);
    EXPECT_TRUE(head->descrebeView->isStretch());
    head->descrebeView->titleButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_DOUBLE_EQ(head->frame().size.height, closed);
    // Each toggle of the abstract records one video_brief action, so two toggles give 2.
    EXPECT_EQ(takeActions("video_brief"), 2u);

    // Opens the abstract again, so the check below shows that a new video resets it to closed.
    head->descrebeView->titleButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // another video starts closed; its author row counts only with both an id and a name
    auto author = video({{"guid", "g2"}, {"title", "标题"}, {"we_id", "w1"}, {"we_name", "作者"}});
    table->setVideoInfo(author);
    EXPECT_FALSE(head->descrebeView->isStretch());
    EXPECT_DOUBLE_EQ(head->frame().size.height, OVVodTableView::getHeadViewHeightForVideoInfo(author, false));
    // The author row adds 2 * player_wm_top + player_wm_hg. g3 has an id but no name, so its
    // header lacks that row.
    EXPECT_DOUBLE_EQ(OVVodTableView::getHeadViewHeightForVideoInfo(author, false)
                         - OVVodTableView::getHeadViewHeightForVideoInfo(
                             video({{"guid", "g3"}, {"title", "标题"}, {"we_id", "w1"}}), false),
                     2 * key("player_wm_top") + key("player_wm_hg"));
}

TEST_F(DetailTableTest, OnlyTheDetailPageHearsTheListAndLoadMoreIsRecordedAnyway)
{
    // The delegate counts the three callbacks, and answersVodTable decides whether the table
    // forwards them at all.
    struct Listener : OVVodTableViewDelegate {
        bool page = false;
        int heard = 0;
        bool answersVodTable() const override { return page; }
        void vodTableViewDidSelectdRowAtIndexPath(OVVodTableView&, const ui::IndexPath&) override { ++heard; }
        void vodTableViewDidScroll(OVVodTableView&) override { ++heard; }
        void requestMoreCommentsForVodTableView(OVVodTableView&) override { ++heard; }
    };
    auto listener = std::make_shared<Listener>();
    table->vodDelegate = listener;
    for (bool page : {false, true}) {
        listener->page = page;
        listener->heard = 0;
        table->didSelectRowAtIndexPath(*table, {0, 0});
        table->scrollViewDidScroll(*table);
        table->refreshMoreloadData();
        EXPECT_EQ(listener->heard, page ? 3 : 0);
        // pull_more is recorded once per load-more, whether or not the delegate answers.
        EXPECT_EQ(takeActions("pull_more"), 1u);
    }
}

// Ad fixture: a sandbox server, Wi-Fi reachability forced on, and ad "ad7" at position "p9". The
// ad's impression and pv URLs hit the same ping path and differ only in k.
class DetailTableAdTest : public DetailTableTest {
protected:
    void SetUp() override
    {
        DetailTableTest::SetUp();
        server = std::make_unique<sandbox::Server>();
        // start must return a positive value; otherwise the server's error is printed.
        ASSERT_GT(server->start(0), 0) << server->error();
        net::Reachability::setOverride(net::Reachability::ReachableViaWiFi);
        ad = OrvelDB::context().create<ADNormalInfo>(ADNormalInfo::kEntityName);
        ad->setAdId("ad7");
        ad->setAdPositionId("p9");
        ad->setImpression(server->baseUrl() + "/ad/ping?k=imp");
        ad->setAdpvurl(server->baseUrl() + "/ad/ping?k=pv");
    }
    void TearDown() override
    {
        // The server and the reachability override are cleared before the base teardown runs.
        server.reset();
        net::Reachability::setOverride(std::nullopt);
        DetailTableTest::TearDown();
    }

    // Pings of the kind ("imp" or "pv") the sandbox saw.
    size_t hits(const std::string& kind)
    {
        size_t n = 0;
        for (const auto& r : server->requests(sandbox::Role::Ad, "ping"))
            if (r.param("k") == kind)
                ++n;
        return n;
    }
    int shows()
    {
        // Returns 0 when no count row exists yet for the ad.
        auto count = ADCount::getAdCountWithId("ad7", ADCount::kInfo);
        return count ? count->showNum() : 0;
    }
    int serviceImpressions()
    {
        // Looks the row up by both ad id and position id, and returns 0 when none exists.
        auto row = ADServiceImpress::getADServiceImpressLogWithADId("ad7", "p9");
        return row ? row->value() : 0;
    }

    std::unique_ptr<sandbox::Server> server;
    std::shared_ptr<ADNormalInfo> ad;
};

TEST_F(DetailTableAdTest, AnAdRowCountsItsImpressionOnceAndEveryDisplayButNotDuringReloads)
{
    fill(3);
    // Puts the ad at row 1, between g0 and g1.
    table->relateVideoArray()->insert(table->relateVideoArray()->begin() + 1, ad);
    // the page's own reloads count nothing
    table->isClickReload = true;
    table->reloadData();
    table->layoutIfNeeded();
    table->isClickReload = false;
    auto cell = table->cellForRowAtIndexPath(*table, {0, 1});
    // Two displays should give pv 2, one impression, 2 shows and 2 service impressions.
    for (int shown = 0; shown < 2; ++shown)
        table->willDisplayCell(*table, *cell, {0, 1});
    EXPECT_TRUE(waitFor([&] { return hits("pv") == 2 && hits("imp") == 1; }, 10));
    EXPECT_EQ(shows(), 2);
    EXPECT_EQ(serviceImpressions(), 2);

    // Each reload flag, set alone, must keep a display from counting.
    for (bool* flag :
         {&table->isCommonentReload, &table->isClickReload, &table->isBannerReload, &table->isHeaderReload}) {
        *flag = true;
        table->willDisplayCell(*table, *cell, {0, 1});
        *flag = false;
    }
    // a row that is no ad counts nothing
    table->willDisplayCell(*table, *cell, {0, 0});
    // Steps the clock and then waits 0.3 s in real time, so any late pings arrive before the
    // counts are checked.
    advance(1);
    waitFor([] { return false; }, 0.3);
    EXPECT_EQ(hits("pv"), 2u);
    EXPECT_EQ(hits("imp"), 1u);
    EXPECT_EQ(shows(), 2);
}

TEST_F(DetailTableAdTest, ABannerSetAgainSendsItsImpressionAgain)
{
    // Setting the same banner again rearms its impression: three footer displays give pv 3 and imp
    // 2.
    table->setAdInfo(ad);
    auto footer = table->viewForFooterInSection(*table, 0);
    table->willDisplayFooterView(*table, *footer, 0);
    table->willDisplayFooterView(*table, *footer, 0);
    table->setAdInfo(ad);
    table->willDisplayFooterView(*table, *footer, 0);
    EXPECT_TRUE(waitFor([&] { return hits("pv") == 3 && hits("imp") == 2; }, 10));
    EXPECT_EQ(shows(), 3);
    // With a banner set, the footer takes the banner height instead of the 0.5 line.
    EXPECT_DOUBLE_EQ(table->heightForFooterInSection(*table, 0), key("player_banner_hg"));
}

} // namespace
