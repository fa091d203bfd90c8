/*
 * Lays out the browser's top bar with constraints. Back and share are pinned 3 points above the
 * bar's bottom at its left and right edges. The forward button sits beside back, and the title
 * area fills the space between. setShowWebBack turns the forward button on or off. Turning it on
 * shows the button and moves the title area's left edge from 38 to 76 points; turning it off greys
 * the button and moves nothing.
 */
#include "app/webpages/WebControlView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"

WebControlView::WebControlView(const ui::Rect& frame)
    : ui::View(frame)
{
    goBackButton = std::make_shared<ui::Button>();
    goBackButton->setImage(ui::Image::named("orvel_back_left"), ui::ControlStateNormal);
    backButton = std::make_shared<ui::Button>();
    backButton->setImage(ui::Image::named("orvel_back_right"), ui::ControlStateNormal);
    // Starts hidden to match m_showWebBack being false; it appears only on the first
    // setShowWebBack(true).
    backButton->setHidden(true);
    centerBlank = std::make_shared<ui::View>();
    centerBlank->setBackgroundColor(ui::Color::clear());
    moreButton = std::make_shared<ui::Button>();
    moreButton->setImage(ui::Image::named("web_share_icon"), ui::ControlStateNormal);
    addSubview(goBackButton);
    addSubview(backButton);
    addSubview(centerBlank);
    addSubview(moreButton);
    // Edges given as numbers are measured from the bar's own.

    goBackButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(0.0);
        // Each button is a 38-point square whose bottom sits kInset, 3 points, above the bar's
        // bottom.
        make.bottom.equalTo(-kInset);
        make.width.equalTo(kButtonSize);
        make.height.equalTo(kButtonSize);
    });
    backButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(goBackButton->rightAnchor());
        make.bottom.equalTo(goBackButton->bottomAnchor());
        make.width.equalTo(kButtonSize);
        make.height.equalTo(kButtonSize);
    });
    moreButton->makeConstraints([&](ui::ConstraintMaker& make) {
        make.right.equalTo(0.0);
        make.bottom.equalTo(-kInset);
        make.width.equalTo(kButtonSize);
        make.height.equalTo(kButtonSize);
    });
    centerBlank->makeConstraints([&](ui::ConstraintMaker& make) {
        // The title area starts at 38, right after back, covering the hidden forward button's
        // slot.
        make.left.equalTo(kButtonSize);
        make.top.equalTo(kInset);
        make.bottom.equalTo(-kInset);
        make.right.equalTo(moreButton->leftAnchor());
    });
}

WebControlView::~WebControlView() = default;

void WebControlView::setShowWebBack(bool show)
{
    // Repeated calls with the same value do nothing, so an early false call never reaches the
    // greying branch while the button is still hidden.
    if (show == m_showWebBack)
        return;
    m_showWebBack = show;
    if (show) {
        backButton->setHidden(false);
        backButton->setImage(ui::Image::named("orvel_back_right"), ui::ControlStateNormal);
        backButton->setUserInteractionEnabled(true);
        // remakeConstraints replaces every earlier constraint: the left edge moves to 76 points,
        // and the top now follows goBackButton's top plus kInset.
        centerBlank->remakeConstraints([&](ui::ConstraintMaker& make) {
            make.left.equalTo(2 * kButtonSize);
            make.top.equalTo(goBackButton->topAnchor()).offset(kInset);
            make.bottom.equalTo(-kInset);
            make.right.equalTo(moreButton->leftAnchor());
        });
    } else {
        // No constraints change here, so once turned on, the title area keeps starting at 76
        // points.
        backButton->setImage(ui::Image::named("orvel_back_rightlight"), ui::ControlStateNormal);
        backButton->setUserInteractionEnabled(false);
    }
}
