#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Stand-in for the phone's keychain: generic-password items, found by service and
// account, holding secret bytes. Kept in Library/keychain.json, readable by the owner
// only (mode 0600) and apart from the settings, so clearing those leaves it whole.
class Keychain {
public:
    // Replaces any item of the same service and account.
    static bool set(const std::string& service, const std::string& account, std::string_view secret);
    static std::optional<std::string> get(const std::string& service, const std::string& account);
    // True when no such item is left.
    static bool remove(const std::string& service, const std::string& account);
    static std::string path();
};

} // namespace base
