/*
 * Builds media times from ticks or seconds, turns them back into seconds, and orders them. A
 * timescale of zero or below gives an invalid time. Seconds too large for the tick range become a
 * flagged infinity. compare ranks times by kind before comparing any numbers.
 */
#include "platform/media/Time.h"

#include <cmath>
#include <limits>

namespace media {

Time Time::make(int64_t value, int32_t timescale)
{
    if (timescale <= 0)
        return invalid();
    return Time{value, timescale, Valid};
}

Time Time::withSeconds(double seconds, int32_t timescale)
{
    if (!std::isfinite(seconds) || timescale <= 0)
        return invalid();
    // For example, 1.5 s at 1e9 gives 1,500,000,000 ticks, and 1/3 s at 1000 gives 333.
    double ticks = std::round(seconds * timescale);
    // Past half the int64 range the time becomes an infinity signed like seconds: 1e10 s at 1e9 is
    // 1e19 ticks, so it becomes positive infinity.
    if (ticks > static_cast<double>(std::numeric_limits<int64_t>::max() / 2)
        || ticks < static_cast<double>(std::numeric_limits<int64_t>::min() / 2))
        return Time{0, 0, Valid | (seconds > 0 ? PositiveInfinity : NegativeInfinity)};
    return Time{static_cast<int64_t>(ticks), timescale, Valid};
}

double Time::seconds() const
{
    if (!isValid() || (flags & Indefinite))
        return std::numeric_limits<double>::quiet_NaN();
    if (flags & PositiveInfinity)
        return std::numeric_limits<double>::infinity();
    if (flags & NegativeInfinity)
        return -std::numeric_limits<double>::infinity();
    return static_cast<double>(value) / timescale;
}

int Time::compare(const Time& o) const
{
    // Invalid and indefinite times compare equal among themselves and above numbers.
    auto rank = [](const Time& t) {
        if (!t.isValid())
            return 4;
        if (t.flags & Indefinite)
            return 3;
        if (t.flags & PositiveInfinity)
            return 2;
        if (t.flags & NegativeInfinity)
            return 0;
        return 1;
    };
    // Kinds order as negative infinity < number < positive infinity < indefinite < invalid.
    int ra = rank(*this), rb = rank(o);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra != 1)
        return 0;
    // value/timescale vs o.value/o.timescale, without overflow for ordinary ranges
    __int128 a = static_cast<__int128>(value) * o.timescale;
    __int128 b = static_cast<__int128>(o.value) * timescale;
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace media
