/*
 * Recognises a swipe by comparing the centroid of the current touches with the centroid taken when
 * touches began. The first touchesBegan starts a run-loop timer that fails the recogniser after
 * kMaximumDuration. touchesMoved recognises as soon as an accepted direction is travelled far and
 * straight enough, and fails on clear movement in a refused direction. Lifting or cancelling while
 * still Possible fails it, and reset cancels the timer and clears the per-gesture state.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include <cmath>

#include "platform/base/RunLoop.h"

namespace ui {

SwipeGestureRecognizer::~SwipeGestureRecognizer()
{
    if (m_timer)
        base::RunLoop::main().cancel(m_timer);
}

Point SwipeGestureRecognizer::centroid() const
{
    // Averages the touches' window positions; with no touches it returns the start point.
    const auto& t = touches();
    if (t.empty())
        return m_start;
    double x = 0, y = 0;
    for (auto& touch : t) {
        x += touch->locationInWindow().x;
        y += touch->locationInWindow().y;
    }
    return {x / double(t.size()), y / double(t.size())};
}

void SwipeGestureRecognizer::fail()
{
    if (m_timer) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
    // Only a Possible recogniser moves to Failed, so a late timer or a lift after recognition
    // changes nothing.
    if (state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event& event)
{
    if (state() != GestureRecognizerState::Possible)
        return;
    if (int(numberOfTouches()) > m_touchesRequired) {
        fail();
        return;
    }
    // Each added finger re-bases the start at the new centroid, but the clock and timer start with
    // the first finger only. The callback checks the weak reference, so it does nothing once the
    // recogniser is gone.
    m_start = centroid();
    if (!m_started) {
        m_started = true;
        m_startTime = event.timestamp();
        // too slow once the time runs out without a stroke
        std::weak_ptr<base::Object> weak = weak_from_this();
        m_timer = base::RunLoop::main().schedule(kMaximumDuration, [weak, this] {
            if (weak.expired())
                return;
            m_timer = 0;
            fail();
        });
    }
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event& event)
{
    if (state() != GestureRecognizerState::Possible || int(numberOfTouches()) != m_touchesRequired)
        return;
    // Elapsed time is also checked on each move, against the first touch's timestamp.
    if (event.timestamp() - m_startTime > kMaximumDuration) {
        fail();
        return;
    }
    Point p = centroid();
    double dx = p.x - m_start.x, dy = p.y - m_start.y;
    struct Dir {
        unsigned bit;
        double along, across;
    } dirs[] = {{SwipeDirectionRight, dx, dy},
                {SwipeDirectionLeft, -dx, dy},
                {SwipeDirectionUp, -dy, dx},
                {SwipeDirectionDown, dy, dx}};
    for (auto& d : dirs) {
        if (!(m_direction & d.bit))
            continue;
        // Directions are tried right, left, up, down, and the first accepted match wins. Example
        // with right accepted: dx 60 and dy 20 give along 60 ≥ 50 and across 20 ≤ 30, so the swipe
        // is recognised.
        if (d.along >= kMinimumDistance && std::fabs(d.across) <= d.along * kMaximumSlope) {
            m_recognized = d.bit;
            if (m_timer) {
                base::RunLoop::main().cancel(m_timer);
                m_timer = 0;
            }
            setState(GestureRecognizerState::Recognized);
            return;
        }
    }
    // going a way it does not accept
    for (auto& d : dirs) {
        // With only right accepted, dx -25 and dy 5 give the left direction an along of 25, which
        // exceeds 20, with an across of 5 below it, so the recogniser fails.
        if (!(m_direction & d.bit) && d.along > kWrongWayDistance && std::fabs(d.across) < d.along) {
            fail();
            return;
        }
    }
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event&)
{
    // Lifting before recognition fails the recogniser.
    fail();
}

void SwipeGestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    fail();
}

void SwipeGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    if (m_timer) {
        base::RunLoop::main().cancel(m_timer);
        m_timer = 0;
    }
    m_started = false;
    m_recognized = 0;
}

} // namespace ui
