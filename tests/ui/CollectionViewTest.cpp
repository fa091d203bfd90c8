/*
 * Checks CollectionView with a flow layout: where items, headers and footers land in lines, that
 * only visible items get cells and that cells are reused while scrolling, that a tap selects the
 * item under it, partial reloads, and paging. Grid serves as both data source and delegate, counts
 * cell and supplementary requests and records selections. The fixture builds a 320×568 view with
 * 90×100 items, 10-point item spacing, 15-point line spacing and 10-point section insets,
 * registers the "tile" cell and "head" views, and adds the view under the root that ListTest
 * provides along with its tap, drag and advance helpers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "tests/ui/ScrollTestSupport.h"

using namespace ui;

namespace {

class Tile : public CollectionViewCell {
public:
    // Stays −1 until the data source configures the cell; the reuse test compares it with the
    // index path the cell is shown at.
    int index = -1;
};

class Grid : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    // One entry per section; the default is a single section of seven items.
    std::vector<int> counts{7};
    // When set, it overrides each item's size; when empty, sizing falls to the base delegate,
    // which the tests expect to give the layout's item size.
    std::function<Size(const IndexPath&)> size;
    bool headers = false;
    // Counters that let the reload test check how many cells were requested.
    int cellRequests = 0, suppRequests = 0;
    std::vector<IndexPath> selected;

    int numberOfSectionsInCollectionView(CollectionView&) override { return int(counts.size()); }
    int numberOfItemsInSection(CollectionView&, int s) override { return counts[size_t(s)]; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, const IndexPath& ip) override
    {
        cellRequests++;
        // The cast relies on "tile" being registered to Tile, so every dequeued cell is a Tile.
        auto cell = std::static_pointer_cast<Tile>(cv.dequeueReusableCell("tile", ip));
        cell->index = ip.item();
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& cv,
                                                                              const std::string& kind,
                                                                              const IndexPath& ip) override
    {
        suppRequests++;
        // Headers and footers are both registered under "head", so one identifier serves both
        // kinds.
        return cv.dequeueReusableSupplementaryView(kind, "head", ip);
    }
    Size sizeForItemAtIndexPath(CollectionView& cv, CollectionViewFlowLayout& l, const IndexPath& ip) override
    {
        return size ? size(ip) : CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(cv, l, ip);
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override { selected.push_back(ip); }
};

class CollectionViewTest : public uitest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        layout = std::make_shared<CollectionViewFlowLayout>();
        layout->setItemSize(Size{90, 100});
        layout->setMinimumInteritemSpacing(10);
        layout->setMinimumLineSpacing(15);
        layout->setSectionInset(EdgeInsets{10, 10, 10, 10});
        cv = std::make_shared<CollectionView>(Rect(0, 0, 320, 568), layout);
        // Registration must come before reloadData, since the data source dequeues by these
        // identifiers.
        cv->registerClass<Tile>("tile");
        cv->registerSupplementaryClass<CollectionReusableView>(CollectionElementKindSectionHeader, "head");
        cv->registerSupplementaryClass<CollectionReusableView>(CollectionElementKindSectionFooter, "head");
        grid = std::make_shared<Grid>();
        cv->setDataSource(grid);
        cv->setDelegate(grid);
        root->addSubview(cv);
    }
    // Reads frames through the collection view, so they reflect its current layout pass.
    Rect frameOf(int section, int item)
    {
        return cv->layoutAttributesForItemAtIndexPath(IndexPath(section, item))->frame;
    }

    std::shared_ptr<CollectionViewFlowLayout> layout;
    std::shared_ptr<CollectionView> cv;
    std::shared_ptr<Grid> grid;
};

// Inside the 10-point insets 300 points remain; three 90-point items take 270, and the 30 left
// over gives two gaps of 15, so x is 10, 115 and 220. Lines start at 30 (header) + 10 = 40 and
// step by 100 + 15. Item 6 sits alone on its line and is centred at 115.
TEST_F(CollectionViewTest, FlowPlacesItemsInLinesWithSpacingAndInsets)
{
    layout->setHeaderReferenceSize(Size{0, 30});
    layout->setFooterReferenceSize(Size{0, 20});
    grid->counts = {7, 2};
    cv->reloadData();
    // three 90-point items fit in 300: spread 15 apart; a lone item is centred
    struct Case {
        IndexPath ip;
        Rect frame;
    };
    const Case cases[] = {
        {{0, 0}, Rect(10, 40, 90, 100)},
        {{0, 1}, Rect(115, 40, 90, 100)},
        {{0, 2}, Rect(220, 40, 90, 100)},
        {{0, 3}, Rect(10, 155, 90, 100)},
        {{0, 6}, Rect(115, 270, 90, 100)},
        // section 1 starts after 370 + 10 inset + 20 footer
        {{1, 0}, Rect(10, 400 + 30 + 10, 90, 100)},
        {{1, 1}, Rect(220, 440, 90, 100)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.ip.description());
        EXPECT_EQ(frameOf(c.ip.section, c.ip.row), c.frame);
    }
    // Section 0 ends at 370 + 10 inset, its footer fills 380 to 400, and section 1's header starts
    // at 400.
    EXPECT_EQ(layout->layoutAttributesForSupplementaryView(CollectionElementKindSectionHeader, IndexPath(1, 0))->frame,
              Rect(0, 400, 320, 30));
    EXPECT_EQ(layout->layoutAttributesForSupplementaryView(CollectionElementKindSectionFooter, IndexPath(0, 0))->frame,
              Rect(0, 380, 320, 20));
    EXPECT_EQ(cv->contentSize(), (Size{320, 440 + 100 + 10 + 20}));
    EXPECT_TRUE(cv->supplementaryViewForElementKind(CollectionElementKindSectionHeader, IndexPath(0, 0)));

    // sizes from the delegate: a line is as tall as its tallest item, which the others
    // are centred on; what does not fit goes to the next line
    grid->counts = {4};
    // Line one holds item 0 (100) and item 1 (150); adding item 2 would need 260 + 10 + 100 = 370
    // > 300, so it wraps. Item 0 is centred on the 60-point line, giving y 20, and item 1 sits at
    // the right edge, 310 − 150 = 160. Line two starts at 10 + 60 + 15 = 85.
    grid->size = [](const IndexPath& ip) { return ip.item() == 1 ? Size{150, 60} : Size{100, 40}; };
    layout->setHeaderReferenceSize(Size{});
    layout->setFooterReferenceSize(Size{});
    cv->reloadData();
    EXPECT_EQ(frameOf(0, 0), Rect(10, 20, 100, 40));
    EXPECT_EQ(frameOf(0, 1), Rect(160, 10, 150, 60));
    EXPECT_EQ(frameOf(0, 2), Rect(10, 85, 100, 40));
    EXPECT_EQ(frameOf(0, 3), Rect(210, 85, 100, 40));

    // horizontal: columns from the top, moving right
    layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
    grid->size = nullptr;
    // Horizontally the 548 points between the insets hold two 250-point items, leaving a 48-point
    // gap, so item 1 is at 10 + 250 + 48 = 308. The second column starts at 10 + 100 + 15 = 125,
    // and item 4, alone, is centred at 10 + (548 − 250) / 2 = 159.
    layout->setItemSize(Size{100, 250});
    grid->counts = {5};
    cv->reloadData();
    EXPECT_EQ(frameOf(0, 0), Rect(10, 10, 100, 250));
    EXPECT_EQ(frameOf(0, 1), Rect(10, 308, 100, 250));
    EXPECT_EQ(frameOf(0, 2), Rect(125, 10, 100, 250));
    EXPECT_EQ(frameOf(0, 4), Rect(240, 159, 100, 250));
    // Width 240 + 100 + 10 inset = 350; the height stays the view's 568.
    EXPECT_EQ(cv->contentSize(), (Size{350, 568}));
}

TEST_F(CollectionViewTest, OnlyItemsOnScreenHaveCellsAndTheyAreReused)
{
    grid->counts = {300};
    cv->reloadData();
    auto first = cv->indexPathsForVisibleItems();
    // Lines begin at 10, 125, 240, 355 and 470; the next at 585 is below 568, so five lines of
    // three are visible.
    EXPECT_EQ(first.size(), 15u); // five lines of three in 568 points
    // Steps of 53 points up to the largest offset keep changing the visible set; creating at most
    // 21 cells for 300 items shows cells are reused.
    for (double y = 0; y < cv->contentSize().height - 568; y += 53)
        cv->setContentOffset(Point{0, y});
    EXPECT_LE(cv->cellsCreated(), 21u);
    EXPECT_EQ(cv->cellForItemAtIndexPath(IndexPath(0, 0)), nullptr);
    // Each reused cell must be configured for its new item and placed at that item's frame.
    for (auto& ip : cv->indexPathsForVisibleItems()) {
        auto cell = std::static_pointer_cast<Tile>(cv->cellForItemAtIndexPath(ip));
        EXPECT_EQ(cell->index, ip.item());
        EXPECT_EQ(cell->frame(), frameOf(0, ip.item()));
    }
}

TEST_F(CollectionViewTest, TapSelectsTheItemUnderTheFinger)
{
    cv->reloadData();
    // x 160 falls in the middle column (115–205) and y 200 in the second line (155–255), so the
    // item is 3 + 1 = 4.
    tap(Point{160, 200});
    ASSERT_EQ(grid->selected.size(), 1u);
    EXPECT_EQ(grid->selected[0], IndexPath(0, 4));
    EXPECT_TRUE(cv->cellForItemAtIndexPath(IndexPath(0, 4))->isSelected());
    // between items: nothing
    tap(Point{107, 200});
    EXPECT_EQ(grid->selected.size(), 1u);
}

TEST_F(CollectionViewTest, ReloadOfItemsAndSections)
{
    grid->counts = {6, 6};
    cv->reloadData();
    int before = grid->cellRequests;
    cv->reloadItems({IndexPath(0, 1), IndexPath(0, 4)});
    // Reloading two items asks the data source for exactly two cells.
    EXPECT_EQ(grid->cellRequests, before + 2);
    grid->counts[1] = 2;
    cv->reloadSections({1});
    EXPECT_EQ(cv->numberOfItemsInSection(1), 2);
    EXPECT_EQ(cv->cellForItemAtIndexPath(IndexPath(1, 3)), nullptr);
    EXPECT_TRUE(cv->cellForItemAtIndexPath(IndexPath(1, 1)));
    // Section 0's six items make two lines, 100 + 15 + 100 = 215, between 10-point insets; section
    // 1's two items make one line of 100 between its insets.
    EXPECT_EQ(cv->contentSize().height, 10 + 215 + 10 + 10 + 100 + 10);
}

TEST_F(CollectionViewTest, HorizontalStripPagesOneScreenAtATime)
{
    layout->setScrollDirection(CollectionViewScrollDirection::Horizontal);
    layout->setSectionInset(EdgeInsets{});
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setItemSize(Size{320, 568});
    grid->counts = {4};
    cv->setPagingEnabled(true);
    cv->reloadData();
    // A 60-point drag left, in five steps over 0.05, then time to settle, must land on the next
    // whole page at 320 rather than return to 0.
    drag(Point{300, 300}, Point{240, 300}, 0.05, 5);
    advance(3);
    EXPECT_EQ(cv->contentOffset().x, 320);
    EXPECT_EQ(cv->indexPathsForVisibleItems(), std::vector<IndexPath>{IndexPath(0, 1)});
    // Without animation the offset jumps straight to the fourth page, 3 × 320 = 960.
    cv->scrollToItemAtIndexPath(IndexPath(0, 3), CollectionViewScrollPosition::Left, false);
    EXPECT_EQ(cv->contentOffset().x, 960);
}

} // namespace
