/*
 * Implements Label by turning its plain or attributed text into a layout through the current
 * TextMeasurer, with the label's font, colour, alignment and line-break mode as default
 * attributes. Setters that can change the text's size go through textChanged, which drops the
 * memoised intrinsic size, invalidates it and asks for a redraw. Setters that change only colour
 * or state just ask for a redraw. Drawing lays out through the label's own CachedTextLayout, while
 * sizing measures afresh and memoises the intrinsic size per width bound and measurer.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gfx/GraphicsContext.h"

namespace ui {

namespace {

// Example: 20.0000004 gives 20, while 20.3 gives 21.
double ceilPoint(double v)
{
    // a hair over a whole point is measurement noise, not another point
    return std::ceil(v - 1e-6);
}

} // namespace

Label::Label()
    : Label(Rect())
{
}

Label::Label(const Rect& frame)
    : View(frame)
    , m_cache(std::make_unique<CachedTextLayout>())
{
    setUserInteractionEnabled(false);
    setOpaque(false);
}

Label::~Label() = default;

void Label::textChanged()
{
    // The memoised pair is keyed only by width and measurer, so without this reset
    // intrinsicContentSize would keep returning the old text's size.
    m_intrinsicCache.reset();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void Label::setText(const std::string& text)
{
    // Returns early only when nothing would change. The same string still has to clear an
    // attributed text that is set.
    if (text == m_text && !m_attributed)
        return;
    m_text = text;
    m_attributed.reset();
    textChanged();
}

void Label::setAttributedText(const std::optional<AttributedString>& text)
{
    m_attributed = text;
    // Mirroring the attributed string's characters keeps the empty-text checks in drawTextInRect
    // and sizeThatFits true for attributed labels.
    m_text = text ? text->text() : std::string();
    textChanged();
}

void Label::setFont(const Font& font)
{
    if (font == m_font)
        return;
    m_font = font;
    textChanged();
}

void Label::setTextColor(const Color& color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // A negative count is stored as 0, the unlimited case.
    if (lines < 0)
        lines = 0;
    if (lines == m_numberOfLines)
        return;
    m_numberOfLines = lines;
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode)
{
    if (mode == m_lineBreakMode)
        return;
    m_lineBreakMode = mode;
    textChanged();
}

void Label::setTextShadowColor(const Color& color)
{
    m_shadowColor = color;
    setNeedsDisplay();
}

void Label::setTextShadowOffset(Size offset)
{
    m_shadowOffset = offset;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(const Color& color)
{
    m_highlightedTextColor = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setNeedsDisplay();
}

void Label::setPreferredMaxLayoutWidth(double width)
{
    if (width == m_preferredMaxLayoutWidth)
        return;
    m_preferredMaxLayoutWidth = width;
    textChanged();
}

TextAttributes Label::defaultAttributes() const
{
    TextAttributes d;
    d.font = m_font;
    Color c = m_textColor;
    // A clear highlighted colour means none is set, so the normal colour stays.
    if (m_highlighted && !m_highlightedTextColor.isClear())
        c = m_highlightedTextColor;
    // Disabled text keeps 44% of its alpha. An opaque colour drops to 0.44.
    if (!m_enabled)
        c = c.withAlpha(c.a * 0.44);
    d.color = c;
    ParagraphStyle p;
    p.alignment = m_alignment;
    p.lineBreakMode = m_lineBreakMode;
    d.paragraph = p;
    return d;
}

AttributedString Label::effectiveText() const
{
    return m_attributed ? *m_attributed : AttributedString(m_text);
}

TextLayoutResult Label::measure(double width, double height) const
{
    TextLayoutOptions o;
    o.width = width;
    o.height = height;
    o.maxLines = m_numberOfLines;
    o.lineBreakMode = m_lineBreakMode;
    return TextMeasurer::current().layout(effectiveText(), defaultAttributes(), o);
}

TextLayoutResult Label::visibleLayout() const
{
    const Rect& b = bounds();
    return measure(b.width(), b.height());
}

Rect Label::textRectForBounds(const Rect& b, int numberOfLines) const
{
    TextLayoutOptions o;
    o.width = b.width();
    o.height = b.height();
    o.maxLines = numberOfLines;
    o.lineBreakMode = m_lineBreakMode;
    Size s = TextMeasurer::current().layout(effectiveText(), defaultAttributes(), o).size;
    // The height is the text's rounded-up height, capped at the bounds' height and never negative.
    // Text 40.2 high in 30-high bounds gives 30.
    return Rect(b.x(), b.y(), b.width(), std::min(ceilPoint(s.height), std::max(0.0, b.height())));
}

void Label::drawTextInRect(GraphicsContext& ctx, const Rect& rect)
{
    if (m_text.empty() || rect.width() <= 0)
        return;
    TextLayoutOptions o;
    o.width = rect.width();
    o.height = rect.height();
    o.maxLines = m_numberOfLines;
    o.lineBreakMode = m_lineBreakMode;
    TextLayoutResult r = m_cache->layout(effectiveText(), defaultAttributes(), o);
    // Text 20 high in a 44-high rect starts 12 below the rect's top. Text taller than the rect
    // gets a negative offset and is cut by the clip.
    double y = rect.y() + (rect.height() - r.size.height) / 2;
    // A label draws inside its own bounds, as its layer would: marks stacked above a line
    // (or a text taller than the label) never reach the view above.
    const Rect own = bounds();
    Rect clip(rect.x(), own.y(), rect.width(), own.height());
    ctx.drawTextLayout(*m_cache, Point{rect.x(), y}, clip, m_shadowColor, m_shadowOffset);
}

void Label::draw(GraphicsContext& ctx, const Rect&)
{
    drawTextInRect(ctx, bounds());
}

Size Label::sizeThatFits(const Size& size) const
{
    if (m_text.empty())
        return {0, 0};
    // A non-positive or huge bound is passed to the measurer as 0.
    double w = size.width > 0 && size.width < 1e7 ? size.width : 0;
    double h = size.height > 0 && size.height < 1e7 ? size.height : 0;
    Size s = measure(w, h).size;
    return {ceilPoint(s.width), ceilPoint(s.height)};
}

Size Label::intrinsicContentSize() const
{
    // A single-line label ignores preferredMaxLayoutWidth, so its width bound is always 0.
    double w = (m_numberOfLines != 1 && m_preferredMaxLayoutWidth > 0) ? m_preferredMaxLayoutWidth : 0;
    const TextMeasurer* now = &TextMeasurer::current();
    // A hit needs the same width bound and the same measurer object. Switching
    // TextMeasurer::current() forces a new measurement.
    if (m_intrinsicCache && m_intrinsicCache->first == w && m_intrinsicMeasurer == now)
        return m_intrinsicCache->second;
    Size s = sizeThatFits({w, 0});
    m_intrinsicCache = std::make_pair(w, s);
    m_intrinsicMeasurer = now;
    return s;
}

double Label::intrinsicHeightForWidth(double width) const
{
    // Single-line labels, or a missing width, fall back to the memoised intrinsic height.
    if (m_numberOfLines == 1 || width <= 0)
        return intrinsicContentSize().height;
    return sizeThatFits({width, 0}).height;
}

} // namespace ui
