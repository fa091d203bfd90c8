#pragma once

#include <memory>

#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The search entry: what looks like an empty search field with a magnifier and "搜索".
// It takes no text; a tap anywhere on it is the control's own touch-up-inside, which its
// host answers by opening the search start page.
class OVSearchEnterView : public ui::Control {
public:
    explicit OVSearchEnterView(const ui::Rect& frame = ui::Rect());
    ~OVSearchEnterView() override;

    std::shared_ptr<ui::View> backGroundView();
    std::shared_ptr<ui::ImageView> searchIconImgView();
    std::shared_ptr<ui::Label> titleLabel();

    bool isNaviEnter() const { return m_isNaviEnter; }
    // In a navigation bar the field is a faint dark tint over the bar's colour, else white.
    void setIsNaviEnter(bool isNaviEnter);

    void updateConstraints() override;

private:
    std::shared_ptr<ui::View> m_backGroundView;
    std::shared_ptr<ui::ImageView> m_searchIconImgView;
    std::shared_ptr<ui::Label> m_titleLabel;
    bool m_isNaviEnter = false;
};
