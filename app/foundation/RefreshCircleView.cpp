/*
 * Draws the pull-to-refresh circle on a clear, non-opaque background: a fixed dot, then an arc
 * whose length follows the stored progress.
 */
#include "app/foundation/RefreshCircleView.h"

#include <numbers>

#include "platform/ui/gfx/GraphicsContext.h"

RefreshCircleView::RefreshCircleView()
    : RefreshCircleView(ui::Rect())
{
}

RefreshCircleView::RefreshCircleView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::clear());
    setOpaque(false);
}

RefreshCircleView::~RefreshCircleView() = default;

void RefreshCircleView::draw(ui::GraphicsContext& ctx, const ui::Rect& rect)
{
    ui::View::draw(ctx, rect);
    const double w = bounds().width();
    const double h = bounds().height();
    const ui::Color color = circleColor();

    ui::Path dot;
    // The dot has radius 2 and is centred at (w/2, 3), which lies on the arc's circle when the
    // view is square.
    dot.addEllipse(ui::Rect(w / 2 - 2, 3 - 2, 4, 4));
    ctx.fillPath(dot, color);

    // Nothing to stroke before the arc starts (round caps would leave a spot).
    const double progress = m_progress;
    // The negated test also returns for NaN.
    if (!(progress > 0))
        return;
    constexpr double pi = std::numbers::pi;
    const double start = -pi / 3;
    // Progress 1 sweeps 5π/3, leaving a π/3 gap; 0.5 ends at π/2.
    const double end = progress * 5 * pi / 3 - pi / 3;
    ui::Path arc;
    arc.addArc(ui::Point{w / 2, h / 2}, w / 2 - 3, start, end, true);
    ctx.strokePath(arc, color, 2, true);
}
