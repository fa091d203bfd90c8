#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Dates are seconds since 1970 (UTC). Every function takes an IANA zone name and a
// locale ("zh_CN", "en_US"); empty means the current clock's.

// The calendar fields of a moment in a zone.
struct DateComponents {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1; // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 5; // 1 Sunday .. 7 Saturday, as the phone's calendar counts
    int utcOffset = 0; // seconds east of UTC
};

DateComponents dateComponents(double seconds, const std::string& zone = "");
// The moment of a local date and time; fields past their range roll over
// (month 13 is January of the next year, day 0 the last day of the month before).
double dateFromComponents(int year, int month, int day, int hour = 0, int minute = 0, double second = 0,
                          const std::string& zone = "");
double startOfDay(double seconds, const std::string& zone = "");
bool isSameDay(double a, double b, const std::string& zone = "");
// Calendar days from a's day to b's day (negative when b is earlier).
int daysBetween(double a, double b, const std::string& zone = "");

// Formats with the phone's date patterns:
//   yyyy / yy / y year (YYYY reads as the calendar year: the week-based year is never
//   what a date text wants), MM / M month, MMM / MMMM month name, dd / d day,
//   HH / H hour 0-23, hh / h hour 1-12, a 上午/下午 or AM/PM, mm minute, ss second,
//   SSS fraction, EEE short weekday (周一 / Mon), EEEE long weekday (星期一 / Monday),
//   'text' literal text ('' a quote); any other character stands for itself.
// Chinese names for a "zh" locale, English otherwise.
std::string formatDate(double seconds, std::string_view pattern, const std::string& zone = "",
                       const std::string& locale = "");
// Reads a whole text with such a pattern; nothing when the text does not match all
// through or names an impossible date (2023-02-30). Fields the pattern lacks default
// to 1970-01-01 00:00:00. Numbers may have fewer digits than the pattern unless the
// next field follows without a separator ("yyyyMMdd").
std::optional<double> parseDate(std::string_view text, std::string_view pattern, const std::string& zone = "",
                                const std::string& locale = "");

} // namespace base
