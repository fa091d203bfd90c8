/*
 * Converts second counts to calendar fields in a time zone and back, and formats or parses date
 * text with letter patterns. tokenize first cuts a pattern into literal runs and runs of one
 * repeated field letter. formatDate writes each run from the fields localOf derives, and parseDate
 * reads the runs back in order before building the moment through the zone's toUtc. Both pick
 * Chinese or English names by whether the locale starts with "zh". Empty zone or locale strings
 * fall back to the current clock's.
 */
#include "platform/base/DateFormat.h"

#include "platform/base/Clock.h"
#include "platform/base/TimeZone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace base {

namespace {

// Indexed by weekday minus one, so index 0 is Sunday, matching DateComponents::weekday 1 for
// Sunday.
const char* const kZhWeekdayShort[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* const kZhWeekdayLong[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
const char* const kZhWeekdayNarrow[] = {"日", "一", "二", "三", "四", "五", "六"};
const char* const kEnWeekdayShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kEnWeekdayLong[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kEnWeekdayNarrow[] = {"S", "M", "T", "W", "T", "F", "S"};
// Indexed by month minus one. formatDate uses the short tables for three letters or five and more,
// and the long ones for exactly four.
const char* const kZhMonthShort[] = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                     "7月", "8月", "9月", "10月", "11月", "12月"};
const char* const kZhMonthLong[] = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                    "七月", "八月", "九月", "十月", "十一月", "十二月"};
const char* const kEnMonthShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kEnMonthLong[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// Years 1 to 9999; outside that a date text makes no sense.
constexpr double kMinSeconds = -62135596800.0;
constexpr double kMaxSeconds = 253402300799.0;

// One run of a pattern: a field letter with how many times it repeats, or, when letter is 0, the
// literal text gathered between fields.
struct Token {
    char letter = 0; // 0 for literal text
    int count = 0;
    std::string literal;
};

// Only these letters start field runs in tokenize. Every other unquoted character, including
// letters such as 'z', is copied as literal text.
bool isPatternLetter(char c)
{
    switch (c) {
    case 'y':
    case 'Y':
    case 'M':
    case 'L':
    case 'd':
    case 'E':
    case 'a':
    case 'h':
    case 'H':
    case 'K':
    case 'k':
    case 'm':
    case 's':
    case 'S': return true;
    default: return false;
    }
}

// Merges adjacent literal pieces into one token so parseDate can compare them in one step. For
// example "yyyy-MM-dd 'at' HH" gives y×4, "-", M×2, "-", d×2, " at ", H×2. A quote opens literal
// text up to the next lone quote, and a doubled quote, inside or outside quotes, is one quote
// mark. An unclosed quote runs to the end of the pattern.
std::vector<Token> tokenize(std::string_view pattern)
{
    std::vector<Token> tokens;
    // Appends to the last token when it is already literal, otherwise starts a new literal token.
    auto literal = [&](std::string_view text) {
        if (tokens.empty() || tokens.back().letter)
            tokens.push_back(Token{});
        tokens.back().literal += text;
    };
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal("'");
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern[i] == '\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                        literal("'");
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal(pattern.substr(i, 1));
                ++i;
            }
            continue;
        }
        if (isPatternLetter(c)) {
            size_t j = i;
            // A field run takes every repeat of the same letter, so "yyyyy" is one year token of
            // count 5.
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
            continue;
        }
        literal(pattern.substr(i, 1));
        ++i;
    }
    return tokens;
}

// Tells parseDate which fields are read as digits: month only up to two letters (three or more are
// names), and weekday and am/pm never.
bool isNumeric(const Token& t)
{
    if (!t.letter)
        return false;
    if (t.letter == 'M' || t.letter == 'L')
        return t.count <= 2;
    return t.letter != 'E' && t.letter != 'a';
}

std::string zoneOrCurrent(const std::string& zone)
{
    return zone.empty() ? Clock::current().timeZone() : zone;
}

// A prefix test, so "zh_CN" and "zh_TW" both give Chinese names; an empty locale uses the clock's.
bool isChinese(const std::string& locale)
{
    std::string l = locale.empty() ? Clock::current().locale() : locale;
    return l.rfind("zh", 0) == 0;
}

