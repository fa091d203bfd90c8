/*
 * Stores, reads and removes values in the platform keychain under a name that serves as both
 * service and account. Each operation builds the query with getKeychainQuery and reads the service
 * and account back out of it, so all three address the same item. A value is stored as the JSON
 * text of a one-element array, and load turns down anything of another shape.
 */
#include "app/foundation/OVKeyChain.h"
#include "platform/base/Json.h"

#include "platform/base/Keychain.h"
#include "platform/base/Log.h"

namespace {
constexpr const char* kService = "svce";
constexpr const char* kAccount = "acct";
} // namespace

base::Value OVKeyChain::getKeychainQuery(const std::string& name)
{
    base::Value query = base::Value::object();
    query["class"] = "kSecClassGenericPassword";
    query[kService] = name;
    query[kAccount] = name;
    query["pdmn"] = "kSecAttrAccessibleAfterFirstUnlock";
    return query;
}

void OVKeyChain::save(const std::string& name, const base::Value& data)
{
    base::Value query = getKeychainQuery(name);
    const std::string service = query[kService].get<std::string>();
    const std::string account = query[kAccount].get<std::string>();
    // Removing first makes save replace any earlier item of the same name.
    base::Keychain::remove(service, account);
    // The archive is the value's JSON text inside a one-element array, so any value
    // (a text included) reads back with its kind.
    base::Keychain::set(service, account, base::toJson(base::Value::array({data})));
}

std::optional<base::Value> OVKeyChain::load(const std::string& name)
{
    base::Value query = getKeychainQuery(name);
    auto data = base::Keychain::get(query[kService].get<std::string>(), query[kAccount].get<std::string>());
    // A missing item returns nothing without a warning.
    if (!data)
        return std::nullopt;
    auto archive = base::parseJson(*data);
    // Text that does not parse, a value that is not an array, or an array of any other length all
    // count as not archived.
    if (!archive || !archive->is_array() || archive->size() != 1) {
        base::logWarning("Unarchive of " + name + " failed: not an archived value");
        return std::nullopt;
    }
    return (*archive)[0];
}

void OVKeyChain::deleteItem(const std::string& name)
{
    base::Value query = getKeychainQuery(name);
    base::Keychain::remove(query[kService].get<std::string>(), query[kAccount].get<std::string>());
}
