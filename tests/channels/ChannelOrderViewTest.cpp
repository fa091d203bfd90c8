// The channel order views: their layout by screen class and tile count, taps that open or
// move channels, edit mode, and the long-press drag of an own tile.
#include "app/channels/ChannelMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "tests/channels/ChannelsTest.h"

namespace {

using ChannelOrderViewTest = ChannelsTest;

// Bottom edge of a view's frame, used to chain the vertical positions.
double maxY(const std::shared_ptr<ui::View>& v)
{
    return v->frame().maxY();
}

TEST_F(ChannelOrderViewTest, TitleRowAndGridsFollowTheScreenClass)
{
    struct Case {
        const char* mode;
        ui::Point title, prompt;
        double editMargin, separatorGap, inset, gridTop;
    };
    // Each case gives, per class, the title and prompt positions, the edit button's right margin,
    // the gap from title to separator, the grid inset and the gap from separator to grid. At
    // 1242x2208 the title's y is 80/3.
    for (const Case& c :
         {Case{"1242x2208", {17, 80.0 / 3}, {100, 89.0 / 3}, 9, 9, 3, 2},
          Case{"1125x2001", {16, 16}, {97, 19}, 8, 8, 2, 2}, Case{"750x1334", {16, 16}, {97, 19}, 8, 8, 2, 2},
          Case{"640x1136", {13, 5}, {93, 9}, 5, 8, 1, 4}}) {
        SCOPED_TRACE(c.mode);
        onPhone(c.mode);
        showOrderView(rows("o", 5), rows("r", 2));
        const double width = view->bounds().width();
        EXPECT_NEAR(view->orderTitleLabel()->frame().x(), c.title.x, 1e-9);
        EXPECT_NEAR(view->orderTitleLabel()->frame().y(), c.title.y, 1e-9);
        EXPECT_NEAR(view->promptLabel()->frame().x(), c.prompt.x, 1e-9);
        EXPECT_NEAR(view->promptLabel()->frame().y(), c.prompt.y, 1e-9);
        auto edit = view->editButton();
        EXPECT_NEAR(edit->frame().maxX(), width - c.editMargin, 1e-9);
        // The edit button's centre sits two points below the title's centre, at every class.
        EXPECT_NEAR(edit->center().y, view->orderTitleLabel()->center().y + 2, 1e-9);
        EXPECT_EQ(edit->titleForState(ui::ControlStateNormal), "编辑");
        EXPECT_NEAR(view->lineView()->frame().y(), maxY(view->orderTitleLabel()) + c.separatorGap, 1e-9);
        auto own = view->orderContainerView();
        // The own grid spans the width less its inset on both sides and starts below the
        // separator, with the height heightForCount gives for five tiles.
        expectSameRect(own->frame(),
                       ui::Rect(c.inset, maxY(view->lineView()) + c.gridTop, width - 2 * c.inset,
                                OVChContainerView::heightForCount(5)));
        const ChMetrics& m = chMetrics();
        EXPECT_EQ(own->itemsArray[1]->frame().size.width, m.W);
        EXPECT_EQ(own->itemsArray[1]->frame().size.height, m.H);
        // The two grids carry the tags 100 and 200.
        EXPECT_EQ(view->orderContainerView()->tag(), 100);
        EXPECT_EQ(view->unOrderContainerView()->tag(), 200);
    }
}

TEST_F(ChannelOrderViewTest, GridHeightsFollowTheTileCount)
{
    onPhone("1242x2208");
    // Height is 15 plus 54 for each started row of three: 0 tiles give 15, 1 to 3 give 69, 4 to 6
    // give 123 and 9 give 177.
    for (auto [count, height] : {std::pair<size_t, double>{0, 15}, {1, 69}, {3, 69}, {4, 123}, {6, 123}, {9, 177}}) {
        SCOPED_TRACE(count);
        showOrderView(rows("o", count), rows("r", 4));
        EXPECT_EQ(view->orderContainerView()->frame().height(), height);
        // Below the own grid come the recommended title, its separator and its grid, at gaps of
        // 17.5, 9 and 2 whatever the own count.
        EXPECT_NEAR(view->unOrderTitleLabel()->frame().y(), maxY(view->orderContainerView()) + 17.5, 1e-9);
        EXPECT_NEAR(view->lineViewRec()->frame().y(), maxY(view->unOrderTitleLabel()) + 9, 1e-9);
        EXPECT_NEAR(view->unOrderContainerView()->frame().y(), maxY(view->lineViewRec()) + 2, 1e-9);
        // four recommended channels and the more tile: two rows
        EXPECT_EQ(view->unOrderContainerView()->frame().height(), 123);
        EXPECT_TRUE(view->noRecommendLabel()->isHidden());
        // Content ends 127 below the separator: 2 above the grid, 123 of grid and 2 below it.
        EXPECT_NEAR(view->contentSize().height, maxY(view->lineViewRec()) + 127, 1e-9);
    }
}

TEST_F(ChannelOrderViewTest, AFourthOwnChannelMovesEverythingBelowDown)
{
    onPhone("1242x2208");
    showOrderView(rows("o", 3), rows("r", 4));
    auto below = [&] {
        return std::vector<double>{view->unOrderTitleLabel()->frame().y(), view->recPromptLabel()->frame().y(),
                                   view->lineViewRec()->frame().y(), view->unOrderContainerView()->frame().y(),
                                   view->contentSize().height};
    };
    const auto before = below();
    const ui::Rect title = view->orderTitleLabel()->frame();
    const ui::Rect edit = view->editButton()->frame();
    // A fourth own tile starts a second row, so everything below the own grid moves down one
    // 54-point row while the title row stays put.
    view->reFreshSubViewsByOrdersArray(rows("p", 4), rows("r", 4));
    const auto after = below();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], before[i] + 54, 1e-9) << i;
    expectSameRect(view->orderTitleLabel()->frame(), title);
    expectSameRect(view->editButton()->frame(), edit);
    EXPECT_EQ(ids(*view->orderContainerView()), (std::vector<std::string>{"p1", "p2", "p3", "p4"}));

    // edit mode moves nothing
    view->editAction();
    EXPECT_EQ(below(), after);
    expectSameRect(view->editButton()->frame(), edit);
}

