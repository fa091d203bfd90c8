#pragma once

#include <cstdint>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Directions (bit values as on the phone); a recogniser may accept several.
enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1u << 0,
    SwipeDirectionLeft = 1u << 1,
    SwipeDirectionUp = 1u << 2,
    SwipeDirectionDown = 1u << 3,
};

// A quick stroke: recognised (at once, before the finger lifts) when the fingers travel
// the minimum distance in an accepted direction, mostly along it, within the time
// limit; fails when they turn another way, are too slow, or lift short of it.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~SwipeGestureRecognizer() override;

    // Default: right.
    unsigned direction() const { return m_direction; }
    void setDirection(unsigned direction) { m_direction = direction ? direction : unsigned(SwipeDirectionRight); }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int n) { m_touchesRequired = n < 1 ? 1 : n; }
    // The direction it was recognised in (0 before).
    unsigned recognizedDirection() const { return m_recognized; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;
    // Movement across the direction allowed per unit along it.
    static constexpr double kMaximumSlope = 0.5;
    // Movement in a refused direction that fails it.
    static constexpr double kWrongWayDistance = 20;

private:
    void fail();
    Point centroid() const;

    unsigned m_direction = SwipeDirectionRight;
    int m_touchesRequired = 1;
    unsigned m_recognized = 0;
    Point m_start;
    double m_startTime = 0;
    bool m_started = false;
    uint64_t m_timer = 0;
};

} // namespace ui
