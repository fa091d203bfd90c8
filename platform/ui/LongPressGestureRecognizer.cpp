/*
 * Recognizes a press held by the required number of touches. Reaching that count arms a main run
 * loop timer, which moves the state from Possible to Began after the minimum duration. Moving too
 * far, adding touches or lifting first makes it fail instead. Once begun, moves report Changed,
 * lifting reports Ended and cancellation reports Cancelled. Each of these endings, and reset,
 * cancels the pending timer so that it cannot fire into a later gesture.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

#include "platform/base/RunLoop.h"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    // The scheduled closure captures this, so the timer is cancelled here as well as guarded by
    // the weak check.
    cancelTimer();
}

bool LongPressGestureRecognizer::isActive() const
{
    return state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed;
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&)
{
    if (state() != GestureRecognizerState::Possible)
        return;
    // A touch beyond the required count fails at once. Fewer touches wait without a timer, and
    // only reaching the exact count arms it.
    if (int(numberOfTouches()) > m_touchesRequired) {
        cancelTimer();
        setState(GestureRecognizerState::Failed);
        return;
    }
    if (int(numberOfTouches()) == m_touchesRequired)
        armTimer();
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    if (isActive()) {
        setState(GestureRecognizerState::Changed);
        return;
    }
    if (state() != GestureRecognizerState::Possible)
        return;
    for (auto& t : touches) {
        Point a = t->locationInWindow(), b = t->downLocation();
        // The distance is measured in a straight line from each touch's own down location. For
        // example, a move of (6, 8) is exactly 10 and does not exceed the default, so the press
        // survives.
        if (std::hypot(a.x - b.x, a.y - b.y) > m_allowableMovement) {
            cancelTimer();
            setState(GestureRecognizerState::Failed);
            return;
        }
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&)
{
    cancelTimer();
    // Lifting before the timer fired fails the press. Lifting after it began ends the press.
    if (isActive())
        setState(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    cancelTimer();
    if (isActive())
        setState(GestureRecognizerState::Cancelled);
    else if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void LongPressGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    cancelTimer();
}

void LongPressGestureRecognizer::armTimer()
{
    cancelTimer();
    std::weak_ptr<base::Object> weak = weak_from_this();
    // If the recognizer is already destroyed, the weak check stops the closure before it touches
    // this.
    m_timer = base::RunLoop::main().schedule(m_minimumDuration, [weak, this] {
        if (weak.expired())
            return;
        // The id is spent, so it is cleared before any state change; a later cancelTimer then does
        // not cancel a stale id.
        m_timer = 0;
        // The closure checks again, because the state or the touch count may have changed between
        // arming and firing.
        if (state() == GestureRecognizerState::Possible && int(numberOfTouches()) == m_touchesRequired)
            setState(GestureRecognizerState::Began);
    });
}

void LongPressGestureRecognizer::cancelTimer()
{
    if (m_timer) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
}

} // namespace ui
