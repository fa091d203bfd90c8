/*
 * URL, query and request-parameter helpers. Settings supply the live signing adjustment, the image
 * domain and the resize host. encryptWithLiveUrl signs live addresses, and adUrlAppendInfo and
 * getUSerCommentParams attach device details. changeImageURl sends addresses on the image domain
 * through clipImageURL. The anonymous helpers provide case-insensitive search, host extraction and
 * the preferred-language list, which always holds at least one entry so callers can take its
 * front.
 */
#include <cmath>

#include "app/foundation/AddressEscape.h"
#include "platform/base/Json.h"
#include "app/foundation/AppState.h"
#include "app/foundation/DeviceInfo.h"
#include "app/foundation/Encrypt.h"
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "platform/base/Clock.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"
#include "platform/base/UrlCoding.h"

namespace {

// Case-insensitive search for an ASCII needle.
size_t findNoCase(std::string_view text, std::string_view needle)
{
    return base::toLower(text).find(base::toLower(needle));
}

std::string removeAllNoCase(std::string_view text, std::string_view needle)
{
    std::string out(text);
    // The search restarts from the front after each erase, so an occurrence formed by joining the
    // text around a removed one is taken out as well.
    for (size_t at; (at = findNoCase(out, needle)) != std::string::npos;)
        out.erase(at, needle.size());
    return out;
}

// The host of an address: between "://" and the next "/", ":", "?" or "#".
std::string hostOf(std::string_view url)
{
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos)
        return "";
    std::string_view rest = url.substr(scheme + 3);
    size_t end = rest.find_first_of("/:?#");
    std::string_view authority = rest.substr(0, end);
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority = authority.substr(at + 1);
    return std::string(authority);
}

std::vector<std::string> preferredLanguages()
{
    std::vector<std::string> out;
    if (auto list = base::Settings::standard().getArray("AppleLanguages")) {
        for (const auto& v : *list)
            if (v.is_string())
                out.push_back(v.get<std::string>());
    }
    // Non-string entries are skipped. If none remain, the clock's locale stands in with '_' turned
    // into '-', so the list is never empty.
    if (out.empty())
        out.push_back(base::replaceAll(base::Clock::current().locale(), "_", "-"));
    return out;
}

} // namespace

std::string GeneralUtils::liveSignAdjustment()
{
    return base::Settings::standard().getString(kLiveSignAdjustmentKey, kLiveSignAdjustmentDefault);
}

std::string GeneralUtils::imageDomain()
{
    return base::Settings::standard().getString(kImageDomainKey, kImageDomainDefault);
}

std::string GeneralUtils::imageResizeHost()
{
    return base::Settings::standard().getString(kImageResizeHostKey, kImageResizeHostDefault);
}

std::optional<std::string> GeneralUtils::encryptWithLiveUrl(const std::optional<std::string>& url)
{
    if (!url)
        return url;
    // The timestamp is whole seconds of the raw clock. The signature hashes the last path piece,
    // then the timestamp, then the adjustment, in that order.
    std::string ts = printfString("%ld", static_cast<long>(base::Clock::current().now()));
    std::string adj = liveSignAdjustment();
    std::vector<std::string> parts = base::split(*url, "://");
    // An address without "://", or without a '/' after it, comes back unsigned.
    if (parts.size() < 2)
        return url;
    std::vector<std::string> pieces = base::split(parts[1], "/");
    if (pieces.size() < 2)
        return url;
    std::string sig = Encrypt::md5(pieces.back() + ts + adj);
    return printfString("%s?ts=%s&adj=%s&au=%s", url->c_str(), ts.c_str(), adj.c_str(), sig.c_str());
}

std::string GeneralUtils::urlEncodedString(std::string_view text)
{
    if (text.empty() || !base::isValidUtf8(text))
        return "";
    return base::urlEncode(text);
}

std::optional<std::string> GeneralUtils::DataToJsonString(const base::Value& object)
{
    // Only objects and arrays are written, indented by two; a bare string or number gives no
    // value.
    if (!object.is_object() && !object.is_array())
        return std::nullopt;
    return base::toJson(object, 2);
}

