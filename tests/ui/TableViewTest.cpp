/*
 * Tests TableView's row layout, cell reuse, batched updates, selection, swipe-to-delete and
 * estimated heights on a 320 x 568 table. Rows serves as both data source and delegate. It builds
 * cells from its sections of strings through dequeueReusableCell("row"), takes heights from
 * optional functions or maps and otherwise uses the base delegate's defaults, counts cell and
 * height requests, and logs selections, commits and the display of cells and header views. Each
 * test fills Rows, changes its sections itself before calling reloadData or the row and section
 * updates, then checks geometry. expectConsistent checks that visible paths, cells, frames and
 * texts agree, and that the display count matches the rows on screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/ui/ScrollTestSupport.h"

using namespace ui;

namespace {

// A row that shows its model's text.
class TextCell : public TableViewCell {
public:
    // The label spans the default 44-point row height.
    TextCell(TableViewCellStyle style, std::string id)
        : TableViewCell(style, std::move(id))
    {
        label = std::make_shared<Label>(Rect(15, 0, 200, 44));
        contentView()->addSubview(label);
    }
    void prepareForReuse() override
    {
        TableViewCell::prepareForReuse();
        // Counts how often this cell came back from the reuse queue.
        reused++;
    }
    std::shared_ptr<Label> label;
    int reused = 0;
};

// The table's model: sections of row texts, with the sizes and answers a test sets.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections;
    std::function<double(const IndexPath&)> height;
    std::function<double(const IndexPath&)> estimate;
    std::map<int, double> headerHeights, footerHeights;
    bool headerViews = false, footerViews = false;
    std::function<void(const IndexPath&)> onWillDisplay;
    bool deletable = false;

    int cellRequests = 0, heightRequests = 0;
    std::vector<IndexPath> selected, committed;
    std::vector<std::string> displayLog;
    // willDisplayCell adds one and didEndDisplayingCell takes one away, so when the calls pair up
    // this equals the number of cells on screen.
    int displayed = 0;

    // Rows are named "s<section>r<row>"; for example, fill({2, 1}) gives s0r0, s0r1 and s1r0.
    void fill(std::vector<int> counts)
    {
        sections.clear();
        for (size_t s = 0; s < counts.size(); ++s) {
            sections.emplace_back();
            for (int r = 0; r < counts[s]; ++r)
                sections.back().push_back("s" + std::to_string(s) + "r" + std::to_string(r));
        }
    }

    int numberOfSectionsInTableView(TableView&) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return int(sections[size_t(s)].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& ip) override
    {
        cellRequests++;
        // The static cast relies on "row" being registered to TextCell, which make() does.
        auto cell = std::static_pointer_cast<TextCell>(t.dequeueReusableCell("row", ip));
        cell->label->setText(sections[size_t(ip.section)][size_t(ip.row)]);
        return cell;
    }
    double heightForRowAtIndexPath(TableView& t, const IndexPath& ip) override
    {
        heightRequests++;
        // With no function set, the base delegate's default height is used.
        return height ? height(ip) : TableViewDelegate::heightForRowAtIndexPath(t, ip);
    }
    double estimatedHeightForRowAtIndexPath(TableView& t, const IndexPath& ip) override
    {
        return estimate ? estimate(ip) : TableViewDelegate::estimatedHeightForRowAtIndexPath(t, ip);
    }
    double heightForHeaderInSection(TableView& t, int s) override
    {
        auto it = headerHeights.find(s);
        // A section missing from the map falls back to the base delegate's default.
        return it != headerHeights.end() ? it->second : TableViewDelegate::heightForHeaderInSection(t, s);
    }
    double heightForFooterInSection(TableView& t, int s) override
    {
        auto it = footerHeights.find(s);
        return it != footerHeights.end() ? it->second : TableViewDelegate::heightForFooterInSection(t, s);
    }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int s) override
    {
        if (!headerViews)
            return nullptr;
        auto v = std::make_shared<View>();
        // Tags 100 + section for headers and 200 + section for footers let tests tell which
        // section a view was made for, as with 102 further down.
        v->setTag(100 + s);
        return v;
    }
    std::shared_ptr<View> viewForFooterInSection(TableView&, int s) override
    {
        if (!footerViews)
            return nullptr;
        auto v = std::make_shared<View>();
        v->setTag(200 + s);
        return v;
    }
    void willDisplayCell(TableView&, TableViewCell&, const IndexPath& ip) override
    {
        displayed++;
        if (onWillDisplay)
            onWillDisplay(ip);
    }
    void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) override { displayed--; }
    void willDisplayHeaderView(TableView&, View&, int s) override { displayLog.push_back("+h" + std::to_string(s)); }
    void didEndDisplayingHeaderView(TableView&, View&, int s) override
    {
        displayLog.push_back("-h" + std::to_string(s));
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip); }
    TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath& ip) override
    {
        // Only odd rows, and only while deletable is set, offer delete.
        return deletable && ip.row % 2 == 1 ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::None;
    }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&) override
    {
        return "删除";
    }
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle style, const IndexPath& ip) override
    {
        if (style != TableViewCellEditingStyle::Delete)
            return;
        // The row is removed from the model before deleteRows, so the count the table asks for
        // afterwards already matches.
        committed.push_back(ip);
        auto& rows = sections[size_t(ip.section)];
        rows.erase(rows.begin() + ip.row);
        t.deleteRows({ip});
    }
};

class TableViewTest : public uitest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        make(TableViewStyle::Plain);
    }
    // Replaces any earlier table with a new one of the given style, registers TextCell under
    // "row", and gives it a fresh Rows; the old Rows is dropped.
    void make(TableViewStyle style)
    {
        if (table)
            table->removeFromSuperview();
        table = std::make_shared<TableView>(Rect(0, 0, 320, 568), style);
        table->registerClass<TextCell>("row");
        rows = std::make_shared<Rows>();
        table->setDataSource(rows);
        table->setDelegate(rows);
        root->addSubview(table);
    }
    std::string textOf(const IndexPath& ip)
    {
        auto cell = std::dynamic_pointer_cast<TextCell>(table->cellForRowAtIndexPath(ip));
        // "(none)" means that row has no cell on screen.
        return cell ? cell->label->text() : "(none)";
    }
    // The rows on screen and their cells agree with the geometry.
    void expectConsistent()
    {
        auto paths = table->indexPathsForVisibleRows();
        auto cells = table->visibleCells();
        // ASSERT leaves the function when the counts differ, before cells[i] could be read past
        // the end.
        ASSERT_EQ(paths.size(), cells.size());
        // Each visible row must overlap the band from the offset to the offset plus the table's
        // height.
        double top = table->contentOffset().y, bottom = top + table->bounds().height();
        for (size_t i = 0; i < paths.size(); ++i) {
            Rect r = table->rectForRowAtIndexPath(paths[i]);
            EXPECT_LT(r.y(), bottom);
            EXPECT_GT(r.maxY(), top);
            EXPECT_EQ(cells[i]->frame(), r);
            EXPECT_EQ(cells[i]->superviewPtr(), table.get());
            EXPECT_EQ(std::static_pointer_cast<TextCell>(cells[i])->label->text(),
                      rows->sections[size_t(paths[i].section)][size_t(paths[i].row)]);
        }
        EXPECT_EQ(size_t(rows->displayed), paths.size());
    }

    std::shared_ptr<TableView> table;
    std::shared_ptr<Rows> rows;
};

TEST_F(TableViewTest, ThousandRowsKeepOnlyTheVisibleCellsAndReuseThem)
{
    rows->fill({1000});
    table->reloadData();
    // 1000 rows at the default 44 points each.
    EXPECT_EQ(table->contentSize().height, 44000);
    // 568 / 44 is 12.9, so 13 rows are at least partly visible at offset 0.
    EXPECT_EQ(table->visibleCells().size(), 13u); // 568 / 44 = 12.9
    size_t most = 0;
    // A step of 37, not a multiple of 44, puts row edges at varied places, including where rows
    // are cut at both top and bottom, giving up to 14 cells.
    for (double y = 0; y <= 44000 - 568; y += 37) {
        table->setContentOffset(Point{0, y});
        most = std::max(most, table->visibleCells().size());
    }
    expectConsistent();
    EXPECT_EQ(textOf(IndexPath(0, 999)), "s0r999");
    EXPECT_EQ(most, 14u);
    // cells are made only for what fits on screen at once, and then come back
    EXPECT_LE(table->cellsCreated(), most + 2);
    EXPECT_LE(table->reuseQueueSize(), 3u);
    // Every one of the 1000 rows was shown at some offset, so each was asked for at least once.
    EXPECT_GE(rows->cellRequests, 1000);

    // a finger fling through the list reuses as well
    size_t made = table->cellsCreated();
    table->setContentOffset(Point{0, 0});
    for (int i = 0; i < 5; ++i) {
        drag(Point{160, 500}, Point{160, 100}, 0.08, 6);
        advance(0.5);
    }
    advance(5);
    EXPECT_GT(table->contentOffset().y, 2000);
    expectConsistent();
    // Five flings through the list need at most one new cell.
    EXPECT_LE(table->cellsCreated(), made + 1);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(0, 0)), nullptr) << "off screen rows have no cell";
}

TEST_F(TableViewTest, HeightsAndSectionViewsAcrossSections)
{
    auto header = std::make_shared<View>(Rect(0, 0, 320, 100));
    table->setTableHeaderView(header);
    auto footer = std::make_shared<View>(Rect(0, 0, 320, 50));
    table->setTableFooterView(footer);
    rows->fill({3, 2, 4});
    // Row heights grow by 10 from 30: 30, 40, 50, 60.
    rows->height = [](const IndexPath& ip) { return 30.0 + ip.row * 10; };
    rows->headerHeights = {{0, 40}, {1, 0.01}, {2, 25}};
    rows->footerHeights = {{0, 10}, {1, 0.01}, {2, 0}};
    rows->headerViews = rows->footerViews = true;
    table->reloadData();

    struct Case {
        IndexPath ip;
        Rect rect;
    };
    // 100 header; s0: header 40, rows 30 40 50, footer 10 => 100..270
    // s1: header 0.01, rows 30 40, footer 0.01 => 270..340.02; s2: header 25, rows 30..60
    const Case cases[] = {
        {{0, 0}, Rect(0, 140, 320, 30)},    {{0, 2}, Rect(0, 210, 320, 50)},    {{1, 0}, Rect(0, 270.01, 320, 30)},
        {{1, 1}, Rect(0, 300.01, 320, 40)}, {{2, 0}, Rect(0, 365.02, 320, 30)}, {{2, 3}, Rect(0, 485.02, 320, 60)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ip.description());
        Rect r = table->rectForRowAtIndexPath(c.ip);
        EXPECT_NEAR(r.y(), c.rect.y(), 1e-9);
        EXPECT_EQ(r.height(), c.rect.height());
        // The point at each row's middle must map back to the same path.
        EXPECT_EQ(table->indexPathForRowAtPoint(Point{10, r.midY()}), c.ip);
    }
    EXPECT_EQ(table->rectForHeaderInSection(0), Rect(0, 100, 320, 40));
    EXPECT_EQ(table->rectForFooterInSection(0), Rect(0, 260, 320, 10));
    EXPECT_NEAR(table->rectForSection(2).y(), 340.02, 1e-9);
    EXPECT_NEAR(table->contentSize().height, 545.02 + 50, 1e-9);
    EXPECT_NEAR(footer->frame().y(), 545.02, 1e-9);
    // every section view on screen is shown where its rectangle says
    ASSERT_TRUE(table->headerViewForSection(0));
    EXPECT_EQ(table->headerViewForSection(0)->frame(), Rect(0, 100, 320, 40));
    EXPECT_EQ(table->headerViewForSection(1)->frame().height(), 0.01);
    EXPECT_EQ(table->footerViewForSection(0)->frame(), Rect(0, 260, 320, 10));
    // A section footer of height 0 gets no view, even though footer views are on.
    EXPECT_EQ(table->footerViewForSection(2), nullptr) << "a zero-height footer has no view";

    // plain: a section's header stays at the top while its rows pass under it, and is
    // pushed up by the section's end
    rows->fill({30, 30});
    rows->height = nullptr;
    rows->footerHeights = {{0, 0}, {1, 0}};
    rows->headerHeights = {{0, 40}, {1, 40}};
    table->setTableHeaderView(nullptr);
    table->setTableFooterView(nullptr);
    table->reloadData();
    rows->displayLog.clear();
    // Section 0 is 40 + 30 × 44 = 1360 high, so at offset 500 its header is pinned to 500.
    table->setContentOffset(Point{0, 500});
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 500);
    double end0 = table->rectForSection(0).maxY();
    // When the top is 20 points from section 0's end, its 40-point header is pushed up to end0 -
    // 40 so it ends where the section does, and section 1's header sits at end0.
    table->setContentOffset(Point{0, end0 - 20});
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), end0 - 40);
    EXPECT_EQ(table->headerViewForSection(1)->frame().y(), end0);
    table->setContentOffset(Point{0, end0 + 100});
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(table->headerViewForSection(1)->frame().y(), end0 + 100);
    // Header 1 was shown before header 0 left, and each was logged exactly once.
    EXPECT_EQ(rows->displayLog, (std::vector<std::string>{"+h1", "-h0"}));

    // grouped: headers scroll with their sections
    make(TableViewStyle::Grouped);
    rows->fill({30, 30});
    rows->headerViews = true;
    table->reloadData();
    // With no height given, a grouped header is 18 high.
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 18) << "the grouped default";
    table->setContentOffset(Point{0, 500});
    EXPECT_EQ(table->headerViewForSection(0), nullptr);
    table->setContentOffset(Point{0, 10});
    // At offset 10 the grouped header stays at 0, scrolling with its section instead of being
    // pinned.
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 0);
}

TEST_F(TableViewTest, ReloadAndInsertKeepTheOffset)
{
    rows->fill({100});
    table->reloadData();
    table->setContentOffset(Point{0, 1000});
    auto before = table->visibleCells();
    int requests = rows->cellRequests;

    // more rows at the end (a page loaded): nothing on screen moves or is asked again
    for (int i = 0; i < 20; ++i)
        rows->sections[0].push_back("more" + std::to_string(i));
    std::vector<IndexPath> added;
    for (int i = 100; i < 120; ++i)
        added.emplace_back(0, i);
    // All 20 rows go in below the screen in one batch.
    table->beginUpdates();
    table->insertRows(added);
    table->endUpdates();
    EXPECT_EQ(table->contentOffset().y, 1000);
    EXPECT_EQ(table->visibleCells(), before);
    EXPECT_EQ(rows->cellRequests, requests);
    // 120 × 44 = 5280.
    EXPECT_EQ(table->contentSize().height, 120 * 44);

    // rows above: the offset stays, the rows under it shift down
    rows->sections[0].insert(rows->sections[0].begin(), {"new0", "new1"});
    table->insertRows({IndexPath(0, 0), IndexPath(0, 1)});
    EXPECT_EQ(table->contentOffset().y, 1000);
    expectConsistent();
    // Two rows above the screen shift everything down by two, so path 25 now shows what was row
    // 23.
    EXPECT_EQ(textOf(IndexPath(0, 25)), "s0r23");

    // one row reloaded: only that row is asked again
    requests = rows->cellRequests;
    rows->sections[0][25] = "changed";
    table->reloadRows({IndexPath(0, 25)});
    EXPECT_EQ(rows->cellRequests, requests + 1);
    EXPECT_EQ(textOf(IndexPath(0, 25)), "changed");

    // a whole reload with the same rows: same offset, cells reused, none made
    size_t made = table->cellsCreated();
    table->reloadData();
    EXPECT_EQ(table->contentOffset().y, 1000);
    EXPECT_EQ(table->cellsCreated(), made);
    expectConsistent();

    // a reload with far fewer rows: the offset comes back to the new end
    rows->fill({20});
    table->reloadData();
    // The largest offset for 20 rows is 20 × 44 - 568 = 312, so the offset of 1000 is brought back
    // to it.
    EXPECT_EQ(table->contentOffset().y, 20 * 44 - 568);
    expectConsistent();

    // deletes move the rows after them up
    rows->sections[0].erase(rows->sections[0].begin() + 15);
    table->deleteRows({IndexPath(0, 15)});
    expectConsistent();

    // a change the data source does not match reloads instead of breaking
    rows->sections[0].push_back("x");
    rows->sections[0].push_back("y");
    // The model grows by two but only one insert is reported; the table is expected to reload and
    // show all 21 rows.
    table->insertRows({IndexPath(0, 19)});
    EXPECT_EQ(table->numberOfRowsInSection(0), 21);
    expectConsistent();
}

TEST_F(TableViewTest, SectionsInsertedAndDeleted)
{
    rows->fill({3, 3});
    table->reloadData();
    rows->sections.insert(rows->sections.begin() + 1, std::vector<std::string>{"a", "b"});
    table->insertSections({1});
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(textOf(IndexPath(1, 1)), "b");
    EXPECT_EQ(textOf(IndexPath(2, 0)), "s1r0");
    rows->sections.erase(rows->sections.begin());
    table->deleteSections({0});
    EXPECT_EQ(textOf(IndexPath(0, 0)), "a");
    expectConsistent();
}

// One batch of row deletes and inserts, a section inserted, one reloaded and one deleted:
// surviving cells, header views and the selection follow their rows; the rest is asked again.
TEST_F(TableViewTest, ABatchCarriesCellsHeadersAndSelectionToTheNewPaths)
{
    rows->fill({5, 4, 3});
    rows->headerHeights = {{0, 20}, {1, 20}, {2, 20}};
    rows->headerViews = true;
    table->reloadData();
    table->selectRowAtIndexPath(IndexPath(0, 3), false, TableViewScrollPosition::None);
    auto kept = table->cellForRowAtIndexPath(IndexPath(0, 3));
    auto header0 = table->headerViewForSection(0);
    ASSERT_TRUE(kept && header0);
    rows->displayLog.clear();
    int requests = rows->cellRequests;

    // The new model drops old rows 0 and 1 of section 0 and inserts "new", so s0r3 moves from row
    // 3 to row 2. It inserts a section at 1, gives the old section 1 (now 2) six rows, and deletes
    // the old section 2.
    rows->sections = {{"new", "s0r2", "s0r3", "s0r4"}, {"x", "y"}, {"t0", "t1", "t2", "t3", "t4", "t5"}};
    rows->headerHeights = {{0, 20}, {1, 20}, {2, 20}};
    table->beginUpdates();
    table->deleteRows({IndexPath(0, 0), IndexPath(0, 1)});
    table->insertRows({IndexPath(0, 0)});
    table->insertSections({1});
    table->reloadSections({1}); // old section 1 (now 2): a new row count is fine
    table->deleteSections({2});
    table->endUpdates();

    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(2), 6);
    EXPECT_EQ(textOf(IndexPath(0, 0)), "new");
    EXPECT_EQ(textOf(IndexPath(2, 5)), "t5");
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath(0, 2)), kept);
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(0, 2));
    EXPECT_TRUE(kept->isSelected());
    // Nine requests in all: one for "new", two for the inserted section, and six for the reloaded
    // one.
    EXPECT_EQ(rows->cellRequests, requests + 1 + 2 + 6) << "only the new and reloaded rows";
    EXPECT_EQ(table->headerViewForSection(0), header0);
    EXPECT_EQ(table->headerViewForSection(2)->tag(), 102) << "the reloaded section's header is asked again";
    // The headers of old sections 1 and 2 leave before the new headers at 1 and 2 appear, while
    // header 0 is kept.
    EXPECT_EQ(rows->displayLog, (std::vector<std::string>{"-h1", "-h2", "+h1", "+h2"}));
    expectConsistent();
}

// Rows scrolled into view go under the pinned header, not over it.
TEST_F(TableViewTest, CellsShownLaterGoUnderThePinnedHeader)
{
    rows->fill({60});
    rows->headerHeights = {{0, 40}};
    rows->footerHeights = {{0, 0}};
    rows->headerViews = true;
    table->reloadData();
    table->setContentOffset(Point{0, 300});
    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    const auto& subs = table->subviews();
    // A view's index in subviews; a higher index is drawn on top.
    auto depth = [&](const View* v) {
        return std::find_if(subs.begin(), subs.end(), [&](const auto& s) { return s.get() == v; }) - subs.begin();
    };
    for (auto& cell : table->visibleCells())
        EXPECT_LT(depth(cell.get()), depth(header.get())) << table->indexPathForCell(*cell)->description();
}

TEST_F(TableViewTest, TapSelectsAndADragDoesNot)
{
    rows->fill({50});
    table->reloadData();
    // y = 152 lies inside row 3, which spans 132 to 176.
    tap(Point{100, 44 * 3 + 20});
    ASSERT_EQ(rows->selected.size(), 1u);
    EXPECT_EQ(rows->selected[0], IndexPath(0, 3));
    EXPECT_EQ(table->indexPathForSelectedRow(), IndexPath(0, 3));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath(0, 3))->isSelected());
    table->deselectRowAtIndexPath(IndexPath(0, 3), true);
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath(0, 3))->isSelected());

    // The drag scrolls the table but must neither select a row nor leave any cell highlighted.
    dragAndRest(Point{100, 300}, Point{100, 100});
    EXPECT_EQ(rows->selected.size(), 1u);
    for (auto& c : table->visibleCells())
        EXPECT_FALSE(c->isHighlighted());
}

TEST_F(TableViewTest, SwipeToDeleteCommitsTheRightRow)
{
    rows->fill({20});
    rows->deletable = true;
    table->reloadData();
    // an even row has no delete style: the drag goes nowhere
    dragAndRest(Point{300, 44 * 2 + 20}, Point{100, 44 * 2 + 20});
    EXPECT_FALSE(table->swipedIndexPath());
    // row 3 opens
    dragAndRest(Point{300, 44 * 3 + 20}, Point{150, 44 * 3 + 20});
    ASSERT_EQ(table->swipedIndexPath(), IndexPath(0, 3));
    auto cell = table->cellForRowAtIndexPath(IndexPath(0, 3));
    ASSERT_TRUE(cell->deleteButton());
    EXPECT_EQ(cell->deleteButton()->currentTitle(), "删除");
    double bw = cell->deleteButton()->bounds().width();
    // An offset equal to the button's width means the row is fully open.
    EXPECT_EQ(cell->swipeOffset(), bw);
    // a tap elsewhere only closes it
    rows->selected.clear();
    // A tap on another row only closes the open one and selects nothing.
    tap(Point{100, 44 * 6 + 20});
    EXPECT_FALSE(table->swipedIndexPath());
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_EQ(cell->swipeOffset(), 0);

    dragAndRest(Point{300, 44 * 3 + 20}, Point{150, 44 * 3 + 20});
    ASSERT_TRUE(table->swipedIndexPath());
    // A tap at the middle of the delete button, which sits at the row's right edge, commits row 3.
    tap(Point{320 - bw / 2, 44 * 3 + 20});
    ASSERT_EQ(rows->committed.size(), 1u);
    EXPECT_EQ(rows->committed[0], IndexPath(0, 3));
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_EQ(table->numberOfRowsInSection(0), 19);
    // The rows after it move up, so row 3 now shows s0r4.
    EXPECT_EQ(textOf(IndexPath(0, 3)), "s0r4");
    EXPECT_FALSE(table->swipedIndexPath());
    expectConsistent();
}

TEST_F(TableViewTest, EstimatedHeightsAreMeasuredWhenRowsShow)
{
    rows->fill({500});
    rows->estimate = [](const IndexPath&) { return 50.0; };
    rows->height = [](const IndexPath& ip) { return ip.row % 2 ? 80.0 : 40.0; };
    table->reloadData();
    // Rows that are never shown keep the 50-point estimate, so 500 rows need fewer than 30 height
    // requests.
    EXPECT_LT(rows->heightRequests, 30);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(0, 1)).height(), 80);
    // Row 400 has not been shown, so it still has the estimated 50.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath(0, 400)).height(), 50);
    table->setContentOffset(Point{0, 3000});
    expectConsistent();
    for (auto& ip : table->indexPathsForVisibleRows())
        EXPECT_EQ(table->rectForRowAtIndexPath(ip).height(), ip.row % 2 ? 80 : 40);
}

TEST_F(TableViewTest, RowsAddedWhileARowIsAboutToShow)
{
    // the feed asks for more when the fifth row from the end is about to show
    rows->fill({30});
    rows->onWillDisplay = [&](const IndexPath& ip) {
        int n = int(rows->sections[0].size());
        // With 30 rows, row 25 about to show triggers this, adding 10 rows from inside the display
        // callback.
        if (ip.row != n - 5)
            return;
        std::vector<IndexPath> added;
        for (int i = 0; i < 10; ++i) {
            rows->sections[0].push_back("page" + std::to_string(n + i));
            added.emplace_back(0, n + i);
        }
        table->insertRows(added);
    };
    table->reloadData();
    // Offset 800 shows 800 to 1368, and row 25 spans 1100 to 1144, so it shows and the count
    // becomes 40.
    table->setContentOffset(Point{0, 25 * 44 - 300});
    EXPECT_EQ(table->numberOfRowsInSection(0), 40);
    expectConsistent();
    // Showing row 39 also shows row 35, which is 5 from the new end of 40, so 10 more rows come
    // and the count becomes 50.
    table->scrollToRowAtIndexPath(IndexPath(0, 39), TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table->numberOfRowsInSection(0), 50);
    expectConsistent();
}

TEST_F(TableViewTest, ScrollToRowPositions)
{
    rows->fill({100});
    table->reloadData();
    struct Case {
        TableViewScrollPosition pos;
        int row;
        double offset;
    };
    // Middle puts row 50's centre (2200 + 22) at half the screen (284). Bottom puts the row's end
    // (2244) at the screen's bottom. Top for row 99 is clamped to the largest offset, 4400 - 568,
    // and row 0 gives 0.
    const Case cases[] = {
        {TableViewScrollPosition::Top, 50, 50 * 44},
        {TableViewScrollPosition::Middle, 50, 50 * 44 + 22 - 284},
        {TableViewScrollPosition::Bottom, 50, 51 * 44 - 568},
        {TableViewScrollPosition::Top, 99, 100 * 44 - 568},
        {TableViewScrollPosition::Top, 0, 0},
    };
    for (auto& c : cases) {
        table->scrollToRowAtIndexPath(IndexPath(0, c.row), c.pos, false);
        EXPECT_EQ(table->contentOffset().y, c.offset);
        EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath(0, c.row)));
    }
    // selecting from code scrolls and calls nobody
    table->selectRowAtIndexPath(IndexPath(0, 70), true, TableViewScrollPosition::Top);
    // Selecting from code scrolls row 70 to the top at 70 × 44 = 3080 and never calls
    // didSelectRowAtIndexPath.
    EXPECT_EQ(table->contentOffset().y, 70 * 44);
    EXPECT_TRUE(rows->selected.empty());
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath(0, 70))->isSelected());
}

TEST_F(TableViewTest, DequeueWithoutARegisteredClassMayGiveNothing)
{
    // Without an index path, an unregistered identifier gives no cell. With one, the table still
    // returns a cell carrying that identifier.
    EXPECT_EQ(table->dequeueReusableCell("unknown"), nullptr);
    auto cell = table->dequeueReusableCell("unknown", IndexPath(0, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "unknown");
}

} // namespace