TEST_F(ChannelOrderViewTest, NothingLeftToRecommendShowsTheSeparateMoreTile)
{
    struct Case {
        const char* mode;
        size_t recommended;
        double content; // below lineViewRec once one channel has moved in
    };
    // Content is measured from lineViewRec once r1 has moved in. With one recommended channel it
    // covers the notice and the separate more tile, 294 at 1242x2208. With two, a single
    // recommended row remains, 2 + 69 + 2 at that class.
    for (const Case& c : {Case{"1242x2208", 1, 294}, Case{"750x1334", 1, 289}, Case{"640x1136", 1, 282},
                          Case{"1242x2208", 2, 2 + 69 + 2}, Case{"640x1136", 2, 4 + 54 + 4}}) {
        SCOPED_TRACE(::testing::Message() << c.mode << " with " << c.recommended);
        onPhone(c.mode);
        showOrderView(rows("o", 3), rows("r", c.recommended));
        host->tap(recTile(0));
        settleAnimations();
        EXPECT_EQ(ids(*view->orderContainerView()), (std::vector<std::string>{"o1", "o2", "o3", "r1"}));
        const ChMetrics& m = chMetrics();
        const double line = maxY(view->lineViewRec());
        EXPECT_NEAR(view->contentSize().height, line + c.content, 1e-9);
        auto label = view->noRecommendLabel();
        auto more = view->moreItemView();
        if (c.recommended == 1) {
            EXPECT_FALSE(label->isHidden());
            EXPECT_FALSE(more->isHidden());
            EXPECT_EQ(label->text(), "当前频道已添加完，再看看更多频道吧");
            // The notice sits 98 below the separator and spans the view width less twice the grid
            // inset. The separate more tile is centred on the screen width, 40 below the notice,
            // at the class tile size.
            expectSameRect(label->frame(),
                           ui::Rect(0, line + 98, view->bounds().width() - 2 * m.gridInset, m.noRecommendHeight));
            const double screenWidth = ui::Screen::main().bounds().width();
            expectSameRect(more->frame(), ui::Rect((screenWidth - m.W) / 2, maxY(label) + 40, m.W, m.H));
            // The grid's own more tile hides, so only the separate one shows.
            EXPECT_TRUE(view->unOrderContainerView()->itemsArray.back()->isHidden());
            // the separate more tile asks for the more list
            host->tap(middleOf(*more));
            EXPECT_EQ(events->events.back(), "more");
        } else {
            EXPECT_TRUE(label->isHidden());
            EXPECT_TRUE(more->isHidden());
        }
    }
}

