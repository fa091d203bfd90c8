#pragma once

#include <memory>

#include "platform/ui/Button.h"

// Small button kinds of the player's controls that place their picture and title in
// rectangles of their own or draw edge lines.

// A 21-point picture in the middle, with optional lines along the left and right edges.
class VQNavButton : public ui::Button {
public:
    VQNavButton();
    bool showLeftLine() const { return m_showLeftLine; }
    void setShowLeftLine(bool show);
    bool showRightLine() const { return m_showRightLine; }
    void setShowRightLine(bool show);
    double lineWidth = 0.5;
    ui::Color lineColor{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    void draw(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

private:
    bool m_showLeftLine = false;
    bool m_showRightLine = false;
};

// The same button under the control bars' name.
class VQControlButton : public VQNavButton { };

// A picture on the left and the title after a gap.
class VQMoreButton : public ui::Button {
public:
    VQMoreButton();
    double space = 9;
    ui::Size imageSize{23, 23};

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};

// A bordered blue text button with a small picture on its right.
class DefinitionButton : public ui::Button {
public:
    explicit DefinitionButton(const ui::Rect& frame = {});

    ui::Rect imageRectForContentRect(const ui::Rect& contentRect) const override;
    ui::Rect titleRectForContentRect(const ui::Rect& contentRect) const override;
};

// The text button of a navigation bar's right side: a plain 40 × 25 custom button with a
// white medium title; its user sets the title, colours, font and action.
namespace NavRightButton {
std::shared_ptr<ui::Button> make();
}
