/*
 * Tests touch delivery in a HeadlessHost with a root view. recordingControl builds controls that
 * log each touch control event as "name:event". TouchTestTouchLog logs the raw touch callbacks it
 * receives, and PassThroughView lets hits on itself fall through to views below. Each test drives
 * taps, presses, moves and drags through the host, then compares the shared log. Touches are given
 * ids so two fingers can overlap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Event.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnv.h"

using namespace ui;

namespace {

// Maps a single event flag to a short label. Any other value gives "?".
std::string eventName(unsigned e)
{
    switch (e) {
    case ControlEventTouchDown: return "down";
    case ControlEventTouchDownRepeat: return "repeat";
    case ControlEventTouchDragInside: return "drag-in";
    case ControlEventTouchDragOutside: return "drag-out";
    case ControlEventTouchDragEnter: return "enter";
    case ControlEventTouchDragExit: return "exit";
    case ControlEventTouchUpInside: return "up-in";
    case ControlEventTouchUpOutside: return "up-out";
    case ControlEventTouchCancel: return "cancel";
    default: return "?";
    }
}

// Records each control event it sends.
std::shared_ptr<Control> recordingControl(Rect frame, std::vector<std::string>& log, const std::string& name)
{
    auto c = std::make_shared<Control>(frame);
    // Shifting the bit walks every single flag from TouchDown up to TouchCancel, registering one
    // target per flag. The targets keep a reference to log, so the log must outlive the control.
    for (unsigned e = ControlEventTouchDown; e <= ControlEventTouchCancel; e <<= 1)
        c->addTarget([&log, name, e](Control&) { log.push_back(name + ":" + eventName(e)); }, e);
    return c;
}

// Records the raw touches it gets.
class TouchTestTouchLog : public View {
public:
    explicit TouchTestTouchLog(Rect f, std::vector<std::string>& log, std::string name)
        : View(f)
        , m_log(log)
        , m_name(std::move(name))
    {
    }
    void touchesBegan(const TouchSet& t, const Event&) override
    {
        // The location is in this view's own coordinates. A cell at y = 100 tapped at (20, 120)
        // logs 20,20.
        Point p = t.front()->locationInView(this);
        m_log.push_back(m_name + ":began@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    void touchesMoved(const TouchSet&, const Event&) override { m_log.push_back(m_name + ":moved"); }
    void touchesEnded(const TouchSet&, const Event&) override { m_log.push_back(m_name + ":ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { m_log.push_back(m_name + ":cancelled"); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

class PassThroughView : public View {
public:
    using View::View;
    std::shared_ptr<View> hitTest(Point p, const Event* e) override
    {
        auto hit = View::hitTest(p, e);
        // A hit on the view itself becomes nullptr, so touches reach views underneath while its
        // subviews can still be hit.
        return hit.get() == this ? nullptr : hit;
    }
};

class TouchTest : public testsupport::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        host = std::make_unique<HeadlessHost>(*base::DeviceProfile::named("750x1334"));
        root = std::make_shared<View>();
        host->setRootView(root);
    }
    void TearDown() override
    {
        // The host is released before the base teardown runs.
        host.reset();
        AppTest::TearDown();
    }
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<View> root;
    std::vector<std::string> log;
};

} // namespace

TEST_F(TouchTest, ControlEventsOfTapsAndDrags)
{
    auto button = recordingControl(Rect(100, 100, 80, 40), log, "b");
    root->addSubview(button);
    host->tap({120, 110});
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:up-in"}));
    // Highlighting lasts only while the touch is down.
    EXPECT_FALSE(button->isHighlighted());

    // out past the 70-point margin and back in, then lifted outside
    log.clear();
    // Moving the clock forward keeps the earlier tap from counting as a repeat.
    advance(1);
    host->touchDown({120, 110});
    EXPECT_TRUE(button->isHighlighted());
    host->touchMove({120, 200});
    host->touchMove({120, 260});
    EXPECT_FALSE(button->isHighlighted());
    host->touchMove({120, 150});
    host->touchUp({120, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:drag-in", "b:exit", "b:enter", "b:up-out"}));

    // a quick second tap at the same place repeats
    log.clear();
    advance(1);
    host->tap({120, 110});
    // A second tap 0.2 later and one point away counts as a repeat, logged right after its down.
    advance(0.2);
    host->tap({121, 111});
    EXPECT_EQ(log, (std::vector<std::string>{"b:down", "b:up-in", "b:down", "b:repeat", "b:up-in"}));
}

TEST_F(TouchTest, PassThroughOverlayAndDisabledControl)
{
    auto under = std::make_shared<TouchTestTouchLog>(Rect(0, 0, 375, 667), log, "under");
    auto overlay = std::make_shared<PassThroughView>(Rect(0, 0, 375, 667));
    auto button = recordingControl(Rect(300, 600, 60, 40), log, "b");
    root->addSubview(under);
    root->addSubview(overlay);
    overlay->addSubview(button);
    host->tap({50, 60});
    // The first tap passes through the overlay to the view below. The second still reaches the
    // button inside the overlay.
    host->tap({310, 610});
    EXPECT_EQ(log, (std::vector<std::string>{"under:began@50,60", "under:ended", "b:down", "b:up-in"}));

    // a disabled control hands its touches to the next responder
    log.clear();
    auto container = std::make_shared<TouchTestTouchLog>(Rect(0, 100, 375, 100), log, "cell");
    auto disabled = recordingControl(Rect(10, 10, 50, 50), log, "d");
    root->addSubview(container);
    container->addSubview(disabled);
    disabled->setEnabled(false);
    // The touch lands on the disabled control. It arrives at the cell as (20, 20) in the cell's
    // coordinates.
    host->tap({20, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"cell:began@20,20", "cell:ended"}));
}

TEST_F(TouchTest, ExclusiveTouchKeepsOtherFingersOut)
{
    auto row1 = recordingControl(Rect(0, 0, 375, 100), log, "r1");
    auto row2 = recordingControl(Rect(0, 100, 375, 100), log, "r2");
    row1->setExclusiveTouch(true);
    row2->setExclusiveTouch(true);
    auto plain = recordingControl(Rect(0, 300, 375, 100), log, "p");
    root->addSubview(row1);
    root->addSubview(row2);
    root->addSubview(plain);

    // a second finger on another view while an exclusive one tracks gets nothing
    host->touchDown({10, 10}, 0);
    host->touchDown({10, 350}, 1);
    host->touchUp({10, 350}, 1);
    host->touchUp({10, 10}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"r1:down", "r1:up-in"}));

    // and an exclusive view is not entered while another view tracks
    log.clear();
    host->touchDown({10, 350}, 0);
    host->touchDown({10, 150}, 1);
    host->touchUp({10, 150}, 1);
    host->touchUp({10, 350}, 0);
    // Finger 1 lands on exclusive row2 while the plain control tracks finger 0, so row2 receives
    // nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"p:down", "p:up-in"}));

    // without the flag two views track at once
    log.clear();
    row1->setExclusiveTouch(false);
    row2->setExclusiveTouch(false);
    host->touchDown({10, 10}, 0);
    host->touchDown({10, 150}, 1);
    host->touchUp({10, 150}, 1);
    host->touchUp({10, 10}, 0);
    // Without exclusivity both rows track at once, and each finger's events come in the order they
    // happen.
    EXPECT_EQ(log, (std::vector<std::string>{"r1:down", "r2:down", "r2:up-in", "r1:up-in"}));
}

TEST_F(TouchTest, RawTouchesGoUpTheResponderChainUntilHandled)
{
    auto cell = std::make_shared<TouchTestTouchLog>(Rect(0, 0, 375, 100), log, "cell");
    auto label = std::make_shared<View>(Rect(10, 10, 100, 20));
    cell->addSubview(label);
    root->addSubview(cell);
    // The label does not handle touches, so they go up to the cell. The two steps give two "moved"
    // entries.
    host->drag({20, 20}, {40, 20}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"cell:began@20,20", "cell:moved", "cell:moved", "cell:ended"}));
}
