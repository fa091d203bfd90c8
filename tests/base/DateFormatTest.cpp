/*
 * Tests the formatting, parsing and calendar arithmetic of timestamps in seconds against a fixture
 * whose fixed clock and default zone determine every expected string. An empty zone or locale
 * falls back to the clock's own, which is Asia/Shanghai with a Chinese locale unless changed.
 * Parsing must consume the whole text and reject impossible dates, and zone names that are unknown
 * or look like file paths are read as UTC.
 */
#include "platform/base/DateFormat.h"
#include "platform/base/TimeZone.h"
#include "tests/support/TestEnv.h"

using namespace base;

namespace {

// The fixture's clock: 1.7e9 = 2023-11-14 22:13:20 UTC, a Wednesday 06:13:20 in Asia/Shanghai.
class DateFormatTest : public testsupport::AppTest { };

TEST_F(DateFormatTest, FormatsThePatternsOfTheApp)
{
    // The .123 fraction shows up only in the SSS field; every other field truncates, so the
    // seconds still read 20.
    const double t = clock->now() + 0.123;
    struct Case {
        const char* pattern;
        const char* zone;
        const char* locale;
        const char* expected;
    };
    // In the default zone the date is the 15th at 06:13; under UTC it falls back to the 14th at
    // 22:13, which is why the weekday fields differ (周三 versus 周二). 'h' gives 22 in UTC as 10, and
    // quoted text is copied literally, with '' producing a single apostrophe.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm:ss", "", "", "2023-11-15 06:13:20"},
        {"yyyy-MM-dd HH:mm:ss", "UTC", "", "2023-11-14 22:13:20"},
        {"yyyy-MM-dd+HH:mm:ss", "", "", "2023-11-15+06:13:20"},
        {"yyyy年MM月dd日", "", "", "2023年11月15日"},
        {"MM月dd日 HH:mm", "", "", "11月15日 06:13"},
        {"M-d H:m:s", "", "", "11-15 6:13:20"},
        {"yyyyMMddHHmmssSSS", "", "", "20231115061320123"},
        {"yyyy.MM.dd", "UTC", "", "2023.11.14"},
        {"EEE", "", "", "周三"},
        {"EEEE", "", "", "星期三"},
        {"EEE", "UTC", "", "周二"},
        {"EEE", "", "en_US", "Wed"},
        {"EEEE, MMM d", "", "en_US", "Wednesday, Nov 15"},
        {"hh:mm a", "", "", "06:13 上午"},
        {"h a", "UTC", "en_US", "10 PM"},
        {"'at' HH 'o''clock' yy", "", "", "at 06 o'clock 23"},
        {"YYYY-MM-dd", "", "", "2023-11-15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatDate(t, c.pattern, c.zone, c.locale), c.expected) << c.pattern << " " << c.zone;

    // the zone and locale follow the clock when none is given
    clock->setTimeZone("UTC");
    clock->setLocale("en_US");
    // With zone and locale switched on the clock, 1.7e9 becomes Tuesday the 14th in English, with
    // no arguments passed.
    EXPECT_EQ(formatDate(t, "yyyy-MM-dd EEE"), "2023-11-14 Tue");
}

TEST_F(DateFormatTest, TheYearOfADateIsItsCalendarYearAtTheTurnOfTheYear)
{
    // 2023-12-31 is a Sunday: a week-based year would say 2024
    double newYearsEve = *parseDate("2023-12-31 12:00:00", "yyyy-MM-dd HH:mm:ss", "UTC");
    // YYYY must behave like yyyy here; a week-based year would print 2024 for this Sunday.
    EXPECT_EQ(formatDate(newYearsEve, "YYYY-MM-dd", "UTC"), "2023-12-31");
}

TEST_F(DateFormatTest, ParsesWholeTextsOnly)
{
    // Without a zone argument the text is read in Shanghai time, so 06:13:20 on the 15th is the
    // same instant as 22:13:20 UTC on the 14th.
    EXPECT_EQ(parseDate("2023-11-15 06:13:20", "yyyy-MM-dd HH:mm:ss"), 1.7e9);
    EXPECT_EQ(parseDate("2023-11-14 22:13:20", "yyyy-MM-dd HH:mm:ss", "UTC"), 1.7e9);
    // A single digit is accepted for an HH field when parsing.
    EXPECT_EQ(parseDate("2023/11/15 6:13:20", "yyyy/MM/dd HH:mm:ss"), 1.7e9);
    EXPECT_EQ(parseDate("2023-11-15+06:13:20", "yyyy-MM-dd+HH:mm:ss"), 1.7e9);
    EXPECT_NEAR(*parseDate("20231115061320123", "yyyyMMddHHmmssSSS"), 1.7e9 + 0.123, 1e-6);
    // Fields missing from the pattern default to zero, so a date alone is Shanghai midnight,
    // 1699977600, which is 1.7e9 minus 6:13:20.
    EXPECT_EQ(parseDate("2023年11月15日", "yyyy年MM月dd日"), 1699977600.0);
    EXPECT_EQ(parseDate("周三 2023-11-15", "EEE yyyy-MM-dd"), 1699977600.0);
    // With no date in the pattern the day defaults to the epoch day: 18:13 in Shanghai is 10:13
    // UTC, giving (18 - 8) hours plus 13 minutes.
    EXPECT_EQ(parseDate("06:13 下午", "hh:mm a"), (18 - 8) * 3600.0 + 13 * 60);
    // On a 12-hour clock, 12 上午 is hour 0, so midnight UTC on the epoch day parses to exactly 0.
    EXPECT_EQ(parseDate("12:00 上午", "hh:mm a", "UTC"), 0.0);

    // Each of these fails: leftover text, a missing time, 30 February, month 13, hour 24, a
    // doubled space and full-width digits.
    for (const char* bad : {"2023-11-15 06:13:20.5", "2023-11-15", "2023-02-30 00:00:00", "2023-13-01 00:00:00",
                            "2023-11-15 24:00:00", "abc", "", "2023-11-15  06:13:20", "２０２３-11-15 06:13:20"})
        EXPECT_FALSE(parseDate(bad, "yyyy-MM-dd HH:mm:ss")) << bad;
    // 29 February is accepted in the leap year 2024, while 30 February of 2023 was refused above.
    EXPECT_EQ(parseDate("2024-02-29 00:00:00", "yyyy-MM-dd HH:mm:ss", "UTC"), 1709164800.0);
}

TEST_F(DateFormatTest, CalendarHelpersInTheGivenZone)
{
    const double t = clock->now(); // Shanghai 06:13:20, UTC 22:13:20 the day before
    // The Shanghai day begins at 16:00 UTC the day before, 1699977600; the UTC day begins at
    // 1699920000, which is 1.7e9 minus 22:13:20.
    EXPECT_EQ(startOfDay(t), 1699977600.0);
    EXPECT_EQ(startOfDay(t, "UTC"), 1699920000.0);
    // From 06:13:20, adding 17 hours reaches 23:13:20 the same day and adding 18 hours crosses
    // midnight; in UTC, 22:13:20 plus 2 hours already crosses midnight.
    EXPECT_TRUE(isSameDay(t, t + 17 * 3600));
    EXPECT_FALSE(isSameDay(t, t + 18 * 3600));
    EXPECT_FALSE(isSameDay(t, t + 2 * 3600, "UTC"));
    // daysBetween counts calendar days in the zone and is signed by order, so a step across one
    // midnight is 1 forward and -1 backward.
    EXPECT_EQ(daysBetween(t, t + 18 * 3600), 1);
    EXPECT_EQ(daysBetween(t + 18 * 3600, t), -1);
    EXPECT_EQ(daysBetween(t, t + 365 * 86400.0), 365);

    DateComponents c = dateComponents(t);
    EXPECT_EQ(c.year, 2023);
    EXPECT_EQ(c.month, 11);
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(c.hour, 6);
    EXPECT_EQ(c.weekday, 4); // Wednesday, counting from Sunday as 1
    EXPECT_EQ(c.utcOffset, 8 * 3600);
    // Out-of-range parts carry over: month 13 becomes January of the next year, and day 0 becomes
    // the last day of the previous month, the 29th in leap-year 2024.
    EXPECT_EQ(dateFromComponents(2023, 13, 1, 0, 0, 0, "UTC"), dateFromComponents(2024, 1, 1, 0, 0, 0, "UTC"));
    EXPECT_EQ(dateFromComponents(2024, 3, 0, 0, 0, 0, "UTC"), dateFromComponents(2024, 2, 29, 0, 0, 0, "UTC"));
}

TEST_F(DateFormatTest, DaylightSavingChangesAndFarFutureRules)
{
    if (!TimeZone::named("America/New_York")->isKnown())
        GTEST_SKIP() << "no zone files on this machine";
    const char* f = "yyyy-MM-dd HH:mm:ss";
    const char* ny = "America/New_York";
    // skipped hour: 02:30 reads as 03:30 daylight time
    EXPECT_EQ(parseDate("2023-03-12 02:30:00", f, ny), *parseDate("2023-03-12 07:30:00", f, "UTC"));
    // repeated hour: the earlier moment
    EXPECT_EQ(parseDate("2023-11-05 01:30:00", f, ny), *parseDate("2023-11-05 05:30:00", f, "UTC"));
    EXPECT_EQ(formatDate(*parseDate("2023-07-01 16:00:00", f, "UTC"), f, ny), "2023-07-01 12:00:00");
    // past the zone file's list of changes its closing rule applies
    EXPECT_EQ(formatDate(*parseDate("2100-07-01 16:00:00", f, "UTC"), f, ny), "2100-07-01 12:00:00");
    // 17:00 UTC at UTC-5 in January and 16:00 UTC at UTC-4 in July both show noon, proving
    // standard and daylight offsets alternate in 2100.
    EXPECT_EQ(formatDate(*parseDate("2100-01-01 17:00:00", f, "UTC"), f, ny), "2100-01-01 12:00:00");
    auto sydney = TimeZone::named("Australia/Sydney");
    // For the southern hemisphere the pattern is reversed: January is the daylight month at +11
    // hours and July is standard time at +10 hours.
    EXPECT_EQ(sydney->offsetAt(static_cast<int64_t>(*parseDate("2100-01-15 00:00:00", f, "UTC"))), 11 * 3600);
    EXPECT_EQ(sydney->offsetAt(static_cast<int64_t>(*parseDate("2100-07-15 00:00:00", f, "UTC"))), 10 * 3600);
}

TEST_F(DateFormatTest, UnknownOrUnsafeZonesReadAsUtc)
{
    // Traversal names and absolute paths must never be resolved into files, so each of them falls
    // back to an unknown zone with a zero offset.
    for (const char* zone : {"Nowhere/City", "../../etc/passwd", "/etc/localtime", "Asia/../../../tmp/x"}) {
        auto tz = TimeZone::named(zone);
        EXPECT_FALSE(tz->isKnown()) << zone;
        EXPECT_EQ(tz->offsetAt(1700000000), 0);
    }
    EXPECT_TRUE(TimeZone::named("Asia/Shanghai")->isKnown());
    // An unknown zone formats as UTC, so 1.7e9 shows 22:13.
    EXPECT_EQ(formatDate(1.7e9, "HH:mm", "Nowhere/City"), "22:13");
}

} // namespace
