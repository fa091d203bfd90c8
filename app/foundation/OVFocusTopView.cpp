/*
 * Builds the carousel's top bar: a background image stretched over the whole view, with a two-line
 * white title label pinned near its top-left corner. The constructor creates both subviews and
 * adds them, then calls updateConstraintsForSubviews, so the label's font is already set when its
 * height is worked out from that font. setText keeps its own copy of the text as well as handing
 * it to the label.
 */
#include "app/foundation/OVFocusTopView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/TZLabel.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"

OVFocusTopView::OVFocusTopView(const ui::Rect& frame)
    : ui::View(frame)
{
    m_bgImageView = std::make_shared<ui::ImageView>(ui::Image::named("home_cell_top_bg"));
    addSubview(m_bgImageView);

    m_titleLabel = std::make_shared<TZLabel>();
    m_titleLabel->setNumberOfLines(2);
    m_titleLabel->setTextAlignment(ui::TextAlignment::Left);
    m_titleLabel->setTextColor(ui::Color::white());
    m_titleLabel->setBackgroundColor(ui::Color::clear());
    m_titleLabel->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    m_titleLabel->setVerticalAlignment(TZLabel::VerticalAlignmentTop);
    m_titleLabel->setTextShadowColor(ui::Color::black().withAlpha(0.8));
    m_titleLabel->setTextShadowOffset(ui::Size{0, 0.5});
    // The font has to be set before updateConstraintsForSubviews runs, because the label's
    // constraint height is worked out from it.
    m_titleLabel->setFont(GeneralUtils::getSystemFontWith(float(ViewScreenSizes::pick(18, 17, 16)), false));
    addSubview(m_titleLabel);

    updateConstraintsForSubviews();
}

void OVFocusTopView::setText(const std::string& text)
{
    m_text = text;
    m_titleLabel->setText(text);
}

void OVFocusTopView::updateConstraintsForSubviews()
{
    // The background's four edges are pinned at zero, so it always covers the view whatever its
    // frame.
    m_bgImageView->makeConstraints([](ui::ConstraintMaker& make) {
        make.top.equalTo(0.0);
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.bottom.equalTo(0.0);
    });
    const double inset = OrvelLayoutSize::sizeForKey("Common_left_offset");
    // The width comes from the portrait screen width less the inset on both sides, not from this
    // view's frame, so the label does not follow the view's own width.
    const double width = ViewScreenSizes::portraitWidth() - 2 * inset;
    const double height = GeneralUtils::autoSaleLabelHeight(m_titleLabel->font(), 5, 2);
    m_titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(inset);
        make.left.equalTo(inset);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
}
