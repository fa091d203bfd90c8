/*
 * Draws a spinner as twelve spokes of rising opacity and turns the whole view with a repeating
 * rotation animation; the style picks the size and default colour, and starting and stopping drive
 * the hidden state.
 */
#include "platform/ui/ActivityIndicator.h"

#include <cmath>

#include "platform/ui/Animation.h"
#include "platform/ui/gfx/GraphicsContext.h"

namespace ui {

namespace {
constexpr int kSpokes = 12;
const char* kSpinKey = "activity.spin";
} // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : m_style(style)
{
    // Also sets the style's default colour, which the member initialiser alone does not.
    setStyle(style);
    setUserInteractionEnabled(false);
    setBackgroundColor(Color::clear());
    // Starts hidden because it starts stopped and hides when stopped by default.
    setHidden(true);
    setFrame(Rect(0, 0, side(), side()));
}

ActivityIndicator::~ActivityIndicator() = default;

double ActivityIndicator::side() const
{
    return m_style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20;
}

void ActivityIndicator::setStyle(ActivityIndicatorStyle style)
{
    m_style = style;
    m_color = style == ActivityIndicatorStyle::Gray ? Color::rgba255(142, 142, 147) : Color::white();
    // The side length depends on the style, so the intrinsic size changes with it.
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ActivityIndicator::setColor(const Color& color)
{
    m_color = color;
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // While animating the indicator stays visible; the new setting takes effect at the next stop.
    if (!m_animating)
        setHidden(hides);
}

void ActivityIndicator::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    // one turn a second, stepping is left to the eye
    addAnimation(kSpinKey, LayerAnimation::rotationZ(2 * M_PI, 1.0, HUGE_VAL, true));
}

void ActivityIndicator::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    removeAnimationForKey(kSpinKey);
    if (m_hidesWhenStopped)
        setHidden(true);
}

Size ActivityIndicator::sizeThatFits(const Size&) const
{
    return Size{side(), side()};
}

Size ActivityIndicator::intrinsicContentSize() const
{
    return Size{side(), side()};
}

void ActivityIndicator::draw(GraphicsContext& ctx, const Rect&)
{
    const Rect& b = bounds();
    double s = std::min(b.width(), b.height());
    Point c{b.x() + b.width() / 2, b.y() + b.height() / 2};
    // For a 20-point side: outer radius 10, inner 5.4, line width 1.7, and each spoke ends half a
    // line width inside the edge, at 9.15.
    double outer = s / 2, inner = s * 0.27, width = s * 0.085;
    for (int i = 0; i < kSpokes; ++i) {
        double a = -M_PI / 2 + i * 2 * M_PI / kSpokes;
        Path spoke;
        spoke.moveTo(Point{c.x + std::cos(a) * inner, c.y + std::sin(a) * inner});
        spoke.lineTo(Point{c.x + std::cos(a) * (outer - width / 2), c.y + std::sin(a) * (outer - width / 2)});
        // Opacity rises from 0.25 for the spoke at the top to 1.0 for the last one, scaled by the
        // colour's own alpha.
        double alpha = 0.25 + 0.75 * double(i) / (kSpokes - 1);
        ctx.strokePath(spoke, m_color.withAlpha(m_color.a * alpha), width, true);
    }
}

} // namespace ui
