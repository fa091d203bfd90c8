// The application delegate's review state, floating audio entry, location manager and
// first screens.
#include <algorithm>

#include "app/foundation/DeviceInfo.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/ViewControllerBase.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/services/Location.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

AppDelegate::LaunchScreenMaker& launchScreenMaker()
{
    // Function-local and shared; empty until setLaunchScreenMaker installs one.
    static AppDelegate::LaunchScreenMaker maker;
    return maker;
}

constexpr double kLaunchScreenSeconds = 3;

} // namespace

// ---- Review state ----

void AppDelegate::setServerVersion(std::string version)
{
    m_serverVersion = std::move(version);
    updateReviewState();
}

void AppDelegate::setIsInReview(bool inReview)
{
    m_isInReview = inReview;
    updateReviewState();
}

void AppDelegate::updateReviewState()
{
    const std::string running = DeviceInfo::GetCurSoftVersion();
    // With no server version known, the running version counts as newer. Example: running 7.1
    // against server 7.0 with the flag set counts as reviewing; against server 7.1 it does not.
    const bool newer = m_serverVersion.empty() || base::compareVersions(running, m_serverVersion) > 0;
    // Both setters call this, so the result does not depend on which input arrives first.
    isRealInReview = m_isInReview && newer;
    base::Settings& settings = base::Settings::standard();
    settings.setBool("CurrentVersionIsReviewing", isRealInReview);
    settings.synchronize();
}

// ---- Floating audio entry ----

std::shared_ptr<OVAudioEnterView> AppDelegate::audioEnterView()
{
    if (!m_audioEnterView) {
        m_audioEnterView = OVAudioEnterView::initOVAudioEnterView();
        // Created once; the audio animation restarts on every call.
        m_audioEnterView->setAudioEnterDelegate(self<AppDelegate>());
    }
    m_audioEnterView->audioView()->startAnimation();
    return m_audioEnterView;
}

void AppDelegate::tapAudioEnterViewEnterPlayerVC()
{
    auto tabs = getCurrentTabController();
    if (!tabs)
        return;
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
    // Acts only when the selected tab is a navigation controller showing just its root; the player
    // opens from that root.
    if (!nav || nav->viewControllers().empty() || nav->viewControllers().size() >= 2)
        return;
    ViewControllerBase::showPlayerPlayAuioFromAudioEnter(*nav->viewControllers().front());
}

// ---- Location ----

std::shared_ptr<services::LocationManager> AppDelegate::locationManager()
{
    if (!m_locationManager) {
        // A new manager per activation, since stopLocation releases it; the delegate link is weak.
        m_locationManager = std::make_shared<services::LocationManager>();
        m_locationManager->setDelegate(std::weak_ptr<services::LocationManagerDelegate>(self<AppDelegate>()));
        m_locationManager->setDesiredAccuracy(0);
    }
    return m_locationManager;
}

void AppDelegate::stopLocation()
{
    if (m_locationManager)
        m_locationManager->stopUpdatingLocation();
    // Released so the next authorizeLocation builds a fresh manager.
    m_locationManager.reset();
}

// ---- First screens ----

void AppDelegate::setLaunchScreenMaker(LaunchScreenMaker maker)
{
    launchScreenMaker() = std::move(maker);
}

// Each launch picture is kept as its SVG and as PNGs of it drawn at 2x and 3x, which a
// start reads without loading an SVG renderer.
std::string AppDelegate::launchImageName()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    // Uses the longer screen side in points: 667 gives the 667h name, 812 the 736h name, 480 the
    // plain name.
    const long side = static_cast<long>(std::max(bounds.width(), bounds.height()));
    if (side >= 736)
        return "LaunchImage-800-Portrait-736h";
    if (side >= 667)
        return "LaunchImage-800-667h";
    if (side >= 568)
        return "LaunchImage-700-568h";
    return "LaunchImage-700";
}

void AppDelegate::showLaunchScreen()
{
    std::shared_ptr<ui::ViewController> launch;
    if (const auto& maker = launchScreenMaker())
        launch = maker("", kLaunchScreenSeconds, ui::Image::named(launchImageName()));
    // With no maker, or a maker returning null, the tab root is set straight away.
    if (!launch) {
        setRootViewController();
        return;
    }
    auto nav = std::make_shared<OVNavController>(launch);
    nav->setNavigationBarHidden(true);
    if (window)
        window->setRootViewController(nav);
}

void AppDelegate::restartInitViewControllers()
{
    showLaunchScreen();
}
