/*
 * Implements three button kinds that override where the base button places its picture and title,
 * plus a factory for the navigation bar's right-side text button. VQNavButton fixes a centred
 * 21-point picture and draws its optional edge lines after the base drawing. VQMoreButton and
 * DefinitionButton split the content rectangle between picture and title.
 */
#include "app/controls/VQNavButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/gfx/GraphicsContext.h"

namespace {

const ui::Color kDefinitionBlue = ui::Color::rgba255(22, 126, 255);

} // namespace

VQNavButton::VQNavButton()
    : ui::Button(ui::ButtonType::Custom)
{
    imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
}

void VQNavButton::setShowLeftLine(bool show)
{
    m_showLeftLine = show;
    // Redraws so that the line appears or goes at once; setShowRightLine does the same.
    setNeedsDisplay();
}

void VQNavButton::setShowRightLine(bool show)
{
    m_showRightLine = show;
    setNeedsDisplay();
}

ui::Rect VQNavButton::imageRectForContentRect(const ui::Rect& contentRect) const
{
    const double w = contentRect.size.width, h = contentRect.size.height;
    // Centred 21×21 picture: in a 44×44 content rectangle it sits at (11.5, 11.5).
    return ui::Rect((w - 21) / 2, (h - 21) / 2, 21, 21);
}

void VQNavButton::draw(ui::GraphicsContext& ctx, const ui::Rect& rect)
{
    // The base drawing comes first, so the lines are painted over the background and the picture.
    ui::Button::draw(ctx, rect);
    const double w = rect.size.width, h = rect.size.height;
    if (m_showLeftLine)
        ctx.drawLine(ui::Point(0, 0), ui::Point(0, h), lineColor, lineWidth);
    // The right line is drawn lineWidth in from the right edge so that it stays inside rect.
    if (m_showRightLine)
        ctx.drawLine(ui::Point(w - lineWidth, 0), ui::Point(w - lineWidth, h), lineColor, lineWidth);
}

VQMoreButton::VQMoreButton()
    : ui::Button(ui::ButtonType::Custom)
{
}

ui::Rect VQMoreButton::imageRectForContentRect(const ui::Rect& contentRect) const
{
    // The picture sits at the left edge with its fixed imageSize, centred vertically.
    return ui::Rect(0, (contentRect.size.height - imageSize.height) / 2, imageSize.width, imageSize.height);
}

ui::Rect VQMoreButton::titleRectForContentRect(const ui::Rect& contentRect) const
{
    // The title starts after the picture and the gap, 23 + 9 = 32 points in by default, and takes
    // the rest of the width.
    const double left = space + imageSize.width;
    return ui::Rect(left, 0, contentRect.size.width - left, contentRect.size.height);
}

DefinitionButton::DefinitionButton(const ui::Rect& frame)
    : ui::Button(ui::ButtonType::Custom)
{
    setFrame(frame);
    setTitleColor(kDefinitionBlue, ui::ControlStateNormal);
    setTitleColor(ui::Color::white(), ui::ControlStateSelected);
    titleLabel()->setFont(ui::Font::named("AvenirNext-Medium", 13));
    setBackgroundColor(ui::Color::clear());
    setBorderWidth(1);
    setBorderColor(kDefinitionBlue);
    setCornerRadius(5);
    setClipsToBounds(true);
}

ui::Rect DefinitionButton::imageRectForContentRect(const ui::Rect& contentRect) const
{
    const double w = contentRect.size.width, h = contentRect.size.height;
    // The picture fills the band from 75% to 85% of the width, with a height of 8% of the width,
    // centred vertically; for w=100 and h=30 it is (75, 11, 10, 8).
    return ui::Rect(0.75 * w, (h - 0.08 * w) / 2, 0.1 * w, 0.08 * w);
}

ui::Rect DefinitionButton::titleRectForContentRect(const ui::Rect& contentRect) const
{
    const double w = contentRect.size.width, h = contentRect.size.height;
    // The title runs from 10 points in up to 75% of the width, where the picture starts; w=100
    // gives a width of 65.
    return ui::Rect(10, 0, 0.75 * w - 10, h);
}

namespace NavRightButton {

std::shared_ptr<ui::Button> make()
{
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(0, 0, 40, 25));
    // Fill lets the title use the button's full height.
    button->setContentVerticalAlignment(ui::ControlContentVerticalAlignment::Fill);
    button->setTitleColor(ui::Color(1, 1, 1, 1), ui::ControlStateNormal);
    auto title = button->titleLabel();
    title->setFont(ui::Font::named("AvenirNext-Medium", 15));
    title->setContentMode(ui::ContentMode::Center);
    title->setTextShadowOffset(ui::Size(0, -0.2));
    title->setTextShadowColor(ui::Color::black());
    return button;
}

} // namespace NavRightButton
