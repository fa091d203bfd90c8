#pragma once

// Dictionaries and arrays from JSON, settings and property lists. This header
// only names the type: code that builds, walks or copies values includes
// platform/base/Json.h, which brings the whole JSON library (a few seconds of
// compile time a file), so headers that only pass values on stay cheap.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {

using Value = nlohmann::ordered_json;

// A value kept behind a pointer, for structures in widely included headers
// (notifications, settings) that hold one without the JSON library. Reads as
// the value it holds; a moved-from holder reads as null.
class HeldValue {
public:
    HeldValue();
    HeldValue(const Value& value);
    HeldValue(Value&& value);
    HeldValue(const HeldValue& other);
    HeldValue(HeldValue&& other) noexcept;
    HeldValue& operator=(const HeldValue& other);
    HeldValue& operator=(HeldValue&& other) noexcept;
    ~HeldValue();

    const Value& get() const;
    Value& get();
    operator const Value&() const { return get(); }
    const Value& operator*() const { return get(); }
    Value& operator*() { return get(); }
    const Value* operator->() const { return &get(); }
    Value* operator->() { return &get(); }

private:
    std::unique_ptr<Value> m_value;
};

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
