#pragma once

#include "platform/ui/View.h"

// The red circle of the pull-to-refresh header: a dot at the top and an arc that runs
// clockwise from one o'clock; progress (0 to 1) is how much of the arc is drawn.
class RefreshCircleView : public ui::View {
public:
    RefreshCircleView();
    explicit RefreshCircleView(const ui::Rect& frame);
    ~RefreshCircleView() override;

    float progress() const { return m_progress; }
    // Only stores; the circle shows it at its next redraw.
    void setProgress(float progress) { m_progress = progress; }

    void draw(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

    static ui::Color circleColor() { return ui::Color::rgba255(245, 67, 67); }

private:
    float m_progress = 0;
};
