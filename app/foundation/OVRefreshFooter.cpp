/*
 * Builds a load-more footer: a centred grey label with a loading icon to its left, plus a
 * lights-off mask view. prepare creates the subviews, keeping only weak pointers to the label and
 * icon, lays them out and registers the footer with LightsOffMask; the destructor undoes that
 * registration. setState maps each refresh state to a text, whether the icon shows, and whether it
 * spins. It then places the icon again, since the icon's position depends on the width of the
 * current text.
 */
#include "app/foundation/OVRefreshFooter.h"

#include <limits>
#include <numbers>

#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/LightsOffMask.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kIdleText = "上拉加载";
constexpr const char* kOfflineText = "请求失败，请重试";
constexpr const char* kLoadingText = "正在加载中…";
constexpr const char* kNoMoreText = "没有更多内容了";

} // namespace

OVRefreshFooter::OVRefreshFooter() = default;

OVRefreshFooter::~OVRefreshFooter()
{
    // This undoes the LightsOffMask::observe call made in prepare.
    removeMaskViewNotification();
}

void OVRefreshFooter::prepare()
{
    ui::RefreshFooter::prepare();
    setHeight(OrvelLayoutSize::sizeForKey("Refresh_footer_height"));

    auto text = std::make_shared<ui::Label>();
    text->setTextColor(ui::Color::rgba255(153, 153, 153));
    text->setFont(GeneralUtils::getSystemFontWith(16, false));
    text->setTextAlignment(ui::TextAlignment::Center);
    addSubview(text);
    label = text;

    auto icon = std::make_shared<ui::ImageView>(ui::Image::named("up_loading_icon"));
    addSubview(icon);
    loading = icon;

    setBackgroundColor(ui::Color::clear());
    // The first layout measures an empty label, so the icon starts at the centre minus the icon
    // size and padding; setState lays things out again after each change of text.
    updateElementConstraints();

    // a screen-sized area starting at the footer's top edge
    maskView = LightsOffMask::make(0);
    addSubview(maskView);

    addMaskViewNotification();
}

void OVRefreshFooter::updateElementConstraints()
{
    auto text = label.lock();
    auto icon = loading.lock();
    // Before prepare, or once either subview is gone, nothing is laid out.
    if (!text || !icon)
        return;
    text->remakeConstraints([](ui::ConstraintMaker& make) { make.edges.equalTo(0.0); });
    const ui::Font& font = text->font();
    // The text is measured on one line of unlimited width at the font's point size, which gives
    // its full rendered width.
    const double textWidth = GeneralUtils::getTextSizeWithFont(font, std::numeric_limits<float>::max(),
                                                               static_cast<float>(font.pointSize()), text->text())
                                 .width;
    const double padding = OrvelLayoutSize::sizeForKey("Refresh_footer_padding");
    const double width = frame().width();
    // For example, width 375, text width 80 and padding 8 give 187.5 − 40 − 14 − 8 = 125.5, so the
    // icon's right edge sits 8 points left of the text. A zero frame width makes this negative.
    const double left = width / 2 - textWidth / 2 - kIconSize - padding;
    icon->remakeConstraints([&](ui::ConstraintMaker& make) {
        make.width.equalTo(kIconSize);
        make.height.equalTo(kIconSize);
        make.left.equalTo(left);
        make.centerY.equalTo(0.0);
    });
}

void OVRefreshFooter::setState(ui::RefreshState s)
{
    // Setting the same state again returns early, so the animation is not restarted and nothing is
    // laid out again.
    if (s == state())
        return;
    ui::RefreshFooter::setState(s);
    const char* text = nullptr;
    bool iconShown = false;
    switch (s) {
    case ui::RefreshState::Idle:
        stopAnimation();
        // The network is checked only at the moment the footer turns idle; a change while it stays
        // idle does not update the text.
        text = DeviceInfo::isNetWorkAvaliable() ? kIdleText : kOfflineText;
        break;
    case ui::RefreshState::Pulling:
        stopAnimation();
        // Pulling shows the icon standing still beside the loading text; only Refreshing spins it.
        iconShown = true;
        text = kLoadingText;
        break;
    case ui::RefreshState::Refreshing:
        startAnimation();
        iconShown = true;
        text = kLoadingText;
        break;
    case ui::RefreshState::NoMoreData:
        stopAnimation();
        text = kNoMoreText;
        break;
    // Any other state still reaches the base class, but the text, icon and animation stay as they
    // were.
    default: return;
    }
    if (auto icon = loading.lock())
        icon->setHidden(!iconShown);
    if (auto l = label.lock())
        l->setText(text);
    updateElementConstraints();
}

void OVRefreshFooter::startAnimation()
{
    if (auto icon = loading.lock())
        icon->addAnimation("rotationAnimation", ui::LayerAnimation::rotationZ(2 * std::numbers::pi, 1, 1000, true));
}

void OVRefreshFooter::stopAnimation()
{
    if (auto icon = loading.lock())
        icon->removeAllAnimations();
}

void OVRefreshFooter::addMaskViewNotification()
{
    LightsOffMask::observe(*this);
}

void OVRefreshFooter::removeMaskViewNotification()
{
    LightsOffMask::remove(this);
}

void OVRefreshFooter::showMaskView()
{
    // Before prepare, maskView is null and both mask calls do nothing.
    if (maskView)
        LightsOffMask::show(*maskView);
}

void OVRefreshFooter::hiddenMaskView()
{
    if (maskView)
        LightsOffMask::hide(*maskView);
}
