/*
 * Shows one grey, left-aligned label pinned to the view's bottom. Its font size, and the label's
 * height, follow the screen class: 13 or 11. setDateContent converts the server date, appends "发布"
 * and lays the label out again.
 */
#include "app/playing/OVVodDateView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/playing/DetailViewParts.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

OVVodDateView::OVVodDateView()
{
    dateLabel = std::make_shared<ui::Label>();
    dateLabel->setTextAlignment(ui::TextAlignment::Left);
    dateLabel->setFont(GeneralUtils::getSystemFontWith(static_cast<float>(fontSize()), false));
    dateLabel->setTextColor(rgb(153, 153, 153));
    addSubview(dateLabel);
    updateLayoutConstraints();
}

OVVodDateView::~OVVodDateView() = default;

double OVVodDateView::fontSize() const
{
    return isLarge() ? 13 : 11;
}

void OVVodDateView::updateLayoutConstraints()
{
    const double h = key("player_view_newhorSpace");
    dateLabel->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(h);
        make.right.equalTo(*this).offset(-h);
        make.bottom.equalTo(*this);
        // The font size doubles as the label's height, so the line is exactly one font size tall.
        make.height.equalTo(fontSize());
    });
}

void OVVodDateView::setDateContent(const std::optional<std::string>& date)
{
    const std::optional<std::string> day = GeneralUtils::convertDateStringToYYMMddString(date);
    // A date that cannot be converted, or converts to an empty string, clears the label rather
    // than showing "发布" alone.
    dateLabel->setText(day && !day->empty() ? *day + "发布" : std::string());
    updateLayoutConstraints();
}
