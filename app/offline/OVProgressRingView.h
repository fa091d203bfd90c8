#pragma once

#include "platform/ui/View.h"

// The ring over a thumbnail that fills clockwise from the top with the download's
// progress, in the overlay colour between the inner and outer radius ratios; its finish
// animation fills the ring and fades it out.
class OVProgressRingView : public ui::View {
public:
    OVProgressRingView();

    ui::Color overlayColor = ui::Color::white();
    double outerRadiusRatio = 0.95;
    double innerRadiusRatio = 0.85;

    double progress() const { return m_progress; }
    // Clamped to 0...1; not a number counts as 0.
    void setProgress(double progress);
    void performFinishAnimation();
    int finishAnimations() const { return m_finishAnimations; }

    void draw(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

private:
    double m_progress = 0;
    int m_finishAnimations = 0;
};
