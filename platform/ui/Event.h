#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Touch.h"

namespace ui {

enum class EventType { Touches, Motion, RemoteControl, Presses };

// The touches of one moment of the touch stream.
class Event {
public:
    EventType type() const { return m_type; }
    double timestamp() const { return m_timestamp; }
    // Every touch now on the screen.
    const TouchSet& allTouches() const { return m_allTouches; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForGestureRecognizer(const GestureRecognizer* recognizer) const;

    Event() = default;
    Event(EventType type, double timestamp, TouchSet all)
        : m_type(type)
        , m_timestamp(timestamp)
        , m_allTouches(std::move(all))
    {
    }

private:
    EventType m_type = EventType::Touches;
    double m_timestamp = 0;
    TouchSet m_allTouches;
};

} // namespace ui
