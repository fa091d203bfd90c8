/*
 * Converts a touch's stored window-coordinate points into a view's coordinates, and filters an
 * event's touches by the view they began in or by the recogniser tracking them.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

namespace ui {

// With a null view or a window that is gone, the raw stored point is returned unchanged.
Point Touch::locationInView(const View* view) const
{
    auto win = m_window.lock();
    if (!view || !win)
        return m_location;
    return view->convertPointFrom(m_location, win.get());
}

Point Touch::previousLocationInView(const View* view) const
{
    auto win = m_window.lock();
    if (!view || !win)
        return m_previous;
    return view->convertPointFrom(m_previous, win.get());
}

// Matches by identity of the hit-tested begin view, not by current position; a null view matches
// touches whose view is gone or never existed.
TouchSet Event::touchesForView(const View* view) const
{
    TouchSet out;
    for (auto& t : m_allTouches) {
        if (t->view().get() == view)
            out.push_back(t);
    }
    return out;
}

TouchSet Event::touchesForGestureRecognizer(const GestureRecognizer* recognizer) const
{
    TouchSet out;
    for (auto& t : m_allTouches) {
        // A null recogniser yields an empty set.
        if (recognizer && recognizer->tracksTouch(t.get()))
            out.push_back(t);
    }
    return out;
}

} // namespace ui
