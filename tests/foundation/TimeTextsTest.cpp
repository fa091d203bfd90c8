/*
 * Checks GeneralUtils and StringFormat helpers that turn stamps, durations and date strings into
 * display text and back. All expectations rest on the fixture clock standing at kNow in the
 * fixture's device time zone. Some tests switch the zone with clock->setTimeZone, and one stores a
 * "timeDifference" setting that shifts what the helpers count as now. Stamps in milliseconds and
 * in seconds are both in use, so each call's unit matters.
 */
#include "app/foundation/GeneralUtils.h"
#include "app/foundation/StringFormat.h"
#include "tests/foundation/FoundationTest.h"

namespace {

class TimeTexts : public FoundationTest { };

// The clock stands at 1700000000 s: 2023-11-15 06:13:20 in Asia/Shanghai.
constexpr double kNow = 1700000000;

TEST_F(TimeTexts, RelativeTimeAtItsBoundaries)
{
    struct {
        double ageSeconds;
        const char* text;
    } cases[] = {
        {0, "1分钟内"},      {59.9, "1分钟内"}, {60, "1分钟前"}, {3599, "59分钟前"},    {3600, "1小时前"},
        {86399, "23小时前"}, {86400, "11-14"},  {-0.5, ""},      {40 * 86400, "10-06"},
    };
    // The stamp is passed in milliseconds. Under 60 s gives "1分钟内"; minutes and hours are then
    // floored (3599 s is 59 minutes). From a full day on, the stamp's month and day are shown, and
    // a stamp in the future gives empty text.
    for (auto c : cases)
        EXPECT_EQ(GeneralUtils::compareCurrentTime((kNow - c.ageSeconds) * 1000), c.text) << c.ageSeconds;

    // The comparison is against server time: with the server 120 s behind, a stamp
    // of the device clock lies in the future.
    settings().setDouble("timeDifference", 120);
    // With a difference of 120, "now" becomes kNow-120. A stamp at kNow is therefore 120 s in the
    // future and gives empty text, and kNow-180 is exactly 60 s old.
    EXPECT_EQ(GeneralUtils::compareCurrentTime(kNow * 1000), "");
    EXPECT_EQ(GeneralUtils::compareCurrentTime((kNow - 180) * 1000), "1分钟前");
    EXPECT_DOUBLE_EQ(GeneralUtils::currentTimeStamp(), kNow - 120);
    EXPECT_DOUBLE_EQ(GeneralUtils::currentTimeStampMill(), (kNow - 120) * 1000);
    // Unlike currentTimeStamp, this returns the device clock as integer text, without the server
    // difference applied.
    EXPECT_EQ(GeneralUtils::getCurSystemTime(), "1700000000");
}

TEST_F(TimeTexts, MonthDayFollowsTheDeviceZone)
{
    // 2023-11-13 20:00 UTC is the 14th in Shanghai and still the 13th in New York.
    double stamp = 1699905600;
    // The month and day are taken in the device zone at the time of the call, so changing the zone
    // changes the result for the same stamp.
    EXPECT_EQ(GeneralUtils::compareCurrentTime(stamp * 1000), "11-14");
    clock->setTimeZone("America/New_York");
    EXPECT_EQ(GeneralUtils::compareCurrentTime(stamp * 1000), "11-13");
}

TEST_F(TimeTexts, DurationTexts)
{
    struct {
        int64_t seconds;
        const char* short_;
        const char* withHour;
    } secs[] = {{0, "00:00", "00:00:00"},
                {59, "00:59", "00:00:59"},
                {3599, "59:59", "00:59:59"},
                {3600, "01:00:00", "01:00:00"},
                {36000 + 61, "10:01:01", "10:01:01"}};
    // Below an hour the format is mm:ss, and from 3600 s on it is hh:mm:ss; both pad every field
    // to two digits.
    for (auto c : secs) {
        EXPECT_EQ(GeneralUtils::getTimeWithSeconds(c.seconds), c.short_);
        EXPECT_EQ(StringFormat::stringFormattedTimeFromSeconds(c.seconds), c.short_);
        EXPECT_EQ(StringFormat::stringFormattedTimeWithHourFromSeconds(c.seconds), c.withHour);
    }
    EXPECT_EQ(GeneralUtils::convertCurmentSecondFormatter(int64_t{3599}), "59:59");
    // A negative value keeps its sign, and its hour field is not padded.
    EXPECT_EQ(GeneralUtils::convertCurmentSecondFormatter(int64_t{-3600}), "-1:00:00");
    // A string argument is read as a count of seconds: 3661 becomes 01:01:01.
    EXPECT_EQ(GeneralUtils::convertCurmentSecondFormatter(std::string_view("3661")), "01:01:01");

    struct {
        const char* in;
        const char* out;
    } lengths[] = {{"45", "00:45"}, {"03:20", "03:20"}, {"00:03:20", "03:20"}, {"01:03:20", "01:03:20"}};
    // Bare seconds are padded to mm:ss, and a leading "00" hour is dropped.
    for (auto c : lengths)
        EXPECT_EQ(GeneralUtils::timelength(c.in), c.out) << c.in;

    struct {
        const char* in;
        double seconds;
    } parsed[] = {{"", 0},           {"45", 45},           {"5:5", 305}, {"05:05", 305},
                  {"1:02:03", 3723}, {"1:02:03:09", 3723}, {"a:b", 0}};
    // Colon-separated pieces are read from the left as hours, minutes and seconds: "5:5" is 5*60+5
    // = 305, and "1:02:03" is 3723. A fourth piece is ignored, and non-numeric text gives 0.
    // getTimeOfSeconds returns the same value as integer text.
    for (auto c : parsed) {
        EXPECT_EQ(GeneralUtils::GetLastPlayTimeWithString(c.in), c.seconds) << c.in;
        EXPECT_EQ(GeneralUtils::getTimeOfSeconds(c.in), std::to_string(static_cast<int>(c.seconds))) << c.in;
    }
}

TEST_F(TimeTexts, ResumeText)
{
    struct {
        const char* played;
        const char* length;
        const char* text;
    } cases[] = {
        {"299", "300", "已播完"},     {"300", "300", "已播完"},           {"298", "300", "播放至04:58"},
        {"", "05:00", "播放至00:00"}, {"3700", "7200", "播放至01:01:40"}, {"400", "300", "已播完"},
    };
    // Both values are parsed as above. A position within 1 s of the end, or past it, counts as
    // finished: 299 of 300 does, 298 of 300 gives 04:58. An empty position reads as 0, and
    // positions of an hour or more use the hh:mm:ss form.
    for (auto c : cases)
        EXPECT_EQ(GeneralUtils::GetLastTimePlayLocation(c.played, c.length), c.text) << c.played << " / " << c.length;
}

TEST_F(TimeTexts, LenientDateParsing)
{
    // 2023-11-15 06:13:20 in the device zone is the clock's own moment.
    EXPECT_EQ(GeneralUtils::computeTimeWithDateString("2023-11-15 06:13:20"), kNow);
    EXPECT_EQ(GeneralUtils::computeTimeWithDateString("2023/11/15 06:13:20"), kNow);
    EXPECT_EQ(GeneralUtils::computeTimeWithDateStringMill("2023-11-15 06:13:20"), kNow * 1000);
    // An all-digit string is taken as a stamp only at the expected length: 10 digits for seconds
    // and 13 for milliseconds. Anything else gives 0.
    EXPECT_EQ(GeneralUtils::computeTimeWithDateString("1699999999"), 1699999999);
    EXPECT_EQ(GeneralUtils::computeTimeWithDateString("99999999"), 0);
    EXPECT_EQ(GeneralUtils::computeTimeWithDateString(""), 0);
    EXPECT_EQ(GeneralUtils::computeTimeWithDateStringMill("1699999999000"), 1699999999000.0);
    EXPECT_EQ(GeneralUtils::computeTimeWithDateStringMill("1699999999"), 0);
    // An out-of-range month or day gives no date.
    EXPECT_FALSE(GeneralUtils::transformStringToDate("2023-13-40 00:00:00"));
    EXPECT_FALSE(GeneralUtils::transformStringToDate(""));

    // Fractional seconds after the time are accepted and ignored.
    EXPECT_EQ(GeneralUtils::convertDateStringTohhmmString("2023-11-15 06:13:20.123"), "06:13");
    EXPECT_EQ(GeneralUtils::convertDateStringToMMddString("2023/11/15 06:13:20"), "11-15");
    EXPECT_EQ(GeneralUtils::convertDateStringToYYMMddString("2023-11-15 06:13:20"), "2023年11月15日");
    EXPECT_FALSE(GeneralUtils::convertDateStringTohhmmString(std::nullopt));
    EXPECT_FALSE(GeneralUtils::convertDateStringTohhmmString("yesterday"));
    EXPECT_EQ(GeneralUtils::convertDateString("2023-11-15 06:13:20"), "20231115061320");
    EXPECT_FALSE(GeneralUtils::convertDateString(""));
    // The clock has no milliseconds here, so the last three digits are "000".
    EXPECT_EQ(GeneralUtils::GetSystemTimeByMillisecond(), "20231115061320000");
    EXPECT_EQ(StringFormat::stringFormattedDate(), "2023-11-15 06:13:20");
    EXPECT_EQ(GeneralUtils::convertNSDateFormatter(kNow), "2023-11-15");
}

TEST_F(TimeTexts, CommentAndUpdateTimesByCalendarDay)
{
    EXPECT_EQ(GeneralUtils::getCommentTime(std::nullopt), "");
    // The argument is in seconds. 1699999200 is kNow-800, still the same calendar day, so "今天" is
    // shown. 1699970000 is kNow-30000 and falls on the previous day, which gives the full date.
    EXPECT_EQ(GeneralUtils::getCommentTime("1699999200"), "今天 06:00");
    EXPECT_EQ(GeneralUtils::getCommentTime("1699970000"), "2023-11-14");

    // A stamp from today or yesterday gets a word plus hh:mm, and an older one gets its month and
    // day plus hh:mm.
    EXPECT_EQ(GeneralUtils::convertNSDateToTimeWithUpdateTime("2023-11-15 01:02:03"), "今天 01:02");
    EXPECT_EQ(GeneralUtils::convertNSDateToTimeWithUpdateTime("2023-11-14 23:59:00"), "昨天 23:59");
    EXPECT_EQ(GeneralUtils::convertNSDateToTimeWithUpdateTime("2023-11-13 08:00:00"), "11月13日 08:00");
    EXPECT_FALSE(GeneralUtils::convertNSDateToTimeWithUpdateTime(std::nullopt));
    // Today is the device zone's day, not a fixed UTC+8 one.
    clock->setTimeZone("America/New_York");
    // In New York the clock's moment falls on the 14th, so this string counts as today.
    EXPECT_EQ(GeneralUtils::convertNSDateToTimeWithUpdateTime("2023-11-14 16:00:00"), "今天 16:00");
}

} // namespace
