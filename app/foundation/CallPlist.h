#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

// Property-list files in the Caches folder, named "<name>.plist".
class CallPlist {
public:
    CallPlist() = delete;

    static std::string fileLocation(std::string_view name);
    // The file's array or dictionary; nothing when it is missing or holds neither.
    static std::optional<base::Value> getPlistWithName(std::string_view name);
    // Writes an array or a dictionary atomically; false for anything else or a failed write.
    static bool saveToPlist(std::string_view name, const base::Value& data);
    static bool clearPlist(std::string_view name);
    // The array of the package's property list "<name>.plist"; nothing when it is
    // missing or its root is not an array.
    static std::optional<base::Value> getClockWithName(std::string_view name);
};
