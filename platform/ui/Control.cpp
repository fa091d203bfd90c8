/*
 * Tracks a single finger from touchesBegan through touchesMoved to touchesEnded or
 * touchesCancelled, keeping the highlighted, inside and tracking flags in step and turning each
 * transition into control-event bits. Those bits go through sendActionsForControlEvents to the
 * target entries registered with addTarget. Subclasses take part through the four tracking hooks,
 * which are called only while tracking is still on, and through stateDidChange. The enabled,
 * selected and highlighted setters call stateDidChange only when the value really changes.
 */
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/ui/Event.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace ui {

Control::Control() = default;

Control::Control(const Rect& frame)
    : View(frame)
{
}

Control::~Control() = default;

void Control::addTarget(Action action, unsigned events)
{
    // An empty action or a zero event mask could never run, so neither is stored.
    if (action && events)
        m_targets.push_back({{}, false, std::move(action), events});
}

void Control::addTarget(const std::shared_ptr<base::Object>& target, Action action, unsigned events)
{
    if (action && events)
        m_targets.push_back({target, target != nullptr, std::move(action), events});
}

void Control::removeTarget(const base::Object* target, unsigned events)
{
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        // Entries with no target match only a null target. An expired target matches every call.
        // For example, removing TouchDown from an entry holding TouchDown|TouchUpInside leaves
        // TouchUpInside.
        bool match = it->hasTarget && (it->target.expired() || it->target.lock().get() == target);
        if (!target)
            match = true;
        if (match) {
            // The entry is erased only once no bits remain. erase returns the next iterator, so
            // the loop continues without advancing.
            it->events &= ~events;
            if (it->events == 0) {
                it = m_targets.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Control::removeAllTargets()
{
    m_targets.clear();
}

size_t Control::targetCount(unsigned events) const
{
    return size_t(std::count_if(m_targets.begin(), m_targets.end(), [&](const Target& t) {
        // Entries whose target has died are still stored but are not counted.
        return (t.events & events) && (!t.hasTarget || !t.target.expired());
    }));
}

void Control::sendActionsForControlEvents(unsigned events)
{
    auto keep = weak_from_this().lock(); // an action may drop the last owner
    // The loop runs over a copy, so an action that adds or removes targets cannot invalidate it.
    // Entries removed during this pass still run in it.
    auto targets = m_targets;
    for (auto& t : targets) {
        if (!(t.events & events))
            continue;
        std::shared_ptr<base::Object> target;
        if (t.hasTarget) {
            // Holding the lock keeps the target alive while its action runs.
            target = t.target.lock();
            if (!target)
                continue;
        }
        t.action(*this);
    }
}

void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // The flags are reset directly here, so stateDidChange runs once rather than twice.
    // m_trackedTouch stays set, and the later touchesEnded or touchesCancelled clears it.
    if (!enabled && m_tracking) {
        m_tracking = false;
        m_highlighted = false;
    }
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

unsigned Control::state() const
{
    // Flags combine, so highlighted and selected together give 1|4 = 5.
    unsigned s = ControlStateNormal;
    if (m_highlighted)
        s |= ControlStateHighlighted;
    if (!m_enabled)
        s |= ControlStateDisabled;
    if (m_selected)
        s |= ControlStateSelected;
    return s;
}

void Control::setContentHorizontalAlignment(ControlContentHorizontalAlignment a)
{
    m_contentHorizontalAlignment = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ControlContentVerticalAlignment a)
{
    m_contentVerticalAlignment = a;
    setNeedsLayout();
}

void Control::stateDidChange()
{
    setNeedsDisplay();
}

bool Control::beginTrackingWithTouch(const Touch&, const Event&)
{
    return true;
}

bool Control::continueTrackingWithTouch(const Touch&, const Event&)
{
    return true;
}

void Control::endTrackingWithTouch(const Touch*, const Event&) { }

void Control::cancelTrackingWithEvent(const Event*) { }

bool Control::touchIsInside(const Touch& touch) const
{
    Point p = touch.locationInView(this);
    // Negative insets grow the bounds by kTouchSlop on every side. For example, 100x40 bounds
    // accept x from -70 to 170 and y from -70 to 110.
    Rect r = bounds().inset(EdgeInsets{-kTouchSlop, -kTouchSlop, -kTouchSlop, -kTouchSlop});
    return r.contains(p);
}

void Control::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (!m_enabled) {
        View::touchesBegan(touches, event);
        return;
    }
    // Only one touch is tracked. Its front touch is used, and new touches are ignored while one is
    // held.
    if (touches.empty() || m_trackedTouch)
        return;
    auto keep = weak_from_this().lock();
    const Touch& touch = *touches.front();
    // The touch is identified later by pointer comparison.
    m_trackedTouch = &touch;
    m_touchInside = true;
    // Highlighting and TouchDown happen even when the hook declines tracking.
    m_tracking = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    unsigned events = ControlEventTouchDown;
    // The second tap of a double tap sends TouchDown|TouchDownRepeat.
    if (touch.tapCount() > 1)
        events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (!m_trackedTouch) {
        View::touchesMoved(touches, event);
        return;
    }
    // While disabled, moves of the tracked touch are swallowed rather than passed to View.
    if (!m_enabled)
        return;
    auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == m_trackedTouch; });
    if (it == touches.end())
        return;
    auto keep = weak_from_this().lock();
    const Touch& touch = **it;
    bool wasInside = m_touchInside;
    m_touchInside = touchIsInside(touch);
    setHighlighted(m_touchInside);
    // Once the hook returns false, it is not called again for this touch.
    if (m_tracking)
        m_tracking = continueTrackingWithTouch(touch, event);
    unsigned events;
    // Going from inside to outside sends DragExit. Staying outside sends DragOutside.
    if (m_touchInside)
        events = wasInside ? ControlEventTouchDragInside : ControlEventTouchDragEnter;
    else
        events = wasInside ? ControlEventTouchDragExit : ControlEventTouchDragOutside;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (!m_trackedTouch) {
        View::touchesEnded(touches, event);
        return;
    }
    auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == m_trackedTouch; });
    if (it == touches.end())
        return;
    auto keep = weak_from_this().lock();
    const Touch& touch = **it;
    m_trackedTouch = nullptr;
    // A control disabled mid-touch sends no touch-up event.
    if (!m_enabled) {
        m_tracking = false;
        return;
    }
    // Inside is judged at lift-off, with the slop, so the final finger position picks between
    // up-inside and up-outside.
    m_touchInside = touchIsInside(touch);
    if (m_tracking)
        endTrackingWithTouch(&touch, event);
    m_tracking = false;
    setHighlighted(false);
    sendActionsForControlEvents(m_touchInside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
    // This is cleared only after dispatch, so actions can still read isTouchInside.
    m_touchInside = false;
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (!m_trackedTouch) {
        View::touchesCancelled(touches, event);
        return;
    }
    auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& t) { return t.get() == m_trackedTouch; });
    if (it == touches.end())
        return;
    auto keep = weak_from_this().lock();
    m_trackedTouch = nullptr;
    if (m_tracking)
        cancelTrackingWithEvent(&event);
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    // The state is reset even when disabled, but TouchCancel goes out only when enabled.
    if (m_enabled)
        sendActionsForControlEvents(ControlEventTouchCancel);
}

bool Control::preventsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const
{
    if (!m_enabled)
        return false;
    auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    // Only one-finger single-tap recognisers are blocked. Double taps and multi-finger taps still
    // reach ancestors.
    return tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
}

} // namespace ui
