/*
 * Resolves a zone name to UTC offsets and daylight flags without touching the process's TZ.
 * named() builds and caches one zone per name: it reads a TZif file from $TZDIR or
 * /usr/share/zoneinfo, then tries a small built-in table of POSIX rule texts, and otherwise leaves
 * an empty zone that reads as UTC. A loaded zone holds transition times, each pointing at an
 * offset type, plus an optional POSIX rule for moments at or past the last transition. typeAt() is
 * the one lookup behind offsetAt(), isDaylightTimeAt() and toUtc().
 */
#include "platform/base/TimeZone.h"

#include "platform/base/Clock.h"
#include "platform/base/Files.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>

namespace base {

// Defined only here, so no other file can make the Private{} tag that the constructor needs.
struct TimeZone::Private { };

namespace {

// Used when the system has no zone files, for the zones the app meets most.
const std::map<std::string, std::string>& builtInRules()
{
    // Values are POSIX TZ texts for parseRule, whose offsets count hours west of UTC: "CST-8" is 8
    // hours east.
    static const std::map<std::string, std::string> rules{
        {"UTC", "UTC0"},
        {"Etc/UTC", "UTC0"},
        {"GMT", "GMT0"},
        {"Etc/GMT", "GMT0"},
        {"Universal", "UTC0"},
        {"Zulu", "UTC0"},
        {"Asia/Shanghai", "CST-8"},
        {"Asia/Chongqing", "CST-8"},
        {"PRC", "CST-8"},
        {"Asia/Hong_Kong", "HKT-8"},
        {"Asia/Macau", "CST-8"},
        {"Asia/Taipei", "CST-8"},
        {"Asia/Tokyo", "JST-9"},
    };
    return rules;
}

// A name passes only if it has 1 to 128 characters, does not start with '/', uses only letters,
// digits, '/', '_', '-' and '+', and holds no "..": "Etc/GMT+8" passes, "../x" fails.
bool isSafeZoneName(const std::string& name)
{
    if (name.empty() || name.size() > 128 || name.front() == '/')
        return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '_'
            || c == '-' || c == '+';
        if (!ok)
            return false;
    }
    return name.find("..") == std::string::npos;
}

// Rounds toward negative infinity where C++ division rounds toward zero: floorDiv(-1, 86400) is
// -1, so the last second before 1970 lands on day -1.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// be() and byte() read without a bounds check, so loadTzif calls has() over each whole block
// first. The reader keeps only a reference to the data.
class Reader {
public:
    explicit Reader(const std::string& data)
        : m_data(data)
    {
    }
    bool has(size_t n) const { return m_pos + n <= m_data.size(); }
    bool skip(size_t n)
    {
        if (!has(n))
            return false;
        m_pos += n;
        return true;
    }
    int64_t be(size_t n)
    {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v = v << 8 | static_cast<unsigned char>(m_data[m_pos + i]);
        m_pos += n;
        // Four-byte fields are signed 32-bit values and are sign-extended, so bytes FF FF FF FF
        // read as -1.
        if (n == 4)
            return static_cast<int32_t>(static_cast<uint32_t>(v));
        return static_cast<int64_t>(v);
    }
    uint8_t byte() { return static_cast<uint8_t>(m_data[m_pos++]); }
    size_t pos() const { return m_pos; }
    const std::string& data() const { return m_data; }

private:
    const std::string& m_data;
    size_t m_pos = 0;
};

// POSIX TZ text ("CST-8", "EST5EDT,M3.2.0,M11.1.0") scanning helpers.
class RuleScanner {
public:
    explicit RuleScanner(const std::string& s)
        : m_s(s)
    {
    }
    bool atEnd() const { return m_i >= m_s.size(); }
    char peek() const { return atEnd() ? '\0' : m_s[m_i]; }
    bool eat(char c)
    {
        if (peek() != c)
            return false;
        ++m_i;
        return true;
    }
    // Either "<...>" with anything up to '>' (such as "<+08>"), or a run of at least three ASCII
    // letters.
    bool name()
    {
        if (eat('<')) {
            while (!atEnd() && peek() != '>')
                ++m_i;
            return eat('>');
        }
        size_t start = m_i;
        while (!atEnd() && ((peek() >= 'A' && peek() <= 'Z') || (peek() >= 'a' && peek() <= 'z')))
            ++m_i;
        return m_i - start >= 3;
    }
    bool number(int& out, int maxDigits)
    {
        size_t start = m_i;
        int v = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9' && m_i - start < static_cast<size_t>(maxDigits))
            v = v * 10 + (m_s[m_i++] - '0');
        out = v;
        return m_i > start;
    }
    // [+-]hh[:mm[:ss]] in seconds
    bool time(int& out, int maxHourDigits)
    {
        // The sign is optional. Minutes and seconds follow the hours as ":mm" and ":ss", each with
        // up to two digits, so "-5:30" gives -19800.
        int sign = 1;
        if (eat('-'))
            sign = -1;
        else
            eat('+');
        int h = 0, m = 0, s = 0;
        if (!number(h, maxHourDigits))
            return false;
        if (eat(':')) {
            if (!number(m, 2))
                return false;
            if (eat(':') && !number(s, 2))
                return false;
        }
        out = sign * (h * 3600 + m * 60 + s);
        return true;
    }

private:
    const std::string& m_s;
    size_t m_i = 0;
};

} // namespace

