#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Two fingers moving apart or together: begins once their distance has changed by a
// few points, reports the scale (distance now over distance at the start, times the
// scale set from code) on every move, and ends when a finger lifts.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~PinchGestureRecognizer() override;

    double scale() const { return m_scale; }
    // Makes the scale read `scale` from here on (1 restarts it).
    void setScale(double scale);
    // Scale per second.
    double velocity() const { return m_velocity; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

    static constexpr double kHysteresis = 8;

private:
    double distance() const;
    bool isActive() const;

    double m_startDistance = 0;
    double m_base = 1; // scale at m_startDistance
    double m_scale = 1;
    double m_velocity = 0;
    double m_lastTime = 0;
};

} // namespace ui