TEST_F(ChannelOrderViewTest, NewsContentIsAsHighAsItsGrid)
{
    onPhone("1242x2208");
    showNewsView(newsRows(30));
    // Thirty news tiles make ten rows: 15 + 10 × 54 = 555, and the content height is exactly that
    // grid height.
    EXPECT_EQ(newsView->orderContainerView()->frame().height(), 555);
    EXPECT_EQ(newsView->contentSize().height, 555);
    EXPECT_EQ(newsView->orderContainerView()->itemsArray[0]->titleLable()->textColor(),
              ui::Color::rgba255(245, 67, 67));
    EXPECT_NEAR(newsView->editButton()->center().y, newsView->orderTitleLabel()->center().y + 2, 1e-9);
}

TEST_F(ChannelOrderViewTest, TapsOpenOwnChannelsAndMoveChannelsBetweenTheGrids)
{
    onPhone("750x1334");
    showOrderView(rows("o", 5), rows("r", 3));

    // outside edit mode an own tile opens its channel
    host->tap(ownTile(2));
    EXPECT_EQ(events->take(), (std::vector<std::string>{"select o3"}));
    EXPECT_FALSE(view->isTapAnimation());

    // a recommended tile moves to the end of the own grid, edit mode or not
    host->tap(recTile(0));
    EXPECT_EQ(events->take(), (std::vector<std::string>{"add r1"}));
    // While the tile flies, the moved tile is already last in the own grid but hidden, and the
    // temporary copy stands at toRect.
    EXPECT_TRUE(view->isTapAnimation());
    auto moved = view->orderContainerView()->itemsArray.back();
    EXPECT_TRUE(moved->isHidden());
    EXPECT_FALSE(view->tempItemView()->isHidden());
    expectSameRect(view->tempItemView()->frame(), view->toRect());
    // a tap while the tile flies is dropped
    host->tap(recTile(0));
    EXPECT_TRUE(events->take().empty());
    settleAnimations();
    EXPECT_FALSE(view->isTapAnimation());
    EXPECT_FALSE(moved->isHidden());
    EXPECT_TRUE(view->tempItemView()->isHidden());
    EXPECT_FALSE(view->tempItemView()->superview());
    // orderedArray gains r1 and unOrderedArray drops to two.
    EXPECT_EQ(view->orderedArray.back()->channelId(), "r1");
    EXPECT_EQ(view->unOrderedArray.size(), 2u);
    expectTagsFollowPlaces(*view->orderContainerView());
    expectTagsFollowPlaces(*view->unOrderContainerView());

    // in edit mode the fixed first channel stays, another own channel goes to the front
    host->tap(middleOf(*view->editButton()));
    EXPECT_EQ(events->take(), (std::vector<std::string>{"edit on"}));
    EXPECT_EQ(view->editButton()->titleForState(ui::ControlStateNormal), "完成");
    EXPECT_EQ(view->promptLabel()->text(), "长按拖动排序");
    // In edit mode the fixed first tile ignores taps.
    host->tap(ownTile(0));
    EXPECT_TRUE(events->take().empty());
    EXPECT_FALSE(view->isTapAnimation());
    host->tap(ownTile(3));
    // Reducing sets listHeldReduced on the receiver. o4 goes to the front of the recommended grid
    // but to the back of unOrderedArray.
    EXPECT_EQ(events->take(), (std::vector<std::string>{"reduce o4"}));
    EXPECT_TRUE(events->listHeldReduced);
    EXPECT_EQ(view->unOrderContainerView()->itemsArray.front()->channelInfo()->channelId(), "o4");
    settleAnimations();
    EXPECT_EQ(ids(*view->orderContainerView()), (std::vector<std::string>{"o1", "o2", "o3", "o5", "r1"}));
    EXPECT_EQ(ids(*view->unOrderContainerView()), (std::vector<std::string>{"o4", "r2", "r3", "more"}));
    EXPECT_EQ(view->unOrderedArray.back()->channelId(), "o4");
    // A tile reaching the recommended grid leaves edit mode, while r1, now in the own grid, is in
    // edit mode with the rest.
    EXPECT_FALSE(view->unOrderContainerView()->itemsArray.front()->isEdit());
    EXPECT_TRUE(view->orderContainerView()->itemsArray[4]->isEdit());

    host->tap(middleOf(*view->editButton()));
    EXPECT_EQ(events->take(), (std::vector<std::string>{"edit off"}));
    EXPECT_EQ(view->promptLabel()->text(), "点击进入频道");
    // recTile(3) is the more tile behind o4, r2 and r3. It asks for the more list and starts no
    // animation.
    host->tap(recTile(3));
    EXPECT_EQ(events->take(), (std::vector<std::string>{"more"}));
    EXPECT_FALSE(view->isTapAnimation());
}

