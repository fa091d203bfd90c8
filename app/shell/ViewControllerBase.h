#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/NotificationCenter.h"

namespace net {
class Task;
}
namespace services {
class StoreProductViewController;
}
namespace ui {
class View;
class ViewController;
} // namespace ui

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

// ---- Routing (the screens opened are those of RouterScreens) ----
// Opens the screen of what a row, header or button stands for: a feed row, feed ad,
// topic, self-media account, history or cache row, search result or audio item. What
// matches nothing opens nothing.
void parseAndResponseActionWith(ui::ViewController& screen, const std::shared_ptr<base::Object>& item);
// The "全部" entry of the self-media strip opens the page of all self-media channels.
void parseAndResponseActionWith(ui::ViewController& screen, std::string_view text);
// The self-media page of a feed row's account.
void showUserWeMediaAction(ui::ViewController& screen, const std::shared_ptr<base::Object>& item);
// The on-demand player for a feed row, taking over the list player when one is given;
// isComment opens it scrolled to the comments.
void showVodPlayerActionNoGapPlay(ui::ViewController& screen, const std::shared_ptr<base::Object>& item,
                                  const std::shared_ptr<ui::View>& playerView, bool isComment);
// Reopens the player screen of what the floating audio entry plays: records the entry
// tap, marks the player as opened from the entry and opens the player of what plays.
void showPlayerPlayAuioFromAudioEnter(ui::ViewController& screen);
// The store sheet for an application-download row's app (nothing without an app id).
void adAppOpenStore(ui::ViewController& screen, const std::shared_ptr<base::Object>& item);
// The sheet's close: dismissed, and forgotten by the application delegate.
void productViewControllerDidFinish(ui::ViewController& screen, services::StoreProductViewController& sheet);
// Hands an address to the system; only http and https addresses go. True when opened.
bool openURLInSystem(const std::string& url);
// http or https with a host.
bool isWebAddress(const std::string& url);

// ---- Entry notices: push messages, links and system-search results ----
inline constexpr const char* kPushNotification = "PushNotification";
inline constexpr const char* kLaunchAppFromURLNotification = "LaunchAppFromURL";
inline constexpr const char* kSpotlightNotification = "SpotlightNotification";
inline constexpr double kEntryRetrySeconds = 0.3;

// A screen that answers the notices itself implements this; a method that returns false
// leaves the notice to the default handling.
class EntryObserver {
public:
    virtual ~EntryObserver() = default;
    virtual bool handleRemotePushNoti(const base::Notification&) { return false; }
    virtual bool launchAppFromH5(const base::Notification&) { return false; }
    virtual bool handleSpotlightNoti(const base::Notification&) { return false; }
};

// Observes the three notices (once: an earlier observation is removed first).
void registerNoti(ui::ViewController& screen);
// Stops observing, and drops a notice still waiting for the screen to show.
void removeNoti(ui::ViewController& screen);
// The default handling: at once while the screen is shown, else kept (one per screen,
// the newest) and tried every 0.3 s until the screen shows or stops observing.
void handleRemotePushNoti(ui::ViewController& screen, const base::Notification& notification);
void launchAppFromH5(ui::ViewController& screen, const base::Notification& notification);
void handleSpotlightNoti(ui::ViewController& screen, const base::Notification& notification);
// Opens a push message's content (the flag does not change the route).
void parseRemotePushNoti(ui::ViewController& screen, const base::Notification& notification, bool isFromPush);
// Opens a link's content.
void parseLaunchAppFromH5(ui::ViewController& screen, const base::Notification& notification);
// Opens the stored row of a system-search result.
void parseSpotlightActionWith(ui::ViewController& screen, const base::Notification& notification);

// ---- Observers (the screen must implement Observer to be told) ----
void addNotificationCenter(ui::ViewController& screen);
void removeNotificationCenter(ui::ViewController& screen);
void registerNetStatusNotification(ui::ViewController& screen);
void removeNetStatusNotification(ui::ViewController& screen);

// The notices the network watch posts.
inline constexpr const char* kNetworkChangedReachableViaWIFINotification = "NetworkChangedReachableViaWIFI";
inline constexpr const char* kNetworkChangedReachableViaWWANNotification = "NetworkChangedReachableViaWWAN";

} // namespace ViewControllerBase
