/*
 * Draws a faint full ring with a progress arc over it, starting from the top. setProgress clamps
 * the value and shows the view again. performFinishAnimation fills the ring and fades it out.
 */
#include "app/offline/OVProgressRingView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ui/gfx/GraphicsContext.h"

OVProgressRingView::OVProgressRingView()
{
    setOpaque(false);
    setBackgroundColor(ui::Color::clear());
}

void OVProgressRingView::setProgress(double progress)
{
    if (!std::isfinite(progress))
        progress = 0;
    // After the NaN check, 1.4 becomes 1 and -0.2 becomes 0.
    m_progress = std::clamp(progress, 0.0, 1.0);
    // Restores alpha after an earlier finish fade, so a reused ring shows again.
    setAlpha(1);
    setNeedsDisplay();
}

void OVProgressRingView::performFinishAnimation()
{
    ++m_finishAnimations;
    m_progress = 1;
    setNeedsDisplay();
    ui::View::animate(0.3, [this] { setAlpha(0); });
}

void OVProgressRingView::draw(ui::GraphicsContext& ctx, const ui::Rect& rect)
{
    ui::View::draw(ctx, rect);
    const ui::Rect b = bounds();
    const double side = std::min(b.width(), b.height());
    if (side <= 0)
        return;
    const ui::Point centre{b.x() + b.width() / 2, b.y() + b.height() / 2};
    // Worked: a 40x40 view gives outer 19 and inner 17, so a 2-wide stroke is drawn on radius 18.
    const double outer = side / 2 * outerRadiusRatio;
    const double inner = side / 2 * innerRadiusRatio;
    const double width = outer - inner;
    const double radius = (outer + inner) / 2;
    ui::Path track;
    track.addArc(centre, radius, 0, 2 * std::numbers::pi);
    ui::Color faint = overlayColor;
    // The track is the overlay colour at 30% of its alpha.
    faint.a *= 0.3;
    ctx.strokePath(track, faint, width);
    if (m_progress <= 0)
        return;
    // -π/2 starts the arc at the top; progress 0.5 sweeps half the circle from there.
    const double start = -std::numbers::pi / 2;
    ui::Path arc;
    arc.addArc(centre, radius, start, start + 2 * std::numbers::pi * m_progress);
    ctx.strokePath(arc, overlayColor, width);
}
