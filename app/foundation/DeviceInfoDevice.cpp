/*
 * Answers DeviceInfo's screen, model, system and push questions from the current DeviceProfile,
 * falling back to uname for the machine id. Screen texts put the shorter side first, so they read
 * the same in either orientation, and model-derived names are matched without regard to case. The
 * push answer comes from a callback installed under a mutex. The MAC address and the Wi-Fi name
 * are always absent.
 */
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "app/foundation/AddressEscape.h"
#include "app/foundation/AppBundle.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/Printf.h"
#include "app/foundation/ScreenMode.h"
#include "platform/base/Clock.h"

namespace {

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Shorter and longer side of the screen's current mode in pixels.
std::pair<double, double> modeSides()
{
    const base::DeviceProfile& p = base::DeviceProfile::current();
    // Without a screen mode both sides are 0, so the texts become "0*0", "0x0" and "0".
    if (!ScreenMode::hasMode(p))
        return {0, 0};
    double a = p.pixelWidth;
    double b = p.pixelHeight;
    return {std::min(a, b), std::max(a, b)};
}

std::mutex g_pushMutex;
std::function<bool()> g_pushClosed;

} // namespace

std::string DeviceInfo::GetDeviceScreen()
{
    auto [w, h] = modeSides();
    // With a mode, a 750 by 1334 profile in either orientation gives "750*1334".
    return printfString("%.0f*%.0f", w, h);
}

std::string DeviceInfo::GetADDeviceScreen()
{
    auto [w, h] = modeSides();
    return printfString("%.0fx%.0f", w, h);
}

std::string DeviceInfo::GetDeviceScreenWidth()
{
    return printfString("%.0f", modeSides().first);
}

std::string DeviceInfo::GetDeviceScreenHeight()
{
    return printfString("%.0f", modeSides().second);
}

std::string DeviceInfo::GetUserDevice()
{
    const std::string& machine = base::DeviceProfile::current().machine;
    // The profile's machine id wins; uname is asked only when it is empty, and a failed uname
    // gives the empty text.
    if (!machine.empty())
        return machine;
    struct utsname info { };
    if (uname(&info) != 0)
        return "";
    return info.machine;
}

bool DeviceInfo::checkIsLowIPhone()
{
    static const char* const low[] = {"iPhone1,1", "iPhone1,2", "iPhone2,1", "iPhone3,1", "iPhone3,2",
                                      "iPhone3,3", "iPhone4,1", "iPod1,1",   "iPod2,1",   "iPod3,1",
                                      "iPod4,1",   "iPad1,1",   "iPad2,1",   "iPad2,2",   "iPad2,3",
                                      "iPad2,4",   "iPad2,5",   "iPad2,6",   "iPad2,7"};
    std::string machine = GetUserDevice();
    // Only an exact match against the listed machine ids counts; an unknown or empty id is not
    // low.
    return std::any_of(std::begin(low), std::end(low), [&](const char* id) { return machine == id; });
}

std::string DeviceInfo::GetDeviceModel()
{
    return base::DeviceProfile::current().model;
}

std::string DeviceInfo::GetDeviceLocalName()
{
    return base::DeviceProfile::current().model;
}

std::string DeviceInfo::GetMachine()
{
    std::string model = lower(GetDeviceModel());
    if (model.find("ipod") != std::string::npos)
        return "ipod";
    // For "iPhone 8 Plus" the lower-cased model gives "iphone_8". A one-word model comes back
    // whole, and any model containing "ipod" gives "ipod".
    size_t space = model.find(' ');
    if (space == std::string::npos)
        return model;
    std::string first = model.substr(0, space);
    size_t start = space + 1;
    size_t end = model.find(' ', start);
    return first + "_" + model.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string DeviceInfo::GetMobileOS()
{
    // Any model containing "ipad" in any case gives "ipad_<version>"; everything else is reported
    // as "iphone_<version>".
    const char* kind = upper(GetDeviceModel()).find("IPAD") != std::string::npos ? "ipad" : "iphone";
    return printfString("%s_%s", kind, GetSystemVersion().c_str());
}

bool DeviceInfo::currentDeviceIsIPad()
{
    return lower(GetDeviceModel()).find("ipad") != std::string::npos;
}

std::string DeviceInfo::GetSystemVersion()
{
    return base::DeviceProfile::current().systemVersion;
}

std::string DeviceInfo::GetCurSoftVersion()
{
    return AppBundle::shortVersion();
}

std::string DeviceInfo::GetDeviceUserName()
{
    // The device name is percent-escaped so that it can stand inside an address.
    return escapeAddress(base::DeviceProfile::current().deviceName);
}

std::optional<std::string> DeviceInfo::GetMacAddress()
{
    // The app hands out synthetic identifiers only; the machine's own hardware
    // address is never read, so this is the answer of a phone without "en0".
    return std::nullopt;
}

std::string DeviceInfo::GetCurSystemTime()
{
    // The cast drops any fraction, so the text is a whole number of clock units.
    return printfString("%lld", static_cast<long long>(base::Clock::current().now()));
}

bool DeviceInfo::checkSystemPushStateClosed()
{
    std::lock_guard<std::mutex> lock(g_pushMutex);
    // With no source installed, push counts as not closed (false).
    return g_pushClosed ? g_pushClosed() : false;
}

void DeviceInfo::setPushStateSource(std::function<bool()> closed)
{
    std::lock_guard<std::mutex> lock(g_pushMutex);
    g_pushClosed = std::move(closed);
}

std::optional<std::string> DeviceInfo::GetWifiName()
{
    // No captive-network interface here: no network name.
    return std::nullopt;
}
