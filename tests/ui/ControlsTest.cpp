/*
 * Drives sliders, switches, page controls, a spinner and a progress bar through simulated touches
 * on the list fixture's root view, and checks their values, sizes and the control events they
 * send. Each test adds its control to root, attaches a Counter to count events, then mixes
 * gestures with direct setters. Touches are expected to fire events, while setters only clamp or
 * set state and send nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "tests/ui/ScrollTestSupport.h"

using namespace ui;

namespace {

class ControlsTest : public uitest::ListTest {
protected:
    // Counts the events a control sends.
    struct Counter {
        // The counts only grow, so a test resets changed by hand before any phase that checks an
        // exact number.
        int changed = 0, down = 0, upInside = 0;
        void watch(Control& c)
        {
            c.addTarget([this](Control&) { changed++; }, ControlEventValueChanged);
            c.addTarget([this](Control&) { down++; }, ControlEventTouchDown);
            // upInside counts a lift both inside and outside the control, so each finished drag
            // adds one whichever way it ends.
            c.addTarget([this](Control&) { upInside++; }, ControlEventTouchUpInside | ControlEventTouchUpOutside);
        }
    };
};

TEST_F(ControlsTest, SliderFollowsItsThumb)
{
    auto slider = std::make_shared<Slider>(Rect(20, 100, 228, 31));
    slider->setMaximumValue(200);
    root->addSubview(slider);
    Counter count;
    count.watch(*slider);
    // the thumb (28 wide) starts at the left end: dragging it half way sets half the range
    drag(Point{34, 115}, Point{34 + 100, 115}, 0.2, 10);
    // The thumb centre starts at 20 + 28 / 2 = 34, and its travel is 228 - 28 = 200 points. A 100
    // point drag is therefore half of the 0..200 range, which is 100.
    EXPECT_NEAR(slider->value(), 100, 0.5);
    EXPECT_EQ(count.down, 1);
    EXPECT_EQ(count.upInside, 1);
    EXPECT_GE(count.changed, 5) << "continuous: while moving";
    // past the end the value stops at the maximum
    drag(Point{134, 115}, Point{400, 115}, 0.2, 10);
    EXPECT_EQ(slider->value(), 200);

    // not continuous: one event when the finger lifts
    slider->setValue(0);
    slider->setContinuous(false);
    count.changed = 0;
    drag(Point{34, 115}, Point{100, 115}, 0.2, 10);
    EXPECT_EQ(count.changed, 1);
    // the track away from the thumb does not move it
    double v = slider->value();
    // After the last drag the thumb centre sits near x 100, so x 230 is bare track far to its
    // right.
    tap(Point{230, 115});
    EXPECT_EQ(slider->value(), v);
    EXPECT_EQ(count.changed, 1);

    // from code: clamped, no event
    slider->setValue(500);
    EXPECT_EQ(slider->value(), 200);
    // NaN is expected to fall to 0, the minimum at that point. Raising the minimum to 50 then
    // pulls the value up with it.
    slider->setValue(NAN);
    EXPECT_EQ(slider->value(), 0);
    slider->setMinimumValue(50);
    EXPECT_EQ(slider->value(), 50);
    // The count is still 1, because neither setValue nor setMinimumValue sent a value-changed
    // event.
    EXPECT_EQ(count.changed, 1);
}

TEST_F(ControlsTest, SliderThumbKeepsItsDragFromAScrollView)
{
    auto strip = std::make_shared<ScrollView>(Rect(0, 0, 320, 200));
    strip->setContentSize(Size{960, 200});
    root->addSubview(strip);
    auto slider = std::make_shared<Slider>(Rect(20, 100, 228, 31));
    strip->addSubview(slider);
    drag(Point{34, 115}, Point{134, 115}, 0.2, 10);
    EXPECT_EQ(strip->contentOffset().x, 0);
    // No maximum is set, so half travel reading 0.5 implies a 0 to 1 default range. The strip's
    // offset staying 0 shows that the thumb kept the horizontal drag.
    EXPECT_NEAR(slider->value(), 0.5, 0.01);
    // elsewhere the same drag scrolls
    drag(Point{200, 30}, Point{100, 30}, 0.2, 10);
    EXPECT_GT(strip->contentOffset().x, 50);
}

TEST_F(ControlsTest, SwitchFlipsOnTapAndSlide)
{
    auto sw = std::make_shared<Switch>(Rect(100, 100, 0, 0));
    root->addSubview(sw);
    // The zero width and height given in the frame are replaced by the switch's fixed 51 by 31
    // size.
    EXPECT_EQ(sw->bounds().size, (Size{51, 31}));
    Counter count;
    count.watch(*sw);
    tap(Point{125, 115});
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(count.changed, 1);
    // Sliding leftward from x 140 to 105 turns the switch off and counts as a second change.
    drag(Point{140, 115}, Point{105, 115}, 0.2, 6);
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(count.changed, 2);
    // Setting the state from code sends no value-changed event, so the count stays 2.
    sw->setOn(true, true);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(count.changed, 2);
}

TEST_F(ControlsTest, PageControlDotsAreItsSubviews)
{
    auto pc = std::make_shared<PageControl>(Rect(0, 500, 320, 37));
    root->addSubview(pc);
    pc->setNumberOfPages(5);
    pc->setCurrentPage(2);
    pc->setPageIndicatorTintColor(Color::white(1, 0.6));
    pc->layoutIfNeeded();
    ASSERT_EQ(pc->subviews().size(), 5u);
    // 5 dots of 7 with 9 between: 71 wide, centred
    EXPECT_EQ(pc->subviews()[0]->frame(), Rect((320 - 71) / 2.0, 15, 7, 7));
    // The current page (2) is drawn white and the others take the 0.6 alpha tint. Dot 0 sits at x
    // (320 - 71) / 2 = 124.5 and y (37 - 7) / 2 = 15.
    EXPECT_EQ(pc->subviews()[2]->backgroundColor(), Color::white());
    EXPECT_EQ(pc->subviews()[3]->backgroundColor(), Color::white(1, 0.6));
    EXPECT_EQ(pc->sizeForNumberOfPages(5).width, 71);

    Counter count;
    count.watch(*pc);
    // A tap right of the dots' centre moves one page forward and a tap left of it moves one page
    // back; each sends a value-changed event.
    tap(Point{300, 518});
    EXPECT_EQ(pc->currentPage(), 3);
    tap(Point{20, 518});
    EXPECT_EQ(pc->currentPage(), 2);
    EXPECT_EQ(count.changed, 2);

    // pictures for dots take the pictures' sizes
    pc->setCurrentPageIndicatorImage(Image::fromColor(Color::black(), Size{12, 4}));
    pc->layoutIfNeeded();
    EXPECT_EQ(pc->subviews()[2]->frame().size, (Size{12, 4}));
    // With one page and hidesForSinglePage set, the lone dot stays a subview but is hidden.
    pc->setNumberOfPages(1);
    pc->setHidesForSinglePage(true);
    EXPECT_EQ(pc->subviews().size(), 1u);
    EXPECT_TRUE(pc->subviews()[0]->isHidden());
}

TEST_F(ControlsTest, ActivityIndicatorSpinsOnlyWhileAnimating)
{
    auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicatorStyle::WhiteLarge);
    root->addSubview(spinner);
    EXPECT_EQ(spinner->bounds().size, (Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    // The rotation must differ between two instants 0.25 seconds apart while animating, and must
    // return to 0 once stopped.
    advance(0.25);
    double a = spinner->presentationRotation();
    advance(0.25);
    EXPECT_NE(spinner->presentationRotation(), a);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_EQ(spinner->presentationRotation(), 0);
}

TEST_F(ControlsTest, ProgressIsClamped)
{
    ProgressView p(Rect(0, 0, 100, 2));
    // Each pair is an input and the expected progress: below 0 gives 0, above 1 gives 1, and NaN
    // gives 0.
    const std::pair<double, double> cases[] = {{0.25, 0.25}, {-1, 0}, {3, 1}, {NAN, 0}};
    for (auto [in, out] : cases) {
        p.setProgress(in, true);
        EXPECT_EQ(p.progress(), out) << in;
    }
}

} // namespace
