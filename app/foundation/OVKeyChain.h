#pragma once

#include <optional>
#include <string>

#include "platform/base/Value.h"

// Generic-password items of the keychain, found by a name used as both service and
// account. Items outlive a reinstall (a wiped settings file); the value is archived.
class OVKeyChain {
public:
    OVKeyChain() = delete;

    // The attribute set of the name's item.
    static base::Value getKeychainQuery(const std::string& name);
    // Replaces the name's item with the archived value.
    static void save(const std::string& name, const base::Value& data);
    // The unarchived value, or nothing (no item, or data that does not unarchive).
    static std::optional<base::Value> load(const std::string& name);
    static void deleteItem(const std::string& name);
};
