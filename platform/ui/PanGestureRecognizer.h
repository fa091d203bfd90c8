#pragma once

#include <climits>
#include <deque>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A dragging finger (or fingers): begins once the touches have moved past a small
// distance, reports every move as Changed, and ends when the last finger lifts
// (Cancelled when the touches are cancelled). Translation and velocity follow the
// centroid of the touches.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~PanGestureRecognizer() override;

    size_t minimumNumberOfTouches() const { return m_minTouches; }
    void setMinimumNumberOfTouches(size_t n) { m_minTouches = n < 1 ? 1 : n; }
    size_t maximumNumberOfTouches() const { return m_maxTouches; }
    void setMaximumNumberOfTouches(size_t n) { m_maxTouches = n < 1 ? 1 : n; }

    // Movement since the gesture began, in a view's coordinates (null: the window's).
    Point translationInView(const View* view) const;
    // Makes the translation read `translation` from here on (zero restarts it).
    void setTranslation(Point translation, const View* view);
    // Points per second over the last moments; zero when the finger rested.
    Point velocityInView(const View* view) const;
    // Where the touches were when tracking started (window coordinates).
    Point startLocationInWindow() const { return m_start; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

    // Distance the centroid travels before the pan begins.
    static constexpr double kHysteresis = 10;
    // Samples older than this before the last one do not count for the velocity.
    static constexpr double kVelocityWindow = 0.1;

private:
    Point centroid() const;
    // The centroid, kept continuous when fingers come and go.
    Point position();
    void sample(double time);
    // A window vector as seen in a view.
    static Point toView(Point windowVector, const View* view);

    size_t m_minTouches = 1;
    size_t m_maxTouches = UINT_MAX;
    Point m_start;
    Point m_base; // position that counts as translation zero
    Point m_offset; // translation set from code, in window units
    Point m_last; // last position
    Point m_centroidShift;
    size_t m_lastCount = 0;
    struct Sample {
        Point p;
        double t;
    };
    std::deque<Sample> m_samples;
};

} // namespace ui
