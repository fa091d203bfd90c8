/*
 * Draws a section gap: a background view with a top hairline that starts hidden. setIsHiddenLine
 * toggles the line and asks for a constraint pass, and updateConstraints pins the line across the
 * top each time it runs.
 */
#include "app/mine/OVMineSectionView.h"

#include "app/mine/MineStyle.h"
#include "platform/ui/Constraint.h"

OVMineSectionView::OVMineSectionView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(MineStyle::pageBackground());
    lineView = std::make_shared<ui::View>();
    lineView->setBackgroundColor(MineStyle::hairlineColor());
    lineView->setHidden(true);
    addSubview(lineView);
    // The line's constraints are set only in updateConstraints, so a first pass is requested here.
    setNeedsUpdateConstraints();
}

void OVMineSectionView::setIsHiddenLine(bool hidden)
{
    m_isHiddenLine = hidden;
    lineView->setHidden(hidden);
    setNeedsUpdateConstraints();
}

void OVMineSectionView::updateConstraints()
{
    // remakeConstraints replaces the earlier set, so repeated passes do not pile up duplicate
    // constraints.
    lineView->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.top.equalTo(*this);
        make.right.equalTo(*this);
        make.height.equalTo(MineStyle::hairline());
    });
    ui::View::updateConstraints();
}
