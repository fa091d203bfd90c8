// The channel tile and the channel grid: looks, flags, slots, hit test, moves, adoption.
#include <cmath>

#include "app/channels/OVChContainerView.h"
#include "app/channels/ChannelMetrics.h"
#include "app/channels/OVChItemIView.h"
#include "platform/base/Settings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/channels/ChannelsTest.h"

namespace {

using ChannelGridTest = ChannelsTest;

std::shared_ptr<OVChContainerView> grid(const OVChannelInfoList& list, int64_t type)
{
    auto made = OVChContainerView::initWithFrame(ui::Rect(0, 0, 408, 500), OVChContainerView::rows(list));
    made->setChannelType(type);
    return made;
}

// At this class tiles are 116 by 39, three to a row, on a 131-point column pitch and a 54-point
// row pitch from an inset of 15. So slot 4 is row 1, column 1 at (146, 69), and slot 8 is row 2,
// column 2 at (277, 123). The smaller classes fit insets of 14 and 12.
TEST_F(ChannelGridTest, SlotFramesFollowTheScreenClass)
{
    struct Case {
        const char* mode;
        size_t index;
        ui::Rect frame;
    };
    // The 1125x2001 class gives the same frames as 750x1334, and an unknown mode falls back to the
    // 640x1136 values.
    for (const Case& c :
         {Case{"1242x2208", 4, ui::Rect(146, 69, 116, 39)}, Case{"1242x2208", 8, ui::Rect(277, 123, 116, 39)},
          Case{"750x1334", 5, ui::Rect(252, 63, 105, 35)}, Case{"1125x2001", 5, ui::Rect(252, 63, 105, 35)},
          Case{"640x1136", 3, ui::Rect(12, 54, 90, 30)}, Case{"none", 3, ui::Rect(12, 54, 90, 30)}}) {
        SCOPED_TRACE(std::string(c.mode) + " slot " + std::to_string(c.index));
        onPhone(c.mode);
        auto own = grid(rows("c", 9), 0);
        // framesArray, the tile's own frame and the tile's tag must all agree with the slot index.
        expectSameRect(own->framesArray.at(c.index), c.frame);
        expectSameRect(own->itemsArray.at(c.index)->frame(), c.frame);
        EXPECT_EQ(own->itemsArray.at(c.index)->tag(), long(c.index));
    }
}

TEST_F(ChannelGridTest, HitTestCountsSlotsByTheirPitch)
{
    onPhone("1242x2208");
    auto nine = grid(rows("c", 9), 0);
    auto five = grid(rows("c", 5), 0);
    auto none = grid({}, 0);
    struct Case {
        OVChContainerView* grid;
        ui::Point point;
        int64_t index;
    };
    // (150, 20) reads 1 and (280, 70) reads 5 by the same pitch. (141, 20) lies in the gap right
    // of tile 0 and still reads 0. An x past either edge at row 1 gives 3, that row's first slot.
    // A row below the last tile, an endless y, NaN, a slot beyond the tile count and an empty grid
    // all give 0.
    for (const Case& c :
         {Case{nine.get(), {10, 10}, 0}, Case{nine.get(), {150, 20}, 1}, Case{nine.get(), {141, 20}, 0},
          Case{nine.get(), {280, 70}, 5}, Case{nine.get(), {410, 75}, 3}, Case{nine.get(), {280, 200}, 0},
          Case{nine.get(), {-40, 75}, 3}, Case{nine.get(), {150, 1e30}, 0}, Case{nine.get(), {NAN, 20}, 0},
          Case{five.get(), {280, 70}, 0}, Case{five.get(), {150, 70}, 4}, Case{none.get(), {20, 20}, 0}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.grid->itemsArray.size() << " tiles at " << c.point.x << "," << c.point.y);
        // Zero stands both for slot 0 and for a miss, and the drag code treats the two alike: over
        // position 0 nothing moves.
        EXPECT_EQ(c.grid->touchCurrentItemViewInContainerViewForPoint(c.point), c.index);
    }
}

TEST_F(ChannelGridTest, MovesSlideTheTilesBetween)
{
    onPhone("1242x2208");
    struct Case {
        int64_t from, to;
        std::vector<std::string> order;
    };
    const std::vector<std::string> unchanged = {"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"};
    // Moving 2 to 5 lifts c3 out and puts it in slot 5 while c4 to c6 slide back one. Moving 5 to
    // 2 lifts c6 and pushes c3 to c5 on one. Equal indexes, and any index outside 0..8, leave the
    // order as it was.
    for (const Case& c : {Case{2, 5, {"c1", "c2", "c4", "c5", "c6", "c3", "c7", "c8", "c9"}},
                          Case{5, 2, {"c1", "c2", "c6", "c3", "c4", "c5", "c7", "c8", "c9"}}, Case{3, 3, unchanged},
                          // indexes outside the tiles change nothing
                          Case{9, 2, unchanged}, Case{2, 9, unchanged}, Case{-1, 3, unchanged}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        auto own = grid(rows("c", 9), 0);
        // Edit mode goes on before the move, as it does during a drag.
        own->setIsEdit(true);
        own->moveItemViewsFromTag(c.from, c.to);
        EXPECT_EQ(ids(*own), c.order);
        // After any move each tile's tag is again its place, and the frame count stays at nine.
        expectTagsFollowPlaces(*own);
        EXPECT_EQ(own->framesArray.size(), 9u);
    }
}

TEST_F(ChannelGridTest, ReLayingWithFewerFramesThanTilesChangesNothing)
{
    onPhone("750x1334");
    auto own = grid(rows("c", 4), 0);
    auto stranger = std::make_shared<OVChItemIView>();
    // The stranger is not one of the grid's tiles, so only a frame is dropped, leaving four tiles
    // over three frames.
    own->reduceItemsAndFrameContainer(stranger); // drops a frame, keeps every tile
    own->itemsArray[3]->setTag(7);
    // With fewer frames than tiles the re-lay leaves tags alone, so the hand-set 7 survives, and a
    // move in that state does nothing.
    own->reFrameItemViews();
    EXPECT_EQ(own->itemsArray[3]->tag(), 7);
    own->moveItemViewsFromTag(1, 3);
    EXPECT_EQ(ids(*own), (std::vector<std::string>{"c1", "c2", "c3", "c4"}));
}

TEST_F(ChannelGridTest, AddItemFrameFollowsTheLastFrame)
{
    onPhone("1242x2208");
    struct Case {
        size_t tiles;
        ui::Rect next;
    };
    // The next frame continues after the last tile along the 131-point columns and wraps after
    // three. Zero tiles start at the inset (15, 15), one gives (146, 15), three wrap to (15, 69)
    // and five give (277, 69).
    for (const Case& c :
         {Case{0, ui::Rect(15, 15, 116, 39)}, Case{1, ui::Rect(146, 15, 116, 39)}, Case{2, ui::Rect(277, 15, 116, 39)},
          Case{3, ui::Rect(15, 69, 116, 39)}, Case{5, ui::Rect(277, 69, 116, 39)}}) {
        SCOPED_TRACE(c.tiles);
        auto own = grid(rows("c", c.tiles), 0);
        expectSameRect(own->addItemFrame(), c.next);
    }
    // addItemFrameForContainer says where an arriving tile lands: an empty rect on an empty grid,
    // the last frame on an own grid and the first frame on a recommended one.
    auto empty = grid({}, 0);
    expectSameRect(empty->addItemFrameForContainer(), ui::Rect());
    auto own = grid(rows("c", 4), 0);
    auto rec = grid(rows("r", 4), 1);
    expectSameRect(own->addItemFrameForContainer(), own->framesArray.back());
    expectSameRect(rec->addItemFrameForContainer(), rec->framesArray.front());
}

TEST_F(ChannelGridTest, RecommendedGridsEndWithTheMoreTile)
{
    onPhone("1242x2208");
    // An empty recommended grid still holds the more tile, hidden, in the first slot.
    auto none = grid({}, 1);
    ASSERT_EQ(none->itemsArray.size(), 1u);
    EXPECT_EQ(none->itemsArray[0]->itemType(), OVChItemIView::kMoreItem);
    EXPECT_TRUE(none->itemsArray[0]->isHidden());
    expectSameRect(none->itemsArray[0]->frame(), ui::Rect(15, 15, 116, 39));

    // The tags "hot" and "new" count as hot; an empty tag or no tag does not.
    auto tagged =
        OVChannelInfoList{row("r1", "历史", "hot"), row("r2", "美食", ""), row("r3", "旅游"), row("r4", "搞笑", "new")};
    auto rec = grid(tagged, 1);
    ASSERT_EQ(rec->itemsArray.size(), 5u);
    auto more = rec->itemsArray[4];
    // The more tile takes the tag after the four channels and shows while they are there.
    EXPECT_EQ(more->tag(), 4);
    EXPECT_FALSE(more->isHidden());
    EXPECT_EQ(more->titleLable()->text(), "更多");
    expectSameRect(more->frame(), OVChContainerView::slotFrame(4));
    const bool hot[] = {true, false, false, true};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec->itemsArray[i]->isHot(), hot[i]);
        EXPECT_EQ(rec->itemsArray[i]->iconView()->isHidden(), !hot[i]);
    }
    // The hot mark shows the channel's tag in capitals.
    EXPECT_EQ(rec->itemsArray[0]->subLabel()->text(), "HOT");

