#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace base {

// XML property lists to and from values: dict, array, string, integer, real,
// true/false; a date reads as seconds since 1970 and data as its Base64 text, so
// both come back as a number and a string when written again. The reader never
// touches the network, loads no DTD and expands no entities.
class PropertyList {
public:
    // Nothing for text that is not an XML property list (binary lists included).
    static std::optional<Value> parse(std::string_view xml);
    static std::optional<Value> readFile(const std::string& path);
    // Nothing when the value holds a null, a non-finite number or text XML cannot carry.
    static std::optional<std::string> serialize(const Value& value);
    // Written atomically; false (and the old file untouched) when the value cannot be written.
    static bool writeFile(const std::string& path, const Value& value);
};

} // namespace base
