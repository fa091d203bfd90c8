/*
 * Gives derived screens shared chrome: a back arrow made once and set as the left navigation item,
 * a title label, and load-failure and waiting views built hidden on first use and raised to the
 * front when shown. Back taps and swipe-backs both run the login-cancel handler, which lives in
 * one function-local static shared by every screen; a back tap also pops through
 * ViewControllerBase and logs an action event. viewWillAppear registers notices and makes this
 * screen the fail view's delegate, and viewWillDisappear undoes both, closes the tracked alert and
 * ends editing.
 */
#include "app/shell/OrvelBaseViewController.h"

#include "app/foundation/OVWaitingView.h"
#include "app/shell/ViewControllerBase.h"
#include "app/stats/OVLogsObject.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ResponderEditing.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/gfx/Image.h"

namespace {

// One handler for the whole process, empty until setLoginCancelHandler installs one; a later call
// replaces it.
std::function<void()>& loginCancelHandler()
{
    static std::function<void()> handler;
    return handler;
}

void cancelLoginCheck()
{
    // Calling an empty std::function throws std::bad_function_call, so this check makes a back tap
    // before any handler is installed do nothing.
    if (loginCancelHandler())
        loginCancelHandler()();
}

double titleFontSize()
{
    // The title font follows the device's pixel mode: "1242x2208" gives 18, "750x1334" or
    // "1125x2001" gives 17, and any other mode gives 16.
    const std::string& mode = base::DeviceProfile::current().pixelMode;
    if (mode == "1242x2208")
        return 18;
    if (mode == "750x1334" || mode == "1125x2001")
        return 17;
    return 16;
}

// Event type handed to OVLogsObject on each back tap.
constexpr long kBackActionEvent = 175;

} // namespace

OrvelBaseViewController::OrvelBaseViewController() = default;
OrvelBaseViewController::~OrvelBaseViewController() = default;

void OrvelBaseViewController::setLoginCancelHandler(std::function<void()> handler)
{
    loginCancelHandler() = std::move(handler);
}

void OrvelBaseViewController::addLeftBackBut()
{
    auto item = navigationItem();
    // The system back button is hidden so that only the custom arrow shows.
    item->setHidesBackButton(true);
    auto container = std::make_shared<ui::View>(ui::Rect(0, 0, 38, 39));
    auto button = backButton();
    container->addSubview(button);
    // The negative fixed space comes first, so the 38 by 39 container sits further left than the
    // bar's default margin.
    item->setLeftBarButtonItems({ui::BarButtonItem::fixedSpace(-20), ui::BarButtonItem::withCustomView(container)});
}

