/*
 * Builds a header with one white, clear-backed title label, 20 points tall, inset 20 points from
 * the left and flush with the bottom. Its font is one point larger on the three-times screen mode,
 * and its constraints are set once, in the constructor.
 */
#include "app/share/ShareHeaderView.h"

#include "app/share/ShareStyle.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

ShareHeaderView::ShareHeaderView()
    : ShareHeaderView(ui::Rect())
{
}

ShareHeaderView::ShareHeaderView(const ui::Rect& frame)
    : ui::CollectionReusableView(frame)
{
    titleLabel = std::make_shared<ui::Label>();
    titleLabel->setFont(ui::Font::named("AvenirNext-Medium", ShareStyle::isThreeTimes() ? 17 : 16));
    titleLabel->setTextColor(ui::Color::white());
    titleLabel->setBackgroundColor(ui::Color::clear());
    titleLabel->setText("分享到：");
    addSubview(titleLabel);
    titleLabel->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this).offset(20);
        make.right.equalTo(*this);
        make.bottom.equalTo(*this);
        make.height.equalTo(20);
    });
}
