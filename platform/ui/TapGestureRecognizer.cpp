/*
 * Recognises taps by following touch callbacks only while the state is Possible. touchesBegan
 * counts fingers and checks that each later finger lands near the first one, touchesMoved and
 * touchesEnded fail the gesture once a touch drifts past kMaxMovement from where it went down, and
 * the lift of the last finger counts one tap. Between taps a timer on the main run loop fails the
 * gesture if the next tap does not begin within kMaxTapInterval. reset clears the counters and the
 * timer so the next gesture starts fresh.
 */
#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

namespace {
double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
// A later tap of a multi-tap gesture lands near the first.
constexpr double kMaxTapSpread = 45;
} // namespace

TapGestureRecognizer::~TapGestureRecognizer()
{
    cancelTimer();
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    if (state() != GestureRecognizerState::Possible)
        return;
    // A finger coming down stops the wait between taps, so the timer cannot fail a tap that has
    // already started.
    cancelTimer();
    for (auto& t : touches) {
        Point p = t->locationInWindow();
        // The first finger of the first tap sets the anchor, and every later finger of any tap
        // must land within 45 points of it; a second tap 50 points away fails the gesture.
        if (m_tapsDone == 0 && m_fingersDown == 0)
            m_start = p;
        else if (distance(p, m_start) > kMaxTapSpread) {
            failNow();
            return;
        }
        m_lastLocation = p;
    }
    m_fingersDown += int(touches.size());
    // Keeps the peak finger count of this tap, because fingers may lift one at a time;
    // touchesEnded checks the peak, not the count at the final lift.
    if (m_fingersDown > m_maxFingers)
        m_maxFingers = m_fingersDown;
    if (m_fingersDown > m_touchesRequired)
        failNow();
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    if (state() != GestureRecognizerState::Possible)
        return;
    for (auto& t : touches) {
        // movement from where this finger went down
        Point down = t->downLocation();
        if (distance(t->locationInWindow(), down) > kMaxMovement) {
            failNow();
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    if (state() != GestureRecognizerState::Possible)
        return;
    for (auto& t : touches) {
        if (distance(t->locationInWindow(), t->downLocation()) > kMaxMovement) {
            failNow();
            return;
        }
        m_lastLocation = t->locationInWindow();
    }
    // Counts down the lifted fingers; the tap is judged only once none remain down.
    m_fingersDown -= int(touches.size());
    if (m_fingersDown > 0)
        return;
    // Clamps to zero in case more touches end than began here.
    m_fingersDown = 0;
    // Example: two fingers required but only one was ever down, so the peak is 1, not 2, and the
    // gesture fails.
    if (m_maxFingers != m_touchesRequired) {
        failNow();
        return;
    }
    // The peak is cleared so the next tap is counted on its own.
    m_maxFingers = 0;
    ++m_tapsDone;
    if (m_tapsDone >= m_tapsRequired) {
        setState(GestureRecognizerState::Recognized);
        return;
    }
    // More taps are needed, so wait kMaxTapInterval for the next touchesBegan.
    armTimer();
}

void TapGestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    if (state() == GestureRecognizerState::Possible)
        failNow();
}

void TapGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    cancelTimer();
    m_tapsDone = 0;
    m_fingersDown = 0;
    m_maxFingers = 0;
}

Point TapGestureRecognizer::locationInView(const View* view) const
{
    if (numberOfTouches() > 0)
        return GestureRecognizer::locationInView(view);
    // after lift-off: where the last tap was
    if (!view)
        return m_lastLocation;
    // m_lastLocation is in window coordinates, so it is converted from the topmost superview of
    // the given view.
    const View* root = view;
    while (root->superviewPtr())
        root = root->superviewPtr();
    return view->convertPointFrom(m_lastLocation, root);
}

void TapGestureRecognizer::failNow()
{
    cancelTimer();
    setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::armTimer()
{
    cancelTimer();
    // The weak pointer lets a late callback do nothing once the recognizer is gone.
    std::weak_ptr<base::Object> weak = weak_from_this();
    m_timer = base::RunLoop::main().schedule(kMaxTapInterval, [weak, this] {
        if (weak.expired())
            return;
        // Cleared first so a later cancelTimer does not cancel a timer that has already fired.
        m_timer = 0;
        if (state() == GestureRecognizerState::Possible)
            setState(GestureRecognizerState::Failed);
    });
}

void TapGestureRecognizer::cancelTimer()
{
    // Zero means no timer is pending.
    if (m_timer) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
}

} // namespace ui
