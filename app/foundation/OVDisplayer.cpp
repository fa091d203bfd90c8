/*
 * Adds the home carousel's overlays on top of VTDisplayer. The top and bottom bars are created
 * lazily, sized from the frame and OrvelLayoutSize keys, then added along with the page control
 * and constrained. The page dots are measured from the bottom bar, which the constructor adds
 * first.
 */
#include "app/foundation/OVDisplayer.h"

#include "app/foundation/OVFocusBottomView.h"
#include "app/foundation/OVFocusTopView.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/VTPageControl.h"
#include "app/foundation/ViewScreenSizes.h"
#include "platform/ui/Constraint.h"

OVDisplayer::OVDisplayer(const ui::Rect& frame)
    : VTDisplayer(frame)
{
    addSubview(topView());
    addSubview(bottomView());
    addSubview(pageControl());
    updateConstraintsForSubviews();
    setBackgroundColor(ui::Color::black());
    setNeedCustomDot(true);
    setDotSpace(6);
}

std::shared_ptr<OVFocusTopView> OVDisplayer::topView()
{
    if (!m_topView) {
        ui::Rect f = frame();
        // The frame is read at first use only, so a later frame change does not resize a bar that
        // already exists.
        m_topView = std::make_shared<OVFocusTopView>(
            ui::Rect(0, 0, f.width(), OrvelLayoutSize::sizeForKey("Shadow_top_height")));
        m_topView->setBackgroundColor(ui::Color::clear());
    }
    return m_topView;
}

std::shared_ptr<OVFocusBottomView> OVDisplayer::bottomView()
{
    if (!m_bottomView) {
        ui::Rect f = frame();
        const double height = OrvelLayoutSize::sizeForKey("Shadow_bottom_height");
        m_bottomView = std::make_shared<OVFocusBottomView>(ui::Rect(0, f.height() - height, f.width(), height));
        m_bottomView->setBackgroundColor(ui::Color::clear());
    }
    return m_bottomView;
}

void OVDisplayer::updateConstraintsForSubviews()
{
    // Example: with the offset key at 20 and pick returning 10, the dots' bottom sits 30 points
    // above the bar's bottom. pick's three choices are 10, 10 and 8.
    const double lift = OrvelLayoutSize::sizeForKey("Displayer_page_bottom_offset") + ViewScreenSizes::pick(10, 10, 8);
    auto bar = bottomView();
    // edges measured from the carousel: left and right at its edges give its width
    pageControl()->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        make.right.equalTo(0.0);
        make.height.equalTo(0.0);
        make.bottom.equalTo(bar->bottomAnchor()).offset(-lift);
    });
}