    // a tile from the other grid lands at the front; the more tile keeps the end
    auto own = grid(rows("c", 3), 0);
    // A tile crosses grids in three ordered steps: off its superview, out of the source grid's
    // items and frames, then into the target, which keeps it hidden until a re-lay.
    auto moving = own->itemsArray[2];
    moving->removeFromSuperview();
    own->reduceItemsAndFrameContainer(moving);
    rec->AddItemAndFrameForContainer(moving);
    EXPECT_EQ(rec->itemsArray.front(), moving);
    EXPECT_TRUE(moving->isHidden());
    // Six frames cover the five earlier tiles and the newcomer. The re-lay then pushes the more
    // tile from slot 4 to slot 5.
    EXPECT_EQ(rec->framesArray.size(), 6u);
    rec->reFrameItemViews();
    expectTagsFollowPlaces(*rec);
    EXPECT_EQ(rec->itemsArray.back(), more);
    expectSameRect(more->frame(), OVChContainerView::slotFrame(5));

    // emptied down to the more tile, it hides; a tile coming back shows it again
    while (rec->itemsArray.size() > 1) {
        auto leaving = rec->itemsArray.front();
        leaving->removeFromSuperview();
        rec->reduceItemsAndFrameContainer(leaving);
    }
    rec->reFrameItemViews();
    EXPECT_TRUE(more->isHidden());
    rec->AddItemAndFrameForContainer(moving);
    rec->reFrameItemViews();
    EXPECT_FALSE(more->isHidden());
    expectTagsFollowPlaces(*rec);
}

