/*
 * Answers DeviceInfo's location, language, network, carrier and host-lookup questions. Location
 * texts are plain settings values. The network status comes from the reachability watch in
 * AppState, and carrier answers come from the TelephonyNetworkInfo that AppState holds, made on
 * first need. Carrier names are matched exactly against a three-row table that supplies the code,
 * the type and the short name. Host lookups block in getaddrinfo and return the first IPv4
 * address.
 */
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include "app/foundation/AppState.h"
#include "platform/base/Json.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/TelephonyNetworkInfo.h"
#include "platform/base/Clock.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/net/Reachability.h"

namespace {

std::string setting(const char* key)
{
    return base::Settings::standard().getString(key);
}

// The delegate's telephony object, made and stored when it is missing.
std::shared_ptr<TelephonyNetworkInfo> telephony()
{
    auto state = AppState::current();
    // Without an installed state, a fresh object is made on each call and not kept; with one, it
    // is stored so later calls reuse it.
    if (!state)
        return std::make_shared<TelephonyNetworkInfo>();
    if (!state->networkInfo)
        state->networkInfo = std::make_shared<TelephonyNetworkInfo>();
    return state->networkInfo;
}

std::optional<std::string> carrier()
{
    auto name = telephony()->carrierName();
    // An empty carrier name counts as no carrier, so the answers below fall to "unknown", "0", ""
    // or "Unknown".
    if (!name || name->empty())
        return std::nullopt;
    return name;
}

struct CarrierRow {
    const char* name;
    const char* code;
    const char* type;
    const char* chinese;
};

const CarrierRow kCarriers[] = {
    {"中国移动", "cmcc", "1", "移动"},
    {"中国联通", "cucc", "2", "联通"},
    {"中国电信", "ctcc", "3", "电信"},
};

const CarrierRow* carrierRow()
{
    auto name = carrier();
    if (!name)
        return nullptr;
    // The comparison with the row's full name is exact, so any other spelling of a carrier finds
    // no row.
    for (const CarrierRow& row : kCarriers)
        if (*name == row.name)
            return &row;
    return nullptr;
}

std::optional<std::string> firstIPv4(const std::string& host)
{
    if (host.empty())
        return std::nullopt;
    addrinfo hints{};
    // Only IPv4 is asked for, so a host that resolves only to IPv6 addresses yields nothing.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list)
        return std::nullopt;
    std::optional<std::string> out;
    // The loop stops at the first entry inet_ntop can print; the list is freed after a successful
    // lookup whether or not one was found.
    for (addrinfo* a = list; a && !out; a = a->ai_next) {
        if (a->ai_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        auto* in = reinterpret_cast<sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text))
            out = text;
    }
    freeaddrinfo(list);
    return out;
}

} // namespace

std::string DeviceInfo::GetDeviceCity()
{
    return setting("LatestAddress");
}

std::string DeviceInfo::GetDeviceCountry()
{
    return setting("Country");
}

std::string DeviceInfo::GetDeviceProvince()
{
    return setting("ProvinceCity");
}

std::string DeviceInfo::GetDeviceIntelligentCity()
{
    return setting("City");
}

std::string DeviceInfo::GetDeviceIntelligentProvince()
{
    return setting("Province");
}

std::string DeviceInfo::GetDeviceIntelligentDistrict()
{
    return setting("District");
}

std::string DeviceInfo::GetLoginTime()
{
    return GeneralUtils::readDataFromFile("LoginTimeData");
}

std::string DeviceInfo::GetDeviceCurrentLanguage()
{
    // The last entry of the stored language list is used. Only when the list is missing or empty
    // does the clock's locale stand in, with "_" turned into "-", e.g. "zh_CN" to "zh-CN".
    if (auto list = base::Settings::standard().getArray("AppleLanguages"); list && !list->empty())
        return base::asString(list->back());
    return base::replaceAll(base::Clock::current().locale(), "_", "-");
}

int DeviceInfo::checkNetworkStatus()
{
    auto state = AppState::current();
    if (!state || !state->reachability)
        return 0;
    // The watch's status is cast straight onto the 0/1/2 scale, so its enumeration has to keep
    // that order.
    return static_cast<int>(state->reachability->currentStatus());
}

bool DeviceInfo::isNetWorkAvaliable()
{
    return checkNetworkStatus() != 0;
}

std::optional<std::string> DeviceInfo::checkNetworkAvailable()
{
    switch (checkNetworkStatus()) {
    case 2: return "wifi";
    case 1: return "wwan";
    case 0: return "NotReachable";
    // Only a status outside 0–2 gives nothing.
    default: return std::nullopt;
    }
}

std::string DeviceInfo::GetNetWorkState()
{
    // The radio kind is read before the reachability checks, so the telephony object is made even
    // when offline.
    auto radio = telephony()->currentRadioAccessTechnology();
    if (!isNetWorkAvaliable())
        return "offline";
    if (checkNetworkAvailable() == "wifi")
        return "wifi";
    if (!radio)
        return "unknown";
    using T = TelephonyNetworkInfo;
    // GPRS and Edge count as 2G, the listed WCDMA, HSPA, CDMA and eHRPD kinds as 3G, and LTE as
    // 4G. Any other technology, or none, is "unknown".
    for (const char* r : {T::GPRS, T::Edge})
        if (*radio == r)
            return "2g";
    for (const char* r :
         {T::WCDMA, T::HSDPA, T::HSUPA, T::CDMA1x, T::CDMAEVDORev0, T::CDMAEVDORevA, T::CDMAEVDORevB, T::eHRPD})
        if (*radio == r)
            return "3g";
    if (*radio == T::LTE)
        return "4g";
    return "unknown";
}

std::string DeviceInfo::getOperatorName()
{
    if (const CarrierRow* row = carrierRow())
        return row->code;
    // A carrier outside the table is "other"; no carrier at all is "unknown".
    return carrier() ? "other" : "unknown";
}

std::string DeviceInfo::GetNetOPeratorType()
{
    const CarrierRow* row = carrierRow();
    return row ? row->type : "0";
}

std::string DeviceInfo::GetOperatorChineseName()
{
    const CarrierRow* row = carrierRow();
    return row ? row->chinese : "";
}

std::string DeviceInfo::getCellularProviderName()
{
    auto name = carrier();
    // Spaces are removed, and a missing or all-space name becomes "Unknown".
    std::string compact = name ? base::replaceAll(*name, " ", "") : "";
    return compact.empty() ? "Unknown" : compact;
}

std::optional<std::string> DeviceInfo::getIPAddressByHostName(const std::string& host)
{
    return firstIPv4(host);
}

std::string DeviceInfo::realmToIP(const std::string& host)
{
    // The empty text stands for a failed lookup.
    return firstIPv4(host).value_or("");
}
