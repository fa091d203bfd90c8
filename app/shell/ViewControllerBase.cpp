/*
 * Gives any view controller the shared navigation and observer behaviour without a common base
 * class. Per-screen flags and the list of running requests live as named attachments on the screen
 * itself. Pushes and pops add a 0.3-second linear transition to the navigation controller's view;
 * these transitions set the application delegate's isAnimation at start and clear it and
 * isButtonClick at stop. That isButtonClick flag is what lets a from-top push refuse a second push
 * until the first has finished. Notification handlers hold the screen weakly and reach it only
 * through the Observer interface.
 */
#include "app/shell/ViewControllerBase.h"

#include "app/foundation/AppState.h"
#include "app/shell/AppDelegate.h"
#include "app/stats/OVLogsObject.h"
#include "platform/net/Task.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ViewControllerBase {

namespace {

constexpr const char* kIsViewShow = "isViewShow";
constexpr const char* kIsBackground = "isBackground";
constexpr const char* kOnceAlert = "onceAlert";
constexpr const char* kOperationArray = "operationArray";
constexpr double kTransitionDuration = 0.3;

using Operations = std::vector<std::shared_ptr<net::Task>>;

// The transitions tell the application delegate while they run: tab switches are
// refused meanwhile, and a second push from a tap waits for the first.
std::shared_ptr<ui::Transition> makeTransition(ui::TransitionType type, ui::TransitionSubtype subtype)
{
    auto transition = ui::Transition::make(type, subtype, kTransitionDuration, ui::TimingFunction::Linear);
    transition->onStart = [] { AppDelegate::shared()->isAnimation = true; };
    // The stop handler clears isButtonClick for every transition made here, pops included, so the
    // one-push guard reopens when any of them ends.
    transition->onStop = [](bool) {
        auto app = AppDelegate::shared();
        app->isButtonClick = false;
        app->isAnimation = false;
    };
    return transition;
}

void addTransition(ui::NavigationController& nav, ui::TransitionSubtype subtype)
{
    ui::Transition::add(*nav.view(), makeTransition(ui::TransitionType::Reveal, subtype));
}

template <class Callback> base::NotificationCenter::Handler forward(ui::ViewController& screen, Callback callback)
{
    // The handler keeps only a weak reference, so notifications for a freed screen are dropped. A
    // screen that is not an Observer is passed a null pointer, which each callback checks.
    std::weak_ptr<base::Object> weak = screen.weak_from_this();
    return [weak, callback](const base::Notification& n) {
        auto self = weak.lock();
        if (!self)
            return;
        auto& controller = static_cast<ui::ViewController&>(*self);
        callback(controller, dynamic_cast<Observer*>(self.get()), n);
    };
}

// These are the four names addNotificationCenter observes, so removeNotificationCenter removes
// exactly those.
const char* const kLifeCycleNames[] = {
    kApplicationDidBecomeActiveNotification, kApplicationWillResignActiveNotification,
    kApplicationWillEnterForegroundNotification, kApplicationDidEnterBackgroundNotification};
const char* const kNetworkNames[] = {kNetworkChangedReachableViaWIFINotification,
                                     kNetworkChangedReachableViaWWANNotification};

} // namespace

bool isViewShow(const ui::ViewController& screen)
{
    return screen.attachmentOr(kIsViewShow, false);
}

void setIsViewShow(ui::ViewController& screen, bool shown)
{
    // Stored under a string key; a flag that was never set reads false.
    screen.setAttachment(kIsViewShow, shown);
}

bool isBackground(const ui::ViewController& screen)
{
    return screen.attachmentOr(kIsBackground, false);
}

void setIsBackground(ui::ViewController& screen, bool background)
{
    screen.setAttachment(kIsBackground, background);
}

bool onceAlert(const ui::ViewController& screen)
{
    return screen.attachmentOr(kOnceAlert, false);
}

void setOnceAlert(ui::ViewController& screen, bool shown)
{
    screen.setAttachment(kOnceAlert, shown);
}

void addOperation(ui::ViewController& screen, const std::shared_ptr<net::Task>& task)
{
    if (!task)
        return;
    // The list is copied out, appended to and stored back whole.
    auto operations = screen.attachmentOr(kOperationArray, Operations());
    operations.push_back(task);
    screen.setAttachment(kOperationArray, std::move(operations));
}

std::vector<std::shared_ptr<net::Task>> operationArray(const ui::ViewController& screen)
{
    return screen.attachmentOr(kOperationArray, Operations());
}

