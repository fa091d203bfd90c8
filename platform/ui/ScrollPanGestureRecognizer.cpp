#include "platform/ui/ScrollPanGestureRecognizer.h"

#include <cmath>

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {

namespace {
// A vector of window space in a view's space (offsets cancel out).
Point vectorInView(Point v, const View* view)
{
    if (!view)
        return v;
    Point a = view->convertPointFrom(Point{0, 0}, nullptr);
    Point b = view->convertPointFrom(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}
Point vectorFromView(Point v, const View* view)
{
    if (!view)
        return v;
    Point a = view->convertPointTo(Point{0, 0}, nullptr);
    Point b = view->convertPointTo(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}
} // namespace

ScrollPanGestureRecognizer::ScrollPanGestureRecognizer()
{
    // the finger's end goes to the content at once when no drag began
    setDelaysTouchesEnded(false);
}

ScrollPanGestureRecognizer::~ScrollPanGestureRecognizer() = default;

ScrollView* ScrollPanGestureRecognizer::scrollView() const
{
    return dynamic_cast<ScrollView*>(view());
}

Point ScrollPanGestureRecognizer::translationInView(const View* view) const
{
    Point d{m_last.x - m_translationBase.x, m_last.y - m_translationBase.y};
    return vectorInView(d, view);
}

void ScrollPanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    Point w = vectorFromView(translation, view);
    m_translationBase = Point{m_last.x - w.x, m_last.y - w.y};
}

Point ScrollPanGestureRecognizer::velocityInView(const View* view) const
{
    if (m_samples.size() < 2)
        return {0, 0};
    const Sample& last = m_samples.back();
    // the finger rested before lifting: no fling
    if (m_lastTime - last.t > kVelocityWindow)
        return {0, 0};
    const Sample* first = &m_samples.front();
    for (const auto& s : m_samples) {
        if (last.t - s.t <= kVelocityWindow) {
            first = &s;
            break;
        }
    }
    double dt = last.t - first->t;
    if (dt <= 1e-6)
        return {0, 0};
    Point v{(last.p.x - first->p.x) / dt, (last.p.y - first->p.y) / dt};
    return vectorInView(v, view);
}

void ScrollPanGestureRecognizer::addSample(Point p, double t)
{
    // several moves in one instant count as one sample
    if (!m_samples.empty() && m_samples.back().t == t)
        m_samples.back().p = p;
    else
        m_samples.push_back({p, t});
    while (m_samples.size() > 2 && t - m_samples.front().t > 2 * kVelocityWindow)
        m_samples.pop_front();
    m_last = p;
    m_lastTime = t;
}

void ScrollPanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    if (m_tracking || numberOfTouches() > 1) {
        // further fingers do not change the drag
        return;
    }
    m_tracking = true;
    auto& t = touches.front();
    m_start = m_translationBase = t->locationInWindow();
    m_samples.clear();
    addSample(m_start, t->timestamp());
    if (auto* sv = scrollView(); sv && sv->touchDown()) {
        // caught a moving scroll view: the touch belongs to the scroll view
        setState(GestureRecognizerState::Began);
    }
}

void ScrollPanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!m_tracking || touches.empty())
        return;
    auto& t = touches.front();
    addSample(t->locationInWindow(), t->timestamp());
    auto s = state();
    if (s == GestureRecognizerState::Possible) {
        double dx = m_last.x - m_start.x, dy = m_last.y - m_start.y;
        if (std::hypot(dx, dy) < kHysteresis)
            return;
        auto* sv = scrollView();
        if (!sv) {
            setState(GestureRecognizerState::Failed);
            return;
        }
        Point local = vectorInView(Point{dx, dy}, sv);
        bool horizontal = std::fabs(local.x) > std::fabs(local.y);
        bool can = horizontal ? sv->canScrollHorizontally() : sv->canScrollVertically();
        if (!can) {
            // a move across: left to an outer scroll view or another recogniser
            setState(GestureRecognizerState::Failed);
            return;
        }
        // the drag starts from here, without a jump by the hysteresis
        m_translationBase = m_last;
        setState(GestureRecognizerState::Began);
        return;
    }
    if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed)
        setState(GestureRecognizerState::Changed);
}

void ScrollPanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    if (!m_tracking)
        return;
    if (!touches.empty()) {
        auto& t = touches.front();
        // the lift's own position counts, but not as a fresh sample of a resting finger
        m_last = t->locationInWindow();
        m_lastTime = t->timestamp();
        if (!m_samples.empty() && m_lastTime - m_samples.back().t <= kVelocityWindow)
            addSample(m_last, m_lastTime);
    }
    if (numberOfTouches() > 1)
        return;
    m_tracking = false;
    auto s = state();
    if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed) {
        setState(GestureRecognizerState::Ended);
    } else {
        if (auto* sv = scrollView())
            sv->touchUpWithoutDrag();
        setState(GestureRecognizerState::Failed);
    }
}

void ScrollPanGestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    auto s = state();
    if (s == GestureRecognizerState::Began || s == GestureRecognizerState::Changed) {
        m_samples.clear();
        setState(GestureRecognizerState::Cancelled);
    } else {
        if (auto* sv = scrollView())
            sv->touchUpWithoutDrag();
        setState(GestureRecognizerState::Failed);
    }
}

void ScrollPanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    if (m_tracking) {
        // failed early (a move across): the finger's end never reached us
        m_tracking = false;
        if (auto* sv = scrollView())
            sv->touchUpWithoutDrag();
    }
    m_samples.clear();
}

} // namespace ui