TEST_F(ChannelGridTest, OwnGridsFixTheirFirstTile)
{
    onPhone("750x1334");
    auto own = grid(rows("c", 3), 0);
    // In an own grid slot 0 is the fixed tile on the grey fill; later tiles are plain channel
    // tiles on white.
    EXPECT_EQ(own->itemsArray[0]->itemType(), OVChItemIView::kFixedItem);
    EXPECT_EQ(own->itemsArray[0]->bgView()->backgroundColor(), ui::Color::rgba255(246, 246, 246));
    EXPECT_EQ(own->itemsArray[1]->itemType(), OVChItemIView::kChannelItem);
    EXPECT_EQ(own->itemsArray[1]->bgView()->backgroundColor(), ui::Color::white());

    // The third argument makes a news grid, whose first tile is a news tile with a red title on
    // the grey fill.
    auto news = OVChContainerView::initWithFrame(ui::Rect(0, 0, 371, 300), OVChContainerView::rows(newsRows(3)), true);
    news->setChannelType(0);
    EXPECT_EQ(news->itemsArray[0]->itemType(), OVChItemIView::kNewsItem);
    EXPECT_EQ(news->itemsArray[0]->titleLable()->textColor(), ui::Color::rgba255(245, 67, 67));
    EXPECT_EQ(news->itemsArray[0]->bgView()->backgroundColor(), ui::Color::rgba255(246, 246, 246));
    EXPECT_EQ(news->itemsArray[1]->titleLable()->text(), "新闻2");
}

TEST_F(ChannelGridTest, EditModeMarksTheTilesAndRecordsTheEdit)
{
    onPhone("1242x2208");
    auto& settings = base::Settings::standard();
    auto own = grid(rows("c", 4), 0);
    own->setIsEdit(true);
    // The fixed first tile never enters edit mode and keeps its badge hidden, while each other own
    // tile shows its badge.
    EXPECT_FALSE(own->itemsArray[0]->isEdit());
    EXPECT_TRUE(own->itemsArray[0]->iconView()->isHidden());
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(own->itemsArray[i]->isEdit());
        EXPECT_FALSE(own->itemsArray[i]->iconView()->isHidden());
    }
    // Edit mode on an own grid records "hadedited", and turning edit off does not clear it. A news
    // grid records "newsChannelHadEdited" instead and shows no badges.
    EXPECT_TRUE(settings.getBool("hadedited"));
    EXPECT_FALSE(settings.contains("newsChannelHadEdited"));
    own->setIsEdit(false);
    for (const auto& item : own->itemsArray)
        EXPECT_FALSE(item->isEdit());
    EXPECT_TRUE(settings.getBool("hadedited"));

    auto news = OVChContainerView::initWithFrame(ui::Rect(0, 0, 408, 300), OVChContainerView::rows(newsRows(4)), true);
    news->setChannelType(0);
    news->setIsEdit(true);
    EXPECT_TRUE(settings.getBool("newsChannelHadEdited"));
    for (const auto& item : news->itemsArray) {
        EXPECT_FALSE(item->isEdit());
        EXPECT_TRUE(item->iconView()->isHidden());
    }
}

