/*
 * Makes and keeps the device identifiers and install tokens. The getters that make an identifier
 * take one recursive lock and return the value already stored in the settings when there is a
 * non-empty one; otherwise they build it and store it, so later calls and later launches see the
 * same text. The advertising-support id tries the keychain copy, then the advertising identifier,
 * then the vendor identifier, and falls back to the clock; the user key is derived from it. The
 * identifier sources are swappable callbacks, by default synthetic UUIDs fixed for the process.
 */
#include <cstdint>
#include <mutex>
#include <random>

#include "app/foundation/DeviceInfo.h"
#include "platform/base/Json.h"
#include "app/foundation/Encrypt.h"
#include "app/foundation/OVKeyChain.h"
#include "app/foundation/Printf.h"
#include "platform/base/Clock.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"

namespace {

constexpr const char* kADSupportKey = "ruradUdadiADSuppertUUID";
constexpr const char* kUserKey = "ruradUdadiUserKey";
constexpr const char* kIDACKey = "ruradUdadiIDAC";
constexpr const char* kUIDKey = "ruradUdadiUID";
constexpr const char* kNewsAppSigKey = "newsappsig";
constexpr const char* kNewsSDKSigKey = "newssdksig";
// The keychain item that carries the advertising-support id over a reinstall.
constexpr const char* kKeychainItem = "cn.lanyu.video.uuid";
// An identifier starting with these is the zero identifier, of no use.
constexpr std::string_view kZeroPrefix = "00000000000000000000000";

// Factors of the install tokens (their widths are what the servers look at).
constexpr uint64_t kAppSigMultiplier = 3141592653589ull; // 13 digits
// Replaces a draw of 0 from random32() % 50000 in both tokens.
constexpr uint64_t kZeroDrawSubstitute = 27182; // 5 digits
constexpr uint32_t kSdkSigMultiplier = 1618; // 4 digits
constexpr uint64_t kSdkSigFactor = 1414213; // 7 digits

// One lock for every identifier: the first computation happens once even when the
// main thread and the start-up background queue ask at the same moment.
std::recursive_mutex g_deviceInfoIdentityMutex;

std::mt19937& rng()
{
    // Seeded once from random_device on first use.
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

uint32_t random32()
{
    return static_cast<uint32_t>(rng()());
}

std::string syntheticUuid()
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 32; ++i) {
        // Hyphens go before digits 8, 12, 16 and 20, giving the 8-4-4-4-12 layout. Digit 12 is
        // fixed to 4, and digit 16 becomes one of 8–B.
        if (i == 8 || i == 12 || i == 16 || i == 20)
            out.push_back('-');
        unsigned nibble = random32() & 0xF;
        if (i == 12)
            nibble = 4; // version 4
        if (i == 16)
            nibble = 8 | (nibble & 3); // variant 1
        out.push_back(hex[nibble]);
    }
    return out;
}

using IdSource = std::function<std::optional<std::string>()>;

// This machine's identifiers: synthetic, made once per process.
IdSource defaultAdvertising()
{
    return [] {
        // The static makes the id on the first call and hands out the same text for the rest of
        // the process. resetIdentifierSources brings back this same id, because it installs the
        // same lambda with the same static.
        static const std::string id = syntheticUuid();
        return std::optional<std::string>(id);
    };
}

IdSource defaultVendor()
{
    return [] {
        static const std::string id = syntheticUuid();
        return std::optional<std::string>(id);
    };
}

IdSource g_advertising = defaultAdvertising();
IdSource g_vendor = defaultVendor();
std::function<std::string()> g_loginUserId;

base::Settings& settings()
{
    return base::Settings::standard();
}

std::string stripHyphens(std::string_view text)
{
    return base::replaceAll(text, "-", "");
}

// A stored identifier that is neither missing nor the empty text.
std::optional<std::string> stored(const char* key)
{
    // A key holding the empty text is treated as missing, so the getters make that value again.
    auto v = settings().getOptString(key);
    if (!v || v->empty())
        return std::nullopt;
    return v;
}

void store(const char* key, const std::string& value)
{
    settings().setString(key, value);
    settings().synchronize();
}

std::string installToken(const char* key, bool sdk)
{
    if (auto v = stored(key))
        return *v;
    int64_t number;
    if (!sdk) {
        // The app token is a draw in 1..49999 (0 replaced) times kAppSigMultiplier; e.g. a draw of
        // 2 gives 6283185307178.
        uint64_t r = random32() % 50000;
        number = static_cast<int64_t>((r ? r : kZeroDrawSubstitute) * kAppSigMultiplier);
    } else {
        // The 32-bit product wraps: a draw of 3000000 gives 4854000000, which wraps to 559032704.
        uint32_t a = (random32() % 10000000u) * kSdkSigMultiplier; // wraps at 2^32
        uint64_t b = random32() % 50000;
        if (b == 0)
            b = kZeroDrawSubstitute;
        number = static_cast<int64_t>(static_cast<uint64_t>(a) * b * kSdkSigFactor); // wraps at 2^64
    }
    std::string text = printfString("%lld", static_cast<long long>(number));
    // Lower-case letters are inserted at random positions until the text has 47 characters.
    // Position 0 is moved to 1, so the first character (a digit, or the minus of a wrapped
    // negative number) stays in front.
    while (text.size() < 47) {
        size_t p = text.size() < 2 ? text.size() : random32() % (text.size() - 1);
        if (p == 0)
            p = 1;
        char letter = static_cast<char>('a' + random32() % 25);
        text.insert(p, 1, letter);
    }
    store(key, text);
    return text;
}

} // namespace

