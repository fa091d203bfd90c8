/*
 * Wraps the JSON library's ordered value type. It parses and writes text, provides a heap-held
 * value holder, and offers lenient readers that turn a value into a string, integer, double or
 * bool with a fallback. find() is the shared key lookup, and each get… function applies the
 * matching as… converter to what find() returns.
 */
#include "platform/base/Value.h"

#include "platform/base/Json.h"

#include "platform/base/Limits.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace base {

HeldValue::HeldValue()
    : m_value(std::make_unique<Value>())
{
}
HeldValue::HeldValue(const Value& value)
    : m_value(std::make_unique<Value>(value))
{
}
HeldValue::HeldValue(Value&& value)
    : m_value(std::make_unique<Value>(std::move(value)))
{
}
HeldValue::HeldValue(const HeldValue& other)
    : m_value(std::make_unique<Value>(other.get()))
{
}
HeldValue::HeldValue(HeldValue&& other) noexcept = default;
// Copies into the held value, recreating it through get() when this holder was moved from.
HeldValue& HeldValue::operator=(const HeldValue& other)
{
    if (this != &other)
        get() = other.get();
    return *this;
}
HeldValue& HeldValue::operator=(HeldValue&& other) noexcept = default;
HeldValue::~HeldValue() = default;

// A move leaves m_value empty. The const get() then returns a shared null, and the non-const one
// makes a fresh null Value.
const Value& HeldValue::get() const
{
    static const Value null;
    return m_value ? *m_value : null;
}

Value& HeldValue::get()
{
    if (!m_value)
        m_value = std::make_unique<Value>();
    return *m_value;
}

std::optional<Value> parseJson(std::string_view text)
{
    // Refused before parsing: the parser would accept any depth, but copying, writing
    // out and converting the value recurse once per level.
    if (limits::jsonNestsDeeperThan(text))
        return std::nullopt;
    // With no callback and exceptions off, malformed text yields a discarded value instead of
    // throwing.
    Value v = Value::parse(text.begin(), text.end(), nullptr, false);
    if (v.is_discarded())
        return std::nullopt;
    return v;
}

std::string toJson(const Value& v, int indent)
{
    // Invalid UTF-8 in strings is written as U+FFFD instead of throwing, and non-ASCII characters
    // are written as they are.
    return v.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

const Value* find(const Value& dict, std::string_view key)
{
    if (!dict.is_object())
        return nullptr;
    auto it = dict.find(std::string(key));
    // A member set to null counts as absent, so each get… function returns its fallback for it.
    if (it == dict.end() || it->is_null())
        return nullptr;
    return &*it;
}

bool has(const Value& dict, std::string_view key)
{
    return find(dict, key) != nullptr;
}

// Skips leading white space, takes an optional sign and then digits up to the first other
// character. "  -12abc" gives -12, and text with no digits gives 0. "-9223372036854775808"
// overflows the positive accumulator and so clamps to the minimum.
int64_t intValue(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t result = 0;
    bool overflow = false;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        int digit = text[i] - '0';
        // Checked before multiplying, so result never goes past the maximum.
        if (result > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            overflow = true;
            break;
        }
        result = result * 10 + digit;
    }
    if (overflow)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return negative ? -result : result;
}

double doubleValue(std::string_view text)
{
    // Copied so that strtod sees a terminating NUL, which a string_view need not have.
    std::string s(text);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // No number at the start, or an infinite or NaN result ("inf", "1e999"), gives 0.
    if (end == s.c_str() || !std::isfinite(d))
        return 0;
    return d;
}

std::string asString(const Value& v, const std::string& fallback)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer())
        return std::to_string(v.get<int64_t>());
    if (v.is_number_unsigned())
        return std::to_string(v.get<uint64_t>());
    if (v.is_number_float()) {
        double d = v.get<double>();
        // Whole floats below 1e15 print without a fraction, so 3.0 gives "3". Others use the JSON
        // text, such as "2.5".
        if (std::floor(d) == d && std::fabs(d) < 1e15)
            return std::to_string(static_cast<int64_t>(d));
        std::string s = v.dump();
        return s;
    }
    if (v.is_boolean())
        return v.get<bool>() ? "1" : "0";
    return fallback;
}

int64_t asInt(const Value& v, int64_t fallback)
{
    // Unsigned first: is_number_integer() holds for unsigned numbers too, whose top half
    // would read as negative.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                              : static_cast<int64_t>(u);
    }
    if (v.is_number_integer())
        return v.get<int64_t>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (!std::isfinite(d))
            return fallback;
        // Clamped before the cast because converting a double outside the int64 range is
        // undefined. Within range the cast truncates toward zero, so -2.9 gives -2.
        if (d >= 9.2e18)
            return std::numeric_limits<int64_t>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<int64_t>::min();
        return static_cast<int64_t>(d);
    }
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    if (v.is_string())
        return intValue(v.get_ref<const std::string&>());
    return fallback;
}

double asDouble(const Value& v, double fallback)
{
    if (v.is_number())
        return v.get<double>();
    if (v.is_boolean())
        return v.get<bool>() ? 1 : 0;
    if (v.is_string())
        return doubleValue(v.get_ref<const std::string&>());
    return fallback;
}

bool asBool(const Value& v, bool fallback)
{
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_number())
        return v.get<double>() != 0;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        std::string_view t(s);
        while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
            t.remove_prefix(1);
        if (t.empty())
            return false;
        // A string starting with 't' or 'y' in either case is true ("True", "yes"). Otherwise the
        // leading integer decides, so "0" and "no" are false and "2" is true.
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(t.front())));
        if (c == 't' || c == 'y')
            return true;
        return intValue(t) != 0;
    }
    return fallback;
}

std::string getString(const Value& dict, std::string_view key, const std::string& fallback)
{
    const Value* v = find(dict, key);
    return v ? asString(*v, fallback) : fallback;
}

std::optional<std::string> getOptString(const Value& dict, std::string_view key)
{
    const Value* v = find(dict, key);
    // Objects and arrays give nothing here, while getString returns the fallback for them.
    if (!v || !(v->is_string() || v->is_number() || v->is_boolean()))
        return std::nullopt;
    return asString(*v);
}

int64_t getInt(const Value& dict, std::string_view key, int64_t fallback)
{
    const Value* v = find(dict, key);
    return v ? asInt(*v, fallback) : fallback;
}

double getDouble(const Value& dict, std::string_view key, double fallback)
{
    const Value* v = find(dict, key);
    return v ? asDouble(*v, fallback) : fallback;
}

bool getBool(const Value& dict, std::string_view key, bool fallback)
{
    const Value* v = find(dict, key);
    return v ? asBool(*v, fallback) : fallback;
}

const Value* getObject(const Value& dict, std::string_view key)
{
    const Value* v = find(dict, key);
    return v && v->is_object() ? v : nullptr;
}

const Value* getArray(const Value& dict, std::string_view key)
{
    const Value* v = find(dict, key);
    return v && v->is_array() ? v : nullptr;
}

} // namespace base
