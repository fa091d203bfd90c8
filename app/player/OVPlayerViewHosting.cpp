// Orientation and full screen, and what the player asks of its hosting screen: the
// device turned to landscape and back, the status bar, bars and swipe-back following
// the interface orientation, the back, share and ad landing page actions.
#include "app/player/OVPlayerView.h"

#include <cstdio>

#include "app/foundation/AppState.h"
#include "app/foundation/GeneralUtils.h"
#include "app/model/ADCount.h"
#include "app/model/ADVideoInfo.h"
#include "app/model/OVADConfigVideo.h"
#include "app/player/OVAudioPlayerManager.h"
#include "app/player/PlayItemInfo.h"
#include "app/player/PlayerControlLayer.h"
#include "app/player/VRLibrary.h"
#include "app/player/playerViewDelegate.h"
#include "platform/base/Dispatch.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

// Falls back to the key window when the view is in no window; the result can still be null.
ui::Window* appWindow(ui::View& view)
{
    auto* window = view.window();
    return window ? window : ui::Window::keyWindow().get();
}

// Replaces all of the view's constraints with a fixed frame.
void remakeFrameConstraints(ui::View& view, double x, double y, double width, double height)
{
    view.remakeConstraints([&](ui::ConstraintMaker& make) {
        make.left.equalTo(x);
        make.top.equalTo(y);
        make.width.equalTo(width);
        make.height.equalTo(height);
    });
}

} // namespace

void OVPlayerView::deviceOrientation(int64_t orientation, bool /*animation*/)
{
    // The interface follows the device at once; the status-bar notice then drives the layout.
    ui::Orientation::shared().setDeviceOrientation(static_cast<ui::DeviceOrientation>(orientation));
}

void OVPlayerView::removeSuViewtimer()
{
    // The timer is invalidated before it is dropped, and a second call finds it empty.
    if (m_suViewTimer)
        m_suViewTimer->invalidate();
    m_suViewTimer.reset();
}

void OVPlayerView::orientationView()
{
    removeSuViewtimer();
    // With orientation 1 the original width is kept; otherwise the view spans the screen width at
    // its original origin and height.
    double width = orientation == 1 ? orgFrame.size.width : ui::Screen::main().bounds().size.width;
    remakeFrameConstraints(*view(), orgFrame.origin.x, orgFrame.origin.y, width, orgFrame.size.height);
    // The full-screen page re-lays out from the current status bar; other pages force the device
    // and status bar back to portrait.
    if (playerType == 1) {
        statusBarOrientationChange();
    } else {
        deviceOrientation(1, false);
        ui::Orientation::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait, true);
    }
}

void OVPlayerView::statusBarOrientationChange()
{
    hiddenShareAction();
    // Only the share view is hidden when the view is detached or not showing.
    if (!view()->superview() || !isViewShowing)
        return;
    if (OVAudioPlayerManager::shareObject()->isAudioPause())
        controlView()->removeRotationAnimation();
    const auto o = ui::Orientation::shared().statusBarOrientation();
    const bool portrait = o == ui::InterfaceOrientation::Portrait;
    // Swipe-back is enabled only in portrait.
    if (auto host = delegate.lock())
        host->setSwipeBackEnabled(portrait);
    auto window = appWindow(*view());
    if (ui::isLandscape(o)) {
        // The "vPlayer" log is sent only on entering full screen, not on a turn from one landscape
        // side to the other.
        if (!isFullScreen)
            sendContinueLog("vPlayer");
        isFullScreen = true;
        if (window) {
            window->setStatusBarHidden(true);
            window->setStatusBarStyle(ui::StatusBarStyle::Default);
        }
        auto bounds = ui::Screen::main().bounds();
        remakeFrameConstraints(*view(), 0, 0, bounds.size.width, bounds.size.height);
        if (playerType == 1)
            setNavigationBarHidden(true);
        // the motion steering starts again in the new orientation
        if ((PlayItemInfo::isPlayVRType() || PlayItemInfo::isPlayVRVideoType()) && vrLibrary
            && controlView()->bottomVRMotionSelected()) {
            // Switching to Touch and back to Motion restarts the motion steering.
            vrLibrary->switchInteractiveMode(VRInteractiveMode::Touch);
            vrLibrary->switchInteractiveMode(VRInteractiveMode::Motion);
        }
    } else if (portrait) {
        backNavigationBar();
        if (window) {
            if (!PlayItemInfo::isPlayListType() && !PlayItemInfo::isPlayDownLoadType())
                window->setStatusBarHidden(true);
            window->setStatusBarStyle(ui::StatusBarStyle::Default);
        }
        // The full-screen page stays full screen in portrait: only its bars come back.
        if (playerType == 1)
            return;
        sendContinueLog("hPlayer");
        // Leaving full screen resets continueNum to 1 and logs "hPlayer".
        continueNum = 1;
        isFullScreen = false;
        double width = orientation == 1 ? orgFrame.size.width : ui::Screen::main().bounds().size.width;
        remakeFrameConstraints(*view(), orgFrame.origin.x, orgFrame.origin.y, width, orgFrame.size.height);
    }
    // An orientation that is neither landscape nor Portrait skips both branches and reaches only
    // these steps.
    if (changeOrientationBlock)
        changeOrientationBlock(isFullScreen);
    userUpdateLayoutSubviews();
    controlView()->setIsFullScreen(isFullScreen);
}

