#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
} // namespace ui

// The fixed right end of a channel menu bar: a backdrop fading out the channel titles
// that scroll under it, the channel-edit button and a red dot telling that the channel
// list changed. The owner targets the button and decides when the dot shows. Touches
// anywhere but on the button pass through to the menu bar below.
class OVChNavMaskView : public ui::View {
public:
    explicit OVChNavMaskView(const ui::Rect& frame);

    // Shows the red dot for true, hides it for false.
    void showChanelUpdateRedDotViewOrNot(bool show);

    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;
    using ui::View::updateConstraints;
    void updateConstraints() override;

    // Each made on first use.
    std::shared_ptr<ui::ImageView> slurView();
    void setSlurView(std::shared_ptr<ui::ImageView> view) { m_slurView = std::move(view); }
    std::shared_ptr<ui::View> redDotView();
    void setRedDotView(std::shared_ptr<ui::View> view) { m_redDotView = std::move(view); }
    std::shared_ptr<ui::Button> enterIconBut();
    void setEnterIconBut(std::shared_ptr<ui::Button> button) { m_enterIconBut = std::move(button); }

private:
    std::shared_ptr<ui::ImageView> m_slurView;
    std::shared_ptr<ui::View> m_redDotView;
    std::shared_ptr<ui::Button> m_enterIconBut;
};
