#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/NotificationCenter.h"

namespace net {
class Task;
}
namespace ui {
class ViewController;
}

// The navigation half of what every screen can do: pushes with a move-in from the right,
// pops with a reveal, the default back, the screen's running requests (cancelled when it
// leaves), per-screen flags, and observers of the application's life cycle and network
// changes. Main thread only.
namespace ViewControllerBase {

// Screens that want the observed notifications implement these; the defaults do nothing.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void applicationDidBecomeActive(const base::Notification&) { }
    virtual void applicationWillResignActive(const base::Notification&) { }
    // Called after the screen's isBackground flag has been cleared or set.
    virtual void applicationWillEnterForeground(const base::Notification&) { }
    virtual void applicationDidEnterBackground(const base::Notification&) { }
    // The network changed to Wi-Fi or to the mobile network.
    virtual void showNetworkChangeAlert(const base::Notification&) { }
};

// ---- Per-screen values (false until set; they live as long as the screen) ----
bool isViewShow(const ui::ViewController& screen);
void setIsViewShow(ui::ViewController& screen, bool shown);
bool isBackground(const ui::ViewController& screen);
void setIsBackground(ui::ViewController& screen, bool background);
bool onceAlert(const ui::ViewController& screen);
void setOnceAlert(ui::ViewController& screen, bool shown);

// ---- Running requests ----
// Keeps a running request of the screen; a null task is ignored.
void addOperation(ui::ViewController& screen, const std::shared_ptr<net::Task>& task);
std::vector<std::shared_ptr<net::Task>> operationArray(const ui::ViewController& screen);
// Cancels every kept request and forgets them.
void clearOperationArray(ui::ViewController& screen);

// ---- Navigation ----
// fromTop false: the navigation controller's animated push. fromTop true: a 0.3 s
// move-in from the right; ignored while another such push runs (one push per tap).
void pushViewController(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& controller,
                        bool fromTop);
// One level (toRoot false) or to the root, with a 0.3 s reveal from the bottom or the left.
void popToRootViewController(ui::ViewController& screen, bool toRoot, bool fromBottom);
void popToViewController(ui::ViewController& screen, const std::shared_ptr<ui::ViewController>& controller,
                         bool fromBottom);
// Dismisses a screen alone in its navigation controller, else pops it animated.
void backAction(ui::ViewController& screen);

// ---- Routing ----
// Reopens the player screen of what the floating audio entry plays: records the entry
// tap, marks the player as opened from the entry and hands the screen to the audio
// router, which picks the player by what plays.
void showPlayerPlayAuioFromAudioEnter(ui::ViewController& screen);
using AudioEnterRouter = std::function<void(ui::ViewController& screen)>;
// Installed by the item router at start-up; until then the tap changes only the flags.
void setAudioEnterRouter(AudioEnterRouter router);

// ---- Observers (the screen must implement Observer to be told) ----
void addNotificationCenter(ui::ViewController& screen);
void removeNotificationCenter(ui::ViewController& screen);
void registerNetStatusNotification(ui::ViewController& screen);
void removeNetStatusNotification(ui::ViewController& screen);

// The notices the network watch posts.
inline constexpr const char* kNetworkChangedReachableViaWIFINotification = "NetworkChangedReachableViaWIFI";
inline constexpr const char* kNetworkChangedReachableViaWWANNotification = "NetworkChangedReachableViaWWAN";

} // namespace ViewControllerBase
