/*
 * Runs the full-screen page a list's player moves into. setPlayerView keeps only a weak pointer
 * and moves the player's view into the black root so it fills it. While the page is shown, the
 * navigation and status bars are hidden and the navigation controller's pan-back recognizer is
 * taken off; it is put back on leaving. The page also registers and removes notice and net-status
 * observers. backAction restores the status bar, dismisses without animation and, on system 8.0 or
 * later, turns the player's view back from a quarter turn. Push, link and search notices make the
 * player leave full screen and are posted again after kRepostDelay.
 */
#include "app/home/OVListFullPlayerViewController.h"

#include <algorithm>
#include <numbers>

#include "app/foundation/AppState.h"
#include "app/player/OVPlayerView.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVNavController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Dispatch.h"
#include "platform/base/Strings.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

// The action-log event sent when the page's back action runs.
constexpr ActionLogEventType kListFullActionBack = 175;
// Saved device orientation values tested by entryTurnAngle and returnTurnAngle.
constexpr int kListFullLandscapeLeft = 3;
constexpr int kListFullLandscapeRight = 4;

// A result of 0 counts, so system 8.0 itself passes.
bool listFullSystemAtLeast8()
{
    return base::compareVersions(base::DeviceProfile::current().systemVersion, "8.0") >= 0;
}

} // namespace

// For example, a saved 4 gives +pi/2 here and -pi/2 from returnTurnAngle; a saved 3 gives the
// reverse; 0 or any other value gives -pi/2 from both.
double OVListFullPlayerViewController::entryTurnAngle(int savedDeviceOrientation)
{
    return savedDeviceOrientation == kListFullLandscapeRight ? std::numbers::pi / 2 : -std::numbers::pi / 2;
}

double OVListFullPlayerViewController::returnTurnAngle(int savedDeviceOrientation)
{
    return savedDeviceOrientation == kListFullLandscapeLeft ? std::numbers::pi / 2 : -std::numbers::pi / 2;
}

OVListFullPlayerViewController::~OVListFullPlayerViewController()
{
    // Observers are removed here as well as in viewWillDisappear, so a page destroyed without
    // disappearing leaves none registered.
    ViewControllerBase::removeNoti(*this);
}

void OVListFullPlayerViewController::loadView()
{
    ui::ViewController::loadView();
    view()->setBackgroundColor(ui::Color::black());
}

void OVListFullPlayerViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    ViewControllerBase::registerNoti(*this);
    auto nav = navigationController();
    if (nav) {
        nav->setNavigationBarHidden(true, false);
        nav->view()->setBackgroundColor(ui::Color::clear());
    }
    if (auto* window = view()->window())
        window->setStatusBarHidden(true);
    view()->setBackgroundColor(ui::Color::black());
    placePlayer();
    // The pan-back recognizer is taken off so a horizontal drag over the player does not pop the
    // page.
    setPanBackInstalled(false);
}

void OVListFullPlayerViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    ViewControllerBase::setIsViewShow(*this, true);
    // Also here: a navigation controller loads its screen's view before installing its pan.
    setPanBackInstalled(false);
    ViewControllerBase::registerNetStatusNotification(*this);
    // Marks full-screen playback in playNetType while the page is shown; viewWillDisappear sets it
    // back to 0.
    AppDelegate::shared()->playNetType = 2;
}

void OVListFullPlayerViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage("play_video_h");
}

void OVListFullPlayerViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    ViewControllerBase::removeNoti(*this);
    ui::ViewController::viewWillDisappear(animated);
    ViewControllerBase::removeNetStatusNotification(*this);
    AppDelegate::shared()->playNetType = 0;
    // Puts the pan-back recognizer back for the screen underneath.
    setPanBackInstalled(true);
}