void clearOperationArray(ui::ViewController& screen)
{
    // The list is copied and the attachment emptied before any cancel. A cancel that reaches this
    // screen's list again finds it empty, while the loop runs over the copy.
    const auto operations = operationArray(screen);
    screen.setAttachment(kOperationArray, Operations());
    for (const auto& task : operations)
        task->cancel();
}

void pushViewController(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& controller, bool fromTop)
{
    auto nav = screen.navigationController();
    if (!nav || !controller)
        return;
    if (!fromTop) {
        nav->pushViewController(controller, true);
        return;
    }
    auto app = AppDelegate::shared();
    // While a from-top push or any transition from this file is running, the tap is dropped, not
    // queued.
    if (app->isButtonClick)
        return;
    app->isButtonClick = true;
    // Pushing the screen already on top would only animate to itself. The guard is released at
    // once because no transition will clear it.
    if (nav->topViewController() == controller) {
        app->isButtonClick = false;
        return;
    }
    ui::Transition::add(*nav->view(), makeTransition(ui::TransitionType::MoveIn, ui::TransitionSubtype::FromRight));
    // Unanimated, since the move-in transition added just before does the animation.
    nav->pushViewController(controller, false);
}

void popToRootViewController(ui::ViewController& screen, bool toRoot, bool fromBottom)
{
    auto nav = screen.navigationController();
    if (!nav)
        return;
    // Example: fromBottom false reveals from the left, and toRoot true pops every screen above the
    // root.
    addTransition(*nav, fromBottom ? ui::TransitionSubtype::FromBottom : ui::TransitionSubtype::FromLeft);
    if (toRoot)
        nav->popToRootViewControllerAnimated(true);
    else
        nav->popViewControllerAnimated(true);
}

void popToViewController(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& controller,
                         bool fromBottom)
{
    auto nav = screen.navigationController();
    if (!nav)
        return;
    addTransition(*nav, fromBottom ? ui::TransitionSubtype::FromBottom : ui::TransitionSubtype::FromLeft);
    nav->popToViewController(controller, true);
}

void backAction(ui::ViewController& screen)
{
    auto nav = screen.navigationController();
    // A screen alone in its stack, or outside any navigation controller, is dismissed instead of
    // popped.
    if (!nav || nav->viewControllers().size() < 2)
        screen.dismissViewController(true);
    else
        nav->popViewControllerAnimated(true);
}

void addNotificationCenter(ui::ViewController& screen)
{
    // Removing first keeps a second call from registering every handler twice.
    removeNotificationCenter(screen);
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserver(&screen, kApplicationDidBecomeActiveNotification, nullptr,
                       forward(screen, [](ui::ViewController&, Observer* o, const base::Notification& n) {
                           if (o)
                               o->applicationDidBecomeActive(n);
                       }));
    center.addObserver(&screen, kApplicationWillResignActiveNotification, nullptr,
                       forward(screen, [](ui::ViewController&, Observer* o, const base::Notification& n) {
                           if (o)
                               o->applicationWillResignActive(n);
                       }));
    center.addObserver(&screen, kApplicationWillEnterForegroundNotification, nullptr,
                       forward(screen, [](ui::ViewController& c, Observer* o, const base::Notification& n) {
                           // The flag is updated before the screen hears of it, even when the
                           // screen is not an Observer.
                           setIsBackground(c, false);
                           if (o)
                               o->applicationWillEnterForeground(n);
                       }));
    center.addObserver(&screen, kApplicationDidEnterBackgroundNotification, nullptr,
                       forward(screen, [](ui::ViewController& c, Observer* o, const base::Notification& n) {
                           setIsBackground(c, true);
                           if (o)
                               o->applicationDidEnterBackground(n);
                       }));
}

void removeNotificationCenter(ui::ViewController& screen)
{
    for (const char* name : kLifeCycleNames)
        base::NotificationCenter::defaultCenter().removeObserver(&screen, name);
}

void registerNetStatusNotification(ui::ViewController& screen)
{
    // Cleared first, as above, so repeated calls leave one handler per name.
    removeNetStatusNotification(screen);
    for (const char* name : kNetworkNames)
        base::NotificationCenter::defaultCenter().addObserver(
            &screen, name, nullptr, forward(screen, [](ui::ViewController&, Observer* o, const base::Notification& n) {
                if (o)
                    o->showNetworkChangeAlert(n);
            }));
}

void removeNetStatusNotification(ui::ViewController& screen)
{
    for (const char* name : kNetworkNames)
        base::NotificationCenter::defaultCenter().removeObserver(&screen, name);
}

} // namespace ViewControllerBase