TEST_F(ChannelOrderViewTest, LongPressesFindingNoTileSendOnlyBeginAndEnd)
{
    onPhone("1242x2208");
    showOrderView(rows("o", 5), rows("r", 3));
    const ui::Point below = middleOf(*view->unOrderTitleLabel());
    // The fixed tile, a recommended tile and a point below the grid start no drag. The gesture
    // still reports begin and end, but edit mode, fromTag, scrolling and the order are left as
    // they were.
    for (ui::Point point : {ownTile(0), recTile(1), below}) {
        SCOPED_TRACE(::testing::Message() << point.x << "," << point.y);
        host->press(point, 0.8);
        EXPECT_EQ(events->take(), (std::vector<std::string>{"begin", "end"}));
        EXPECT_FALSE(view->isEdit());
        EXPECT_EQ(view->editButton()->titleForState(ui::ControlStateNormal), "编辑");
        EXPECT_EQ(view->fromTag(), 0);
        EXPECT_TRUE(view->isScrollEnabled());
        EXPECT_EQ(ids(*view->orderContainerView()), (std::vector<std::string>{"o1", "o2", "o3", "o4", "o5"}));
    }
}

TEST_F(ChannelOrderViewTest, DraggingTileFourOverSlotTwo)
{
    onPhone("1242x2208");
    showOrderView(rows("o", 9), rows("r", 3));
    auto own = view->orderContainerView();
    auto picked = own->itemsArray[4];
    const ui::Point slotTwo = middleOf(*own->itemsArray[2]);
    // Holding for 0.6 seconds starts the drag: tile 4 hides, a pressed copy shows at alpha 0.85,
    // scrolling stops and edit mode turns on.
    host->touchDown(ownTile(4));
    host->advance(0.6);
    EXPECT_EQ(events->take(), (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(picked->isHidden());
    EXPECT_EQ(view->longPressItemView(), picked);
    EXPECT_EQ(view->fromTag(), 4);
    EXPECT_FALSE(view->isScrollEnabled());
    EXPECT_TRUE(view->isEdit());
    EXPECT_EQ(view->editButton()->titleForState(ui::ControlStateNormal), "完成");
    auto temp = view->tempItemView();
    EXPECT_FALSE(temp->isHidden());
    EXPECT_EQ(temp->alpha(), 0.85);
    EXPECT_EQ(temp->titleLable()->text(), "频道o5");
    EXPECT_TRUE(temp->isPress());
    EXPECT_FALSE(temp->iconView()->isHidden());

    // over position 0 or outside the grid nothing moves
    host->touchMove(ownTile(0));
    host->touchMove(middleOf(*view->unOrderTitleLabel()));
    EXPECT_EQ(own->itemsArray[4], picked);
    // Over slot 2 the picked tile moves in and o3 and o4 slide on. fromTag follows the tile to 2,
    // so the next move starts from there.
    host->touchMove(slotTwo);
    EXPECT_EQ(ids(*own), (std::vector<std::string>{"o1", "o2", "o5", "o3", "o4", "o6", "o7", "o8", "o9"}));
    EXPECT_EQ(view->fromTag(), 2);
    EXPECT_EQ(view->toTag(), 2);
    // The copy is centred on the finger: half of 145 by 49 is 72.5 by 24.5, with kBar taken off
    // the y.
    expectSameRect(temp->frame(), ui::Rect(slotTwo.x - 72.5, slotTwo.y - kBar - 24.5, 145, 49));

    host->touchUp(slotTwo);
    // Release reports end and then move. The copy takes back the tile's corner radius and flies to
    // slot 2's frame in the view's coordinates.
    EXPECT_EQ(events->take(), (std::vector<std::string>{"end", "move"}));
    EXPECT_EQ(temp->bgView()->cornerRadius(), 19.5);
    EXPECT_TRUE(view->isScrollEnabled());
    expectSameRect(temp->frame(), own->convertRectTo(own->framesArray[2], view.get()));
    settleAnimations();
    EXPECT_FALSE(picked->isHidden());
    EXPECT_FALSE(temp->superview());
    EXPECT_EQ(view->fromTag(), 0);
    EXPECT_TRUE(view->isEdit());
    expectTagsFollowPlaces(*own);
    // the view's list keeps its order: the grid is what the editor saves
    EXPECT_EQ(view->orderedArray[2]->channelId(), "o3");
    // The grid's current order, read through this call, holds the picked tile in slot 2.
    EXPECT_EQ(view->currentordertedSortedSubViewsOfChannelOrderView()[2], picked);
}

TEST_F(ChannelOrderViewTest, DraggedTileSizesFollowTheScreenClass)
{
    struct Case {
        const char* mode;
        ui::Size size;
        ui::Point offset;
        double held, released;
    };
    // The held copy's corner radius is half its height (24.5, 22, 21.5). On release it returns to
    // half the tile height (19.5, 17.5, 15).
    for (const Case& c :
         {Case{"1242x2208", {145, 49}, {58, 19}, 24.5, 19.5}, Case{"1125x2001", {131, 44}, {52, 17}, 22, 17.5},
          Case{"640x1136", {112, 43}, {45, 15}, 21.5, 15}}) {
        SCOPED_TRACE(c.mode);
        onPhone(c.mode);
        showOrderView(rows("o", 4), rows("r", 2));
        auto own = view->orderContainerView();
        const ui::Point origin = own->convertPointTo(own->itemsArray[1]->frame().origin, view.get());
        host->touchDown(ownTile(1));
        host->advance(0.6);
        auto temp = view->tempItemView();
        EXPECT_EQ(temp->frame().size.width, c.size.width);
        EXPECT_EQ(temp->frame().size.height, c.size.height);
        // The copy's centre is set from the tile origin by the class offset.
        EXPECT_NEAR(temp->center().x, origin.x + c.offset.x, 1e-9);
        EXPECT_NEAR(temp->center().y, origin.y + c.offset.y, 1e-9);
        EXPECT_EQ(temp->bgView()->cornerRadius(), c.held);
        host->touchUp(ownTile(1));
        EXPECT_EQ(temp->bgView()->cornerRadius(), c.released);
        settleAnimations();
    }
}

TEST_F(ChannelOrderViewTest, ACancelledPressPutsTheTileDownWhereItStands)
{
    onPhone("750x1334");
    showOrderView(rows("o", 7), rows("r", 2));
    auto own = view->orderContainerView();
    auto picked = own->itemsArray[3];
    const ui::Point slotFive = ownTile(5);
    host->touchDown(ownTile(3));
    host->advance(0.6);
    host->touchMove(slotFive);
    EXPECT_EQ(own->itemsArray[5], picked);
    // Disabling the recognizer mid-drag cancels it: begin and end are reported with no move, and
    // the tile stays in slot 5, where the drag had put it.
    view->longPress()->setEnabled(false);
    host->settle();
    EXPECT_EQ(events->take(), (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(view->isScrollEnabled());
    settleAnimations();
    EXPECT_FALSE(picked->isHidden());
    EXPECT_EQ(own->itemsArray[5], picked);
    EXPECT_EQ(view->fromTag(), 0);
    EXPECT_FALSE(view->tempItemView()->superview());
    host->touchUp(slotFive);

    // the next press works as the first
    view->longPress()->setEnabled(true);
    host->touchDown(ownTile(2));
    host->advance(0.6);
    host->touchMove(ownTile(1));
    host->touchUp(ownTile(1));
    EXPECT_EQ(events->take(), (std::vector<std::string>{"begin", "end", "move"}));
    settleAnimations();
    // The cancelled drag left o1 o2 o3 o5 o6 o4 o7, so moving slot 2 over slot 1 puts o3 before
    // o2.
    EXPECT_EQ(ids(*own), (std::vector<std::string>{"o1", "o3", "o2", "o5", "o6", "o4", "o7"}));
}

TEST_F(ChannelOrderViewTest, NewsViewReportsTapsAndDragsWithoutBadges)
{
    onPhone("1242x2208");
    showNewsView(newsRows(6));
    auto grid = newsView->orderContainerView();
    // any tile opens its channel, in edit mode too
    host->tap(middleOf(*grid->itemsArray[0]));
    newsView->editAction();
    host->tap(middleOf(*grid->itemsArray[3]));
    EXPECT_EQ(events->take(), (std::vector<std::string>{"select n1", "edit on", "select n4"}));
    EXPECT_TRUE(base::Settings::standard().getBool("newsChannelHadEdited"));
    newsView->editAction();
    events->take();

    // A news drag makes a news copy without a badge. Dragging n2 from slot 1 over slot 4 gives n1
    // n3 n4 n5 n2 n6, and every tile keeps its badge hidden.
    host->touchDown(middleOf(*grid->itemsArray[1]));
    host->advance(0.6);
    auto temp = newsView->tempItemView();
    EXPECT_EQ(temp->itemType(), OVChItemIView::kNewsItem);
    EXPECT_TRUE(temp->iconView()->isHidden());
    EXPECT_TRUE(newsView->isEdit());
    host->touchMove(middleOf(*grid->itemsArray[4]));
    host->touchUp(middleOf(*grid->itemsArray[4]));
    settleAnimations();
    EXPECT_EQ(events->take(), (std::vector<std::string>{"begin", "end", "move"}));
    EXPECT_EQ(ids(*grid), (std::vector<std::string>{"n1", "n3", "n4", "n5", "n2", "n6"}));
    for (const auto& item : grid->itemsArray)
        EXPECT_TRUE(item->iconView()->isHidden());
}

} // namespace