std::string GeneralUtils::jsonEncodedKeyValueStringByDictionary(const base::Value& dictionary)
{
    return base::toJson(dictionary);
}

std::optional<std::string> GeneralUtils::getTargetStringWithSepStr(std::string_view separator, std::string_view text)
{
    if (separator.empty() || text.empty())
        return std::nullopt;
    size_t at = text.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    return std::string(text.substr(0, at));
}

std::optional<std::string> GeneralUtils::adUrlAppendInfo(const std::optional<std::string>& url)
{
    if (!url)
        return std::nullopt;
    const std::pair<const char*, std::string> params[] = {
        {"os_type", "iOS"},
        {"gv", DeviceInfo::GetCurSoftVersion()},
        {"uid", DeviceInfo::GetUserKey()},
        {"df", DeviceInfo::GetMachine()},
        {"screen", DeviceInfo::GetDeviceScreenWidth() + "x" + DeviceInfo::GetDeviceScreenHeight()},
        {"publishid", DeviceInfo::GetPublishID()},
        {"proid", "ruradudadi"},
        {"city", DeviceInfo::GetDeviceCity()},
        {"country", DeviceInfo::GetDeviceCountry()},
        {"provinc", DeviceInfo::GetDeviceProvince()},
        {"network", DeviceInfo::GetNetWorkState()},
        {"t", printfString("%.0f", static_cast<double>(base::Clock::current().nowMillis()))},
    };
    std::string query;
    bool first = true;
    for (const auto& [key, value] : params) {
        const char* lead = "&";
        // Only the first parameter's joiner depends on the address: '?' when it has none, nothing
        // when it already ends with '?', and '&' otherwise.
        if (first)
            lead = url->find('?') == std::string::npos ? "?" : (base::hasSuffix(*url, "?") ? "" : "&");
        first = false;
        // Each value is encoded on its own, so a place name with "&" or "=" stays one value.
        query += lead + std::string(key) + "=" + base::urlEncode(value);
    }
    return escapeAddress(*url) + query;
}

std::optional<base::Value> GeneralUtils::getUSerCommentParams(const base::Value& dictionary)
{
    if (!dictionary.is_object())
        return std::nullopt;
    base::Value out = dictionary;
    base::Value si = base::Value::object();
    for (const char* key : {"IMEI", "commid", "statid", "IMSI", "SIM"})
        si[key] = "";
    si["os"] = "13";
    si["terminal"] = "02";
    si["device"] = correspondVersion();
    // The copied dictionary gains an "si" object holding blank identifiers, fixed os and terminal
    // codes, the mapped device name and the first preferred language.
    si["lang"] = preferredLanguages().front();
    out["si"] = std::move(si);
    // Coordinate entries are copied after "si", so any key they share with the input, "si"
    // included, ends up with the coordinate value.
    if (auto state = AppState::current(); state && state->cooridinate->is_object()) {
        for (const auto& [key, value] : state->cooridinate->items())
            out[key] = value;
    }
    return out;
}

std::string GeneralUtils::correspondVersion()
{
    std::string machine = getDeviceVersionInfo();
    static const std::pair<const char*, const char*> names[] = {
        {"i386", "Simulator"},       {"x86_64", "Simulator"},     {"iPhone1,1", "iPhone 1"},
        {"iPhone1,2", "iPhone 3"},   {"iPhone2,1", "iPhone 3S"},  {"iPhone3,1", "iPhone 4"},
        {"iPhone3,2", "iPhone 4"},   {"iPhone4,1", "iPhone 4S"},  {"iPhone5,1", "iPhone 5"},
        {"iPhone5,2", "iPhone 5"},   {"iPhone5,3", "iPhone 5C"},  {"iPhone5,4", "iPhone 5C"},
        {"iPhone6,1", "iPhone 5S"},  {"iPhone6,2", "iPhone 5S"},  {"iPod1,1", "iPod Touch 1"},
        {"iPod2,1", "iPod Touch 2"}, {"iPod3,1", "iPod Touch 3"}, {"iPod4,1", "iPod Touch 4"},
        {"iPod5,1", "iPod Touch 5"}, {"iPad1,1", "iPad 1"},       {"iPad2,1", "iPad 2"},
        {"iPad2,2", "iPad 2"},       {"iPad2,3", "iPad 2"},       {"iPad2,4", "iPad 2"},
        {"iPad2,5", "iPad Mini"},    {"iPad2,6", "iPad Mini"},    {"iPad2,7", "iPad Mini"},
        {"iPad3,1", "iPad 3"},       {"iPad3,2", "iPad 3"},       {"iPad3,3", "iPad 3"},
        {"iPad3,4", "iPad 3"},       {"iPad3,5", "iPad 3"},       {"iPad3,6", "iPad 3"},
    };
    for (const auto& [id, name] : names)
        if (machine == id)
            return name;
    // Identifiers missing from the table come back unchanged.
    return machine;
}