// Non-finite input becomes 0, the 1970 epoch; other values are held between kMinSeconds and
// kMaxSeconds.
double clampSeconds(double s)
{
    if (!std::isfinite(s))
        return 0;
    return std::min(std::max(s, kMinSeconds), kMaxSeconds);
}

// Zero-pads the magnitude to width digits and puts any minus sign before the padding: padded(7, 2)
// is "07" and padded(-7, 3) is "-007". A width below the digit count pads nothing, so padded(2024,
// 2) stays "2024".
std::string padded(int64_t value, int width)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

// Calendar fields plus the full microseconds, which formatDate needs for S runs longer than three
// letters.
struct Local {
    DateComponents c;
    int64_t micros = 0;
};

// Splits the moment into whole seconds t and a rounded microsecond part. It then asks the zone for
// its offset at t and cuts the local second count into days and second of day.
Local localOf(double seconds, const std::string& zone)
{
    seconds = clampSeconds(seconds);
    double whole = std::floor(seconds);
    auto t = static_cast<int64_t>(whole);
    // whole microseconds, so 1.7e9 + 0.123 (held as ...0.1229999) still shows 123 ms
    auto micros = static_cast<int64_t>(std::llround((seconds - whole) * 1e6));
    // Rounding can reach a full second: 0.9999997 s gives 1000000 µs, carried into t as one more
    // second and 0 µs.
    if (micros >= 1000000) {
        ++t;
        micros -= 1000000;
    }
    auto tz = TimeZone::named(zoneOrCurrent(zone));
    int offset = tz->offsetAt(t);
    int64_t local = t + offset;
    // Floor division, so local second -1 falls on day -1 (1969-12-31) at second 86399, not on day
    // 0.
    int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    int64_t secOfDay = local - days * 86400;
    Local out;
    int64_t year;
    civilFromDays(days, year, out.c.month, out.c.day);
    out.c.year = static_cast<int>(year);
    out.c.hour = static_cast<int>(secOfDay / 3600);
    out.c.minute = static_cast<int>(secOfDay / 60 % 60);
    out.c.second = static_cast<int>(secOfDay % 60);
    out.micros = micros;
    out.c.millisecond = static_cast<int>(micros / 1000);
    // Day 0 gives (0 + 4) % 7 + 1 = 5, Thursday. The extra +7 keeps negative days in 0..6 before
    // adding 1.
    out.c.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
    out.c.utcOffset = offset;
    return out;
}

// Tries each name at pos, longest first; gives the index or -1.
int matchName(std::string_view text, size_t& pos, const char* const* names, int count)
{
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < count; ++i) {
        std::string_view name(names[i]);
        if (name.size() > bestLength && text.substr(pos, name.size()) == name) {
            best = i;
            bestLength = name.size();
        }
    }
    if (best >= 0)
        pos += bestLength;
    return best;
}

} // namespace

// Calendar fields only; the full microseconds that localOf computed are dropped.
DateComponents dateComponents(double seconds, const std::string& zone)
{
    return localOf(seconds, zone).c;
}

// Only the month is normalized. Month 14 gives m = 13, one year added and m = 1, so February of
// the next year. Month 0 gives m = -1, one year subtracted and m = 11, December. Day, hour and
// minute are added as plain offsets to the day count, which is how day 0 lands on the last day of
// the month before. The fraction of the second is kept apart and added after the zone converts the
// integer local time.
double dateFromComponents(int year, int month, int day, int hour, int minute, double second, const std::string& zone)
{
    int64_t y = year;
    int64_t m = month - 1;
    y += m >= 0 ? m / 12 : -((-m + 11) / 12);
    m = ((m % 12) + 12) % 12;
    int64_t days = daysFromCivil(y, static_cast<int>(m) + 1, 1) + (day - 1);
    double wholeSecond = std::floor(second);
    int64_t local = days * 86400 + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60
        + static_cast<int64_t>(wholeSecond);
    auto tz = TimeZone::named(zoneOrCurrent(zone));
    return static_cast<double>(tz->toUtc(local)) + (second - wholeSecond);
}

// Midnight of the local day the moment falls on; toUtc decides what that midnight maps to.
double startOfDay(double seconds, const std::string& zone)
{
    DateComponents c = dateComponents(seconds, zone);
    return dateFromComponents(c.year, c.month, c.day, 0, 0, 0, zone);
}