std::shared_ptr<ui::ViewController> OVPlayerView::ViewController()
{
    // Walks the responder chain to the first view controller; returns null when there is none.
    for (ui::Responder* r = nextResponder(); r; r = r->nextResponder()) {
        if (auto* controller = dynamic_cast<ui::ViewController*>(r))
            return std::static_pointer_cast<ui::ViewController>(controller->shared_from_this());
    }
    return nullptr;
}

void OVPlayerView::setNavigationBarHidden(bool hidden)
{
    // Without a controller nothing changes; otherwise the status bar, navigation bar and tab bar
    // all follow hidden.
    auto controller = ViewController();
    if (!controller)
        return;
    if (auto window = appWindow(*view()))
        window->setStatusBarHidden(hidden);
    if (auto navigation = controller->navigationController())
        navigation->setNavigationBarHidden(hidden);
    if (auto tabs = controller->tabBarController())
        if (auto bar = tabs->tabBar())
            bar->setHidden(hidden);
}

void OVPlayerView::backNavigationBar()
{
    if (playerType == 1)
        setNavigationBarHidden(false);
}

void OVPlayerView::fullScreenAction()
{
    // Other play types rotate to orientation 3. A list asks the host for its full-screen view,
    // then rotates to AppState's saved orientation, or to 3 without an app state.
    if (!PlayItemInfo::isPlayListType()) {
        deviceOrientation(3, true);
        return;
    }
    if (auto host = delegate.lock())
        host->showListFullScreen();
    auto state = AppState::current();
    deviceOrientation(state ? state->saveDeviceOrientation : 3, true);
}

void OVPlayerView::minScreenActionIsEnd(bool isEnd)
{
    auto host = delegate.lock();
    // The saved status bar is restored only for a list whose host answers. isEnd asks the host for
    // (false, true), otherwise (isFullScreen, false). The rotation to 1 happens in every case.
    if (PlayItemInfo::isPlayListType() && host && host->answersShowListMinScreen()) {
        if (auto window = appWindow(*view())) {
            window->setStatusBarStyle(static_cast<ui::StatusBarStyle>(saveStatusBarStyle));
            window->setStatusBarHidden(saveStatusBarHidden);
        }
        if (isEnd)
            host->showListMinScreen(false, true);
        else
            host->showListMinScreen(isFullScreen, false);
    }
    deviceOrientation(1, true);
}

void OVPlayerView::backAction()
{
    // Without a back callback nothing happens, including no deallocObject.
    if (!backClickBlock)
        return;
    // keep holds the view alive while deallocObject and the callback run, even if they drop its
    // other owners.
    auto keep = shared_from_this();
    deallocObject();
    backClickBlock();
}

void OVPlayerView::showShareAction()
{
    if (auto host = delegate.lock())
        host->showShareViewController();
}

void OVPlayerView::hiddenShareAction()
{
    if (auto host = delegate.lock())
        host->hiddenShareViewController();
}

void OVPlayerView::showWebViewWithPlayerEvent(unsigned event)
{
    // Only the ad-page event opens the landing page. It is skipped for a "sponsorhead" ad, an ad
    // with no click target, or a host that cannot show web views.
    if (event != PlayerControlEventAdPage)
        return;
    auto ad = OVADConfigVideo::shareInstance()->currentInfo;
    auto host = delegate.lock();
    if (!ad || ad->pos() == "sponsorhead" || ad->click().empty() || !host
        || !host->answersShowWebViewContrllerWithObject())
        return;
    char time[32];
    // The ad length, after GeneralUtils::notRounding at 0 places, is formatted with no decimals
    // for the ad count.
    std::snprintf(time, sizeof time, "%.0f", static_cast<double>(GeneralUtils::notRounding(ad->length(), 0)));
    ADCount::saveAdCount(ad->adId(), ADCount::kVideo, time, 0, true);
    // The count is saved first. Then the player goes small, flags the web view, pauses without
    // marking a user pause, and opens the page.
    minScreenActionIsEnd(false);
    isShowWebView = true;
    pauseWithIsUser(false);
    host->showWebViewContrllerWithObject(ad);
}
