#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace store {

using Blob = std::vector<uint8_t>;

// One stored value: null, integer, real, text or bytes, as SQLite keeps it.
// Booleans are integers 0 and 1; dates are seconds since 1970 as reals.
class FieldValue {
public:
    using Storage = std::variant<std::monostate, int64_t, double, std::string, Blob>;

    FieldValue() = default;
    FieldValue(std::nullptr_t) { }
    FieldValue(bool b)
        : m_v(int64_t(b ? 1 : 0))
    {
    }
    template <std::integral T>
    requires(!std::same_as<T, bool>) FieldValue(T v)
        : m_v(static_cast<int64_t>(v))
    {
    }
    FieldValue(double v)
        : m_v(v)
    {
    }
    FieldValue(float v)
        : m_v(static_cast<double>(v))
    {
    }
    FieldValue(std::string v)
        : m_v(std::move(v))
    {
    }
    FieldValue(const char* v)
        : m_v(std::string(v ? v : ""))
    {
    }
    FieldValue(std::string_view v)
        : m_v(std::string(v))
    {
    }
    FieldValue(Blob v)
        : m_v(std::move(v))
    {
    }

    bool isNull() const { return m_v.index() == 0; }
    bool isInt() const { return m_v.index() == 1; }
    bool isDouble() const { return m_v.index() == 2; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isText() const { return m_v.index() == 3; }
    bool isBlob() const { return m_v.index() == 4; }

    // Raw access; the caller checks the kind first.
    int64_t intValue() const { return std::get<int64_t>(m_v); }
    double doubleValue() const { return std::get<double>(m_v); }
    const std::string& text() const { return std::get<std::string>(m_v); }
    const Blob& blob() const { return std::get<Blob>(m_v); }

    // Forgiving reads: numbers, decimal texts and nulls convert the way the phone's
    // number and string classes read them.
    int64_t toInt(int64_t fallback = 0) const;
    double toDouble(double fallback = 0) const;
    std::string toText() const;
    bool toBool(bool fallback = false) const;

    const Storage& storage() const { return m_v; }

    bool operator==(const FieldValue& other) const = default;

    // SQLite's order: null < numbers (compared by value) < text (bytewise) < blob.
    static int compare(const FieldValue& a, const FieldValue& b);

private:
    Storage m_v;
};

} // namespace store
