#pragma once

#include <memory>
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
    base::Value cooridinate;
    // The reachability watch of the main API host; empty until the shell starts it.
    std::shared_ptr<net::Reachability> reachability;
    // The carrier and radio object; dropped while in the background, made on demand.
    std::shared_ptr<TelephonyNetworkInfo> networkInfo;
    // Editor channel id of the list the user is in ("" when none).
    std::string echannelId;
};
