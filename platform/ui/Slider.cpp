/*
 * Keeps a value clamped into a minimum–maximum range and maps it to and from a thumb position on a
 * horizontal track. thumbRectForBounds turns the value into a thumb x inside trackRectForBounds.
 * The tracking methods invert that mapping from the finger's x and send value-changed either on
 * each change or once at the end. Images for the thumb and both track halves are stored per
 * control state and fall back to the normal-state image. draw splits the track at the thumb's
 * centre to paint the two halves.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/Touch.h"

namespace ui {

namespace {
constexpr double kTrackHeight = 2;
constexpr double kThumbSide = 28;
// a finger this close to the thumb grabs it
constexpr double kGrabMargin = 10;
} // namespace

Slider::Slider()
    : Slider(Rect(0, 0, 118, 31))
{
}

Slider::Slider(const Rect& frame)
    : Control(frame)
    , m_minimumTint(Color::rgb(0x007aff))
    , m_maximumTint(Color::rgba255(183, 183, 189))
    , m_thumbTint(Color::white())
{
    setBackgroundColor(Color::clear());
}

Slider::~Slider() = default;

void Slider::setValue(double value, bool)
{
    // A non-finite value becomes the minimum. The upper bound uses max(minimum, maximum) so
    // std::clamp never gets a high bound below its low one. An unchanged value skips the redraw.
    if (!std::isfinite(value))
        value = m_minimum;
    value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    if (value == m_value)
        return;
    m_value = value;
    setNeedsDisplay();
}

void Slider::setMinimumValue(double minimum)
{
    // Non-finite input is ignored. A minimum above the maximum drags the maximum up with it, and
    // then the value is clamped again. For example, from range 0 to 1 with value 0.5, setting 2
    // gives range 2 to 2 and value 2.
    if (!std::isfinite(minimum))
        return;
    m_minimum = minimum;
    if (m_maximum < m_minimum)
        m_maximum = m_minimum;
    setValue(m_value);
    setNeedsDisplay();
}

void Slider::setMaximumValue(double maximum)
{
    // Mirror of setMinimumValue: a maximum below the minimum pulls the minimum down to it.
    if (!std::isfinite(maximum))
        return;
    m_maximum = maximum;
    if (m_minimum > m_maximum)
        m_minimum = m_maximum;
    setValue(m_value);
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(const Color& color)
{
    m_minimumTint = color;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(const Color& color)
{
    m_maximumTint = color;
    setNeedsDisplay();
}

void Slider::setThumbTintColor(const Color& color)
{
    m_thumbTint = color;
    setNeedsDisplay();
}

std::shared_ptr<Image> Slider::lookup(const ImageTable& table, unsigned state)
{
    // A state's own entry is used only when it is non-null; otherwise the normal-state entry is
    // returned, and that entry may itself be null.
    if (auto it = table.find(state); it != table.end() && it->second)
        return it->second;
    if (auto it = table.find(ControlStateNormal); it != table.end())
        return it->second;
    return nullptr;
}

void Slider::setThumbImage(std::shared_ptr<Image> image, unsigned state)
{
    m_thumbImages[state] = std::move(image);
    // The thumb height feeds the intrinsic and fitting heights, so the cached intrinsic size is
    // invalidated.
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

std::shared_ptr<Image> Slider::thumbImageForState(unsigned state) const
{
    return lookup(m_thumbImages, state);
}

void Slider::setMinimumTrackImage(std::shared_ptr<Image> image, unsigned state)
{
    m_minimumTrackImages[state] = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<Image> Slider::minimumTrackImageForState(unsigned state) const
{
    return lookup(m_minimumTrackImages, state);
}

void Slider::setMaximumTrackImage(std::shared_ptr<Image> image, unsigned state)
{
    m_maximumTrackImages[state] = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<Image> Slider::maximumTrackImageForState(unsigned state) const
{
    return lookup(m_maximumTrackImages, state);
}

Size Slider::thumbSize() const
{
    if (auto img = currentThumbImage())
        return img->size();
    return Size{kThumbSide, kThumbSide};
}

Rect Slider::trackRectForBounds(const Rect& b) const
{
    // The track spans the full bounds width and is centred vertically; it is 2 high, or as tall as
    // the current minimum-track image.
    double h = kTrackHeight;
    if (auto img = minimumTrackImageForState(state()))
        h = img->size().height;
    return Rect(b.x(), b.y() + (b.height() - h) / 2, b.width(), h);
}

Rect Slider::thumbRectForBounds(const Rect& b, const Rect& track, double value) const
{
    Size t = thumbSize();
    double span = m_maximum - m_minimum;
    // The thumb's left edge moves across the track width minus the thumb width, so the thumb stays
    // inside the track. For example, width 118, thumb 28 and value 0.5 of 0 to 1 put x at 45 and
    // the centre at 59. An empty range pins the thumb at the left.
    double f = span > 0 ? std::clamp((value - m_minimum) / span, 0.0, 1.0) : 0;
    double x = track.x() + (track.width() - t.width) * f;
    return Rect(x, b.y() + (b.height() - t.height) / 2, t.width, t.height);
}

bool Slider::beginTrackingWithTouch(const Touch& touch, const Event&)
{
    Rect b = bounds();
    Rect thumb = thumbRectForBounds(b, trackRectForBounds(b), m_value);
    Point p = touch.locationInView(this);
    // Touches within 10 points of the thumb grab it; elsewhere the touch is declined and no drag
    // starts. The finger's offset from the thumb centre is kept so the thumb does not jump under
    // the finger.
    Rect grab = thumb.inset(EdgeInsets{-kGrabMargin, -kGrabMargin, -kGrabMargin, -kGrabMargin});
    m_draggingThumb = grab.contains(p);
    m_changedWhileTracking = false;
    m_grabOffset = p.x - thumb.midX();
    return m_draggingThumb;
}

bool Slider::continueTrackingWithTouch(const Touch& touch, const Event&)
{
    if (!m_draggingThumb)
        return false;
    Rect b = bounds();
    Rect track = trackRectForBounds(b);
    double tw = thumbSize().width;
    double room = track.width() - tw;
    // Inverts thumbRectForBounds. The finger x minus the grab offset gives the thumb centre;
    // subtracting track.x and half the thumb width gives the left edge, which is then divided by
    // the free room. Example with the finger at 80, offset 0, track at 0, thumb 28 and width 118:
    // x = 66, room = 90, f is about 0.73.
    double x = touch.locationInView(this).x - m_grabOffset - track.x() - tw / 2;
    double f = room > 0 ? std::clamp(x / room, 0.0, 1.0) : 0;
    double old = m_value;
    setValue(m_minimum + f * (m_maximum - m_minimum));
    // Only a real change counts. A continuous slider sends the event now; otherwise the flag lets
    // endTrackingWithTouch send it once.
    if (m_value != old) {
        m_changedWhileTracking = true;
        if (m_continuous)
            sendActionsForControlEvents(ControlEventValueChanged);
    }
    return true;
}

void Slider::endTrackingWithTouch(const Touch*, const Event&)
{
    // A non-continuous slider sends a single value-changed on lift, and only if the drag moved the
    // value.
    if (m_draggingThumb && !m_continuous && m_changedWhileTracking)
        sendActionsForControlEvents(ControlEventValueChanged);
    m_draggingThumb = false;
}

void Slider::cancelTrackingWithEvent(const Event*)
{
    // A cancelled drag sends nothing, even if the value moved.
    m_draggingThumb = false;
}

bool Slider::preventsAncestorGestureRecognizer(const GestureRecognizer& recognizer) const
{
    return (isEnabled() && m_draggingThumb) || Control::preventsAncestorGestureRecognizer(recognizer);
}

Size Slider::sizeThatFits(const Size& size) const
{
    // The height is at least 31, or the thumb height if that is taller.
    return Size{size.width > 0 ? size.width : 118, std::max(31.0, thumbSize().height)};
}

Size Slider::intrinsicContentSize() const
{
    return Size{-1, std::max(31.0, thumbSize().height)};
}

void Slider::draw(GraphicsContext& ctx, const Rect&)
{
    Rect b = bounds();
    Rect track = trackRectForBounds(b);
    Rect thumb = thumbRectForBounds(b, track, m_value);
    // Splitting at the thumb's centre makes the minimum tint run under the left half of the thumb;
    // both half-widths are floored at 0.
    double split = thumb.midX();
    auto minImage = minimumTrackImageForState(state());
    auto maxImage = maximumTrackImageForState(state());
    Rect left(track.x(), track.y(), std::max(0.0, split - track.x()), track.height());
    Rect right(split, track.y(), std::max(0.0, track.maxX() - split), track.height());
    if (minImage)
        ctx.drawImage(*minImage, left);
    else
        ctx.fillRoundedRect(left, track.height() / 2, m_minimumTint);
    if (maxImage)
        ctx.drawImage(*maxImage, right);
    else
        ctx.fillRoundedRect(right, track.height() / 2, m_maximumTint);
    if (auto img = currentThumbImage()) {
        ctx.drawImage(*img, thumb);
    } else {
        // Without a thumb image, draws a faint shadow one point lower, then the tinted disc, then
        // a hairline outline.
        ctx.fillEllipse(thumb.offsetBy(0, 1), Color{0, 0, 0, 0.15});
        ctx.fillEllipse(thumb, m_thumbTint);
        ctx.strokeEllipse(thumb.inset(EdgeInsets{0.25, 0.25, 0.25, 0.25}), Color{0, 0, 0, 0.1}, 0.5);
    }
}

} // namespace ui