TEST_F(ChannelGridTest, TileShowsNamesOfUpToSixUnits)
{
    onPhone("1242x2208");
    // A fresh tile has a dark title and a white pill with a 0.5 grey border, cornered at half its
    // 39-point height.
    auto tile = std::make_shared<OVChItemIView>(ui::Rect(0, 0, 116, 39));
    EXPECT_EQ(tile->titleLable()->textColor(), ui::Color::rgba255(54, 54, 54));
    EXPECT_EQ(tile->bgView()->backgroundColor(), ui::Color::white());
    EXPECT_EQ(tile->bgView()->borderColor(), ui::Color::rgba255(204, 204, 204));
    EXPECT_EQ(tile->bgView()->borderWidth(), 0.5);
    EXPECT_EQ(tile->bgView()->cornerRadius(), 19.5);
    EXPECT_TRUE(tile->iconView()->isHidden());
    EXPECT_EQ(tile->itemType(), OVChItemIView::kChannelItem);

    struct Case {
        const char* name;
        const char* shown;
    };
    // Names are cut to six UTF-16 units, so seven characters keep six. An emoji spans units 6 and
    // 7 and cannot be split, so it goes whole, leaving five.
    for (const Case& c : {Case{"六个字的频道", "六个字的频道"}, Case{"七个字的频道名", "七个字的频道"},
                          Case{"abcdef", "abcdef"}, Case{"abcdefg", "abcdef"},
                          // an emoji at units 6 and 7 is left out whole
                          Case{"abcde\xF0\x9F\x98\x80", "abcde"}, Case{"", ""}}) {
        SCOPED_TRACE(c.name);
        // The info is reset first and set again after the rename, so the label is rebuilt from the
        // new name; titleString stays empty throughout.
        tile->setChannelInfo(row("x", "x"));
        tile->channelInfo()->setChannelName(c.name);
        tile->setChannelInfo(tile->channelInfo());
        EXPECT_EQ(tile->titleLable()->text(), c.shown);
        EXPECT_EQ(tile->titleString(), "");
    }
    // A title set directly is shown uncut, and a null info clears the label.
    tile->setTitleString("一个很长很长的标题文字");
    EXPECT_EQ(tile->titleLable()->text(), "一个很长很长的标题文字");
    tile->setChannelInfo(nullptr);
    EXPECT_EQ(tile->titleLable()->text(), "");
}

