// The shared views of the user's lists: the history and favourites rows, the video / audio
// switch, the delete bar and the empty state.
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/StringFormat.h"
#include "app/foundation/TZLabel.h"
#include "app/offline/OVCollectCell.h"
#include "app/offline/OVMineNoneView.h"
#include "app/offline/OVSccDeleteView.h"
#include "app/offline/OVSeenCell.h"
#include "app/offline/OVSegmentControlView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/offline/OfflineScreensTest.h"

namespace {

class SccViewsTest : public OfflineScreensTest {
protected:
    // Reads a size from the layout table by its key, so the expected positions follow that table
    // and the current phone rather than fixed numbers.
    static double key(const char* name) { return OrvelLayoutSize::sizeForKey(name); }

    static void layOut(ui::View& cell, double height)
    {
        // The cell gets the full point width of the current device profile, which onPhone changes,
        // and the given height; layoutIfNeeded then runs the layout at once so frames can be read
        // straight away.
        cell.setFrame(ui::Rect(0, 0, base::DeviceProfile::current().pointWidth, height));
        cell.layoutIfNeeded();
    }

    static ui::Rect frameIn(const ui::View& view, const ui::View& row)
    {
        return view.convertRectTo(view.bounds(), &row);
    }
};

TEST_F(SccViewsTest, WatchedUpToTexts)
{
    struct Case {
        const char* seen;
        const char* duration;
        const char* text;
    };
    // Worked numbers: 312.5 of 600 shows 05:12, so the half second is dropped. 312.5 of 313 still
    // counts as finished although it is half a second short, and so does 312.5 of 312. 3700 of
    // 7200 gains an hours field: 3700 = 1 h 1 min 40 s. Empty times also count as finished.
    const Case cases[] = {
        {"312.5", "312", "已播完"},         {"312.5", "313", "已播完"}, {"312.5", "600", "播放至05:12"},
        {"3700", "7200", "播放至01:01:40"}, {"", "", "已播完"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seen) + " of " + c.duration);
        OVSeenCell cell("mine_ssc_seen");
        cell.setSeenInfo(row(1, "g", false, c.seen, c.duration));
        EXPECT_EQ(cell.descLabel()->text(), c.text);
        // A seen row never shows the duration badge; that badge belongs to the favourites cell.
        EXPECT_TRUE(cell.videoTimeLabel()->isHidden());
    }
}

TEST_F(SccViewsTest, ARowWatchedFurtherShowsItsNewTextAndAnUnchangedRowIsLeftAlone)
{
    auto r = row(1, "g", false, "60", "600");
    OVSeenCell cell("mine_ssc_seen");
    cell.setSeenInfo(r);
    EXPECT_EQ(cell.descLabel()->text(), "播放至01:00");
    // what the cell shows is not bound again when nothing of it changed
    cell.descLabel()->setText("marker");
    cell.setSeenInfo(r);
    EXPECT_EQ(cell.descLabel()->text(), "marker");
    // the player moved the same stored row on
    r->setSeenTime("312.5");
    cell.setSeenInfo(r);
    EXPECT_EQ(cell.descLabel()->text(), "播放至05:12");
}

TEST_F(SccViewsTest, FavouriteBadges)
{
    struct Case {
        const char* duration;
        const char* badge;
    };
    // 59 s gives 00:59 and 3600 s switches to hh:mm:ss. An empty or non-numeric duration falls
    // back to 00:00 rather than failing.
    for (const Case& c : {Case{"59", "00:59"}, Case{"3600", "01:00:00"}, Case{"", "00:00"}, Case{"abc", "00:00"}}) {
        SCOPED_TRACE(c.duration);
        OVCollectCell cell("mine_ssc_collect");
        cell.setCollectInfo(row(2, "g", false, "", c.duration));
        layOut(cell, key("Mine_scc_cellhg"));
        EXPECT_EQ(cell.videoTimeLabel()->text(), c.badge);
        EXPECT_TRUE(cell.descLabel()->isHidden());
        const auto badge = cell.videoTimeLabel();
        const double text = StringFormat::sizeWithStringFont(badge->text(), badge->font()).width;
        // The badge is sized from its own measured text plus 6 points, with a fixed height of 15,
        // so it grows with longer durations.
        EXPECT_DOUBLE_EQ(badge->frame().width(), text + 6);
        EXPECT_DOUBLE_EQ(badge->frame().height(), 15);
        const ui::Rect thumb = cell.videoImgView()->frame();
        // The badge is pinned to the thumbnail's bottom-right corner, so it moves with the
        // thumbnail and not with the cell.
        EXPECT_DOUBLE_EQ(badge->frame().maxX(), thumb.maxX());
        EXPECT_DOUBLE_EQ(badge->frame().maxY(), thumb.maxY());
    }
}

