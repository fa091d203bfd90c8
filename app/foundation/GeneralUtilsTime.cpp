/*
 * Time helpers built on the device clock and the platform date formatter. Current time comes from
 * now(). Only currentTimeStamp and currentTimeStampMill subtract the offset stored under the
 * setting "timeDifference", and compareCurrentTime uses the corrected time through them; the other
 * helpers read the raw clock. Server date strings go through parseServerDate, which picks the
 * hyphen or the slash pattern, and duration strings go through durationSeconds. The public methods
 * then reformat these results, compare them with now or turn them into display text.
 */
#include <cmath>
#include <cstdlib>

#include "app/foundation/GeneralUtils.h"
#include "app/foundation/Printf.h"
#include "app/foundation/StringFormat.h"
#include "platform/base/Clock.h"
#include "platform/base/DateFormat.h"
#include "platform/base/Settings.h"
#include "platform/base/Strings.h"

namespace {

double now()
{
    return base::Clock::current().now();
}

double timeDifference()
{
    return base::Settings::standard().getDouble("timeDifference");
}

// The server's two date forms, told apart by a "-".
std::optional<double> parseServerDate(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // Any '-' in the text selects the hyphen pattern, so a slash date that contains a stray hyphen
    // will not parse.
    const char* pattern = text.find('-') != std::string_view::npos ? "yyyy-MM-dd HH:mm:ss" : "yyyy/MM/dd HH:mm:ss";
    return base::parseDate(text, pattern);
}

// A date text without its fractional seconds, formatted again.
std::optional<std::string> reformat(const std::optional<std::string>& text, std::string_view pattern)
{
    if (!text)
        return std::nullopt;
    std::string_view whole = *text;
    // Cutting at the first '.' drops fractional seconds such as ".123", which neither pattern has
    // a field for.
    whole = whole.substr(0, whole.find('.'));
    auto date = parseServerDate(whole);
    if (!date)
        return std::nullopt;
    return base::formatDate(*date, pattern);
}

// Seconds of "s", "m:s" or "h:m:s" (more fields: the first three).
int64_t durationSeconds(std::string_view text)
{
    if (text.empty())
        text = "00:00:00";
    std::vector<std::string> f = base::split(text, ":");
    if (f.size() == 1)
        return base::intValue(f[0]);
    if (f.size() == 2)
        return base::intValue(f[0]) * 60 + base::intValue(f[1]);
    // Example: "01:02:03" gives 3600 + 120 + 3 = 3723, "2:05" gives 125 and empty text gives 0.
    return base::intValue(f[0]) * 3600 + base::intValue(f[1]) * 60 + base::intValue(f[2]);
}

} // namespace

double GeneralUtils::currentTimeStamp()
{
    return now() - timeDifference();
}

double GeneralUtils::currentTimeStampMill()
{
    return now() * 1000 - timeDifference() * 1000;
}

std::string GeneralUtils::getCurSystemTime()
{
    return printfString("%lld", static_cast<long long>(now()));
}

std::optional<double> GeneralUtils::transformStringToDate(std::string_view text)
{
    return parseServerDate(text);
}

double GeneralUtils::computeTimeWithDateString(std::string_view text)
{
    if (text.empty())
        return 0;
    auto date = parseServerDate(text);
    // Text that is not a date but reads as a number above 1e8 is taken to be seconds already; any
    // other text that fails to parse gives 0.
    if (!date && base::doubleValue(text) > 1e8)
        return base::doubleValue(text);
    return date.value_or(0);
}

double GeneralUtils::computeTimeWithDateStringMill(std::string_view text)
{
    if (text.empty())
        return 0;
    auto date = parseServerDate(text);
    // The same fallback works in milliseconds: a plain number is returned as it is only above
    // 1e11, and a parsed date is scaled by 1000.
    if (!date && base::doubleValue(text) > 1e11)
        return base::doubleValue(text);
    return date ? *date * 1000 : 0;
}

double GeneralUtils::GetLastPlayTimeWithString(std::string_view duration)
{
    return static_cast<double>(durationSeconds(duration));
}

std::string GeneralUtils::getTimeWithSeconds(int64_t seconds)
{
    return StringFormat::stringFormattedTimeFromSeconds(seconds);
}

std::string GeneralUtils::convertCurmentSecondFormatter(int64_t seconds)
{
    long s = static_cast<long>(seconds);
    // Example: 125 gives "02:05" and 3725 gives "01:02:05"; the hour field appears only from one
    // hour up.
    if (std::labs(s) < 3600)
        return printfString("%02ld:%02ld", (s % 3600) / 60, s % 60);
    return printfString("%02ld:%02ld:%02ld", s / 3600, (s % 3600) / 60, s % 60);
}

std::string GeneralUtils::convertCurmentSecondFormatter(std::string_view seconds)
{
    return convertCurmentSecondFormatter(base::intValue(seconds));
}

