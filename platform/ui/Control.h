#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

// Control events (bit values as on the phone platform).
enum ControlEvents : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventPrimaryActionTriggered = 1u << 13,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x00000FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

// Control state bits; Normal is no bit set.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum class ControlContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ControlContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that tracks a finger and reports control events to its targets: touch-down,
// drags in and out (with a 70-point margin, as on the phone), touch-up inside or outside,
// cancel, and the value and editing events its subclasses send. A disabled control
// passes its touches on to the next responder.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    Control();
    explicit Control(const Rect& frame);
    ~Control() override;

    // Runs action for each of the events. With a target, the action is skipped once
    // the target is gone and removeTarget(target) drops it.
    void addTarget(Action action, unsigned events);
    void addTarget(const std::shared_ptr<base::Object>& target, Action action, unsigned events);
    void removeTarget(const base::Object* target, unsigned events = ControlEventAllEvents);
    void removeAllTargets();
    size_t targetCount(unsigned events = ControlEventAllEvents) const;
    // Runs the actions registered for any of the events, in the order added.
    virtual void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;

    ControlContentHorizontalAlignment contentHorizontalAlignment() const { return m_contentHorizontalAlignment; }
    void setContentHorizontalAlignment(ControlContentHorizontalAlignment a);
    ControlContentVerticalAlignment contentVerticalAlignment() const { return m_contentVerticalAlignment; }
    void setContentVerticalAlignment(ControlContentVerticalAlignment a);

    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    // Tracking hooks for subclasses (sliders); returning false stops tracking.
    virtual bool beginTrackingWithTouch(const Touch& touch, const Event& event);
    virtual bool continueTrackingWithTouch(const Touch& touch, const Event& event);
    virtual void endTrackingWithTouch(const Touch* touch, const Event& event);
    virtual void cancelTrackingWithEvent(const Event* event);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // An enabled control keeps its single taps from the tap recognisers of its ancestors.
    bool preventsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const override;

    // How far outside its bounds a finger still counts as inside.
    static constexpr double kTouchSlop = 70;

protected:
    // Called whenever enabled, selected or highlighted changes (subclasses redraw).
    virtual void stateDidChange();

private:
    struct Target {
        std::weak_ptr<base::Object> target;
        bool hasTarget = false;
        Action action;
        unsigned events = 0;
    };
    bool touchIsInside(const Touch& touch) const;

    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
    const Touch* m_trackedTouch = nullptr;
    ControlContentHorizontalAlignment m_contentHorizontalAlignment = ControlContentHorizontalAlignment::Center;
    ControlContentVerticalAlignment m_contentVerticalAlignment = ControlContentVerticalAlignment::Center;
};

} // namespace ui
