// Prints the screen texts, network state, carrier, identifiers and a few layout
// metrics of the foundation services for a device profile.
//   lanyu-devinfo [--profile 750x1334] [--network none|mobile|wifi] [--home DIR]
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/OrvelLayoutSize.h"
#include "platform/base/AppHome.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Settings.h"
#include "platform/net/Reachability.h"

namespace {

// Parses the flags, makes the named device profile current and forces the chosen network status,
// then builds the state holder a launch would set up, with its layout table and reachability
// watch. Only after that does it print each service query as a name and value row. It ends by
// flushing the standard settings and clearing the current state. A bad flag or unknown profile
// prints the usage and returns 2.
void usage()
{
    std::printf("usage: lanyu-devinfo [--profile 1242x2208|750x1334|1125x2001|640x1136|640x960|none]\n"
                "                     [--network none|mobile|wifi] [--home DIR]\n");
}

void row(const char* name, const std::string& value)
{
    // The name is left-aligned in 28 columns, so the values line up; a longer name pushes its
    // value to the right.
    std::printf("  %-28s %s\n", name, value.c_str());
}

std::string yesNo(bool v)
{
    return v ? "YES" : "NO";
}

} // namespace

int main(int argc, char** argv)
{
    std::string profileName = "750x1334";
    std::optional<net::Reachability::Status> network;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A flag given last gets an empty value, e.g. "--profile" alone passes an empty name to
        // the profile lookup below.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--profile") {
            profileName = next();
        } else if (arg == "--network") {
            std::string n = next();
            if (n == "none")
                network = net::Reachability::NotReachable;
            else if (n == "mobile")
                network = net::Reachability::ReachableViaWWAN;
            else if (n == "wifi")
                network = net::Reachability::ReachableViaWiFi;
            else {
                usage();
                return 2;
            }
        } else if (arg == "--home") {
            // The root is set as soon as the flag is read, before anything below asks for the
            // home; a repeated flag keeps the last value.
            base::AppHome::setRoot(next());
        } else {
            usage();
            // "--help" is treated like any unknown flag but exits with 0 instead of 2.
            return arg == "--help" ? 0 : 2;
        }
    }
    auto profile = base::DeviceProfile::named(profileName);
    if (!profile) {
        std::fprintf(stderr, "lanyu-devinfo: no profile \"%s\"\n", profileName.c_str());
        usage();
        return 2;
    }
    base::DeviceProfile::setCurrent(*profile);
    // Without --network the optional stays empty, so no status is forced.
    net::Reachability::setOverride(network);

    // What the shell sets up at launch: the state holder, its layout table and the watch.
    auto state = std::make_shared<AppState>();
    // The state is made current before any row is printed, so every query below sees this holder,
    // the chosen profile and the forced network.
    AppState::setCurrent(state);
    state->autoLayoutSize = std::make_shared<OrvelLayoutSize>();
    state->reachability = net::Reachability::forInternet();

    std::printf("lanyu-devinfo: profile %s, app home %s\n", profileName.empty() ? "none" : profileName.c_str(),
                base::AppHome::root().c_str());

    std::printf("Screen and device\n");
    // pictures are in pixels, --tap in points: a point is `scale` pixels
    char window[96];
    // %g drops trailing zeros, so a 750x1334 profile at scale 2 reads "750x1334 pixels = 375x667
    // points (scale 2)"; snprintf cuts anything past 95 characters.
    std::snprintf(window, sizeof window, "%dx%d pixels = %gx%g points (scale %g)", profile->pixelWidth,
                  profile->pixelHeight, profile->pointWidth, profile->pointHeight, profile->scale);
    row("window", window);
    row("GetDeviceScreen", DeviceInfo::GetDeviceScreen());
    row("GetADDeviceScreen", DeviceInfo::GetADDeviceScreen());
    row("GetDeviceScreenWidth", DeviceInfo::GetDeviceScreenWidth());
    row("GetDeviceScreenHeight", DeviceInfo::GetDeviceScreenHeight());
    row("GetUserDevice", DeviceInfo::GetUserDevice());
    row("correspondVersion", GeneralUtils::correspondVersion());
    row("GetDeviceModel", DeviceInfo::GetDeviceModel());
    row("GetMachine", DeviceInfo::GetMachine());
    row("GetMobileOS", DeviceInfo::GetMobileOS());
    row("GetSystemVersion", DeviceInfo::GetSystemVersion());
    row("GetCurSoftVersion", DeviceInfo::GetCurSoftVersion());
    row("checkIsLowIPhone", yesNo(DeviceInfo::checkIsLowIPhone()));

    std::printf("Network and carrier\n");
    row("checkNetworkStatus", std::to_string(DeviceInfo::checkNetworkStatus()));
    row("isNetWorkAvaliable", yesNo(DeviceInfo::isNetWorkAvaliable()));
    // An empty optional prints as "(nothing)" rather than an empty column.
    row("checkNetworkAvailable", DeviceInfo::checkNetworkAvailable().value_or("(nothing)"));
    row("GetNetWorkState", DeviceInfo::GetNetWorkState());
    row("getOperatorName", DeviceInfo::getOperatorName());
    row("GetNetOPeratorType", DeviceInfo::GetNetOPeratorType());
    row("getCellularProviderName", DeviceInfo::getCellularProviderName());

    std::printf("Identifiers\n");
    row("ADSuppertUUID", DeviceInfo::ADSuppertUUID());
    row("GetUserKey", DeviceInfo::GetUserKey());
    row("getIDAC", DeviceInfo::getIDAC().value_or("(nothing)"));
    row("GetOpenUDID", DeviceInfo::GetOpenUDID());
    row("GetUSerID", DeviceInfo::GetUSerID());
    row("GetNewsAppSigValue", DeviceInfo::GetNewsAppSigValue());
    row("GetNewsSDKSigValue", DeviceInfo::GetNewsSDKSigValue());
    row("GetPublishID", DeviceInfo::GetPublishID());

    std::printf("Layout metrics (points)\n");
    for (const char* key : {"Player_nav_height", "Common_left_offset", "NormalCell_height", "VideoPicCell_height",
                            "Share_height", "OVPlayer_titleTop", "search_item_verticalspace"}) {
        char value[32];
        // Four decimals show fractional sizes the layout table scales to the profile.
        std::snprintf(value, sizeof value, "%.4f", state->autoLayoutSize->getSizeForKey(key));
        row(key, value);
    }
    // Settings are flushed to disk before exit.
    base::Settings::standard().synchronize();
    // The current state is cleared before returning.
    AppState::setCurrent(nullptr);
    return 0;
}
