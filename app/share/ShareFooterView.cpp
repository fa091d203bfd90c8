/*
 * Builds the panel's footer: a full-width cancel button with a grey half-point line across its top
 * edge. Both subviews are created and added in the constructor. Their layout is rebuilt in
 * updateConstraints, which the constructor and setIsFullScreen request by marking constraints as
 * needing an update.
 */
#include "app/share/ShareFooterView.h"

#include "app/share/ShareStyle.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

ShareFooterView::ShareFooterView()
    : ShareFooterView(ui::Rect())
{
}

ShareFooterView::ShareFooterView(const ui::Rect& frame)
    : ui::CollectionReusableView(frame)
{
    cancelButton = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    cancelButton->setTitle(std::string("取消"));
    cancelButton->setTitleColor(ShareStyle::rgb(188, 188, 188));
    cancelButton->setBackgroundColor(ui::Color::clear());
    cancelButton->titleLabel()->setFont(ui::Font::system(ShareStyle::buttonFontSize()));
    cancelButton->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    // On the three named screen modes the title sits 2 points lower.
    if (ShareStyle::isThreeTimes() || ShareStyle::isTwoTimes())
        cancelButton->setTitleEdgeInsets(ui::EdgeInsets{2, 0, 0, 0});
    addSubview(cancelButton);
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(ShareStyle::rgb(226, 226, 226));
    addSubview(lineView);
    setNeedsUpdateConstraints();
}

void ShareFooterView::setIsFullScreen(bool fullScreen)
{
    isFullScreen = fullScreen;
    setNeedsUpdateConstraints();
}

void ShareFooterView::updateConstraints()
{
    // remakeConstraints drops the previous set, so each pass replaces rather than adds. The button
    // and the line both hang from the top edge, and the line, added later, is drawn over the
    // button.
    cancelButton->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(*this);
        make.height.equalTo(ShareStyle::metric("Share_bottomHeight"));
    });
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.right.equalTo(*this);
        make.top.equalTo(*this);
        make.height.equalTo(0.5);
    });
    // The base pass runs only after both subviews are constrained.
    ui::CollectionReusableView::updateConstraints();
}
