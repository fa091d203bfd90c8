#pragma once

#include <cstdint>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A finger held still: begins after the minimum duration when it has not moved more
// than the allowable distance (else it fails), reports moves as Changed, ends when the
// fingers lift and is Cancelled when the touches are cancelled.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return m_minimumDuration; }
    void setMinimumPressDuration(double seconds) { m_minimumDuration = seconds < 0 ? 0 : seconds; }
    double allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(double points) { m_allowableMovement = points; }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int n) { m_touchesRequired = n < 1 ? 1 : n; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

    static constexpr double kDefaultDuration = 0.5;
    static constexpr double kDefaultMovement = 10;

private:
    void armTimer();
    void cancelTimer();
    bool isActive() const;

    double m_minimumDuration = kDefaultDuration;
    double m_allowableMovement = kDefaultMovement;
    int m_touchesRequired = 1;
    uint64_t m_timer = 0;
};

} // namespace ui
