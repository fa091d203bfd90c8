/*
 * Builds a pull-to-refresh header: a 28-point circle at the top centre, a grey state line beneath
 * it, and a lights-off mask above. prepare creates and lays out the subviews and registers the
 * header with LightsOffMask, and the destructor undoes that. setState changes the line's text and
 * starts or stops the circle's spin. setPullingPercent fills the circle's arc as the pull passes
 * half. The circle is owned through circleview, while the label is held only weakly.
 */
#include "app/foundation/OVRefreshHeader.h"

#include <algorithm>
#include <numbers>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/LightsOffMask.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "app/foundation/RefreshCircleView.h"
#include "app/foundation/ScreenMode.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kOVRefreshHeaderIdleText = "下拉刷新";
constexpr const char* kPullingText = "松开刷新";
constexpr const char* kRefreshingText = "正在加载";

} // namespace

OVRefreshHeader::OVRefreshHeader() = default;

OVRefreshHeader::~OVRefreshHeader()
{
    removeMaskViewNotification();
}

void OVRefreshHeader::prepare()
{
    ui::RefreshHeader::prepare();
    // kHeight is also used to place the mask, so the header's height and the mask's bottom edge
    // stay together.
    setHeight(kHeight);

    circleview = std::make_shared<RefreshCircleView>();
    addSubview(circleview);

    auto text = std::make_shared<ui::Label>();
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setTextColor(ui::Color::rgba255(153, 153, 153));
    // the larger screen gets the smaller size
    const bool threeTimes = ScreenMode::isMode(base::DeviceProfile::current(), 1242, 2208);
    text->setFont(GeneralUtils::getSystemFontWith(threeTimes ? 12 : 14, false));
    text->setText(kOVRefreshHeaderIdleText);
    addSubview(text);
    label = text;

    updateElementConstraints();

    maskView = LightsOffMask::make(0);
    // a screen-sized area whose bottom edge is the header's
    ui::Rect f = maskView->frame();
    // With a mask 667 high, y becomes 55 − 667 = −612, so the mask's bottom lands on the header's
    // bottom at 55 and the mask reaches upward.
    f.origin.y = kHeight - f.height();
    maskView->setFrame(f);
    addSubview(maskView);

    addMaskViewNotification();
}

void OVRefreshHeader::updateElementConstraints()
{
    auto text = label.lock();
    // Before prepare, or once the label is gone, nothing is laid out.
    if (!circleview || !text)
        return;
    circleview->remakeConstraints([](ui::ConstraintMaker& make) {
        make.width.equalTo(28.0);
        make.height.equalTo(28.0);
        make.top.equalTo(0.0);
        make.centerX.equalTo(0.0);
    });
    const double gap = OrvelLayoutSize::sizeForKey("Refresh_header_title_topOffset");
    // The line is exactly one point size tall, so only a single line of text fits.
    const double lineHeight = text->font().pointSize();
    text->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(300.0);
        make.height.equalTo(lineHeight);
        // The text hangs from the circle's bottom edge, so the gap key sets the space between
        // them.
        make.top.equalTo(circleview->bottomAnchor()).offset(gap);
        make.centerX.equalTo(0.0);
    });
}

void OVRefreshHeader::setState(ui::RefreshState s)
{
    // Setting the same state again returns early, so a running spin is not restarted.
    if (s == state())
        return;
    ui::RefreshHeader::setState(s);
    auto text = label.lock();
    switch (s) {
    case ui::RefreshState::Idle:
        stopAnimation();
        if (text)
            text->setText(kOVRefreshHeaderIdleText);
        break;
    // Pulling leaves the animation as it is; only Idle stops it.
    case ui::RefreshState::Pulling:
        if (text)
            text->setText(kPullingText);
        break;
    case ui::RefreshState::Refreshing:
        startAnimation();
        if (text)
            text->setText(kRefreshingText);
        break;
    // Other states still reach the base class but change nothing here.
    default: break;
    }
}

void OVRefreshHeader::setPullingPercent(double percent)
{
    ui::RefreshHeader::setPullingPercent(percent);
    // The negated comparison also turns away NaN; below half, the arc keeps whatever progress it
    // last had.
    if (!(percent >= 0.5) || !circleview)
        return;
    // For example, 0.75 gives 0.25, 1.5 gives 1.0, and 2.0 is capped at 1.0.
    circleview->setProgress(static_cast<float>(std::min(percent - 0.5, 1.0)));
    // A redraw is requested so that the new progress shows.
    circleview->setNeedsDisplay();
}

void OVRefreshHeader::startAnimation()
{
    if (!circleview)
        return;
    // While it spins the arc is whole; stopAnimation empties it again.
    circleview->setProgress(1);
    circleview->addAnimation("rotationAnimation", ui::LayerAnimation::rotationZ(2 * std::numbers::pi, 1, 1000, true));
}

void OVRefreshHeader::stopAnimation()
{
    if (!circleview)
        return;
    circleview->setProgress(0);
    circleview->removeAllAnimations();
}

void OVRefreshHeader::addMaskViewNotification()
{
    LightsOffMask::observe(*this);
}

void OVRefreshHeader::removeMaskViewNotification()
{
    LightsOffMask::remove(this);
}

void OVRefreshHeader::showMaskView()
{
    if (maskView)
        LightsOffMask::show(*maskView);
}

void OVRefreshHeader::hiddenMaskView()
{
    if (maskView)
        LightsOffMask::hide(*maskView);
}
