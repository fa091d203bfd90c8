/*
 * Creates and animates the lights-off masks and routes the show and hide notifications to their
 * owners. show and hide read "closelight" on every call, so a change to the setting applies to
 * masks that already exist. observe registers two observers keyed by the owner's address, each
 * holding only a weak reference. remove drops both using that same address.
 */
#include "app/foundation/LightsOffMask.h"

#include <algorithm>

#include "platform/base/DeviceProfile.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Settings.h"

namespace LightsOffMask {

namespace {

bool lightsOff()
{
    return base::Settings::standard().getBool("closelight");
}

} // namespace

std::shared_ptr<ui::View> make(double y)
{
    const auto& screen = base::DeviceProfile::current();
    const double shorter = std::min(screen.pointWidth, screen.pointHeight);
    const double longer = std::max(screen.pointWidth, screen.pointHeight);
    // Shorter side as width and longer side as height, so the mask has portrait shape whichever
    // way the profile reports the screen size.
    auto mask = std::make_shared<ui::View>(ui::Rect(0, y, shorter, longer));
    mask->setBackgroundColor(ui::Color::black());
    mask->setHidden(true);
    // Starts at alpha 0 as well as hidden, so the fade in show begins from fully transparent.
    mask->setAlpha(0);
    return mask;
}

void show(ui::View& mask)
{
    if (!lightsOff())
        return;
    mask.setHidden(false);
    ui::View::animate(0.5, 0, ui::AnimationOptionNone, [&mask] { mask.setAlpha(0.9); });
}

void hide(ui::View& mask)
{
    if (!lightsOff())
        return;
    // The completion keeps only a weak reference, so a mask released during the fade is not
    // touched there.
    std::weak_ptr<base::Object> weak = mask.weak_from_this();
    ui::View::animate(
        0.2, 0, ui::AnimationOptionNone, [&mask] { mask.setAlpha(0); },
        [weak](bool finished) {
            // a show that came meanwhile keeps the mask up
            if (!finished)
                return;
            if (auto m = std::dynamic_pointer_cast<ui::View>(weak.lock()))
                m->setHidden(true);
        });
}

void remove(const void* owner)
{
    auto& center = base::NotificationCenter::defaultCenter();
    center.removeObserver(owner, kShowNotification);
    center.removeObserver(owner, kHideNotification);
}

namespace detail {

void observe(const void* owner, std::weak_ptr<base::Object> target, void (*onShow)(base::Object&),
             void (*onHide)(base::Object&))
{
    auto& center = base::NotificationCenter::defaultCenter();
    // A null sender accepts posts from any object. Once the owner is gone, the callback does
    // nothing rather than keeping the owner alive.
    center.addObserver(owner, kShowNotification, nullptr, [target, onShow](const base::Notification&) {
        if (auto t = target.lock())
            onShow(*t);
    });
    center.addObserver(owner, kHideNotification, nullptr, [target, onHide](const base::Notification&) {
        if (auto t = target.lock())
            onHide(*t);
    });
}

} // namespace detail

} // namespace LightsOffMask
