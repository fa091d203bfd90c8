/*
 * Builds the fixed right end of the menu bar from a backdrop image, the edit button and a red dot.
 * Each part is made on first use by its getter, so the constructor, updateConstraints and the
 * owner all share the same instances. The constructor adds the parts and asks for a constraint
 * pass, and updateConstraints pins them at fixed sizes. hitTest keeps only hits on the button.
 */
#include "app/home/OVChNavMaskView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"

OVChNavMaskView::OVChNavMaskView(const ui::Rect& frame)
    : ui::View(frame)
{
    // The backdrop is drawn by the image, so the view itself stays clear.
    setBackgroundColor(ui::Color::clear());
    addSubview(slurView());
    addSubview(enterIconBut());
    addSubview(redDotView());
    // Deferred to the constraint pass, because the parts are constrained to this view and must
    // already be its subviews.
    setNeedsUpdateConstraints();
}

std::shared_ptr<ui::ImageView> OVChNavMaskView::slurView()
{
    if (!m_slurView) {
        m_slurView = std::make_shared<ui::ImageView>(ui::Image::named("channelNavSlur"));
        m_slurView->setBackgroundColor(ui::Color::clear());
        m_slurView->setUserInteractionEnabled(true);
    }
    return m_slurView;
}

std::shared_ptr<ui::View> OVChNavMaskView::redDotView()
{
    if (!m_redDotView) {
        m_redDotView = std::make_shared<ui::View>();
        m_redDotView->setBackgroundColor(ui::Color::rgba255(245, 67, 67));
        // A radius of half the 6-point size makes the dot round.
        m_redDotView->setCornerRadius(3);
        m_redDotView->setHidden(true);
    }
    return m_redDotView;
}

std::shared_ptr<ui::Button> OVChNavMaskView::enterIconBut()
{
    if (!m_enterIconBut) {
        m_enterIconBut = std::make_shared<ui::Button>(ui::ButtonType::Custom);
        m_enterIconBut->setImageEdgeInsets(ui::EdgeInsets{14, 10, 14, 10});
        m_enterIconBut->setImage(ui::Image::named("channelEnter"), ui::ControlStateNormal);
    }
    return m_enterIconBut;
}

void OVChNavMaskView::showChanelUpdateRedDotViewOrNot(bool show)
{
    redDotView()->setHidden(!show);
}

std::shared_ptr<ui::View> OVChNavMaskView::hitTest(ui::Point p, const ui::Event* event)
{
    auto hit = ui::View::hitTest(p, event);
    auto button = enterIconBut();
    // Hits on the button or any of its subviews, such as its image, resolve to the button.
    // Everything else returns null so the touch reaches the views underneath.
    if (hit && (hit == button || hit->isDescendantOf(button.get())))
        return button;
    return nullptr;
}

void OVChNavMaskView::updateConstraints()
{
    ui::View::updateConstraints();
    slurView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(*this);
        make.top.equalTo(*this);
        make.width.equalTo(72);
        make.height.equalTo(44);
    });
    enterIconBut()->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(*this);
        make.top.equalTo(*this);
        make.width.equalTo(36);
        make.height.equalTo(44);
    });
    redDotView()->remakeConstraints([&](ui::ConstraintMaker& make) {
        // The dot's left edge sits 11 points in from the right edge, so it spans from 11 to 5
        // points inside that edge and 9 points down, over the button's top corner.
        make.left.equalTo(rightAnchor()).offset(-11);
        make.top.equalTo(*this).offset(9);
        make.width.equalTo(6);
        make.height.equalTo(6);
    });
}
