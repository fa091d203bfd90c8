#pragma once

// Dictionaries and arrays from JSON, settings and property lists. The full
// nlohmann header is needed only where values are built or walked in depth;
// the forgiving getters below cover what most code reads.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

using Value = nlohmann::ordered_json;

// Parse JSON text; malformed text gives std::nullopt, never throws.
std::optional<Value> parseJson(std::string_view text);
// Compact JSON text of a value (invalid UTF-8 is replaced, never throws).
std::string toJson(const Value& v, int indent = -1);

// Forgiving getters: a missing key or a value of the wrong type reads as missing.
const Value* find(const Value& dict, std::string_view key);
bool has(const Value& dict, std::string_view key);

// Text: a string; numbers and booleans are written out as text (servers mix them).
std::string getString(const Value& dict, std::string_view key, const std::string& fallback = "");
std::optional<std::string> getOptString(const Value& dict, std::string_view key);
// Integer: a number (truncated), a bool, or a string read like intValue (leading
// spaces, sign and digits; anything else reads as 0).
int64_t getInt(const Value& dict, std::string_view key, int64_t fallback = 0);
// Double: a number, a bool, or a string read like doubleValue.
double getDouble(const Value& dict, std::string_view key, double fallback = 0);
// Bool: a bool, a non-zero number, or a string "true"/"yes"/non-zero number.
bool getBool(const Value& dict, std::string_view key, bool fallback = false);
// Nested containers: a pointer into the value, or nullptr when missing or of another type.
const Value* getObject(const Value& dict, std::string_view key);
const Value* getArray(const Value& dict, std::string_view key);

// The same conversions on a value itself (for array elements).
std::string asString(const Value& v, const std::string& fallback = "");
int64_t asInt(const Value& v, int64_t fallback = 0);
double asDouble(const Value& v, double fallback = 0);
bool asBool(const Value& v, bool fallback = false);

// intValue / doubleValue of a text, as the phone's string class reads numbers.
int64_t intValue(std::string_view text);
double doubleValue(std::string_view text);

} // namespace base
