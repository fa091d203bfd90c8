#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

namespace net {
class Reachability;
}

class OrvelLayoutSize;
class TelephonyNetworkInfo;

// The application-wide state that the foundation services read and write. The
// application delegate is this object (it derives from it and installs itself), so
// the services reach the delegate's fields without depending on the shell.
class AppState : public base::Object {
public:
    AppState();
    ~AppState() override;

    // The installed state holder, or nullptr before the delegate exists.
    static std::shared_ptr<AppState> current();
    static void setCurrent(std::shared_ptr<AppState> state);

    // The layout-metrics table, made once at start-up; empty until then.
    std::shared_ptr<OrvelLayoutSize> autoLayoutSize;
    // Review mode, read at start-up from the setting "CurrentVersionIsReviewing".
    bool isRealInReview = false;
    // Play-time measurement, milliseconds since 1970 and milliseconds elapsed.
    double startPlayTime = 0;
    double diffPlayTime = 0;
    // Last location: "x" latitude, "y" longitude; null before the first fix.
    base::HeldValue cooridinate;
    // The reachability watch of the main API host; empty until the shell starts it.
    std::shared_ptr<net::Reachability> reachability;
    // The carrier and radio object; dropped while in the background, made on demand.
    std::shared_ptr<TelephonyNetworkInfo> networkInfo;
    // Editor channel id of the list the user is in ("" when none).
    std::string echannelId;

    // ---- Network and playback coordination (the delegate's network watch and router write them) ----
    // 0 none, 1 mobile network, 2 Wi-Fi; changed only by the network watch's reports.
    int networkStatus = 0;
    // The warning about playing on the mobile network is still due.
    bool isNeedShow3GView = false;
    // A playing page was opened from the floating audio entry and has not appeared yet.
    bool isFromAudioEnter = false;
    // 1 portrait, 3 landscape left, 4 landscape right.
    int saveDeviceOrientation = 0;
    // true while the application-wide lights-off masks are laid over the screen.
    bool isShowMaskView = false;

    // ---- Push and statistics ----
    // The device's push token ("" until registered).
    std::string token;
    // Id of the item of the push message that opened the application ("" when none).
    std::string pushTagID;
    // The end record of this stay in the background has been stored.
    bool isSendEndLog = false;
    // The application is in the background.
    bool isAppRunningInBack = false;
    // Starts of the current on-demand (or audio) play and live play, seconds since 1970.
    std::optional<double> onlinePlayDate;
    std::optional<double> livePlayDate;
    // The action-log object (an OVLogsObject): page ids and page timing; made at start-up.
    std::shared_ptr<base::Object> logObject;

    // A tap on a lights-off mask: the player playing inside the current home list shows
    // or hides its controls. The shell routes it to that list; without one nothing happens.
    virtual void showPlayerControlView();
};

// Application notices, posted by the application delegate on the main thread.
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
// The system volume changed to a value other than 0.
inline constexpr const char* kDidChangeVolumeNotification = "didChangeVolume";
// The network was lost.
inline constexpr const char* kNetworkChangedReachableViaNoNetNotification = "NetworkChangedReachableViaNoNet";