TEST_F(ChannelGridTest, TileKindsAndCornerFlags)
{
    onPhone("1242x2208");
    // a news tile ignores all three flags
    auto news = std::make_shared<OVChItemIView>(ui::Rect(0, 0, 116, 39));
    news->setItemType(OVChItemIView::kNewsItem);
    news->setIsEdit(true);
    news->setIsHot(true);
    news->setIsPress(true);
    EXPECT_FALSE(news->isEdit());
    EXPECT_FALSE(news->isHot());
    EXPECT_FALSE(news->isPress());
    EXPECT_TRUE(news->iconView()->isHidden());

    // the hot mark: the tag in capitals, hidden again by edit mode off
    auto hot = std::make_shared<OVChItemIView>(ui::Rect(0, 0, 116, 39));
    hot->setChannelInfo(row("h", "历史", "hot"));
    hot->setIsHot(true);
    EXPECT_FALSE(hot->iconView()->isHidden());
    EXPECT_FALSE(hot->subLabel()->isHidden());
    EXPECT_EQ(hot->subLabel()->text(), "HOT");
    // The hot mark sits in the top-right corner: 116 − 27 = 89.
    expectSameRect(hot->iconView()->frame(), ui::Rect(89, 0, 27, 15));
    expectSameRect(hot->subLabel()->frame(), ui::Rect(0, 0, 27, 15));
    EXPECT_EQ(hot->subLabel()->backgroundColor(), ui::Color::rgba255(245, 67, 67));
    hot->setIsEdit(false);
    EXPECT_TRUE(hot->iconView()->isHidden());
    EXPECT_TRUE(hot->isHot());

    // hot without a tag shows nothing and still reads hot
    auto plain = std::make_shared<OVChItemIView>(ui::Rect(0, 0, 116, 39));
    plain->setChannelInfo(row("p", "美食"));
    plain->setIsHot(true);
    EXPECT_TRUE(plain->isHot());
    EXPECT_TRUE(plain->iconView()->isHidden());

    // edit and hot together: a layout pass gives the hot-mark frame
    auto both = std::make_shared<OVChItemIView>(ui::Rect(0, 0, 116, 39));
    both->setChannelInfo(row("b", "旅游", "new"));
    both->setIsEdit(true);
    both->setIsHot(true);
    // A forced second layout pass keeps the mark at the hot-mark frame rather than the badge
    // frame.
    both->layoutIfNeeded();
    both->setNeedsLayout();
    both->layoutIfNeeded();
    expectSameRect(both->iconView()->frame(), ui::Rect(89, 0, 27, 15));

    // types: 0 on a new tile changes nothing; 1 then 0 keeps the grey fill
    auto typed = std::make_shared<OVChItemIView>(ui::Rect(0, 0, 116, 39));
    typed->setItemType(OVChItemIView::kChannelItem);
    EXPECT_EQ(typed->bgView()->backgroundColor(), ui::Color::white());
    // Returning to the channel type does not undo the fixed type's grey fill.
    typed->setItemType(OVChItemIView::kFixedItem);
    typed->setItemType(OVChItemIView::kChannelItem);
    EXPECT_EQ(typed->bgView()->backgroundColor(), ui::Color::rgba255(246, 246, 246));
    EXPECT_EQ(typed->titleLable()->textColor(), ui::Color::rgba255(54, 54, 54));

    // pressed alone: the picture and frame change, nothing shows
    auto pressed = std::make_shared<OVChItemIView>(ui::Rect(0, 0, 116, 39));
    // Pressing alone loads the badge picture and moves it to the dragged copy's corner but leaves
    // it hidden. At this class 125 = 145 − 20, where 145 is the dragged width.
    pressed->setIsPress(true);
    EXPECT_TRUE(pressed->iconView()->isHidden());
    EXPECT_TRUE(pressed->iconView()->image());
    expectSameRect(pressed->iconView()->frame(), ui::Rect(125, -7, 20, 20));

    // the more tile: "更多" in red under its picture, no pill
    auto more = std::make_shared<OVChItemIView>(ui::Rect(0, 0, 116, 39));
    more->setItemType(OVChItemIView::kMoreItem);
    EXPECT_EQ(more->titleLable()->text(), "更多");
    EXPECT_EQ(more->titleLable()->textColor(), ui::Color::rgba255(245, 67, 67));
    EXPECT_TRUE(more->bgView()->isHidden());
    ASSERT_TRUE(more->moreImageView());
    // The more picture is added last, so it lies above the title and the hidden pill.
    EXPECT_EQ(more->subviews().back(), more->moreImageView());
    EXPECT_TRUE(more->moreImageView()->image());
}

TEST_F(ChannelGridTest, BadgesSitAtTheTileCorner)
{
    struct Case {
        const char* mode;
        ui::Rect badge, pressed;
    };
    // The badge sits at the tile's top-right corner, sized per class: 116 − 20 = 96, 105 − 18 = 87
    // and 90 − 16 = 74. Pressed, it moves to the dragged copy's corner: 145 − 20 = 125, 131 − 18 =
    // 113 and 112 − 16 = 96.
    for (const Case& c : {Case{"1242x2208", ui::Rect(96, -7, 20, 20), ui::Rect(125, -7, 20, 20)},
                          Case{"750x1334", ui::Rect(87, -6, 18, 18), ui::Rect(113, -6, 18, 18)},
                          Case{"640x1136", ui::Rect(74, -6, 16, 16), ui::Rect(96, -6, 16, 16)}}) {
        SCOPED_TRACE(c.mode);
        onPhone(c.mode);
        const ChMetrics& m = chMetrics();
        auto tile = std::make_shared<OVChItemIView>(ui::Rect(0, 0, m.W, m.H));
        tile->setIsEdit(true);
        EXPECT_FALSE(tile->iconView()->isHidden());
        expectSameRect(tile->iconView()->frame(), c.badge);
        tile->setIsPress(true);
        expectSameRect(tile->iconView()->frame(), c.pressed);
        // A fresh layout pass keeps the pressed badge frame.
        tile->setNeedsLayout();
        tile->layoutIfNeeded();
        expectSameRect(tile->iconView()->frame(), c.pressed);
        // The title's font size also comes from the class metrics.
        EXPECT_EQ(tile->titleLable()->font().pointSize(), m.titleFont);
    }
}

} // namespace