bool isLeapYear(int64_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int64_t year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Moves the start of the year to March 1 so that a leap day is the last day of its year. It then
// counts whole 400-year eras of 146097 days plus the day within the era, and the last step moves
// the origin to 1970-01-01. Example: for 1970-01-01, era is 4 and the day within the era is
// 135080, and 4*146097 + 135080 - 719468 = 0.
int64_t daysFromCivil(int64_t y, int m, int d)
{
    y -= m <= 2;
    int64_t era = floorDiv(y, 400);
    int64_t yoe = y - era * 400;
    int64_t mp = (m + 9) % 12;
    int64_t doy = (153 * mp + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil with the same March-based year: month index 0..9 maps to
// March..December and 10..11 to January and February, which belong to the following calendar year.
void civilFromDays(int64_t z, int64_t& year, int& month, int& day)
{
    z += 719468;
    int64_t era = floorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = y + (month <= 2);
}

TimeZone::TimeZone(const Private&, std::string name)
    : m_name(std::move(name))
{
}

// Each name, unknown ones included, is loaded once under the lock and then shared, so callers
// asking for the same name get the same zone.
std::shared_ptr<const TimeZone> TimeZone::named(const std::string& name)
{
    static std::mutex mutex;
    // kept for the whole process: other threads may format dates while it exits
    static auto& cache = *new std::map<std::string, std::shared_ptr<const TimeZone>>();
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;

    auto zone = std::make_shared<TimeZone>(Private{}, name);
    if (isSafeZoneName(name)) {
        const char* env = std::getenv("TZDIR");
        std::string dir = env && *env ? env : "/usr/share/zoneinfo";
        if (auto path = fs::confinedPath(dir, name)) {
            if (auto data = fs::readFile(*path, 1 << 20, fs::Links::Follow))
                zone->m_known = zone->loadTzif(*data);
        }
        // The built-in table is tried only when no zone file could be read and parsed.
        if (!zone->m_known) {
            auto builtIn = builtInRules().find(name);
            if (builtIn != builtInRules().end())
                zone->m_known = zone->parseRule(builtIn->second);
        }
    }
    // A failed loadTzif may have filled some tables before giving up, so all of them are emptied.
    // With no types and no valid rule, typeAt() reports offset 0 without daylight time.
    if (!zone->m_known) {
        zone->m_times.clear();
        zone->m_typeIndex.clear();
        zone->m_types.clear();
        zone->m_rule = Rule{};
    }
    cache.emplace(name, zone);
    return zone;
}

std::shared_ptr<const TimeZone> TimeZone::current()
{
    return named(Clock::current().timeZone());
}

std::shared_ptr<const TimeZone> TimeZone::utc()
{
    return named("UTC");
}

// Reads a 44-byte header of six counts, then transition times, their type indices and type
// records, and skips the rest. From version '2' on, the 32-bit first part is skipped and a second
// header with 64-bit times follows, then a newline-framed POSIX rule.
bool TimeZone::loadTzif(const std::string& data)
{
    Reader r(data);
    auto header = [&](int64_t counts[6], char& version) {
        if (!r.has(44) || r.data().compare(r.pos(), 4, "TZif") != 0)
            return false;
        r.skip(4);
        version = static_cast<char>(r.byte());
        r.skip(15);
        for (int i = 0; i < 6; ++i) {
            counts[i] = r.be(4);
            // Each count is capped at 100000, which keeps the block-size sums below far from
            // overflow.
            if (counts[i] < 0 || counts[i] > 100000)
                return false;
        }
        return true;
    };
    // counts: isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    int64_t c[6];
    char version;
    if (!header(c, version))
        return false;
    size_t timeSize = 4;
    if (version >= '2') {
        // Size of the 32-bit body: 5 bytes per transition (time and index), 6 per type, 8 per leap
        // record, and one per abbreviation byte and per flag.
        size_t v1 = static_cast<size_t>(c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0]);
        if (!r.skip(v1) || !header(c, version))
            return false;
        timeSize = 8;
    }
    int64_t timecnt = c[3], typecnt = c[4];
    if (typecnt < 1)
        return false;
    size_t block = static_cast<size_t>(timecnt * (static_cast<int64_t>(timeSize) + 1) + typecnt * 6 + c[5]
                                       + c[2] * (static_cast<int64_t>(timeSize) + 4) + c[1] + c[0]);
    if (!r.has(block))
        return false;
    m_times.resize(static_cast<size_t>(timecnt));
    for (auto& t : m_times)
        t = r.be(timeSize);
    m_typeIndex.resize(static_cast<size_t>(timecnt));
    for (auto& i : m_typeIndex) {
        i = r.byte();
        // An index beyond the type table rejects the file, so typeAt can index m_types without a
        // check.
        if (i >= typecnt)
            return false;
    }
    m_types.resize(static_cast<size_t>(typecnt));
    for (auto& t : m_types) {
        t.offset = static_cast<int>(r.be(4));
        t.dst = r.byte() != 0;
        r.skip(1);
    }
    r.skip(static_cast<size_t>(c[5] + c[2] * (static_cast<int64_t>(timeSize) + 4) + c[1] + c[0]));
    // A rule that fails to parse is ignored: the zone stays known and m_rule stays invalid, so the
    // table answers every time.
    if (timeSize == 8 && r.has(2) && r.data()[r.pos()] == '\n') {
        size_t start = r.pos() + 1;
        size_t end = r.data().find('\n', start);
        if (end != std::string::npos && end > start)
            parseRule(r.data().substr(start, end - start));
    }
    return true;
}

// Reads "std offset [dst [offset] [,start[/time],end[/time]]]". Offsets are negated because POSIX
// counts west, so "CST-8" gives stdOffset 28800. Daylight time defaults to one hour ahead of
// standard. m_rule changes only when the whole text parses.
bool TimeZone::parseRule(const std::string& text)
{
    Rule rule;
    RuleScanner s(text);
    int offset = 0;
    if (!s.name() || !s.time(offset, 2))
        return false;
    rule.stdOffset = -offset;
    if (!s.atEnd()) {
        if (!s.name())
            return false;
        rule.hasDst = true;
        rule.dstOffset = rule.stdOffset + 3600;
        if (!s.atEnd() && s.peek() != ',') {
            if (!s.time(offset, 2))
                return false;
            rule.dstOffset = -offset;
        }
        auto date = [&](RuleDate& d) {
            if (!s.eat(','))
                return false;
            // 'J' is a day 1..365 that never counts Feb 29. 'M' is month.week.weekday, with week 5
            // meaning the last such weekday. A bare number is a 0-based day that does count Feb
            // 29.
            if (s.eat('J')) {
                d.kind = 'J';
                if (!s.number(d.day, 3) || d.day < 1 || d.day > 365)
                    return false;
            } else if (s.eat('M')) {
                d.kind = 'M';
                if (!s.number(d.month, 2) || !s.eat('.') || !s.number(d.week, 1) || !s.eat('.')
                    || !s.number(d.weekday, 1))
                    return false;
                if (d.month < 1 || d.month > 12 || d.week < 1 || d.week > 5 || d.weekday > 6)
                    return false;
            } else {
                d.kind = 'D';
                if (!s.number(d.day, 3) || d.day > 365)
                    return false;
            }
            if (s.eat('/') && !s.time(d.time, 3))
                return false;
            return true;
        };
        if (s.atEnd()) {
            // no rule given: the usual default
            rule.start = RuleDate{'M', 0, 3, 2, 0, 7200};
            rule.end = RuleDate{'M', 0, 11, 1, 0, 7200};
        } else if (!date(rule.start) || !date(rule.end) || !s.atEnd()) {
            return false;
        }
    }
    rule.valid = true;
    m_rule = rule;
    return true;
}

// Finds the weekday of the month's first day, with 0 for Sunday and +4 because 1970-01-01 was a
// Thursday. It steps forward to the asked weekday, adds whole weeks, and steps back a week while
// past the month's end. For M3.2.0 in 2024, March 1 is day 19783 with weekday 5, so day = 1 + 2 +
// 7 = 10, which is March 10.
int64_t TimeZone::ruleDay(const RuleDate& d, int year)
{
    int64_t jan1 = daysFromCivil(year, 1, 1);
    if (d.kind == 'J')
        return jan1 + d.day - 1 + (isLeapYear(year) && d.day >= 60 ? 1 : 0);
    if (d.kind == 'D')
        return jan1 + d.day;
    int64_t first = daysFromCivil(year, d.month, 1);
    int firstWeekday = static_cast<int>(((first + 4) % 7 + 7) % 7);
    int day = 1 + (d.weekday - firstWeekday + 7) % 7 + (d.week - 1) * 7;
    while (day > daysInMonth(year, d.month))
        day -= 7;
    return first + day - 1;
}

TimeZone::Type TimeZone::typeAt(int64_t t) const
{
    // The rule answers times at or past the last transition, or all times when there is no table.
    // Earlier times use the table.
    bool useRule = m_rule.valid && (m_times.empty() || t >= m_times.back());
    if (!useRule) {
        if (m_types.empty())
            return {0, false};
        if (m_times.empty() || t < m_times.front())
            return m_types.front();
        // upper_bound gives the first transition after t, so the one before it is the last at or
        // before t.
        auto it = std::upper_bound(m_times.begin(), m_times.end(), t);
        size_t index = static_cast<size_t>(it - m_times.begin()) - 1;
        return m_types[m_typeIndex[index]];
    }
    if (!m_rule.hasDst)
        return {m_rule.stdOffset, false};
    int64_t year;
    int month, day;
    // Both changes of the local standard-time year are turned into UTC. The start is written in
    // standard time and the end in daylight time, hence the two offsets.
    civilFromDays(floorDiv(t + m_rule.stdOffset, 86400), year, month, day);
    int y = static_cast<int>(year);
    int64_t start = ruleDay(m_rule.start, y) * 86400 + m_rule.start.time - m_rule.stdOffset;
    int64_t end = ruleDay(m_rule.end, y) * 86400 + m_rule.end.time - m_rule.dstOffset;
    // When the start falls after the end in the year, as in the southern hemisphere, daylight time
    // spans New Year and holds everywhere outside [end, start).
    bool dst = start < end ? (t >= start && t < end) : !(t >= end && t < start);
    return dst ? Type{m_rule.dstOffset, true} : Type{m_rule.stdOffset, false};
}

int TimeZone::offsetAt(int64_t utcSeconds) const
{
    return typeAt(utcSeconds).offset;
}

bool TimeZone::isDaylightTimeAt(int64_t utcSeconds) const
{
    return typeAt(utcSeconds).dst;
}

// Keeps each of the offsets in force a day before and a day after that, applied to the local time,
// lands on a moment with that same offset. A repeated time fits both, and min picks the earlier
// moment. A skipped time fits neither: with EST5EDT, 02:30 on the spring-forward day minus -18000
// is 07:30 UTC, already daylight time, which reads as 03:30.
int64_t TimeZone::toUtc(int64_t local) const
{
    int before = offsetAt(local - 86400);
    int after = offsetAt(local + 86400);
    bool beforeFits = offsetAt(local - before) == before;
    bool afterFits = offsetAt(local - after) == after;
    if (beforeFits && afterFits)
        return std::min(local - before, local - after);
    if (beforeFits)
        return local - before;
    if (afterFits)
        return local - after;
    return local - before;
}

} // namespace base
