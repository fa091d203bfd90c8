#pragma once

#include <string>
#include <string_view>

// The publisher writes programme times on its own wall clock, UTC+8, whatever zone the
// device is in; the programme bill and the share title read them so, and name the bill's
// days on that clock too (as the recommendation rows' "今天" does).
struct LivePublisherTime {
    static constexpr double kOffset = 8 * 3600;

    // Seconds since 1970 of a programme time ("yyyy-MM-dd HH:mm:ss" or with "/"), read at
    // UTC+8. A text that is no date but a number above 10^8 is a time stamp already and
    // stands for itself; anything else gives 0.
    static double secondsOf(std::string_view text);
    // The short weekday name (pattern "EEE", the device's language) of the publisher's
    // day at a moment.
    static std::string weekdayName(double seconds);
};
