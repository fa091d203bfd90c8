/*
 * Follows the distance between the first two tracked touches and reports it as a scale.
 * touchesBegan records the start distance once two fingers are down. Each move computes the scale
 * as m_base times the current distance over the start distance, and a velocity from the previous
 * event. The pinch begins once the distance differs from the start by more than kHysteresis, and
 * lifting any finger ends an active pinch. A start distance of 0 means not yet started, and
 * reset() restores it.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <cmath>

namespace ui {

PinchGestureRecognizer::~PinchGestureRecognizer() = default;

bool PinchGestureRecognizer::isActive() const
{
    return state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed;
}

// Returns 0 with fewer than two touches; that 0 is the same value that marks the pinch as not
// started.
double PinchGestureRecognizer::distance() const
{
    const auto& t = touches();
    if (t.size() < 2)
        return 0;
    Point a = t[0]->locationInWindow(), b = t[1]->locationInWindow();
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Rebases, so later scales multiply from `scale`. After setScale(2) at a distance of 100, a
// distance of 150 reads as 3.
void PinchGestureRecognizer::setScale(double scale)
{
    m_base = scale;
    m_scale = scale;
    m_startDistance = distance();
    m_velocity = 0;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    // a third finger is not followed
    for (auto& t : touches) {
        if (numberOfTouches() > 2)
            ignoreTouch(t);
    }
    // Taken only once per gesture, while the start distance is unset; later finger changes do not
    // move it.
    if (numberOfTouches() == 2 && m_startDistance <= 0) {
        m_startDistance = distance();
        m_lastTime = event.timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event& event)
{
    if (numberOfTouches() < 2 || m_startDistance <= 0)
        return;
    double d = distance();
    // Base 1, start 100 and distance 120 give 1.2. Coming from 1.0 over 0.1 s, the velocity is 2
    // per second.
    double scale = m_base * d / m_startDistance;
    double dt = event.timestamp() - m_lastTime;
    // Equal timestamps would divide by zero, so the old velocity is kept.
    if (dt > 0)
        m_velocity = (scale - m_scale) / dt;
    m_lastTime = event.timestamp();
    m_scale = scale;
    if (state() == GestureRecognizerState::Possible) {
        if (std::fabs(d - m_startDistance) > kHysteresis)
            setState(GestureRecognizerState::Began);
    } else if (isActive()) {
        setState(GestureRecognizerState::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    // remaining only decides whether a pinch that never began fails. With one finger still down it
    // stays Possible.
    size_t remaining = numberOfTouches() > touches.size() ? numberOfTouches() - touches.size() : 0;
    if (isActive())
        setState(GestureRecognizerState::Ended);
    else if (remaining == 0 && state() == GestureRecognizerState::Possible)
        setState(GestureRecognizerState::Failed);
}

void PinchGestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    setState(isActive() ? GestureRecognizerState::Cancelled : GestureRecognizerState::Failed);
}

void PinchGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_startDistance = 0;
    m_base = 1;
    m_scale = 1;
    m_velocity = 0;
}

} // namespace ui