// Compares local calendar dates, not a 86400-second window, so 23:59 and 00:01 of the next day
// differ.
bool isSameDay(double a, double b, const std::string& zone)
{
    DateComponents x = dateComponents(a, zone);
    DateComponents y = dateComponents(b, zone);
    return x.year == y.year && x.month == y.month && x.day == y.day;
}

// Subtracts the day numbers of the two local dates, so the time of day does not count: 23:00 and
// 01:00 the next day are 1 day apart.
int daysBetween(double a, double b, const std::string& zone)
{
    DateComponents x = dateComponents(a, zone);
    DateComponents y = dateComponents(b, zone);
    return static_cast<int>(daysFromCivil(y.year, y.month, y.day) - daysFromCivil(x.year, x.month, x.day));
}

std::string formatDate(double seconds, std::string_view pattern, const std::string& zone, const std::string& locale)
{
    Local l = localOf(seconds, zone);
    const DateComponents& c = l.c;
    bool zh = isChinese(locale);
    int weekday = c.weekday - 1;
    std::string out;
    for (const Token& t : tokenize(pattern)) {
        switch (t.letter) {
        case 0: out += t.literal; break;
        case 'y':
        // yy keeps the last two digits, 2024 giving "24". Any other count pads the year to that
        // width, so y gives "2024" and yyyyy "02024".
        case 'Y': out += t.count == 2 ? padded(c.year % 100, 2) : padded(c.year, t.count); break;
        case 'M':
        case 'L':
            // One or two letters give digits, four the full name, and three or five and more the
            // short name.
            if (t.count <= 2)
                out += padded(c.month, t.count);
            else if (t.count == 4)
                out += zh ? kZhMonthLong[c.month - 1] : kEnMonthLong[c.month - 1];
            else
                out += zh ? kZhMonthShort[c.month - 1] : kEnMonthShort[c.month - 1];
            break;
        case 'd': out += padded(c.day, t.count); break;
        case 'E':
            // EEEE gives the long name and EEEEE the narrow one; any other count gives the short
            // one.
            if (t.count == 4)
                out += zh ? kZhWeekdayLong[weekday] : kEnWeekdayLong[weekday];
            else if (t.count == 5)
                out += zh ? kZhWeekdayNarrow[weekday] : kEnWeekdayNarrow[weekday];
            else
                out += zh ? kZhWeekdayShort[weekday] : kEnWeekdayShort[weekday];
            break;
        case 'a': out += c.hour < 12 ? (zh ? "上午" : "AM") : (zh ? "下午" : "PM"); break;
        case 'H': out += padded(c.hour, t.count); break;
        // k counts 1..24 and shows midnight as 24. h counts 1..12 and shows 0 and 12 as 12. K
        // counts 0..11.
        case 'k': out += padded(c.hour == 0 ? 24 : c.hour, t.count); break;
        case 'h': out += padded(c.hour % 12 == 0 ? 12 : c.hour % 12, t.count); break;
        case 'K': out += padded(c.hour % 12, t.count); break;
        case 'm': out += padded(c.minute, t.count); break;
        case 's': out += padded(c.second, t.count); break;
        case 'S': {
            // The six microsecond digits are cut, or filled with zeros on the right. 0.1234567 s
            // is held as 123457 µs, so SSS gives "123" and SSSSSSSS gives "12345700".
            std::string digits = padded(l.micros, 6);
            if (t.count <= 6)
                out += digits.substr(0, static_cast<size_t>(t.count));
            else
                out += digits + std::string(static_cast<size_t>(t.count - 6), '0');
            break;
        }
        default: break;
        }
    }
    return out;
}