TEST_F(SccViewsTest, EditModeLayout)
{
    // L is the size for Mine_scc_lrsp, E for Mine_scc_ebhw and S for Mine_scc_etsp; h and s are
    // the audio sizes used for the thumbnail's left edge and width.
    const double L = key("Mine_scc_lrsp"), E = key("Mine_scc_ebhw"), S = key("Mine_scc_etsp");
    const double h = key("Mine_scc_horicalSpace_FM"), s = key("Mine_scc_imgHgWd_FM");
    const double width = base::DeviceProfile::current().pointWidth;

    OVSeenCell video("mine_ssc_seen");
    video.setIsFM(false);
    video.setSeenInfo(row(1, "v", false, "10", "100"));
    layOut(video, key("Mine_scc_cellhg"));
    const ui::Rect thumbBefore = video.videoImgView()->frame();
    // Outside edit mode the edit mark sits at -(E + L), fully off the left edge; edit mode slides
    // it in to L.
    EXPECT_DOUBLE_EQ(video.editImgView()->frame().x(), -(E + L));
    EXPECT_DOUBLE_EQ(video.sscTitleLabel()->frame().x(), L);
    EXPECT_DOUBLE_EQ(thumbBefore.maxX(), width - L);
    video.setIsEdited(true);
    video.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(video.editImgView()->frame().x(), L);
    // In edit mode the title and description move right by E + S past the mark, but the video
    // thumbnail keeps its frame because it is laid out from the right edge.
    EXPECT_DOUBLE_EQ(video.sscTitleLabel()->frame().x(), L + E + S);
    EXPECT_DOUBLE_EQ(video.descLabel()->frame().x(), L + E + S);
    EXPECT_EQ(video.videoImgView()->frame(), thumbBefore);
    video.setIsEdited(false);
    video.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(video.editImgView()->frame().x(), -(E + L));
    // Leaving edit mode has to restore the off-screen position, so the mark ends left of 0.
    EXPECT_LT(video.editImgView()->frame().maxX(), 0);

    OVSeenCell audio("mine_ssc_seen");
    audio.setIsFM(true);
    audio.setSeenInfo(row(1, "a", true, "10", "100"));
    layOut(audio, key("Mine_scc_cellhg_FM"));
    const ui::Rect thumb = audio.videoImgView()->frame();
    const ui::Rect title = audio.sscTitleLabel()->frame();
    const ui::Rect desc = audio.descLabel()->frame();
    EXPECT_DOUBLE_EQ(thumb.x(), h);
    EXPECT_DOUBLE_EQ(thumb.width(), s);
    // The audio layout is different: the mark starts at -E and, in edit mode, the thumbnail, title
    // and description all shift right by the same h + E.
    EXPECT_DOUBLE_EQ(audio.editImgView()->frame().x(), -E);
    audio.setIsEdited(true);
    audio.layoutIfNeeded();
    EXPECT_DOUBLE_EQ(audio.editImgView()->frame().x(), h);
    EXPECT_DOUBLE_EQ(audio.videoImgView()->frame().x(), thumb.x() + h + E);
    EXPECT_DOUBLE_EQ(audio.sscTitleLabel()->frame().x(), title.x() + h + E);
    EXPECT_DOUBLE_EQ(audio.descLabel()->frame().x(), desc.x() + h + E);
}

