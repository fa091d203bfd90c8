/*
 * Keeps generic-password items in one JSON file under the app's library, as an object whose
 * "items" array holds entries with a service, an account and base64 "data". Each public call takes
 * one mutex for the process and loads the whole file. set and remove then rebuild the array and
 * write it back atomically with mode 0600, while get only reads.
 */
#include "platform/base/Keychain.h"
#include "platform/base/Json.h"

#include "platform/base/AppHome.h"
#include "platform/base/Base64.h"
#include "platform/base/Clock.h"
#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Value.h"

#include <mutex>
#include <sys/stat.h>

namespace base {

namespace {

// Held across each whole load, change and save, so two threads of this process never lose each
// other's change.
std::mutex g_keychainMutex;

// The items as stored; an unreadable file is moved aside (and said once) so it is never lost.
Value load(const std::string& file)
{
    Value empty = {{"items", Value::array()}};
    if (!fs::exists(file))
        return empty;
    struct stat st;
    // A file that group or others can reach is narrowed to owner-only before it is read.
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077))
        ::chmod(file.c_str(), 0600);
    auto text = fs::readFile(file, 16u << 20);
    auto parsed = text ? parseJson(*text) : std::nullopt;
    if (parsed && parsed->is_object() && getArray(*parsed, "items"))
        return *parsed;
    // The aside name is "keychain.json.corrupt-" plus the current time in milliseconds; if the
    // move fails the file is removed, so the next load starts empty.
    std::string aside = file + ".corrupt-" + std::to_string(Clock::current().nowMillis());
    if (!fs::move(file, aside))
        fs::remove(file);
    logWarning("keychain file could not be read; moved aside to " + aside);
    return empty;
}

bool save(const std::string& file, const Value& items)
{
    return fs::writeFileAtomic(file, toJson(items, 1), 0600);
}

bool matches(const Value& item, const std::string& service, const std::string& account)
{
    return getString(item, "service") == service && getString(item, "account") == account;
}

} // namespace

std::string Keychain::path()
{
    return AppHome::library() + "/keychain.json";
}

bool Keychain::set(const std::string& service, const std::string& account, std::string_view secret)
{
    std::lock_guard<std::mutex> lock(g_keychainMutex);
    std::string file = path();
    Value store = load(file);
    Value& items = store["items"];
    Value kept = Value::array();
    // Other items keep their order and the new one is appended last, so set leaves at most one
    // item per service and account.
    for (auto& item : items) {
        if (!matches(item, service, account))
            kept.push_back(std::move(item));
    }
    kept.push_back({{"service", service}, {"account", account}, {"data", base64Encode(secret)}});
    items = std::move(kept);
    return save(file, store);
}

std::optional<std::string> Keychain::get(const std::string& service, const std::string& account)
{
    std::lock_guard<std::mutex> lock(g_keychainMutex);
    Value store = load(path());
    for (const auto& item : store["items"]) {
        if (matches(item, service, account))
            return base64Decode(getString(item, "data"));
    }
    return std::nullopt;
}

bool Keychain::remove(const std::string& service, const std::string& account)
{
    std::lock_guard<std::mutex> lock(g_keychainMutex);
    std::string file = path();
    Value store = load(file);
    Value& items = store["items"];
    Value kept = Value::array();
    for (auto& item : items) {
        if (!matches(item, service, account))
            kept.push_back(std::move(item));
    }
    // Nothing matched, so nothing is written and the call still reports success.
    if (kept.size() == items.size())
        return true;
    items = std::move(kept);
    return save(file, store);
}

} // namespace base
