#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base {

// A time zone read from the system's zone files (TZif, /usr/share/zoneinfo or $TZDIR),
// with the rule at their end for times past the last listed change. Read once per name
// and shared; never touches the process's TZ, so any thread may use it.
class TimeZone {
public:
    // The zone of an IANA name ("Asia/Shanghai"). An unknown or unsafe name (a path
    // leaving the zone folder) gives UTC under the asked name, with isKnown() false.
    static std::shared_ptr<const TimeZone> named(const std::string& name);
    // The zone of the current clock.
    static std::shared_ptr<const TimeZone> current();
    static std::shared_ptr<const TimeZone> utc();

    const std::string& name() const { return m_name; }
    bool isKnown() const { return m_known; }

    // Seconds east of UTC at a moment (seconds since 1970, UTC).
    int offsetAt(int64_t utcSeconds) const;
    bool isDaylightTimeAt(int64_t utcSeconds) const;
    // The moment of a local wall-clock time given as seconds since 1970 in local terms.
    // A time that occurs twice gives the earlier moment; one skipped by a change reads
    // with the offset from before the change (so 02:30 on a spring-forward day is 03:30).
    int64_t toUtc(int64_t localSeconds) const;

    // Public for make_shared; use named().
    struct Private;
    TimeZone(const Private&, std::string name);

private:
    struct Type {
        int offset;
        bool dst;
    };
    struct RuleDate {
        char kind = 0; // 'J' (1..365, no leap day), 'D' (0..365), 'M' (month.week.weekday)
        int day = 0;
        int month = 0;
        int week = 0;
        int weekday = 0;
        int time = 7200;
    };
    struct Rule {
        bool valid = false;
        int stdOffset = 0;
        int dstOffset = 0;
        bool hasDst = false;
        RuleDate start;
        RuleDate end;
    };

    bool loadTzif(const std::string& data);
    bool parseRule(const std::string& text);
    Type typeAt(int64_t utcSeconds) const;
    static int64_t ruleDay(const RuleDate& date, int year);

    std::string m_name;
    bool m_known = false;
    std::vector<int64_t> m_times;
    std::vector<uint8_t> m_typeIndex;
    std::vector<Type> m_types;
    Rule m_rule;
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t year, int month, int day);
void civilFromDays(int64_t days, int64_t& year, int& month, int& day);
bool isLeapYear(int64_t year);
int daysInMonth(int64_t year, int month);

} // namespace base
