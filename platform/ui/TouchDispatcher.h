#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

class View;
class Window;

// The one touch path of the app, shared by both hosts: finds the window and view
// under a finger (hit testing), feeds the gesture recognisers of that view and its
// ancestors first, then the view (unless a recogniser took the touches), keeps
// exclusive-touch views to themselves, and counts taps.
class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    // Points are in screen coordinates (the window's, for full-screen windows).
    void touchDown(int id, Point p);
    void touchMove(int id, Point p);
    void touchUp(int id, Point p);
    void touchCancel(int id);
    void cancelAllTouches();

    size_t activeTouchCount() const { return m_touches.size(); }
    // Drops every touch and recogniser state without calling anyone (between tests).
    void reset();

    // Where a tap counts as the next of a multiple tap.
    static constexpr double kMultiTapInterval = 0.35;
    static constexpr double kMultiTapDistance = 45;

private:
    TouchDispatcher() = default;
    void follow(int id, TouchPhase phase, std::optional<Point> p);
    void deliver(TouchPhase phase, const std::shared_ptr<Touch>& touch);
    void handleState(GestureRecognizer& recognizer, GestureRecognizerState state);
    bool mayBegin(GestureRecognizer& recognizer);
    enum class Requirements { Met, Waiting, Lost };
    Requirements failureRequirements(GestureRecognizer& recognizer) const;
    void recognized(GestureRecognizer& recognizer, GestureRecognizerState state);
    void cancelViewTouches(GestureRecognizer& recognizer);
    void settle();
    void flushPendingEnds();
    Event makeEvent() const;
    std::vector<std::shared_ptr<GestureRecognizer>> engaged() const;

    std::map<int, std::shared_ptr<Touch>> m_touches;
    // touches that ended while a recogniser still decided; their views get the end later
    std::vector<std::shared_ptr<Touch>> m_pendingEnds;
    std::vector<std::weak_ptr<GestureRecognizer>> m_recognizers;
    int m_depth = 0;

    double m_lastTapTime = -1;
    Point m_lastTapLocation;
    int m_lastTapCount = 0;
    std::weak_ptr<View> m_lastTapView;
};

} // namespace ui
