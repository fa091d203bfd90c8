/*
 * Runs the about screen and its replay of the welcome pages. The content view sits 64 points down,
 * and the page log starts on appear and is sent on disappear. The button lays a new
 * WelcomeViewController's view over the tab bar controller's view and hides the navigation and
 * status bars. The replay ends only in startButtonClick, which runs from the start button, from
 * scrolling past the pages, or from a push, link or search arrival. m_activeObservation holds the
 * become-active observer while a replay runs and is 0 otherwise, so it is registered at most once
 * and removed at the end or in the destructor.
 */
#include "app/mine/OVAboutViewController.h"

#include "app/foundation/AppState.h"
#include "app/mine/OVAboutView.h"
#include "app/mine/MineStyle.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/OVTabBarViewController.h"
#include "app/shell/OVTabController.h"
#include "app/shell/WelcomeViewController.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/Dispatch.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Constraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kAboutPage = "my_setup_about";
constexpr const char* kWelcomePage = "my_setup_about_welcome";
constexpr ActionLogEventType kWelcomeEvent = 88;

// With no window, nothing is hidden or shown.
void setStatusBarHidden(bool hidden)
{
    if (auto window = AppDelegate::shared()->window)
        window->setStatusBarHidden(hidden);
}

} // namespace

OVAboutViewController::~OVAboutViewController()
{
    // An observer still registered because a replay was never ended is removed here.
    if (m_activeObservation)
        base::NotificationCenter::defaultCenter().removeObserver(m_activeObservation);
}

void OVAboutViewController::viewDidLoad()
{
    OrvelBaseViewController::viewDidLoad();
    auto title = titleLabel();
    title->setText("关于");
    navigationItem()->setTitleView(title);
    view()->setBackgroundColor(ui::Color::white());
    // The check keeps a second viewDidLoad from adding a second content view.
    if (!aboutViewView) {
        aboutViewView =
            std::make_shared<OVAboutView>(ui::Rect(0, 64, MineStyle::screenWidth(), MineStyle::screenHeight()));
        view()->addSubview(aboutViewView);
    }
    // The tap closure holds only a weak reference, so the button does not keep the controller
    // alive, and a tap after it is gone does nothing.
    std::weak_ptr<base::Object> weak = weak_from_this();
    aboutViewView->welcomeButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                static_cast<OVAboutViewController&>(*self).welcomeButtonClick();
        },
        ui::ControlEventTouchUpInside);
}

void OVAboutViewController::viewDidAppear(bool animated)
{
    OrvelBaseViewController::viewDidAppear(animated);
    OVLogsObject::beginShowPage(kAboutPage);
}

void OVAboutViewController::viewWillDisappear(bool animated)
{
    OrvelBaseViewController::viewWillDisappear(animated);
    OVLogsObject::sendPageLogForOtherPage();
}

void OVAboutViewController::welcomeButtonClick()
{
    auto app = AppDelegate::shared();
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true);
    // Repeated replays reuse the single observer; the token turns back to 0 only in
    // startButtonClick.
    if (!m_activeObservation) {
        std::weak_ptr<base::Object> weak = weak_from_this();
        m_activeObservation = base::NotificationCenter::defaultCenter().addObserver(
            kApplicationDidBecomeActiveNotification, [weak](const base::Notification&) {
                if (auto self = weak.lock())
                    static_cast<OVAboutViewController&>(*self).becomeActiveAction();
            });
    }
    setStatusBarHidden(true);
    // A replay still showing (a second tap cannot reach the button under it) goes first.
    if (welcomeVC && welcomeVC->view()->superview())
        welcomeVC->view()->removeFromSuperview();
    welcomeVC = WelcomeViewController::initWithFrame(
        ui::Rect(0, 0, MineStyle::screenWidth(), MineStyle::screenHeight()), false);
    // The controller is the pages' scroll delegate so that scrollViewDidScroll can end the replay;
    // the cast succeeds because the class derives from ui::ScrollViewDelegate.
    welcomeVC->scrollview()->setDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(shared_from_this()));
    std::weak_ptr<base::Object> weak = weak_from_this();
    welcomeVC->startButton()->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                static_cast<OVAboutViewController&>(*self).startButtonClick();
        },
        ui::ControlEventTouchUpInside);
    // The pages go onto the tab bar controller's view so they cover the tabs as well as this
    // screen.
    if (app->tabViewController)
        app->tabViewController->tabBarController()->view()->addSubview(welcomeVC->view());

    // The about page's log is sent, and recordPageId keeps fromPageId (or "" when it is unset) so
    // that scrolling out can restart that page's log.
    OVLogsObject::sendActionLogEventType(kWelcomeEvent);
    OVLogsObject::sendPageLogForOtherPage();
    auto logs = OVLogsObject::shareObject();
    logs->recordPageId = logs->fromPageId.value_or("");
    OVLogsObject::beginShowPage(kWelcomePage);
}

void OVAboutViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // Scroll callbacks that arrive with no replay, or with a hidden one, are ignored.
    if (!welcomeVC || welcomeVC->view()->isHidden())
        return;
    // Scrolling past four screen widths ends the replay; on a 375-point screen, that means an x
    // offset greater than 1500.
    if (scrollView.contentOffset().x > 4 * MineStyle::screenWidth()) {
        OVLogsObject::sendPageLogForOtherPage();
        OVLogsObject::beginShowPage(OVLogsObject::shareObject()->recordPageId);
        startButtonClick();
    }
}

// The observer goes first and the token returns to 0, so the next replay registers again.
void OVAboutViewController::startButtonClick()
{
    if (m_activeObservation) {
        base::NotificationCenter::defaultCenter().removeObserver(m_activeObservation);
        m_activeObservation = 0;
    }
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false);
    if (welcomeVC) {
        // The pages are done with: out of the tab controller's view, not left hidden there.
        welcomeVC->scrollview()->setDelegate({});
        welcomeVC->view()->setHidden(true);
        welcomeVC->view()->removeFromSuperview();
        welcomeVC = nullptr;
    }
    setStatusBarHidden(false);
}

// When the app returns to the foreground the status bar may show again, so it is hidden once more,
// but only while a replay exists.
void OVAboutViewController::becomeActiveAction()
{
    if (welcomeVC)
        setStatusBarHidden(true);
}

// While the view is not showing, the same kind and a copy of the notification are retried after
// kEntryRetrySeconds, again and again, until the view shows or the controller is gone.
void OVAboutViewController::arrive(Arrival kind, const base::Notification& notification)
{
    if (!ViewControllerBase::isViewShow(*this)) {
        std::weak_ptr<base::Object> weak = weak_from_this();
        base::dispatch::after(ViewControllerBase::kEntryRetrySeconds, [weak, kind, notification] {
            if (auto self = weak.lock())
                static_cast<OVAboutViewController&>(*self).arrive(kind, notification);
        });
        return;
    }
    // A visible replay is ended before the item opens, which brings the bars back.
    if (welcomeVC && !welcomeVC->view()->isHidden())
        startButtonClick();
    switch (kind) {
    case Arrival::Push: ViewControllerBase::parseRemotePushNoti(*this, notification, true); break;
    case Arrival::Link: ViewControllerBase::parseLaunchAppFromH5(*this, notification); break;
    case Arrival::Spotlight: ViewControllerBase::parseSpotlightActionWith(*this, notification); break;
    }
}

// Returns true at once, even when the handling is deferred to a retry.
bool OVAboutViewController::handleRemotePushNoti(const base::Notification& notification)
{
    arrive(Arrival::Push, notification);
    return true;
}

bool OVAboutViewController::launchAppFromH5(const base::Notification& notification)
{
    arrive(Arrival::Link, notification);
    return true;
}

bool OVAboutViewController::handleSpotlightNoti(const base::Notification& notification)
{
    arrive(Arrival::Spotlight, notification);
    return true;
}
