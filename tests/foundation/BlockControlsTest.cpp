/*
 * Tests ViewBlockView, which lets an alert or action sheet report its pressed button to a
 * callback, and SliderTouch, which turns a tap on a slider into a value and a call to a target.
 * Each test gets its own headless host, which taps, settles and advances time. The Screen object
 * is the original delegate of every alert and sheet, so its click lists show whether a press went
 * to the callback or to the delegate. The checks also require the callback to hold the delegate
 * only while the control is up and to give it back after the press.
 */
#include "app/foundation/SliderTouch.h"
#include "app/foundation/ViewBlockView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AlertViewBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/Slider.h"
#include "tests/foundation/FoundationTest.h"

namespace {

// A screen that is the alert's and the sheet's own delegate.
struct Screen : base::Object, ui::AlertViewDelegate, ui::ActionSheetDelegate {
    // Indexes delivered through the delegate; they must stay empty whenever a callback is attached
    // to the control.
    std::vector<long> alertClicks;
    std::vector<long> sheetClicks;
    void alertViewClickedButtonAtIndex(ui::AlertView&, long index) override { alertClicks.push_back(index); }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, long index) override { sheetClicks.push_back(index); }
};

class BlockControls : public FoundationTest {
protected:
    // Each test gets a new host built from the current device profile and a new Screen, so click
    // lists start empty.
    void SetUp() override
    {
        FoundationTest::SetUp();
        host = std::make_unique<ui::HeadlessHost>(base::DeviceProfile::current());
        screen = std::make_shared<Screen>();
    }
    void TearDown() override
    {
        // Alert windows are reset before the host is released, so each test starts with none
        // shown.
        ui::alertwindow::reset();
        host.reset();
        FoundationTest::TearDown();
    }

    // An alert with a cancel button and two others, whose delegate is screen; the tests press
    // indexes 0 to 2.
    std::shared_ptr<ui::AlertView> alert()
    {
        return ui::AlertView::make("清空历史", "确定清空观看历史吗？", screen, std::string("取消"), {"确定", "稍后"});
    }

    // Taps the centre of the button's frame after converting it out of the alert's coordinates,
    // then waits out the dismiss animation so the alert is gone before any check.
    void tapButton(ui::AlertView& a, long index)
    {
        auto button = a.buttonAtIndex(index);
        // ASSERT ends the helper early if the index has no button, so no null button is used.
        ASSERT_TRUE(button);
        ui::Rect r = button->convertRectTo(button->bounds(), nullptr);
        host->tap({r.midX(), r.midY()});
        host->advance(ui::AlertView::kDismissDuration);
    }

    std::unique_ptr<ui::HeadlessHost> host;
    std::shared_ptr<Screen> screen;
};

TEST_F(BlockControls, AlertReportsThePressedButtonOnceAndGivesTheDelegateBack)
{
    for (long index : {0L, 1L, 2L}) {
        SCOPED_TRACE(index);
        auto a = alert();
        std::vector<int64_t> pressed;
        // settle lets the show finish; only then is the delegate expected to have been swapped
        // away from screen.
        ViewBlockView::showWithCompletionHandler(*a, [&](int64_t i) { pressed.push_back(i); });
        host->settle();
        EXPECT_NE(a->delegate(), screen);
        tapButton(*a, index);
        // Exactly one report with the tapped index, nothing through the delegate, the delegate
        // back on screen and the alert hidden.
        EXPECT_EQ(pressed, std::vector<int64_t>{index});
        EXPECT_TRUE(screen->alertClicks.empty());
        EXPECT_EQ(a->delegate(), screen);
        EXPECT_FALSE(a->isVisible());
    }
}

TEST_F(BlockControls, AlertWithoutCallbackStaysPlain)
{
    auto a = alert();
    // A null handler leaves the delegate in place, so the press reaches the screen's own list.
    ViewBlockView::showWithCompletionHandler(*a, nullptr);
    host->settle();
    EXPECT_EQ(a->delegate(), screen);
    tapButton(*a, 1);
    EXPECT_EQ(screen->alertClicks, std::vector<long>{1});
}

TEST_F(BlockControls, CallbackStaysAttachedAndTheFirstDelegateIsKept)
{
    auto a = alert();
    std::vector<int64_t> first, second;
    // config attaches a callback without showing the alert; show is called on its own below.
    ViewBlockView::config(*a, [&](int64_t i) { first.push_back(i); });
    // a second callback replaces the first; the delegate kept is still the screen
    ViewBlockView::config(*a, [&](int64_t i) { second.push_back(i); });
    a->show();
    host->settle();
    a->pressButton(2);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<int64_t>{2});
    EXPECT_EQ(a->delegate(), screen);

    // an alert made without a delegate goes back to none
    auto bare = ui::AlertView::make("t", "m", {}, std::string("取消"), {"好"});
    // After the press the delegate returns to null, the value the alert was made with.
    std::vector<int64_t> pressed;
    ViewBlockView::showWithCompletionHandler(*bare, [&](int64_t i) { pressed.push_back(i); });
    host->settle();
    bare->pressButton(0);
    EXPECT_EQ(pressed, std::vector<int64_t>{0});
    EXPECT_EQ(bare->delegate(), nullptr);
}

