/*
 * Draws a thin bar that ignores touches. Each draw first fills the whole bounds with the track
 * image or colour, then fills the leftmost progress fraction with the progress image or colour.
 * Every setter only stores its value and asks for a redraw, and setProgress skips the redraw when
 * the clamped value is unchanged.
 */
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gfx/GraphicsContext.h"
#include "platform/ui/gfx/Image.h"

namespace ui {

ProgressView::ProgressView(ProgressViewStyle style)
    : View(Rect(0, 0, 0, 2))
    , m_style(style)
    , m_progressTint(Color::rgb(0x007aff))
    , m_trackTint(style == ProgressViewStyle::Bar ? Color::clear() : Color::rgba255(183, 183, 189))
{
    setBackgroundColor(Color::clear());
    setUserInteractionEnabled(false);
}

ProgressView::ProgressView(const Rect& frame)
    : ProgressView(ProgressViewStyle::Default)
{
    setFrame(frame);
}

ProgressView::~ProgressView() = default;

void ProgressView::setProgress(double progress, bool)
{
    // Infinity and NaN both become 0 before clamping, so the stored progress is always within
    // 0...1.
    if (!std::isfinite(progress))
        progress = 0;
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == m_progress)
        return;
    m_progress = progress;
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(const Color& color)
{
    m_progressTint = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(const Color& color)
{
    m_trackTint = color;
    setNeedsDisplay();
}

void ProgressView::setProgressImage(std::shared_ptr<Image> image)
{
    m_progressImage = std::move(image);
    setNeedsDisplay();
}

void ProgressView::setTrackImage(std::shared_ptr<Image> image)
{
    m_trackImage = std::move(image);
    setNeedsDisplay();
}

Size ProgressView::sizeThatFits(const Size& size) const
{
    // Keeps the offered width but always asks for a height of 2.
    return Size{size.width, 2};
}

Size ProgressView::intrinsicContentSize() const
{
    return Size{-1, 2};
}

void ProgressView::draw(GraphicsContext& ctx, const Rect&)
{
    Rect box(bounds().x(), bounds().y(), bounds().width(), bounds().height());
    if (m_trackImage)
        ctx.drawImage(*m_trackImage, box);
    else
        ctx.fillRect(box, m_trackTint);
    // A 200-point bar at progress 0.3 fills 60 points; at 0 only the track is drawn.
    Rect filled(box.x(), box.y(), box.width() * m_progress, box.height());
    if (filled.width() <= 0)
        return;
    if (m_progressImage)
        ctx.drawImage(*m_progressImage, filled);
    else
        ctx.fillRect(filled, m_progressTint);
}

} // namespace ui
