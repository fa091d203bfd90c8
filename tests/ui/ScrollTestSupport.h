/*
 * Shared fixtures for the scroll and list tests. ListTest resets the shared touch dispatcher and
 * main screen, applies a device profile, and shows an empty root view in a key window. Its drag,
 * dragAndRest and tap helpers send touch down, move and up for touch id 1 through the shared
 * dispatcher, advancing the test clock between events, so the timing decides whether a gesture
 * reads as a fling, a resting drag or a tap. ScrollRecorder is a scroll view delegate that logs
 * each callback as a word, every reported offset, and the velocity and target of the last drag
 * end; it can also replace that target or refuse a scroll to top.
 */
#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/DeviceProfile.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnv.h"

namespace uitest {

// A window on a 320 x 568 screen with a root view, and a finger to drive it.
class ListTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Resetting the shared dispatcher and screen before building the window keeps touches or
        // screen state left by an earlier test out of this one, and TearDown does the same so the
        // next test also starts clean.
        ui::TouchDispatcher::shared().reset();
        ui::Screen::main().reset();
        ui::Screen::main().setProfile(*base::DeviceProfile::named("640x1136"));
        window = std::make_shared<ui::Window>();
        root = std::make_shared<ui::View>();
        window->setRootView(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        ui::TouchDispatcher::shared().reset();
        ui::Screen::main().reset();
        // The views are released before the base teardown runs.
        root.reset();
        window.reset();
        AppTest::TearDown();
    }

    // A finger from one point to another in `steps` moves over `seconds`, then (unless
    // hold) lifted at once: a fling keeps its speed to the end.
    void drag(ui::Point from, ui::Point to, double seconds = 0.2, int steps = 12, bool lift = true)
    {
        auto& d = ui::TouchDispatcher::shared();
        d.touchDown(1, from);
        // Each step advances the clock by seconds / steps before moving, so on step i == steps the
        // finger is exactly at `to`; with the defaults, 0.2 s over 12 steps moves a twelfth of the
        // way about every 0.0167 s. The lift that follows comes with no further clock advance, so
        // the last move's speed is still the finger's speed when it leaves.
        for (int i = 1; i <= steps; ++i) {
            advance(seconds / steps);
            double f = double(i) / steps;
            d.touchMove(1, ui::Point{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        if (lift)
            d.touchUp(1, to);
    }
    // A slow drag whose finger rests before lifting: no fling.
    void dragAndRest(ui::Point from, ui::Point to)
    {
        // Half a second over 20 steps with no lift, then 0.3 s with the finger held still, so the
        // finger has stopped by the time it goes up.
        drag(from, to, 0.5, 20, false);
        advance(0.3);
        ui::TouchDispatcher::shared().touchUp(1, to);
    }
    void tap(ui::Point p)
    {
        auto& d = ui::TouchDispatcher::shared();
        d.touchDown(1, p);
        // The finger stays in one place for 0.05 s between down and up.
        advance(0.05);
        d.touchUp(1, p);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> root;
};

// Writes down what a scroll view tells its delegate.
class ScrollRecorder : public virtual ui::ScrollViewDelegate {
public:
    // Every scroll report appends the offset at that moment, so tests can check the whole path
    // taken and not only where it ended.
    void scrollViewDidScroll(ui::ScrollView& sv) override { offsets.push_back(sv.contentOffset()); }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { events.push_back("willBeginDragging"); }
    // Both velocity and proposedTarget are taken before any override. If overrideTarget is set, it
    // is written back through the reference, which changes where the deceleration ends.
    void scrollViewWillEndDragging(ui::ScrollView&, ui::Point v, ui::Point& target) override
    {
        events.push_back("willEndDragging");
        velocity = v;
        proposedTarget = target;
        if (overrideTarget)
            target = *overrideTarget;
    }
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override
    {
        // The decelerate flag is folded into the event name so that joined() shows it.
        events.push_back(decelerate ? "didEndDragging:decelerate" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
    // allowTop lets a test refuse the status bar scroll to top for this view.
    bool scrollViewShouldScrollToTop(ui::ScrollView&) override { return allowTop; }
    void scrollViewDidScrollToTop(ui::ScrollView&) override { events.push_back("didScrollToTop"); }

    // The events are joined with single spaces and no leading space, giving an empty string when
    // nothing was recorded.
    std::string joined() const
    {
        std::string s;
        for (auto& e : events)
            s += (s.empty() ? "" : " ") + e;
        return s;
    }

    std::vector<std::string> events;
    std::vector<ui::Point> offsets;
    ui::Point velocity;
    ui::Point proposedTarget;
    std::optional<ui::Point> overrideTarget;
    bool allowTop = true;
};

} // namespace uitest
