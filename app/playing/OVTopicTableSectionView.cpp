/*
 * Builds a section header with a fixed frame: a red bar at the left, the title label to its right
 * and a thin line along the bottom. All constraints are made once here, so a user of the view only
 * sets titleLabel's text.
 */
#include "app/playing/OVTopicTableSectionView.h"

#include "app/foundation/GeneralUtils.h"
#include "app/playing/DetailViewParts.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

using namespace DetailViewParts;

OVTopicTableSectionView::OVTopicTableSectionView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    iconView = std::make_shared<ui::View>();
    iconView->setBackgroundColor(rgb(245, 67, 67));
    addSubview(iconView);
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setTextAlignment(ui::TextAlignment::Left);
    titleLabel->setTextColor(rgb(38, 38, 38));
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setFont(GeneralUtils::getSystemFontWith(kTitleFontSize, false));
    addSubview(titleLabel);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(rgb(226, 226, 226));
    addSubview(lineView);

    // One gap is used left of the bar, between the bar and the title, and right of the title.
    const double gap = key("player_topic_sectionspace");
    iconView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(gap);
        make.centerY.equalTo(*this);
        make.width.equalTo(key("player_topic_redwd"));
        make.height.equalTo(kIconHeight);
    });
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(iconView->rightAnchor()).offset(gap);
        make.centerY.equalTo(*this);
        // The label is exactly one font size tall, so it holds a single line.
        make.height.equalTo(kTitleFontSize);
        make.right.equalTo(*this).offset(-gap);
    });
    lineView->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        // A hairline, thinner in the isLarge() case.
        make.height.equalTo(isLarge() ? 0.3 : 0.5);
    });
}

OVTopicTableSectionView::~OVTopicTableSectionView() = default;
