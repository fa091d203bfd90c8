#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace store {

using Blob = std::vector<uint8_t>;
class FieldValue;

// A stored value seen where it is kept: texts and bytes are not copied, so it is valid
// only while what it looks at is unchanged. Reads convert as FieldValue's do.
class FieldRef {
public:
    enum class Kind : uint8_t { Null, Int, Double, Text, Blob };

    FieldRef() = default;
    static FieldRef ofInt(int64_t v)
    {
        FieldRef r;
        r.m_kind = Kind::Int;
        r.m_int = v;
        return r;
    }
    static FieldRef ofDouble(double v)
    {
        FieldRef r;
        r.m_kind = Kind::Double;
        r.m_double = v;
        return r;
    }
    // Text or bytes (kind Text or Blob).
    static FieldRef ofBytes(Kind kind, std::string_view bytes)
    {
        FieldRef r;
        r.m_kind = kind;
        r.m_bytes = bytes;
        return r;
    }

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isInt() const { return m_kind == Kind::Int; }
    bool isDouble() const { return m_kind == Kind::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isText() const { return m_kind == Kind::Text; }
    bool isBlob() const { return m_kind == Kind::Blob; }

    // Raw access; the caller checks the kind first.
    int64_t intValue() const { return m_int; }
    double doubleValue() const { return m_double; }
    // The text, or the bytes of a blob.
    std::string_view bytes() const { return m_bytes; }

    int64_t toInt(int64_t fallback = 0) const;
    double toDouble(double fallback = 0) const;
    std::string toText() const;
    bool toBool(bool fallback = false) const;
    // A copy that owns its text or bytes.
    FieldValue value() const;

    // The same kind and the same value (an integer never equals a real).
    bool sameAs(const FieldRef& other) const;
    // SQLite's order: null < numbers (compared by value) < text (bytewise) < blob.
    static int compare(const FieldRef& a, const FieldRef& b);

private:
    Kind m_kind = Kind::Null;
    union {
        int64_t m_int = 0;
        double m_double;
    };
    std::string_view m_bytes;
};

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
    int64_t toInt(int64_t fallback = 0) const { return ref().toInt(fallback); }
    double toDouble(double fallback = 0) const { return ref().toDouble(fallback); }
    std::string toText() const;
    bool toBool(bool fallback = false) const { return ref().toBool(fallback); }

    const Storage& storage() const { return m_v; }
    // This value seen where it is kept.
    FieldRef ref() const;

    bool operator==(const FieldValue& other) const = default;

    // SQLite's order: null < numbers (compared by value) < text (bytewise) < blob.
    static int compare(const FieldValue& a, const FieldValue& b) { return FieldRef::compare(a.ref(), b.ref()); }

private:
    Storage m_v;
};

} // namespace store