void DeviceInfo::setIdentifierSources(std::function<std::optional<std::string>()> advertisingIdentifier,
                                      std::function<std::optional<std::string>()> identifierForVendor)
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    // An empty callback is replaced by one that answers nothing, so later calls never invoke an
    // empty std::function.
    g_advertising =
        advertisingIdentifier ? std::move(advertisingIdentifier) : [] { return std::optional<std::string>(); };
    g_vendor = identifierForVendor ? std::move(identifierForVendor) : [] { return std::optional<std::string>(); };
}

void DeviceInfo::resetIdentifierSources()
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    g_advertising = defaultAdvertising();
    g_vendor = defaultVendor();
}

void DeviceInfo::setLoginUserIdSource(std::function<std::string()> source)
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    g_loginUserId = std::move(source);
}

std::string DeviceInfo::ADSuppertUUID()
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    // A stored non-empty id wins before the keychain or any source is asked.
    if (auto v = settings().getOptString(kADSupportKey); v && !v->empty())
        return *v;

    std::optional<std::string> candidate;
    // A non-empty keychain string is preferred; getIDAC is asked only when the keychain has none.
    if (auto copy = OVKeyChain::load(kKeychainItem); copy && copy->is_string() && !copy->get<std::string>().empty())
        candidate = copy->get<std::string>();
    else
        candidate = getIDAC();
    // A candidate starting with the zero prefix is dropped, so the vendor identifier or the clock
    // takes over.
    if (candidate && base::hasPrefix(*candidate, kZeroPrefix))
        candidate.reset();

    std::string id;
    // The vendor identifier is checked with its hyphens removed, since a hyphenated UUID breaks
    // the run of 23 zeros after eight digits.
    if (candidate && !candidate->empty()) {
        id = base::toLower(*candidate);
    } else if (auto vendor = g_vendor();
               vendor && !vendor->empty() && !base::hasPrefix(stripHyphens(*vendor), kZeroPrefix)) {
        id = base::toLower(*vendor);
    } else {
        auto millis = static_cast<long long>(base::Clock::current().now() * 1000.0);
        // The last resort is clock milliseconds followed by a draw of 0–99 with no padding, e.g.
        // 5000123 and 42 give "500012342".
        id = printfString("%lld%u", millis, random32() % 100);
    }
    // Hyphens are removed on every path after lower-casing, so the settings copy and the keychain
    // copy share one normalised form.
    id = stripHyphens(id);
    store(kADSupportKey, id);
    // The copy that survives a reinstall: written in its normalised form, and made
    // where there is none yet.
    OVKeyChain::save(kKeychainItem, base::Value(id));
    return id;
}

std::string DeviceInfo::GetUserKey()
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    if (auto v = stored(kUserKey))
        return *v;
    // The user key is made from the advertising-support id only the first time; later changes to
    // that id never reach the stored key.
    std::string key = stripHyphens(ADSuppertUUID());
    store(kUserKey, key);
    return key;
}

std::optional<std::string> DeviceInfo::getIDAC()
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    // Once a value is stored, the advertising source is not asked again.
    if (auto v = stored(kIDACKey))
        return v;
    std::optional<std::string> result;
    if (auto ad = g_advertising()) {
        std::string joined = stripHyphens(base::toLower(*ad));
        if (!joined.empty())
            result = joined;
    }
    // When the source has nothing, the key is removed, which also clears a stored empty text.
    if (result)
        settings().setString(kIDACKey, *result);
    else
        settings().remove(kIDACKey);
    settings().synchronize();
    return result;
}

std::string DeviceInfo::GetUSerID()
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    if (auto v = stored(kUIDKey))
        return *v;
    std::string uid =
        printfString("%0.0f%d", base::Clock::current().now() * 1000.0, static_cast<int>(random32() % 10000));
    store(kUIDKey, uid);
    return uid;
}

std::string DeviceInfo::GetOpenUDID()
{
    return ADSuppertUUID();
}

std::string DeviceInfo::GetLoginUserId()
{
    std::function<std::string()> source;
    {
        std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
        // The callback is copied under the lock and called outside it, so a slow or re-entrant
        // source does not hold the identity lock.
        source = g_loginUserId;
    }
    return source ? source() : "";
}

std::string DeviceInfo::GetNewsAppSigValue()
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    // The lock is held through installToken, so two threads asking at once store a single token.
    return installToken(kNewsAppSigKey, false);
}

std::string DeviceInfo::GetNewsSDKSigValue()
{
    std::lock_guard<std::recursive_mutex> lock(g_deviceInfoIdentityMutex);
    return installToken(kNewsSDKSigKey, true);
}

std::string DeviceInfo::GetPublishID()
{
    return "20001";
}

std::string DeviceInfo::md5ForKey(std::string_view text)
{
    return Encrypt::md5(text);
}

std::string DeviceInfo::md5Digest()
{
    // GetMacAddress always answers nothing in this code, so every device gets the same digest
    // here.
    return md5ForKey(GetMacAddress().value_or(""));
}
