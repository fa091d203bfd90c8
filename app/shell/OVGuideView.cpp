/*
 * Builds the one-time guide overlays, shows at most one of them and records in the standard
 * settings which ones were closed for good. showGuideViewWithType returns early when the setting
 * says the type was shown or when guideView is set. Otherwise it builds either a dark landscape
 * overlay over the caller's view or a clear full-window picture over the application's window,
 * gives it tap and swipe recognizers that call removeGuideViewAction, and stores it in guideView.
 * removeGuideView detaches it, optionally writes the setting, and clears guideView, which is what
 * lets the next guide appear.
 */
#include "app/shell/OVGuideView.h"

#include <algorithm>

#include "app/foundation/OrvelLayoutSize.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/ScreenSides.h"
#include "platform/base/Settings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

double metric(const char* key)
{
    // Sizes come from the application delegate's autoLayoutSize when the current application state
    // is an AppDelegate that has one; otherwise they come from the static OrvelLayoutSize table.
    auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current());
    return app && app->autoLayoutSize ? app->autoLayoutSize->getSizeForKey(key) : OrvelLayoutSize::sizeForKey(key);
}

} // namespace

std::shared_ptr<OVGuideView> OVGuideView::sharedInstance()
{
    // A function-local static is made on the first call, and every later call returns that same
    // object.
    static std::shared_ptr<OVGuideView> instance = std::make_shared<OVGuideView>();
    return instance;
}

std::string OVGuideView::settingKey(unsigned guideType)
{
    switch (guideType) {
    case Home: return "NeedShowGuideHome";
    case Video: return "NeedShowGuideVideo";
    case Live: return "NeedShowGuideLive";
    // Types without a key get "", which the callers read as "never marked": such guides are
    // neither skipped nor recorded as shown.
    default: return "";
    }
}

std::string OVGuideView::homeGuideName()
{
    const ui::Screen& screen = ui::Screen::main();
    // The modes are checked in this order and the first match wins; a screen with none of them
    // gets "homeGuid_6p".
    if (screen.hasPixelMode("640x960"))
        return "homeGuid_4";
    if (screen.hasPixelMode("640x1136"))
        return "homeGuid_5";
    if (screen.hasPixelMode("750x1334") || screen.hasPixelMode("1125x2001"))
        return "homeGuid_6";
    return "homeGuid_6p";
}

std::shared_ptr<ui::View> OVGuideView::makePlayerOverlay(bool withSeeking)
{
    const ScreenSides sides = ScreenSides::main();
    // The player overlay is landscape: its width is the longer side and its height the shorter.
    auto overlay = std::make_shared<ui::View>(ui::Rect(0, 0, sides.longer, sides.shorter));
    overlay->setBackgroundColor(ui::Color::black().withAlpha(0.8));
    const double side = metric("guide_view_width");
    const double inset = metric("guide_view_left");
    // Centres the square pictures vertically; for example, a shorter side of 375 and a side of 100
    // give top = 137.5.
    const double top = (sides.shorter - side) / 2;
    auto picture = [&](const char* name, double x) {
        auto view = std::make_shared<ui::ImageView>(ui::Image::named(name));
        view->setFrame(ui::Rect(x, top, side, side));
        overlay->addSubview(view);
    };
    picture("brightnessGuide", inset);
    // Mirrors the brightness picture: with a longer side of 667, an inset of 20 and a side of 100,
    // x = 547, so the right edge sits 20 from the screen's edge.
    picture("volumeGuide", sides.longer - inset - side);
    if (withSeeking)
        picture("scheduleGuide", (sides.longer - side) / 2);
    return overlay;
}

std::shared_ptr<ui::View> OVGuideView::makeHomeOverlay()
{
    const ScreenSides sides = ScreenSides::main();
    // The home overlay is portrait, the reverse of the player's frame.
    const ui::Rect frame(0, 0, sides.shorter, sides.longer);
    auto overlay = std::make_shared<ui::View>(frame);
    overlay->setBackgroundColor(ui::Color::clear());
    auto picture = std::make_shared<ui::ImageView>(ui::Image::named(homeGuideName()));
    picture->setFrame(frame);
    overlay->addSubview(picture);
    return overlay;
}

void OVGuideView::showGuideViewWithType(unsigned guideType, const std::shared_ptr<ui::View>& view)
{
    const std::string key = settingKey(guideType);
    if (!key.empty() && base::Settings::standard().getBool(key))
        return;
    // A second request while a guide is up is dropped, not queued.
    if (guideView)
        return;
    std::shared_ptr<ui::View> overlay;
    std::shared_ptr<ui::View> cover;
    if (guideType == Live || guideType == Video) {
        cover = view;
        if (cover)
            overlay = makePlayerOverlay(guideType == Video);
    } else if (guideType == Home) {
        // the application's window; asking for it never makes an application delegate
        if (auto app = std::dynamic_pointer_cast<AppDelegate>(AppState::current()))
            cover = app->window;
        if (cover)
            overlay = makeHomeOverlay();
    }
    // Set even when no overlay gets built; removeGuideView reads it only while guideView is set,
    // and guideView is set only further down, after this assignment.
    type = guideType;
    if (!overlay)
        return;
    cover->addSubview(overlay);
    // Captured weakly because the recognizers belong to the overlay, which guideView holds; a
    // strong capture would make the singleton own itself.
    std::weak_ptr<base::Object> weak = weak_from_this();
    auto close = [weak](ui::GestureRecognizer&) {
        if (auto self = std::dynamic_pointer_cast<OVGuideView>(weak.lock()))
            self->removeGuideViewAction();
    };
    overlay->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(close));
    overlay->addGestureRecognizer(std::make_shared<ui::SwipeGestureRecognizer>(close));
    guideView = overlay;
}

void OVGuideView::removeGuideView(bool markShown)
{
    if (!guideView)
        return;
    guideView->removeFromSuperview();
    const std::string key = settingKey(type);
    // With markShown false the setting stays untouched, so the same guide shows again next time.
    if (markShown && !key.empty()) {
        base::Settings& settings = base::Settings::standard();
        settings.setBool(key, true);
        // Writes the flag through at once rather than waiting for the settings to save on their
        // own.
        settings.synchronize();
    }
    guideView.reset();
}

void OVGuideView::removeGuideViewAction()
{
    removeGuideView(true);
}