TEST_F(SccViewsTest, SelectMarkAndFontsPerScreen)
{
    // Each screen mode sets its own title and small font sizes and hairline height; the bigger
    // 1242x2208 mode uses 18/12 and a 0.3 line, while 750x1334 uses 17/11 and a 0.5 line.
    for (const auto& [mode, title, small, line] :
         {std::tuple{"1242x2208", 18.0, 12.0, 0.3}, std::tuple{"750x1334", 17.0, 11.0, 0.5}}) {
        SCOPED_TRACE(mode);
        onPhone(mode);
        OVCollectCell cell("mine_ssc_collect");
        cell.setCollectInfo(row(2, "g", false, "", "59"));
        layOut(cell, key("Mine_scc_cellhg"));
        EXPECT_DOUBLE_EQ(cell.sscTitleLabel()->font().pointSize(), title);
        EXPECT_DOUBLE_EQ(cell.descLabel()->font().pointSize(), small);
        EXPECT_DOUBLE_EQ(cell.videoTimeLabel()->font().pointSize(), small);
        EXPECT_DOUBLE_EQ(cell.lineView()->frame().height(), line);
        EXPECT_EQ(cell.sscTitleLabel()->numberOfLines(), 2);
        // The edit image is the selection mark: one image when unselected, and setIsSelect(true)
        // swaps it for the other.
        EXPECT_EQ(cell.editImgView()->image(), ui::Image::named("mine_register_unagree"));
        cell.setIsSelect(true);
        EXPECT_EQ(cell.editImgView()->image(), ui::Image::named("mine_video_delete"));
    }
}

TEST_F(SccViewsTest, SegmentTaps)
{
    openSeen();
    auto segment = seen->segmentView();
    const ui::Rect box = segment->convertRectTo(segment->bounds(), nullptr);
    // On the default phone the switch is 182 by 29 points in window coordinates. The nullptr
    // target converts to the window, which is where host->tap works.
    EXPECT_DOUBLE_EQ(box.width(), 182);
    EXPECT_DOUBLE_EQ(box.height(), 29);
    std::vector<long> chosen;
    segment->setSegmentBlock([&](long index) { chosen.push_back(index); });
    const double midY = box.y() + box.height() / 2;
    struct Tap {
        const char* what;
        double x;
        bool toggleBefore;
        std::vector<long> calls;
        long index;
    };
    // Each item is half the width, 91 points here, so x + 120 falls on item 1. Taps at 0.5 inside
    // either border still reach the edge items. A tap on the item already chosen leaves the block
    // uncalled.
    const Tap taps[] = {
        {"the right border chooses the last item", box.maxX() - 0.5, false, {1}, 1},
        {"the chosen item calls nothing", box.x() + 120, false, {}, 1},
        {"touches off: nothing", box.x() + 10, true, {}, 1},
        {"touches on again", box.x() + 10, true, {0}, 0},
        {"the left border chooses item 0 (already chosen)", box.x() + 0.5, false, {}, 0},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.what);
        chosen.clear();
        // changeSegmentTouchEnabledOrNo flips the touch state, so the third and fourth taps first
        // turn touches off and then on again.
        if (t.toggleBefore)
            segment->changeSegmentTouchEnabledOrNo();
        host->tap({t.x, midY});
        EXPECT_EQ(chosen, t.calls);
        EXPECT_EQ(segment->selectIndex(), t.index);
        // isSelecting must be false again after every tap, whether or not the choice changed.
        EXPECT_FALSE(segment->isSelecting);
    }
    segment->setSelectIndex(1);
    // setSelectIndex also calls the block, as the colour test shows, so the list is cleared before
    // the tap is counted.
    chosen.clear();
    host->tap({box.x() + 0.5, midY});
    EXPECT_EQ(chosen, std::vector<long>{0});

    onPhone("1242x2208");
    auto large = OVSegmentControlView::initWithTitles({"视频", "电台"});
    // On the bigger phone the switch is 196 wide and item 1 starts at exactly half of that, 98.
    EXPECT_DOUBLE_EQ(large->frame().width(), 196);
    EXPECT_DOUBLE_EQ(large->itemsArray[1]->frame().x(), 98);
}

