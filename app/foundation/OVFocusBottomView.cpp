/*
 * Builds the carousel's bottom bar and restyles its badge whenever a new item is set. The
 * constructor creates the background, the line and the badge, paints the badge red with a default
 * text, then constrains all three. setFocusInfo stores the item and runs updateTypeStyle.
 * updateTypeStyle asks the installed FocusBadge to describe the item, then maps the described kind
 * to the badge's colour, visibility and text.
 */
#include "app/foundation/OVFocusBottomView.h"

#include "app/foundation/FocusBadge.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
const ui::Color kRed = ui::Color::rgba255(245, 67, 67);
const ui::Color kBlue = ui::Color::rgba255(89, 140, 203);
} // namespace

OVFocusBottomView::OVFocusBottomView(const ui::Rect& frame)
    : ui::View(frame)
{
    m_bgImageView = std::make_shared<ui::ImageView>(ui::Image::named("home_cell_bottom_bg"));
    addSubview(m_bgImageView);

    m_lineView = std::make_shared<ui::View>();
    m_lineView->setBackgroundColor(ui::Color::white(226.0 / 255));
    addSubview(m_lineView);

    m_typeLabel = std::make_shared<ui::Label>();
    m_typeLabel->setBackgroundColor(ui::Color::clear());
    m_typeLabel->setFont(GeneralUtils::getSystemFontWith(9, false));
    m_typeLabel->setTextAlignment(ui::TextAlignment::Center);
    m_typeLabel->setBorderWidth(0.5);
    m_typeLabel->setCornerRadius(2);
    m_typeLabel->setMasksToBounds(true);
    // setBadgeColor paints text and border together, so the border always matches the text.
    setBadgeColor(kRed);
    m_typeLabel->setText("广告");
    addSubview(m_typeLabel);

    updateConstraintsForSubviews();
}

void OVFocusBottomView::setFocusInfo(std::shared_ptr<base::Object> info)
{
    m_focusInfo = std::move(info);
    updateTypeStyle();
}

void OVFocusBottomView::setBadgeColor(const ui::Color& color)
{
    m_typeLabel->setTextColor(color);
    m_typeLabel->setBorderColor(color);
}

void OVFocusBottomView::updateTypeStyle()
{
    auto badge = FocusBadge::current();
    // With no FocusBadge installed, no item, or an item it cannot describe, the method returns
    // early. The badge then keeps the colour, text and visibility of the previous item.
    auto item = badge && m_focusInfo ? badge->describe(m_focusInfo) : std::nullopt;
    if (!item)
        return;
    const auto& label = m_typeLabel;
    switch (item->kind) {
    case FocusBadgeItem::Kind::FeedItem:
        setBadgeColor(kRed);
        label->setHidden(false);
        // An empty tag falls back to GeneralUtils::commonSetTagLabel with the member type.
        if (!item->tag.empty())
            label->setText(item->tag);
        else
            GeneralUtils::commonSetTagLabel(label, item->memberType, "");
        break;
    case FocusBadgeItem::Kind::Ad:
        setBadgeColor(kBlue);
        // Ads show the badge only when the item asks for the icon. An empty iconText brings back
        // the default text.
        label->setHidden(!item->showIcon);
        label->setText(item->iconText.empty() ? "广告" : item->iconText);
        break;
    case FocusBadgeItem::Kind::Topic:
        setBadgeColor(kRed);
        if (!item->tag.empty()) {
            label->setHidden(false);
            label->setText(item->tag);
        } else {
            // A topic without a tag hides the badge but still passes it to commonSetTagLabel with
            // the member type.
            label->setHidden(true);
            GeneralUtils::commonSetTagLabel(label, item->memberType, "");
        }
        break;
    case FocusBadgeItem::Kind::AudioBanner:
        setBadgeColor(kRed);
        label->setHidden(true);
        break;
    }
}

void OVFocusBottomView::updateConstraintsForSubviews()
{
    const double line = OrvelLayoutSize::sizeForKey("Displayer_line_height");
    const double inset = OrvelLayoutSize::sizeForKey("Common_left_offset");
    const double badgeBottom = OrvelLayoutSize::sizeForKey("Displayer_page_bottom_offset");
    m_bgImageView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.top.equalTo(0.0);
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        // The background stops one line height above the bottom, which leaves room for the line
        // view pinned below it.
        make.bottom.equalTo(-line);
    });
    m_lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.bottom.equalTo(0.0);
        make.height.equalTo(line);
    });
    m_typeLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(22.0);
        make.height.equalTo(12.0);
        // The 22 × 12 badge sits Common_left_offset in from the right edge and
        // Displayer_page_bottom_offset above the bottom. OVDisplayer uses that same bottom offset
        // to lift its page dots.
        make.right.equalTo(-inset);
        make.bottom.equalTo(-badgeBottom);
    });
}
