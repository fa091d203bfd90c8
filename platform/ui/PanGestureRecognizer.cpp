/*
 * Treats the touches as one point, their centroid, and reports a pan of that point. Each touch
 * event samples a shift-corrected position and its timestamp into a deque. Translation is the
 * current position minus m_base, plus an offset set from code. Velocity comes from the samples in
 * the last kVelocityWindow seconds. touchesBegan seeds the start, base and last position only when
 * a gesture has no samples yet; reset() clears the samples so the next touchesBegan seeds again.
 * The state goes to Began after kHysteresis points of movement, and to Ended, Cancelled or Failed
 * depending on whether it was active.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/View.h"

namespace ui {

PanGestureRecognizer::~PanGestureRecognizer() = default;

// Averages the window locations, so touches at (0,0) and (10,20) give (5,10); with no touches it
// returns the last position.
Point PanGestureRecognizer::centroid() const
{
    const auto& all = touches();
    if (all.empty())
        return m_last;
    double x = 0, y = 0;
    for (auto& t : all) {
        Point p = t->locationInWindow();
        x += p.x;
        y += p.y;
    }
    return {x / double(all.size()), y / double(all.size())};
}

// m_centroidShift folds each jump into the position: one finger at (100,100), a second lands at
// (140,100), the centroid becomes (120,100), the shift becomes (-20,0), and the position stays
// (100,100).
Point PanGestureRecognizer::position()
{
    Point c = centroid();
    size_t n = numberOfTouches();
    // a finger coming or going moves the centroid; the pan itself does not jump
    if (n != m_lastCount && m_lastCount > 0 && n > 0)
        m_centroidShift = {m_last.x - c.x, m_last.y - c.y};
    // With no touches the count and position are left alone, so the last position survives until
    // touches return.
    if (n > 0) {
        m_lastCount = n;
        m_last = {c.x + m_centroidShift.x, c.y + m_centroidShift.y};
    }
    return m_last;
}

void PanGestureRecognizer::sample(double time)
{
    Point p = position();
    m_samples.push_back({p, time});
    // Always keeps two samples, and keeps the newest sample older than the window as the front. At
    // time 0.2 with samples at 0, 0.05, 0.12 and 0.2, only 0 is dropped.
    while (m_samples.size() > 2 && time - m_samples[1].t > kVelocityWindow)
        m_samples.pop_front();
}

// Converts a vector, not a point: both the origin and the tip are converted and then subtracted,
// so the view's position cancels out.
Point PanGestureRecognizer::toView(Point v, const View* view)
{
    if (!view)
        return v;
    Point a = view->convertPointFrom({0, 0}, nullptr);
    Point b = view->convertPointFrom(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}

Point PanGestureRecognizer::translationInView(const View* view) const
{
    // Base (100,100), last (130,90) and no offset give (30,-10) in window units.
    Point w{m_last.x - m_base.x + m_offset.x, m_last.y - m_base.y + m_offset.y};
    return toView(w, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    // Rebases at the current position. It stores the wanted translation in window units, converted
    // the opposite way to toView, so translationInView returns it at once.
    m_base = m_last;
    if (view) {
        Point a = view->convertPointTo({0, 0}, nullptr);
        Point b = view->convertPointTo(translation, nullptr);
        m_offset = {b.x - a.x, b.y - a.y};
    } else {
        m_offset = translation;
    }
    // velocity starts over from here too
    if (!m_samples.empty()) {
        Sample last = m_samples.back();
        m_samples.clear();
        m_samples.push_back(last);
    }
}

// Measures from the oldest sample within the window of the newest. Samples at (0,0) at t=1.00 and
// (30,0) at t=1.06 give 500 points per second in x.
Point PanGestureRecognizer::velocityInView(const View* view) const
{
    if (m_samples.size() < 2)
        return {};
    const Sample& last = m_samples.back();
    const Sample* first = nullptr;
    for (auto& s : m_samples) {
        if (last.t - s.t <= kVelocityWindow) {
            first = &s;
            break;
        }
    }
    // If only the newest sample is within the window, no recent movement was recorded, so the
    // result is zero.
    if (!first || first == &last || last.t - first->t <= 0)
        return {};
    double dt = last.t - first->t;
    return toView({(last.p.x - first->p.x) / dt, (last.p.y - first->p.y) / dt}, view);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    // fingers beyond the maximum are not followed
    for (auto& t : touches) {
        if (numberOfTouches() > m_maxTouches)
            ignoreTouch(t);
    }
    // Seeds only on the first touch of a gesture; fingers added later keep the start, and
    // position() absorbs their jump. Zeroing m_lastCount stops that first sample from computing a
    // shift.
    if (state() == GestureRecognizerState::Possible && m_samples.empty()) {
        m_lastCount = 0;
        m_centroidShift = {};
        m_start = centroid();
        m_base = m_start;
        m_offset = {};
        m_last = m_start;
    }
    sample(event.timestamp());
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event& event)
{
    // Sampled before the state checks, so m_last is current for the hysteresis test.
    sample(event.timestamp());
    auto s = state();
    if (s == GestureRecognizerState::Possible) {
        // Too few fingers keeps the gesture Possible without failing it.
        if (numberOfTouches() < m_minTouches)
            return;
        if (std::hypot(m_last.x - m_start.x, m_last.y - m_start.y) > kHysteresis)
            setState(GestureRecognizerState::Began);
    } else if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed) {
        setState(GestureRecognizerState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    sample(event.timestamp());
    // The ended touches still count in numberOfTouches(), so they are subtracted, floored at zero.
    // With two down and one lifting, one remains; with a minimum of 2 that ends an active pan.
    size_t remaining = numberOfTouches() > touches.size() ? numberOfTouches() - touches.size() : 0;
    auto s = state();
    bool active = s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed;
    if (remaining == 0) {
        setState(active ? GestureRecognizerState::Ended : GestureRecognizerState::Failed);
    } else if (active && remaining < m_minTouches) {
        setState(GestureRecognizerState::Ended);
    }
}

void PanGestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    // Only an active pan is Cancelled; one that never began fails.
    auto s = state();
    bool active = s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed;
    setState(active ? GestureRecognizerState::Cancelled : GestureRecognizerState::Failed);
}

// The start, base and last position are not cleared here; the emptied samples make touchesBegan
// seed them again.
void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_samples.clear();
    m_lastCount = 0;
    m_centroidShift = {};
    m_offset = {};
}

} // namespace ui
