/*
 * Declares the tap recognizer: its touch overrides, the two required counts with their limits, and
 * the counters that carry state from one tap to the next until reset.
 */
#pragma once

#include <cstdint>

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Recognises numberOfTapsRequired taps of numberOfTouchesRequired fingers: each
// finger lifts within 10 points of where it went down, and the next tap starts
// within 0.35 s of the last lift.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired() const { return m_tapsRequired; }
    // Values below 1 become 1, so setting 0 taps still needs one tap.
    void setNumberOfTapsRequired(int taps) { m_tapsRequired = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int touches) { m_touchesRequired = touches < 1 ? 1 : touches; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;
    // True only between taps of a multi-tap gesture, that is after at least one tap and before the
    // last one.
    bool waitsAfterTouchesEnd() const override { return m_tapsDone > 0 && m_tapsDone < m_tapsRequired; }
    Point locationInView(const View* view) const override;

    // Seconds allowed between one lift and the next tap, timed by armTimer.
    static constexpr double kMaxTapInterval = 0.35;
    // Points a touch may move from its down location before the gesture fails.
    static constexpr double kMaxMovement = 10;

private:
    void failNow();
    void armTimer();
    void cancelTimer();

    int m_tapsRequired = 1;
    int m_touchesRequired = 1;
    int m_tapsDone = 0;
    int m_fingersDown = 0;
    int m_maxFingers = 0;
    // Window location of the first finger of the first tap, used as the anchor for kMaxTapSpread.
    Point m_start;
    Point m_lastLocation;
    // Run loop timer id; zero when no timer is pending.
    uint64_t m_timer = 0;
};

} // namespace ui
