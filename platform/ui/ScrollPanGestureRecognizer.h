#pragma once

#include <deque>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

class ScrollView;

// The drag of a scroll view: begins once a finger has moved past a small distance
// along an axis the scroll view can scroll (it fails on a move across, so an outer
// scroll view of the other direction gets it), then follows the finger until it lifts.
// A touch that lands on a moving scroll view stops it and begins at once.
class ScrollPanGestureRecognizer : public GestureRecognizer {
public:
    ScrollPanGestureRecognizer();
    ~ScrollPanGestureRecognizer() override;

    // Finger movement since the gesture began, in a view's coordinates (null: the window's).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second over the last moments of the gesture; zero when the finger rested.
    Point velocityInView(const View* view) const;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

    // Distance a finger travels before a drag begins.
    static constexpr double kHysteresis = 10;
    // Samples older than this before the last one do not count for the velocity.
    static constexpr double kVelocityWindow = 0.1;

private:
    ScrollView* scrollView() const;
    void addSample(Point windowPoint, double time);

    struct Sample {
        Point p;
        double t;
    };
    Point m_start; // window point where tracking started
    Point m_translationBase; // window point that counts as translation zero
    Point m_last;
    double m_lastTime = 0;
    std::deque<Sample> m_samples;
    bool m_tracking = false;
};

} // namespace ui
