/*
 * Tests ScrollView's finger-driven behaviour on a full-screen view whose content is 320 x 2000,
 * with a ScrollRecorder as its delegate. The cases cover slow drags, flings and the targets they
 * announce, rubber-banding at the edges, paging, animated offset changes, a delegate that takes
 * over when dragging ends, touches that stop motion, a list nested in a pager, status bar taps,
 * insets, and moving the offset during deceleration. Each test drives the finger through the
 * ListTest helpers and moves the clock with advance, then checks offsets and the exact order of
 * delegate events.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/ScrollPanGestureRecognizer.h"
#include "tests/ui/ScrollTestSupport.h"

using namespace ui;

namespace {

class ScrollViewTest : public uitest::ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 568));
        sv->setContentSize(Size{320, 2000});
        root->addSubview(sv);
        rec = std::make_shared<uitest::ScrollRecorder>();
        sv->setDelegate(rec);
    }
    // Five seconds of clock time, which these tests take as long enough for any deceleration,
    // bounce or animation to finish.
    void settle() { advance(5); }

    std::shared_ptr<ScrollView> sv;
    std::shared_ptr<uitest::ScrollRecorder> rec;
};

// A view that notes the touches it is given.
class TouchNoter : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, const Event&) override { began++; }
    void touchesEnded(const TouchSet&, const Event&) override { ended++; }
    void touchesCancelled(const TouchSet&, const Event&) override { cancelled++; }
    int began = 0, ended = 0, cancelled = 0;
};

TEST_F(ScrollViewTest, SlowDragFollowsTheFingerAndStopsWithoutDeceleration)
{
    dragAndRest(Point{160, 400}, Point{160, 200});
    // the hysteresis of the drag's start is not jumped over
    EXPECT_NEAR(sv->contentOffset().y, 200 - ScrollPanGestureRecognizer::kHysteresis, 10);
    EXPECT_EQ(sv->contentOffset().x, 0);
    EXPECT_FALSE(sv->isDragging());
    EXPECT_FALSE(sv->isDecelerating());
    // There is no willBeginDecelerating, because the finger rested for 0.3 s before lifting.
    EXPECT_EQ(rec->joined(), "willBeginDragging willEndDragging didEndDragging");
    EXPECT_GT(rec->offsets.size(), 10u);
}

TEST_F(ScrollViewTest, FlingDeceleratesToTheTargetItAnnounced)
{
    // The finger moves up 200 points in 0.1 s, about 2000 points per second. The reported y
    // velocity is positive because the content moves against the finger, and it is expected to be
    // above 1500.
    drag(Point{160, 500}, Point{160, 300}, 0.1, 6);
    EXPECT_TRUE(sv->isDecelerating());
    EXPECT_GT(rec->velocity.y, 1500) << "content moves against the finger";
    Point target = rec->proposedTarget;
    // The announced target must lie at least 100 points past where the finger let go.
    EXPECT_GT(target.y, sv->contentOffset().y + 100);
    double before = sv->contentOffset().y;
    advance(0.1);
    EXPECT_GT(sv->contentOffset().y, before);
    settle();
    EXPECT_FALSE(sv->isDecelerating());
    // The deceleration must end exactly on the target it announced, not merely near it.
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, target.y);
    EXPECT_EQ(rec->joined(),
              "willBeginDragging willEndDragging didEndDragging:decelerate willBeginDecelerating "
              "didEndDecelerating");
    // the offsets only ever grew on the way
    EXPECT_TRUE(std::is_sorted(rec->offsets.begin(), rec->offsets.end(),
                               [](const Point& a, const Point& b) { return a.y < b.y; }));
}

TEST_F(ScrollViewTest, EdgesRubberBandAndSpringBack)
{
    struct Case {
        const char* name;
        bool bounces;
        Point from, to;
        double restY;
    };
    const Case cases[] = {
        {"pull down at the top", true, {160, 100}, {160, 400}, 0},
        {"pull down, no bounce", false, {160, 100}, {160, 400}, 0},
        {"fling hard into the end", true, {160, 500}, {160, 60}, 2000 - 568},
        {"fling into the end, no bounce", false, {160, 500}, {160, 60}, 2000 - 568},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Top cases start at offset 0. End cases start at 1300, which is 132 short of the largest
        // offset, 2000 - 568 = 1432, so a hard fling runs into the end.
        sv->setContentOffset(Point{0, c.restY == 0 ? 0.0 : 1300.0});
        sv->setBounces(c.bounces);
        // The offsets are cleared so that the min/max scan below sees only this case.
        rec->offsets.clear();
        if (c.restY == 0) {
            // The finger is held down here so the position can be checked while it is still
            // pressed; touchUp comes after the checks.
            drag(c.from, c.to, 0.5, 20, false);
            if (c.bounces) {
                // past the edge the content moves less than the finger
                EXPECT_LT(sv->contentOffset().y, -50);
                // The finger moved 300 points down. An offset between -280 and -50 means the
                // content went past the top but moved less than the finger did.
                EXPECT_GT(sv->contentOffset().y, -(c.to.y - c.from.y) + 20);
            } else {
                EXPECT_EQ(sv->contentOffset().y, 0);
            }
            ui::TouchDispatcher::shared().touchUp(1, c.to);
        } else {
            // 440 points in 0.08 s over 4 steps, lifted at once: a fling hard enough to reach the
            // end.
            drag(c.from, c.to, 0.08, 4);
        }
        settle();
        EXPECT_DOUBLE_EQ(sv->contentOffset().y, c.restY);
        // The sentinels start far outside any real offset, so the first recorded offset replaces
        // both.
        double lo = 1e9, hi = -1e9;
        for (auto& p : rec->offsets) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        // With bouncing, some offset must pass the rest value by more than a point on either side.
        // Without it, every offset stays within 0..1432.
        if (c.bounces)
            EXPECT_TRUE(lo < -1 || hi > c.restY + 1) << "went past the edge";
        else
            EXPECT_TRUE(lo >= 0 && hi <= 2000 - 568) << lo << " " << hi;
    }
}

TEST_F(ScrollViewTest, PagingSettlesOnOnePageAtATime)
{
    // Five pages, each 320 wide, starting on page 1 at offset 320.
    sv->setContentSize(Size{320 * 5, 568});
    sv->setPagingEnabled(true);
    sv->setContentOffset(Point{320, 0});
    struct Case {
        const char* name;
        double dx; // finger travel (negative: to the left, content forward)
        bool fling;
        double page;
    };
    // Slow drags choose the page by distance: 128 points is 40% of a 320 page and stays, while 192
    // points (60%) turns. Quick flicks of only 60 points turn one page in their direction, and a
    // 300-point fling still moves just one page.
    const Case cases[] = {
        {"slow 40% forward stays", -128, false, 1},        {"slow 60% forward turns", -192, false, 2},
        {"quick short flick forward turns", -60, true, 2}, {"quick short flick back turns", 60, true, 0},
        {"hard fling goes one page only", -300, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Point from{160, 300}, to{160 + c.dx, 300};
        if (c.fling)
            drag(from, to, 0.05, 5);
        else
            dragAndRest(from, to);
        settle();
        EXPECT_DOUBLE_EQ(sv->contentOffset().x, c.page * 320);
        // Each case starts again from page 1.
        sv->setContentOffset(Point{320, 0});
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetReportsScrollsAlongTheWay)
{
    // An animated change leaves the offset untouched at the call itself; it moves only as the
    // clock advances.
    sv->setContentOffset(Point{0, 600}, true);
    EXPECT_EQ(sv->contentOffset().y, 0);
    EXPECT_TRUE(sv->isScrollAnimating());
    advance(0.15);
    double mid = sv->contentOffset().y;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 600);
    settle();
    EXPECT_EQ(sv->contentOffset().y, 600);
    EXPECT_GE(rec->offsets.size(), 10u);
    // Only the end of the animation is reported, with no drag or deceleration events.
    EXPECT_EQ(rec->joined(), "didEndScrollingAnimation");

    // a plain change reports once and ends nothing
    rec->events.clear();
    rec->offsets.clear();
    // A non-animated change reports exactly one scroll and no end event.
    sv->setContentOffset(Point{0, 100});
    EXPECT_EQ(rec->offsets.size(), 1u);
    EXPECT_TRUE(rec->events.empty());

    // a plain change during an animation stops it where the code put it
    sv->setContentOffset(Point{0, 900}, true);
    advance(0.1);
    // A plain set in the middle of an animation is expected to stop the animation at 50 without
    // sending didEndScrollingAnimation.
    sv->setContentOffset(Point{0, 50});
    settle();
    EXPECT_EQ(sv->contentOffset().y, 50);
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(ScrollViewTest, DelegateChosenTargetIsWhereTheContentStops)
{
    // The delegate's 44 replaces whatever target the fling proposed.
    rec->overrideTarget = Point{0, 44};
    drag(Point{160, 300}, Point{160, 200}, 0.05, 5);
    settle();
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, 44);
}

TEST_F(ScrollViewTest, DidEndDraggingMayTakeOverWithAnAnimation)
{
    // a list that snaps to a place when the finger lifts (the search bar rule)
    struct Snapper : uitest::ScrollRecorder {
        void scrollViewDidEndDragging(ScrollView& s, bool d) override
        {
            ScrollRecorder::scrollViewDidEndDragging(s, d);
            // An animation to 0 starts inside didEndDragging even though decelerate is true. The
            // expected log shows no willBeginDecelerating afterwards: the animation takes over and
            // ends with didEndScrollingAnimation.
            s.setContentOffset(Point{0, 0}, true);
        }
    };
    auto snap = std::make_shared<Snapper>();
    sv->setDelegate(snap);
    drag(Point{160, 300}, Point{160, 270}, 0.05, 5);
    settle();
    EXPECT_EQ(sv->contentOffset().y, 0);
    EXPECT_EQ(snap->joined(), "willBeginDragging willEndDragging didEndDragging:decelerate didEndScrollingAnimation");
}

TEST_F(ScrollViewTest, TouchStopsAMovingListAndTheTapGoesNowhere)
{
    // The content view covers all 2000 points, so every tap lands on it.
    auto noter = std::make_shared<TouchNoter>(Rect(0, 0, 320, 2000));
    sv->addSubview(noter);
    drag(Point{160, 500}, Point{160, 300}, 0.05, 5);
    advance(0.1);
    ASSERT_TRUE(sv->isDecelerating());
    // The counts are reset so touches from the fling itself are not counted.
    noter->began = noter->ended = noter->cancelled = 0;
    double at = sv->contentOffset().y;
    tap(Point{160, 300});
    settle();
    EXPECT_FALSE(sv->isDecelerating());
    // The touch must stop the content close to where it was; 60 points allows for motion during
    // the 0.05 s tap.
    EXPECT_NEAR(sv->contentOffset().y, at, 60);
    // The tap that stopped the motion does not reach the content as an ended touch.
    EXPECT_EQ(noter->ended, 0);

    // at rest a tap reaches the content
    tap(Point{160, 300});
    EXPECT_EQ(noter->ended, 1);
}

TEST_F(ScrollViewTest, DragAcrossAVerticalListMovesTheOuterPager)
{
    auto pager = std::make_shared<ScrollView>(Rect(0, 0, 320, 568));
    pager->setContentSize(Size{640, 568});
    pager->setPagingEnabled(true);
    root->addSubview(pager);
    sv->removeFromSuperview();
    pager->addSubview(sv);
    // A mostly horizontal drag of 200 points (with 10 points vertical) over the vertical list
    // moves the outer pager to its second page at x = 320, and leaves the list where it was.
    dragAndRest(Point{300, 300}, Point{100, 310});
    settle();
    EXPECT_EQ(sv->contentOffset().y, 0);
    EXPECT_EQ(pager->contentOffset().x, 320);
    // and a vertical drag moves the list, not the pager
    pager->setContentOffset(Point{0, 0});
    // A vertical 100-point drag is taken by the inner list instead.
    dragAndRest(Point{160, 400}, Point{160, 300});
    settle();
    EXPECT_GT(sv->contentOffset().y, 50);
    EXPECT_EQ(pager->contentOffset().x, 0);
}

TEST_F(ScrollViewTest, StatusBarTapScrollsTheOnlyScrollViewThatAsks)
{
    sv->setContentOffset(Point{0, 800});
    auto other = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
    root->addSubview(other);
    // Both views scroll to top by default, so two candidates mean nothing scrolls. Then the other
    // view opts out and the delegate refuses, which also gives false; once the delegate allows,
    // the tap is handled.
    EXPECT_FALSE(ScrollView::handleStatusBarTap(*window)) << "two candidates: none scrolls";
    other->setScrollsToTop(false);
    rec->allowTop = false;
    EXPECT_FALSE(ScrollView::handleStatusBarTap(*window));
    rec->allowTop = true;
    EXPECT_TRUE(ScrollView::handleStatusBarTap(*window));
    settle();
    EXPECT_EQ(sv->contentOffset().y, 0);
    // The scroll to top is animated, so its animation ends before didScrollToTop is reported.
    EXPECT_EQ(rec->joined(), "didEndScrollingAnimation didScrollToTop");
}

TEST_F(ScrollViewTest, InsetsWidenTheRange)
{
    sv->setContentInset(EdgeInsets{64, 0, 49, 0});
    // The insets add to the range: the minimum is minus the top inset, and the maximum is 2000 +
    // 49 - 568 = 1481.
    EXPECT_EQ(sv->minimumContentOffset().y, -64);
    EXPECT_EQ(sv->maximumContentOffset().y, 2000 + 49 - 568);
    sv->setContentOffset(Point{0, -64});
    // Pulling down at -64 rubber-bands, then springs back to -64, not to 0.
    dragAndRest(Point{160, 200}, Point{160, 400});
    settle();
    EXPECT_EQ(sv->contentOffset().y, -64);
    // a short content does not scroll unless it always bounces
    sv->setContentInset(EdgeInsets{});
    sv->setContentSize(Size{320, 300});
    // 300 points of content in a 568-point view gives nothing to scroll.
    EXPECT_FALSE(sv->canScrollVertically());
    sv->setAlwaysBounceVertical(true);
    EXPECT_TRUE(sv->canScrollVertically());
}

TEST_F(ScrollViewTest, ReCentringDuringDecelerationCarriesTheMotionOn)
{
    // an endless strip puts itself back a page while it moves
    sv->setContentSize(Size{320, 568 * 3});
    // The content is three screens tall, starting on the middle one.
    sv->setContentOffset(Point{0, 568});
    drag(Point{160, 400}, Point{160, 350}, 0.05, 5);
    ASSERT_TRUE(sv->isDecelerating());
    Point target = rec->proposedTarget;
    advance(0.05);
    // The offset jumps back 100 points mid-deceleration. The motion is expected to carry on and
    // end 100 points above the target first announced.
    sv->setContentOffset(Point{0, sv->contentOffset().y - 100});
    EXPECT_TRUE(sv->isDecelerating());
    settle();
    EXPECT_NEAR(sv->contentOffset().y, target.y - 100, 0.5);
}

} // namespace