// Walks the tokens against the text from pos and fails at the first mismatch. Each matched field
// overwrites one default. The 12-hour value and marker are merged, and ranges checked, only after
// every token and the whole text are consumed.
std::optional<double> parseDate(std::string_view text, std::string_view pattern, const std::string& zone,
                                const std::string& locale)
{
    std::vector<Token> tokens = tokenize(pattern);
    bool zh = isChinese(locale);
    int64_t year = 1970;
    int month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int hour12 = -1; // from h or K, settled with the am/pm marker
    // Stays -1 until an a field is read, then 0 for the morning marker and 1 for the afternoon
    // one.
    int pm = -1;
    double fraction = 0;
    size_t pos = 0;

    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!t.letter) {
            if (text.substr(pos, t.literal.size()) != t.literal)
                return std::nullopt;
            pos += t.literal.size();
            continue;
        }
        if (isNumeric(t)) {
            // A numeric field directly followed by another has no separator to stop at, so it
            // takes exactly its pattern width: "yyyyMMdd" on "20240305" reads 4, 2 and 2 digits.
            // Otherwise it reads up to a cap: 2 for yy, at least 4 for other years, 9 for
            // fractions, and at least 2 for the rest.
            bool adjacent = i + 1 < tokens.size() && isNumeric(tokens[i + 1]);
            int maxDigits;
            if (adjacent)
                maxDigits = t.count;
            else if (t.letter == 'y' || t.letter == 'Y')
                maxDigits = t.count == 2 ? 2 : std::max(4, t.count);
            else if (t.letter == 'S')
                maxDigits = 9;
            else
                maxDigits = std::max(2, t.count);
            int minDigits = adjacent ? t.count : 1;
            int64_t value = 0;
            int digits = 0;
            while (digits < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                value = value * 10 + (text[pos] - '0');
                ++pos;
                ++digits;
            }
            if (digits < minDigits)
                return std::nullopt;
            switch (t.letter) {
            case 'y':
            // A two-letter year read as at most two digits lands in 2000..2099, so "24" is 2024;
            // other year runs keep the value as read.
            case 'Y': year = (t.count == 2 && digits <= 2) ? 2000 + value : value; break;
            case 'M':
            case 'L': month = static_cast<int>(value); break;
            case 'd': day = static_cast<int>(value); break;
            case 'H': hour = static_cast<int>(value); break;
            case 'k':
                if (value < 1 || value > 24)
                    return std::nullopt;
                // 24 is read as hour 0 of the same day.
                hour = static_cast<int>(value % 24);
                break;
            case 'h':
                if (value < 1 || value > 12)
                    return std::nullopt;
                // 12 is stored as 0, so adding 12 for the afternoon marker gives 12, and 12 in the
                // morning gives 0.
                hour12 = static_cast<int>(value % 12);
                break;
            case 'K':
                if (value > 11)
                    return std::nullopt;
                hour12 = static_cast<int>(value);
                break;
            case 'm': minute = static_cast<int>(value); break;
            case 's': second = static_cast<int>(value); break;
            // The value depends on how many digits were read: "5" is 0.5 and "050" is 0.05.
            case 'S': fraction = static_cast<double>(value) / std::pow(10.0, digits); break;
            default: break;
            }
            continue;
        }
        // Four letters try the long names first and then the short ones; other counts try only the
        // short names. For every name table, the longest match at pos wins.
        if (t.letter == 'M' || t.letter == 'L') {
            int m = t.count == 4 ? matchName(text, pos, zh ? kZhMonthLong : kEnMonthLong, 12) : -1;
            if (m < 0)
                m = matchName(text, pos, zh ? kZhMonthShort : kEnMonthShort, 12);
            if (m < 0)
                return std::nullopt;
            month = m + 1;
        } else if (t.letter == 'E') {
            // The weekday is matched only to consume it; its value is ignored and the date alone
            // decides the day. Narrow names are not accepted.
            int w = matchName(text, pos, zh ? kZhWeekdayLong : kEnWeekdayLong, 7);
            if (w < 0)
                w = matchName(text, pos, zh ? kZhWeekdayShort : kEnWeekdayShort, 7);
            if (w < 0)
                return std::nullopt;
        } else if (t.letter == 'a') {
            static const char* const zhMarks[] = {"上午", "下午"};
            static const char* const enMarks[] = {"AM", "PM"};
            pm = matchName(text, pos, zh ? zhMarks : enMarks, 2);
            if (pm < 0)
                return std::nullopt;
        }
    }
    // Text left over after the last token counts as a mismatch.
    if (pos != text.size())
        return std::nullopt;
    // Without an a field, pm stays -1, so an h or K value is taken as morning.
    if (hour12 >= 0)
        hour = hour12 + (pm == 1 ? 12 : 0);
    // Ranges are checked here, so 2023-02-30 fails through daysInMonth. Fields cannot be negative
    // because only digits were read.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;
    // Local wall-clock seconds since 1970; toUtc turns them into the moment, and the fraction is
    // added afterwards.
    int64_t local = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    auto tz = TimeZone::named(zoneOrCurrent(zone));
    return static_cast<double>(tz->toUtc(local)) + fraction;
}

} // namespace base