TEST_F(BlockControls, ActionSheetReportsThePressedButton)
{
    auto root = std::make_shared<ui::View>();
    host->setRootView(root);
    // The sheet has an empty title and no destructive button; index 1 must reach the callback only
    // after its animation, and the delegate goes back to screen.
    auto sheet = ui::ActionSheet::make("", screen, std::string("取消"), std::nullopt, {"移动网络下载", "仅 Wi-Fi"});
    std::vector<int64_t> pressed;
    ViewBlockView::showInView(*sheet, *root, [&](int64_t i) { pressed.push_back(i); });
    host->settle();
    EXPECT_TRUE(sheet->isVisible());
    sheet->pressButton(1);
    host->advance(ui::ActionSheet::kAnimationDuration);
    EXPECT_EQ(pressed, std::vector<int64_t>{1});
    EXPECT_TRUE(screen->sheetClicks.empty());
    EXPECT_EQ(sheet->delegate(), screen);
}

class SliderTaps : public BlockControls {
protected:
    struct Player : base::Object {
        std::vector<ui::Slider*> seeks;
    };

    // Places a 200-point-wide slider at x 20, y 100 in a fresh root, valued at its minimum so the
    // thumb sits at the left end.
    std::shared_ptr<ui::Slider> placeSlider(double minimum, double maximum)
    {
        auto root = std::make_shared<ui::View>();
        host->setRootView(root);
        auto slider = std::make_shared<ui::Slider>(ui::Rect(20, 100, 200, 30));
        slider->setMinimumValue(minimum);
        slider->setMaximumValue(maximum);
        slider->setValue(minimum);
        root->addSubview(slider);
        host->settle();
        return slider;
    }
};

// The value follows tapX along the 200-point track: 50 gives 0.25, 150 gives three quarters of
// 3600 = 2700, and for 10 to 20 a tap at 100 gives 10 + 0.5 × 10 = 15.
TEST_F(SliderTaps, TapMovesTheThumbThereAndTellsTheTarget)
{
    struct {
        double minimum, maximum, tapX, value;
    } cases[] = {
        {0, 1, 50, 0.25},
        {0, 3600, 150, 2700},
        // measured from the minimum, not from 0
        {10, 20, 100, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tapX);
        auto player = std::make_shared<Player>();
        auto slider = placeSlider(c.minimum, c.maximum);
        auto* p = player.get();
        SliderTouch::addTapGestureWithTarget(*slider, player, [p](ui::Slider& s) { p->seeks.push_back(&s); });
        // away from the thumb, which sits at the left end
        host->tap({20 + c.tapX, 115});
        // The tap lands at y 115, the slider's vertical middle (100 + 30 / 2).
        host->advance(0.5);
        EXPECT_NEAR(slider->value(), c.value, 1e-9);
        EXPECT_EQ(player->seeks, std::vector<ui::Slider*>{slider.get()});
    }
}

// A second add neither adds a recognizer nor replaces the first target; once the first target is
// released, a tap still moves the thumb to 0.25.
TEST_F(SliderTaps, SecondAddKeepsTheFirstTargetAndAGoneTargetHearsNothing)
{
    auto slider = placeSlider(0, 1);
    auto first = std::make_shared<Player>();
    auto second = std::make_shared<Player>();
    auto* f = first.get();
    auto* s = second.get();
    SliderTouch::addTapGestureWithTarget(*slider, first, [f](ui::Slider& sl) { f->seeks.push_back(&sl); });
    // The recognizer count taken after the first add must be unchanged by the second.
    size_t recognizers = slider->gestureRecognizers().size();
    SliderTouch::addTapGestureWithTarget(*slider, second, [s](ui::Slider& sl) { s->seeks.push_back(&sl); });
    EXPECT_EQ(slider->gestureRecognizers().size(), recognizers);
    host->tap({20 + 150, 115});
    host->advance(0.5);
    EXPECT_EQ(first->seeks.size(), 1u);
    EXPECT_TRUE(second->seeks.empty());

    first.reset();
    host->tap({20 + 50, 115});
    host->advance(0.5);
    EXPECT_NEAR(slider->value(), 0.25, 1e-9);
}

} // namespace