// Works only when the navigation controller is an OVNavController with a recognizer. The
// membership test makes repeated calls harmless: it never adds the recognizer twice or removes one
// that is absent.
void OVListFullPlayerViewController::setPanBackInstalled(bool installed)
{
    auto nav = std::dynamic_pointer_cast<OVNavController>(navigationController());
    if (!nav || !nav->recognizer)
        return;
    auto root = nav->view();
    const auto& present = root->gestureRecognizers();
    const bool there = std::find(present.begin(), present.end(), nav->recognizer) != present.end();
    if (installed && !there)
        root->addGestureRecognizer(nav->recognizer);
    else if (!installed && there)
        root->removeGestureRecognizer(nav->recognizer.get());
}

unsigned OVListFullPlayerViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskLandscape;
}

ui::InterfaceOrientation OVListFullPlayerViewController::preferredInterfaceOrientationForPresentation() const
{
    // always the one landscape side; the entry turn follows the saved device side
    return ui::InterfaceOrientation::LandscapeLeft;
}

// When the view is not loaded yet, loading it runs viewDidLoad, which calls placePlayer; that is
// why m_player must be set first.
void OVListFullPlayerViewController::setPlayerView(const std::shared_ptr<OVPlayerView>& player)
{
    m_player = player;
    if (viewIfLoaded())
        placePlayer();
    else
        view(); // loads, which places the player
}

// Moves the player's view only when it sits under another view, but remakes its edge constraints
// on every call so it always fills the root.
void OVListFullPlayerViewController::placePlayer()
{
    auto player = m_player.lock();
    if (!player)
        return;
    auto shown = player->view();
    auto root = view();
    if (shown->superview() != root) {
        shown->removeFromSuperview();
        root->addSubview(shown);
    }
    shown->remakeConstraints([&](ui::ConstraintMaker& make) { make.edges.equalTo(root); });
}

void OVListFullPlayerViewController::backAction()
{
    if (auto root = viewIfLoaded())
        if (auto* window = root->window())
            window->setStatusBarHidden(false);
    // The presentation style is changed before the dismissal starts.
    setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    std::weak_ptr<OVPlayerView> weakPlayer = m_player;
    dismissViewController(false, [weakPlayer] {
        // Below 8.0 the view is left as it is, with no turn back.
        if (!listFullSystemAtLeast8())
            return;
        auto player = weakPlayer.lock();
        if (!player)
            return;
        // The player is back in its row: it turns back there from landscape.
        auto state = AppState::current();
        auto shown = player->view();
        // Without an app state the saved orientation counts as 0, giving -pi/2.
        shown->setTransform(ui::AffineTransform::rotation(returnTurnAngle(state ? state->saveDeviceOrientation : 0)));
        // The view starts half transparent and fades in while it turns back over
        // kReturnTurnSeconds.
        shown->setAlpha(0.5);
        ui::View::animate(kReturnTurnSeconds, [shown] {
            shown->setTransform(ui::AffineTransform());
            shown->setAlpha(1);
        });
    });
    OVLogsObject::sendActionLogEventType(kListFullActionBack);
}

// ---- notices ----------------------------------------------------------------------------------

void OVListFullPlayerViewController::sendNoti(const base::Notification& notification)
{
    base::NotificationCenter::defaultCenter().post(notification);
}

bool OVListFullPlayerViewController::giveWay(const base::Notification& notification)
{
    // When the page is not shown, the notice is neither posted again nor acted on. Every path
    // returns true.
    if (!ViewControllerBase::isViewShow(*this))
        return true;
    // The notice is captured by value and posted again through the static sendNoti, so the repost
    // does not depend on this page still existing.
    base::dispatch::after(kRepostDelay, [notification] { sendNoti(notification); });
    if (auto player = m_player.lock())
        player->minScreenActionIsEnd(false);
    return true;
}

bool OVListFullPlayerViewController::handleRemotePushNoti(const base::Notification& notification)
{
    return giveWay(notification);
}

bool OVListFullPlayerViewController::launchAppFromH5(const base::Notification& notification)
{
    return giveWay(notification);
}

bool OVListFullPlayerViewController::handleSpotlightNoti(const base::Notification& notification)
{
    return giveWay(notification);
}