std::string GeneralUtils::timelength(std::string_view duration)
{
    std::vector<std::string> f = base::split(duration, ":");
    if (f.size() == 1)
        return "00:" + std::string(duration);
    if (f.size() == 2)
        return f[0] + ":" + f[1];
    // Example: "45" gives "00:45", "03:20" stays as it is, "00:03:20" drops its zero hour and
    // "01:03:20" is returned whole.
    if (f[0] == "00")
        return f[1] + ":" + f[2];
    return std::string(duration);
}

std::string GeneralUtils::compareCurrentTime(double millis)
{
    double d = (currentTimeStampMill() - millis) / 1000;
    // The input is in milliseconds, and a time ahead of the corrected clock gives an empty string.
    if (d < 0)
        return "";
    if (d < 60)
        return "1分钟内";
    long m = static_cast<long>(d / 60);
    if (m <= 59)
        return printfString("%ld分钟前", m);
    // Anything under a day (up to 1439 minutes) is shown in whole hours, so 150 minutes gives 2.
    // From a day on, the month and day are shown instead.
    if (m <= 1439)
        return printfString("%ld小时前", m / 60);
    return base::formatDate(millis / 1000, "MM-dd");
}

std::string GeneralUtils::getCommentTime(const std::optional<std::string>& seconds)
{
    if (!seconds)
        return "";
    std::string time = base::formatDate(base::doubleValue(*seconds), "yyyy-MM-dd HH:mm");
    std::string today = base::formatDate(now(), "yyyy-MM-dd HH:mm");
    if (time.size() < 10 || today.size() < 10)
        return "";
    // The first ten characters are the date part of both strings. On a match, the rest of the
    // string, which starts with the space, follows the today word.
    if (time.compare(0, 10, today, 0, 10) == 0)
        return "今天" + time.substr(10);
    return time.substr(0, 10);
}

std::optional<std::string> GeneralUtils::convertDateStringTohhmmString(const std::optional<std::string>& text)
{
    return reformat(text, "HH:mm");
}

std::optional<std::string> GeneralUtils::convertDateStringToMMddString(const std::optional<std::string>& text)
{
    return reformat(text, "MM-dd");
}

std::optional<std::string> GeneralUtils::convertDateStringToYYMMddString(const std::optional<std::string>& text)
{
    return reformat(text, "yyyy年MM月dd日");
}

std::string GeneralUtils::GetLastTimePlayLocation(std::string_view played, std::string_view length)
{
    int64_t p = durationSeconds(played);
    int64_t l = durationSeconds(length);
    // A played time equal to the length, one second short of it, or beyond it counts as finished.
    if (p == l || p == l - 1)
        return "已播完";
    if (p < l)
        return "播放至" + StringFormat::stringFormattedTimeFromSeconds(base::intValue(played));
    return "已播完";
}

std::string GeneralUtils::getTimeOfSeconds(std::string_view duration)
{
    return printfString("%d", static_cast<int>(durationSeconds(duration)));
}

std::optional<std::string> GeneralUtils::convertDateString(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    // Removing the separators turns "yyyy-MM-dd HH:mm:ss" into a fourteen-digit string.
    for (char c : text)
        if (c != '-' && c != ':' && c != ' ' && c != '/')
            out.push_back(c);
    return out;
}

std::string GeneralUtils::GetSystemTimeByMillisecond()
{
    return base::formatDate(now(), "yyyyMMddHHmmssSSS");
}

std::optional<std::string> GeneralUtils::convertNSDateToTimeWith(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    auto date = parseServerDate(*text);
    if (!date)
        return std::nullopt;
    return base::formatDate(*date, "HH:mm");
}

std::optional<std::string> GeneralUtils::convertNSDateFormatter(std::optional<double> date)
{
    if (!date)
        return std::nullopt;
    // The locale is fixed to en_US rather than taken from the device.
    return base::formatDate(*date, "yyyy-MM-dd", "", "en_US");
}

std::string GeneralUtils::convertCurmentNSDateFormatter()
{
    return base::formatDate(now(), "yyyy-MM-dd HH:mm:ss", "", "en_US");
}

std::optional<std::string> GeneralUtils::convertNSDateToTimeWithUpdateTime(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    auto date = parseServerDate(*text);
    if (!date)
        return std::nullopt;
    // Today and yesterday are calendar days of the device's zone, as the date is read.
    std::string today = base::formatDate(now(), "yyyy-MM-dd");
    // One second before today's start falls on the previous calendar day, and that day's date is
    // formatted for the comparison.
    std::string yesterday = base::formatDate(base::startOfDay(now()) - 1, "yyyy-MM-dd");
    std::string hhmm = base::formatDate(*date, "HH:mm");
    if (text->size() >= 10) {
        std::string day = text->substr(0, 10);
        if (day == today)
            return "今天 " + hhmm;
        if (day == yesterday)
            return "昨天 " + hhmm;
    }
    return base::formatDate(*date, "MM月dd日 HH:mm");
}
