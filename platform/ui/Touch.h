#pragma once

#include <memory>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/gfx/Geometry.h"

namespace ui {

class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift-off (or cancel).
class Touch : public base::Object {
public:
    TouchPhase phase() const { return m_phase; }
    // Location in a view's coordinates (null: the window's).
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point locationInWindow() const { return m_location; }
    // The view the touch began in (hit-tested), and its window.
    std::shared_ptr<View> view() const { return m_view.lock(); }
    std::shared_ptr<Window> window() const { return m_window.lock(); }
    // Taps in quick succession at about the same place count up.
    int tapCount() const { return m_tapCount; }
    // base::Clock monotonic seconds of the last change.
    double timestamp() const { return m_timestamp; }
    // The recognisers that see this touch (those of the view and its ancestors).
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }

    // Where the finger went down, in window coordinates.
    Point downLocation() const { return m_downLocation; }

private:
    friend class TouchDispatcher;
    TouchPhase m_phase = TouchPhase::Began;
    Point m_location;
    Point m_previous;
    Point m_downLocation;
    std::weak_ptr<View> m_view;
    std::weak_ptr<Window> m_window;
    int m_tapCount = 1;
    double m_timestamp = 0;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    int m_id = 0;
    // The view gets no more calls for this touch (a recogniser cancelled it, or it was
    // never delivered because of an exclusive-touch view).
    bool m_viewDetached = false;
    bool m_viewBegan = false;
    // Ended while a recogniser still decided: the view's ended call waits.
    bool m_endPending = false;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

} // namespace ui
