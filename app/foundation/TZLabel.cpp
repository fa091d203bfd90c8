/*
 * Keeps the base label's text rectangle size but moves its top edge to the top, the bottom or the
 * centre of the bounds by the stored alignment, and draws through that moved rectangle.
 */
#include "app/foundation/TZLabel.h"

TZLabel::TZLabel() = default;

TZLabel::TZLabel(const ui::Rect& frame)
    : ui::Label(frame)
{
}

void TZLabel::setVerticalAlignment(int alignment)
{
    m_verticalAlignment = alignment;
    // Redraw so the next draw uses the new alignment.
    setNeedsDisplay();
}

ui::Rect TZLabel::textRectForBounds(const ui::Rect& bounds, int numberOfLines) const
{
    ui::Rect r = ui::Label::textRectForBounds(bounds, numberOfLines);
    switch (m_verticalAlignment) {
    case VerticalAlignmentTop: r.origin.y = bounds.y(); break;
    case VerticalAlignmentBottom: r.origin.y = bounds.y() + bounds.height() - r.height(); break;
    // Any value other than top or bottom centres: bounds y 0 and height 100 with text 20 high give
    // y 40.
    default: r.origin.y = bounds.y() + (bounds.height() - r.height()) / 2; break;
    }
    return r;
}

void TZLabel::drawTextInRect(ui::GraphicsContext& ctx, const ui::Rect& rect)
{
    ui::Label::drawTextInRect(ctx, textRectForBounds(rect, numberOfLines()));
}
