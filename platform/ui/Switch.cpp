/*
 * Implements an on/off toggle control whose state changes either by a tap or by dragging more than
 * 10 points sideways. Touch tracking works in three steps: begin records the start x, continue may
 * set the state from the drag direction, and end flips the state only when no slide happened.
 * `m_slid` is the flag those steps share. Every change of state triggers a redraw, and changes
 * made by touch also send the value-changed event.
 */
#include "platform/ui/Switch.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/Touch.h"

namespace ui {

Switch::Switch()
    : Switch(Rect(0, 0, kWidth, kHeight))
{
}

// Only the origin of `frame` is used; the size is always forced to `kWidth` × `kHeight`.
Switch::Switch(const Rect& frame)
    : Control(Rect(frame.x(), frame.y(), kWidth, kHeight))
    , m_onTint(Color::rgba255(76, 217, 100))
    , m_thumbTint(Color::white())
{
    setBackgroundColor(Color::clear());
}

Switch::~Switch() = default;

void Switch::setOn(bool on, bool)
{
    if (on == m_on)
        return;
    m_on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const Color& color)
{
    m_onTint = color;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(const Color& color)
{
    m_thumbTint = color;
    setNeedsDisplay();
}

bool Switch::beginTrackingWithTouch(const Touch& touch, const Event&)
{
    // The drag offset in `continueTrackingWithTouch` is measured from this x, so each touch starts
    // fresh.
    m_startX = touch.locationInView(this).x;
    m_slid = false;
    return true;
}

bool Switch::continueTrackingWithTouch(const Touch& touch, const Event&)
{
    double dx = touch.locationInView(this).x - m_startX;
    // sliding the knob across sets the side it ends on
    if (std::fabs(dx) > 10) {
        bool on = dx > 0;
        if (on != m_on) {
            m_on = on;
            m_slid = true;
            setNeedsDisplay();
            sendActionsForControlEvents(ControlEventValueChanged);
        }
        // This is set even when the switch already shows the dragged side, so the end of the touch
        // does not also toggle it back.
        m_slid = true;
    }
    return true;
}

void Switch::endTrackingWithTouch(const Touch*, const Event&)
{
    // A touch counts as a tap only if there was no slide and the finger lifts inside the bounds.
    if (m_slid || !isTouchInside())
        return;
    m_on = !m_on;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged);
}

Size Switch::sizeThatFits(const Size&) const
{
    return Size{kWidth, kHeight};
}

Size Switch::intrinsicContentSize() const
{
    return Size{kWidth, kHeight};
}

void Switch::draw(GraphicsContext& ctx, const Rect&)
{
    Rect box(bounds().x(), bounds().y(), kWidth, kHeight);
    // The corner radius is half the height (15.5), which makes the ends of the track fully round.
    double r = kHeight / 2;
    if (m_on) {
        ctx.fillRoundedRect(box, r, isEnabled() ? m_onTint : m_onTint.withAlpha(0.5));
    } else {
        ctx.fillRoundedRect(box, r, Color::rgba255(229, 229, 234));
        // The 1.5-point inset leaves a grey rim around a white interior when the switch is off.
        ctx.fillRoundedRect(box.inset(EdgeInsets{1.5, 1.5, 1.5, 1.5}), r - 1.5, Color::white());
    }
    double d = kHeight - 4;
    // The knob diameter is 27. It sits 2 points in from the left when off, and at x = 51 − 2 − 27
    // = 22 when on.
    double x = box.x() + (m_on ? kWidth - 2 - d : 2);
    Rect knob(x, box.y() + 2, d, d);
    // The shadow is the same ellipse moved 1.5 points down and drawn first, so it shows only below
    // the knob.
    ctx.fillEllipse(knob.offsetBy(0, 1.5), Color{0, 0, 0, 0.12});
    ctx.fillEllipse(knob, m_thumbTint);
}

} // namespace ui