std::shared_ptr<ui::Button> OrvelBaseViewController::backButton()
{
    // Built once; every later call returns the same button.
    if (!m_backButton) {
        m_backButton = std::make_shared<ui::Button>(ui::Rect(0, 1, 38, 38));
        auto arrow = ui::Image::named("orvel_back_left");
        m_backButton->setImage(arrow, ui::ControlStateNormal);
        m_backButton->setImage(arrow, ui::ControlStateHighlighted);
        // The screen owns the button, so the tap action holds only a weak pointer. The cast is
        // needed because weak_from_this yields base::Object, and a tap after the screen is
        // destroyed does nothing.
        std::weak_ptr<base::Object> weak = weak_from_this();
        m_backButton->addTarget(
            [weak](ui::Control&) {
                if (auto self = std::dynamic_pointer_cast<OrvelBaseViewController>(weak.lock()))
                    self->backAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return m_backButton;
}

std::shared_ptr<OVLoadDataFailView> OrvelBaseViewController::loadFailView()
{
    if (!m_loadFailView) {
        m_loadFailView = std::make_shared<OVLoadDataFailView>();
        // Starts hidden; showLoadFailViewSttle and hiddenLoadFailView only toggle it.
        m_loadFailView->setHidden(true);
    }
    return m_loadFailView;
}

std::shared_ptr<OVWaitingView> OrvelBaseViewController::waitingView()
{
    if (!m_waitingView) {
        m_waitingView = std::make_shared<OVWaitingView>();
        m_waitingView->setHidden(true);
    }
    return m_waitingView;
}

std::shared_ptr<ui::Label> OrvelBaseViewController::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<ui::Label>();
        // Fixed frame and a dark grey of 38/255 on each channel; the font size is read from
        // titleFontSize once, when the label is made.
        m_titleLabel->setFrame(ui::Rect(160, 4, 100, 50));
        m_titleLabel->setTextAlignment(ui::TextAlignment::Center);
        m_titleLabel->setBackgroundColor(ui::Color::clear());
        m_titleLabel->setTextColor(ui::Color(38 / 255.0, 38 / 255.0, 38 / 255.0, 1));
        m_titleLabel->setFont(ui::Font::system(titleFontSize()));
    }
    return m_titleLabel;
}

void OrvelBaseViewController::backAction()
{
    // The login guard is told first, then the pop runs with both ViewControllerBase flags false,
    // then the log event is sent.
    cancelLoginCheck();
    ViewControllerBase::popToRootViewController(*this, false, false);
    OVLogsObject::sendActionLogEventType(kBackActionEvent);
}

void OrvelBaseViewController::swipeBackAction(bool)
{
    // A swipe back only tells the login guard; unlike backAction it neither pops nor logs.
    cancelLoginCheck();
}

void OrvelBaseViewController::showLoadFailViewSttle(long style)
{
    auto fail = loadFailView();
    // The view is raised above its siblings and given its style before it is unhidden, so it
    // appears over the page already styled.
    view()->bringSubviewToFront(fail);
    fail->setFailStyle(style);
    fail->setHidden(false);
}

void OrvelBaseViewController::hiddenLoadFailView()
{
    loadFailView()->setHidden(true);
}

void OrvelBaseViewController::showWaitingView()
{
    auto waiting = waitingView();
    view()->bringSubviewToFront(waiting);
    waiting->setHidden(false);
}

void OrvelBaseViewController::hiddenWaitingView()
{
    waitingView()->setHidden(true);
}

bool OrvelBaseViewController::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer&,
                                                                             ui::GestureRecognizer& other)
{
    // When this flag is set, the screen's recognisers never share touches. Otherwise they share
    // only with a recogniser whose view is a scroll view.
    if (isGestureNoThrough)
        return false;
    return dynamic_cast<ui::ScrollView*>(other.view()) != nullptr;
}

unsigned OrvelBaseViewController::supportedInterfaceOrientations() const
{
    return ui::InterfaceOrientationMaskPortrait;
}

void OrvelBaseViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
}

void OrvelBaseViewController::registerNoti()
{
    ViewControllerBase::registerNoti(*this);
}

void OrvelBaseViewController::removeNoti()
{
    ViewControllerBase::removeNoti(*this);
}

void OrvelBaseViewController::viewWillAppear(bool animated)
{
    // Notices are registered and the shown flag is set before the base appearance runs.
    registerNoti();
    ViewControllerBase::setIsViewShow(*this, true);
    ui::ViewController::viewWillAppear(animated);
    if (ui::Window* window = view()->window())
        window->setStatusBarStyle(ui::StatusBarStyle::Default);
    navigationItem()->setHidesBackButton(true);
    auto self = std::static_pointer_cast<OrvelBaseViewController>(shared_from_this());
    // The aliasing constructor makes the pointer share ownership of the whole screen while
    // pointing at its delegate base. The fail view therefore keeps this screen alive until
    // viewWillDisappear resets it.
    loadFailView()->loadFailDelegate = std::shared_ptr<OVLoadDataFailViewDelegate>(self, self.get());
}

void OrvelBaseViewController::viewWillDisappear(bool animated)
{
    ViewControllerBase::setIsViewShow(*this, false);
    removeNoti();
    // The alert is held weakly. If it is already gone nothing happens; otherwise it closes as if
    // its first button were tapped.
    if (auto alert = baseAlertView.lock())
        alert->dismissWithClickedButtonIndex(0, true);
    ui::ViewController::viewWillDisappear(animated);
    ui::endEditingEverywhere(true);
    // Drops the strong reference taken in viewWillAppear, so the fail view no longer keeps this
    // screen alive.
    loadFailView()->loadFailDelegate.reset();
}
