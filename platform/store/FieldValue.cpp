#include "platform/store/FieldValue.h"
#include "platform/base/Json.h"

#include "platform/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace store {

namespace {

std::string doubleText(double d)
{
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
        return std::to_string(static_cast<int64_t>(d));
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, res.ptr);
}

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

int64_t FieldValue::toInt(int64_t fallback) const
{
    switch (m_v.index()) {
    case 1: return intValue();
    case 2: return clampToInt(doubleValue(), fallback);
    case 3: return base::intValue(text());
    default: return fallback;
    }
}

double FieldValue::toDouble(double fallback) const
{
    switch (m_v.index()) {
    case 1: return static_cast<double>(intValue());
    case 2: return doubleValue();
    case 3: return base::doubleValue(text());
    default: return fallback;
    }
}

std::string FieldValue::toText() const
{
    switch (m_v.index()) {
    case 1: return std::to_string(intValue());
    case 2: return doubleText(doubleValue());
    case 3: return text();
    case 4: return std::string(blob().begin(), blob().end());
    default: return std::string();
    }
}

bool FieldValue::toBool(bool fallback) const
{
    switch (m_v.index()) {
    case 1: return intValue() != 0;
    case 2: return doubleValue() != 0;
    case 3: return base::asBool(base::Value(text()), fallback);
    default: return fallback;
    }
}

int FieldValue::compare(const FieldValue& a, const FieldValue& b)
{
    auto rank = [](const FieldValue& v) {
        switch (v.m_v.index()) {
        case 0: return 0;
        case 1:
        case 2: return 1;
        case 3: return 2;
        default: return 3;
        }
    };
    int ra = rank(a), rb = rank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0: return 0;
    case 1:
        if (a.isInt() && b.isInt())
            return a.intValue() < b.intValue() ? -1 : (a.intValue() > b.intValue() ? 1 : 0);
        else {
            double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    case 2: {
        int c = a.text().compare(b.text());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: {
        const Blob& x = a.blob();
        const Blob& y = b.blob();
        size_t n = std::min(x.size(), y.size());
        int c = n ? std::memcmp(x.data(), y.data(), n) : 0;
        if (c == 0)
            return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
        return c < 0 ? -1 : 1;
    }
    }
}

} // namespace store
