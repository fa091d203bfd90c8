/*
 * Implements the conversions and ordering that FieldValue and FieldRef share. A FieldValue turns
 * into a FieldRef view of its own storage, and the typed reads and the ordering work on that view,
 * so both classes convert alike. The two local helpers format reals as text and turn reals into
 * integers without leaving int64's range.
 */
#include "platform/store/FieldValue.h"
#include "platform/base/Json.h"

#include "platform/base/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace store {

namespace {

// Integral reals below 1e15 in magnitude print without a fraction, so 3.0 gives "3"; others take
// to_chars' shortest form, so 0.1 gives "0.1" and 1e20 gives "1e+20".
std::string doubleText(double d)
{
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
        return std::to_string(static_cast<int64_t>(d));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

// Non-finite input gives fallback. Past ±9.2e18, just inside int64's limits, the result saturates,
// because casting a real outside int64's range is undefined. Otherwise it truncates toward zero:
// 2.9 gives 2 and -2.9 gives -2.
int64_t clampToInt(double d, int64_t fallback)
{
    if (!std::isfinite(d))
        return fallback;
    if (d >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

} // namespace

FieldRef FieldValue::ref() const
{
    // The cases follow Storage's alternatives in order: 1 integer, 2 real, 3 text, 4 blob; the
    // empty state gives a null reference. Text and blob references point into this value, so they
    // last only while it is alive and unchanged.
    switch (m_v.index()) {
    case 1: return FieldRef::ofInt(intValue());
    case 2: return FieldRef::ofDouble(doubleValue());
    case 3: return FieldRef::ofBytes(FieldRef::Kind::Text, text());
    case 4:
        return FieldRef::ofBytes(FieldRef::Kind::Blob,
                                 std::string_view(reinterpret_cast<const char*>(blob().data()), blob().size()));
    default: return FieldRef();
    }
}

std::string FieldValue::toText() const
{
    // Text is copied out directly; other kinds go through the reference, so null gives an empty
    // string.
    return isText() ? text() : ref().toText();
}

int64_t FieldRef::toInt(int64_t fallback) const
{
    switch (m_kind) {
    case Kind::Int: return m_int;
    case Kind::Double: return clampToInt(m_double, fallback);
    // The text is parsed by base::intValue, which is not given the fallback; blobs and nulls
    // return it.
    case Kind::Text: return base::intValue(m_bytes);
    default: return fallback;
    }
}

double FieldRef::toDouble(double fallback) const
{
    switch (m_kind) {
    case Kind::Int: return static_cast<double>(m_int);
    case Kind::Double: return m_double;
    case Kind::Text: return base::doubleValue(m_bytes);
    default: return fallback;
    }
}

std::string FieldRef::toText() const
{
    switch (m_kind) {
    case Kind::Int: return std::to_string(m_int);
    case Kind::Double: return doubleText(m_double);
    case Kind::Text:
    case Kind::Blob: return std::string(m_bytes);
    default: return std::string();
    }
}

bool FieldRef::toBool(bool fallback) const
{
    switch (m_kind) {
    case Kind::Int: return m_int != 0;
    case Kind::Double: return m_double != 0;
    case Kind::Text: return base::asBool(base::Value(std::string(m_bytes)), fallback);
    default: return fallback;
    }
}

FieldValue FieldRef::value() const
{
    switch (m_kind) {
    case Kind::Int: return FieldValue(m_int);
    case Kind::Double: return FieldValue(m_double);
    case Kind::Text: return FieldValue(std::string(m_bytes));
    case Kind::Blob: return FieldValue(Blob(m_bytes.begin(), m_bytes.end()));
    default: return FieldValue();
    }
}

bool FieldRef::sameAs(const FieldRef& other) const
{
    // The kinds must match first, so integer 1 and real 1.0 are not the same even though compare
    // ranks them equal.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Int: return m_int == other.m_int;
    case Kind::Double: return m_double == other.m_double;
    case Kind::Text:
    case Kind::Blob: return m_bytes == other.m_bytes;
    default: return true;
    }
}

int FieldRef::compare(const FieldRef& a, const FieldRef& b)
{
    auto rank = [](const FieldRef& v) {
        switch (v.m_kind) {
        case Kind::Null: return 0;
        case Kind::Int:
        case Kind::Double: return 1;
        case Kind::Text: return 2;
        default: return 3;
        }
    };
    // Differing ranks decide alone, so a null sorts before any number and a number before any
    // text.
    int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: return 0;
    // Two integers compare exactly; if either is a real, both become doubles, so integer 2 against
    // real 2.5 gives -1.
    case 1:
        if (a.isInt() && b.isInt())
            return a.m_int < b.m_int ? -1 : (a.m_int > b.m_int ? 1 : 0);
        else {
            double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    default: {
        // texts and blobs both compare bytewise, the shorter first on a common start
        int c = a.m_bytes.compare(b.m_bytes);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

} // namespace store