TEST_F(SccViewsTest, SegmentColoursFollowTheChoice)
{
    auto segment = OVSegmentControlView::initWithTitles({"视频", "电台"});
    std::vector<long> chosen;
    segment->setSegmentBlock([&](long index) { chosen.push_back(index); });
    // The chosen item is filled with the accent colour and has white text; the other item is the
    // reverse, white with accent text.
    const ui::Color accent = ui::Color::rgba255(245, 67, 67);
    EXPECT_EQ(segment->itemsArray[0]->backgroundColor(), accent);
    segment->setSelectIndex(1);
    EXPECT_EQ(chosen, std::vector<long>{1});
    EXPECT_EQ(segment->itemsArray[1]->backgroundColor(), accent);
    EXPECT_EQ(segment->itemsArray[1]->textColor(), ui::Color::white());
    EXPECT_EQ(segment->itemsArray[0]->backgroundColor(), ui::Color::white());
    EXPECT_EQ(segment->itemsArray[0]->textColor(), accent);
}

TEST_F(SccViewsTest, DeleteCounts)
{
    OVSccDeleteView bar;
    const ui::Color dark = ui::Color::rgba255(38, 38, 38), accent = ui::Color::rgba255(245, 67, 67);
    struct Case {
        int64_t count;
        const char* title;
        ui::Color colour;
    };
    // The third case goes back to 0 and shows that the count and the accent colour are removed,
    // not only added.
    for (const Case& c : {Case{0, "删除", dark}, Case{3, "删除(3)", accent}, Case{0, "删除", dark}}) {
        bar.setDeleteCount(c.count);
        EXPECT_EQ(bar.deleteButton()->titleForState(ui::ControlStateNormal), c.title);
        EXPECT_EQ(bar.deleteButton()->titleColorForState(ui::ControlStateNormal), c.colour);
    }
    EXPECT_EQ(bar.clearButton()->titleForState(ui::ControlStateNormal), "清空");
    bar.setFrame(ui::Rect(0, 0, 375, key("Mine_login_tfHg")));
    bar.layoutIfNeeded();
    // The bar splits its width evenly: clear takes the left 187.5 points of 375 and delete starts
    // at 187.5.
    EXPECT_DOUBLE_EQ(bar.clearButton()->frame().width(), 187.5);
    EXPECT_DOUBLE_EQ(bar.deleteButton()->frame().x(), 187.5);
    EXPECT_DOUBLE_EQ(bar.horlineView()->frame().height(), 0.5);
    EXPECT_DOUBLE_EQ(bar.verlineView()->frame().width(), 0.5);
    // The vertical divider has to be the last subview so it is drawn above both buttons.
    EXPECT_EQ(bar.subviews().back(), bar.verlineView());
    EXPECT_DOUBLE_EQ(bar.deleteButton()->titleLabel()->font().pointSize(), 17);
}

TEST_F(SccViewsTest, EmptyTypes)
{
    const char* texts[] = {"还没有订阅内容哦", "还没有记录哦", "还没有缓存哦", "还没有收藏哦"};
    const char* images[] = {"mine_no_subscribe", "mine_no_seen", "mine_no_cache", "mine_no_collect"};
    // Types 0 to 3 each choose their own text and image, in the order of these two tables.
    for (unsigned long type = 0; type < 4; ++type) {
        OVMineNoneView none;
        none.setNoneType(type);
        EXPECT_EQ(none.noTitleLabel()->text(), texts[type]);
        EXPECT_EQ(none.noImgView()->image(), ui::Image::named(images[type]));
    }
    OVMineNoneView none;
    none.setNoneType(1);
    none.setNoneType(2);
    // Setting a second type replaces the first completely; nothing is left from type 1.
    EXPECT_EQ(none.noneType(), 2u);
    EXPECT_EQ(none.noTitleLabel()->text(), "还没有缓存哦");
    EXPECT_EQ(none.noImgView()->image(), ui::Image::named("mine_no_cache"));
    none.setFrame(ui::Rect(0, 100, 375, 300));
    none.layoutIfNeeded();
    // The frame starts at y 100, but the image top is read in the view's own coordinates, so it
    // equals Mine_scc_notop alone.
    EXPECT_DOUBLE_EQ(none.noImgView()->frame().y(), key("Mine_scc_notop"));
    EXPECT_DOUBLE_EQ(none.noTitleLabel()->frame().width(), 375);
}

} // namespace
