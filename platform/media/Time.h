#pragma once

#include <cstdint>

namespace media {

// A media time as value / timescale, with the valid and indefinite flags that
// callers test before using the number (seek and resume times use timescale 1e9).
struct Time {
    enum Flags : uint32_t { Valid = 1, PositiveInfinity = 4, NegativeInfinity = 8, Indefinite = 16 };

    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;

    static Time make(int64_t value, int32_t timescale);
    // Rounds seconds to the nearest tick of the timescale; a non-finite number gives an invalid time.
    static Time withSeconds(double seconds, int32_t timescale = 1000000000);
    static Time invalid() { return Time(); }
    static Time indefinite() { return Time{0, 0, Valid | Indefinite}; }
    static Time zero() { return make(0, 1); }

    bool isValid() const { return (flags & Valid) != 0; }
    bool isIndefinite() const { return isValid() && (flags & Indefinite) != 0; }
    bool isInfinite() const { return isValid() && (flags & (PositiveInfinity | NegativeInfinity)) != 0; }
    // Valid, not indefinite and not infinite.
    bool isNumeric() const { return isValid() && (flags & (Indefinite | PositiveInfinity | NegativeInfinity)) == 0; }
    // NaN for an invalid or indefinite time, +-inf for the infinities.
    double seconds() const;

    int compare(const Time& other) const;
    bool operator==(const Time& o) const { return compare(o) == 0; }
};

struct TimeRange {
    Time start;
    Time duration;

    double startSeconds() const { return start.seconds(); }
    double durationSeconds() const { return duration.seconds(); }
    double endSeconds() const { return start.seconds() + duration.seconds(); }
    bool operator==(const TimeRange& o) const { return start == o.start && duration == o.duration; }
};

} // namespace media