std::string GeneralUtils::getDeviceVersionInfo()
{
    return DeviceInfo::GetUserDevice();
}

std::string GeneralUtils::currentLanguage()
{
    return preferredLanguages().front();
}

std::string GeneralUtils::changeURLRequestHead(bool secure, std::string_view url)
{
    if (secure && url.size() >= 7 && base::hasPrefix(url, "http://"))
        return "https://" + std::string(url.substr(7));
    if (!secure && url.size() >= 8 && base::hasPrefix(url, "https://"))
        return "http://" + std::string(url.substr(8));
    return std::string(url);
}

std::optional<std::string> GeneralUtils::changeImageURl(const std::optional<std::string>& url, double width,
                                                        double height)
{
    // Addresses off the image domain give no value rather than the input. On the domain, every
    // ".cuff" is removed before the clip is forced.
    if (!url || url->find(imageDomain()) == std::string::npos)
        return std::nullopt;
    return clipImageURL(base::replaceAll(*url, ".cuff", ""), width, height, imageResizeHost(), true);
}

std::optional<std::string> GeneralUtils::clipImageURL(const std::optional<std::string>& url, double width,
                                                      double height, std::string_view host, bool mustClip)
{
    if (!url)
        return std::nullopt;
    // Without mustClip, a side of 300 or 0 leaves the address as it is.
    if (!mustClip && (width == 300 || height == 300 || width == 0 || height == 0))
        return url;
    // An address whose host already contains the resize host is returned untouched, so clipping
    // twice does not nest the prefix.
    if (!host.empty() && findNoCase(hostOf(*url), host) != std::string::npos)
        return url;
    std::string hostText(host);
    if (findNoCase(*url, "http://") != std::string::npos)
        return printfString("http://%s/w%d_h%d/%s", hostText.c_str(), 300, 300,
                            removeAllNoCase(*url, "http://").c_str());
    if (url->find("https://") != std::string::npos)
        return printfString("https://%s/w%d_h%d/%s", hostText.c_str(), 300, 300,
                            base::replaceAll(*url, "https://", "").c_str());
    return url;
}

std::optional<base::Value> GeneralUtils::getParameterOfUrl(std::string_view url)
{
    size_t mark = url.find('?');
    if (mark == std::string_view::npos)
        return std::nullopt;
    base::Value out = base::Value::object();
    for (const std::string& piece : base::split(url.substr(mark + 1), "&")) {
        // Each piece must split into exactly one key and one value, so a value holding '=', or a
        // piece without one, rejects the whole query. With "|||", only the part before it is
        // split, so "k=a|||b" stores "a|||b" under k.
        if (piece.find("|||") == std::string::npos) {
            std::vector<std::string> kv = base::split(piece, "=");
            if (kv.size() != 2)
                return std::nullopt;
            // Later duplicates overwrite earlier keys, and values are stored without
            // percent-decoding.
            out[kv[0]] = kv[1];
        } else {
            std::vector<std::string> halves = base::split(piece, "|||");
            if (halves.size() != 2)
                return std::nullopt;
            std::vector<std::string> kv = base::split(halves[0], "=");
            if (kv.size() != 2)
                return std::nullopt;
            out[kv[0]] = kv[1] + "|||" + halves[1];
        }
    }
    // The address before '?' is stored under "localhost" after the parameters, so it replaces any
    // parameter of that name.
    out["localhost"] = std::string(url.substr(0, mark));
    return out;
}
