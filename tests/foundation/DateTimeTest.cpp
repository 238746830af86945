/*
 * Checks the conversions between calendar fields, a day count held in a double, Unix times and
 * text. The whole part of the value counts days from 1899-12-30 and the fraction is the time of
 * day, so 0.75 is 18:00 on that date. Tests that expect fixed local results for Unix times run on
 * ZoneTest, which sets the time zone and puts the old one back. The source of the present can also
 * be replaced, for the whole process, so the test that does so takes it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "foundation/DateTime.h"

namespace
{
// Pins the local zone so that every conversion is deterministic, and puts the
// previous zone back afterwards.
class ZoneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        // An unset TZ and an empty one are remembered apart, as they are restored differently. The
        // text is copied before UseZone, because setenv may invalidate the pointer that getenv
        // gave.
        m_HadTz = old != nullptr;
        m_OldTz = old ? old : "";
        UseZone("UTC0");
    }
    void TearDown() override
    {
        if (m_HadTz)
            setenv("TZ", m_OldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Changing the variable is not enough by itself: functions such as localtime_r need not read
    // TZ again, so tzset follows each change.
    static void UseZone(const char* tz)
    {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    bool m_HadTz = false;
    std::string m_OldTz;
};

constexpr double kDay = 1.0;
// One millisecond in days, the unit of the values: a day has 86,400,000 of them.
constexpr double kMs = 1.0 / 86400000.0;
} // namespace

TEST(DateTime, EncodesFixedDates)
{
    struct Case
    {
        DateTimeParts parts;
        double value;
    };
    // Before day zero the whole part counts backwards but the fraction still runs forward: -1.25
    // is day -1, 1899-12-29, plus a quarter of a day, which is 06:00.
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1899, 12, 31, 0, 0, 0, 0}, 1.0},
        {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
        {{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
        {{2000, 2, 29, 12, 0, 0, 0}, 36585.5},
        {{2008, 3, 5, 7, 4, 9, 0}, 39512.29454861111},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},
        {{1899, 12, 30, 18, 0, 0, 0}, 0.75},
        {{9999, 12, 31, 0, 0, 0, 0}, 2958465.0},
        {{1, 1, 1, 0, 0, 0, 0}, -693593.0},
    };
    for (const Case& c : cases)
    {
        double v = 123;
        ASSERT_TRUE(TryEncodeDateTime(c.parts, v)) << c.value;
        EXPECT_NEAR(v, c.value, kMs / 10) << c.parts.Year << "-" << c.parts.Month << "-" << c.parts.Day;

        // Decodes the value from the table and not the v just computed, so an error made alike in
        // both directions cannot hide.
        DateTimeParts back;
        ASSERT_TRUE(DecodeDateTime(c.value, back)) << c.value;
        EXPECT_EQ(back.Year, c.parts.Year) << c.value;
        EXPECT_EQ(back.Month, c.parts.Month) << c.value;
        EXPECT_EQ(back.Day, c.parts.Day) << c.value;
        EXPECT_EQ(back.Hour, c.parts.Hour) << c.value;
        EXPECT_EQ(back.Minute, c.parts.Minute) << c.value;
        EXPECT_EQ(back.Second, c.parts.Second) << c.value;
        EXPECT_EQ(back.MilliSecond, 0) << c.value;
    }
    EXPECT_DOUBLE_EQ(EncodeDateTime(2008, 3, 5, 7, 4, 9, 500), 39512.29454861111 + 500 * kMs);
}

TEST(DateTime, RefusesFieldsOutOfRange)
{
    // 1900 has no 29 February, being divisible by 100 but not by 400, while 2000-02-29 is accepted
    // in the test above. Years outside 1 to 9999 are refused as well.
    const DateTimeParts bad[] = {
        {2008, 2, 30, 0, 0, 0, 0}, {2007, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0},
        {2008, 13, 1, 0, 0, 0, 0}, {2008, 0, 1, 0, 0, 0, 0},  {2008, 1, 0, 0, 0, 0, 0},
        {2008, 1, 1, 24, 0, 0, 0}, {2008, 1, 1, 0, 60, 0, 0}, {2008, 1, 1, 0, 0, 60, 0},
        {2008, 1, 1, 0, 0, 0, 1000}, {0, 1, 1, 0, 0, 0, 0},   {10000, 1, 1, 0, 0, 0, 0},
    };
    for (const DateTimeParts& p : bad)
    {
        double v = 42;
        EXPECT_FALSE(TryEncodeDateTime(p, v)) << p.Year << "-" << p.Month << "-" << p.Day << " " << p.Hour;
        // A refusal leaves the caller's value as it was.
        EXPECT_EQ(v, 42);
    }
    // This form returns the value itself and has no flag to report a refusal with, so it throws.
    EXPECT_THROW(EncodeDateTime(2008, 2, 30), std::out_of_range);
}

TEST(DateTime, DecodeRoundsToTheMillisecondAndRefusesNonsense)
{
    DateTimeParts p;
    // Just before midnight rounds up into the next day, not to 24:00.
    ASSERT_TRUE(DecodeDateTime(39512.0 - kMs / 4, p));
    // 39512.0 is midnight at the start of 2008-03-05, and a quarter of a millisecond less rounds
    // up to it.
    EXPECT_EQ(p.Day, 5);
    EXPECT_EQ(p.Hour, 0);
    ASSERT_TRUE(DecodeDateTime(39512.0 + 1234 * kMs, p));
    EXPECT_EQ(p.Second, 1);
    EXPECT_EQ(p.MilliSecond, 234);
    // Before day zero the fraction still counts forward from midnight.
    ASSERT_TRUE(DecodeDateTime(-2.75, p));
    // -2.75 is day -2, 1899-12-28, plus three quarters of a day.
    EXPECT_EQ(p.Day, 28);
    EXPECT_EQ(p.Hour, 18);

    // The first two lie one day beyond either end of the range, 9999-12-31 at 2958465 and
    // 0001-01-01 at -693593.
    for (double v : {2958466.0, -693594.0, 1e300, -1e300, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(DecodeDateTime(v, p)) << v;
}

TEST(DateTime, TextsOfAFixedValue)
{
    const double v = EncodeDateTime(2008, 3, 5, 7, 4, 9);
    // This form writes the fields without leading zeros, the ISO form pads them to two digits.
    EXPECT_EQ(FormatDateTimeStr(v), "2008-3-5 7:4:9");
    EXPECT_EQ(FormatDateTimeISO(v), "2008-03-05T07:04:09");
    // The milliseconds are not shown.
    EXPECT_EQ(FormatDateTimeISO(v + 999 * kMs), "2008-03-05T07:04:09");
    EXPECT_EQ(FormatDateTimeStr(EncodeDateTime(2012, 12, 21, 23, 59, 58)), "2012-12-21 23:59:58");
    // The locale's time format; the program runs in the C locale.
    EXPECT_EQ(std::string(std::setlocale(LC_TIME, nullptr)), "C");
    EXPECT_EQ(FormatTimeStr(v), "07:04:09");
    for (double bad : {std::nan(""), 1e12})
    {
        EXPECT_EQ(FormatDateTimeStr(bad), "");
        EXPECT_EQ(FormatDateTimeISO(bad), "");
        EXPECT_EQ(FormatTimeStr(bad), "");
    }
}

TEST_F(ZoneTest, UnixTimesBecomeLocalDateTimes)
{
    EXPECT_DOUBLE_EQ(UnixTimeToDateTime(0), kUnixEpochDateTime);
    EXPECT_EQ(DateTimeToUnixTime(kUnixEpochDateTime), 0);
    // 2008-03-05 07:04:09 UTC is 1204700649.
    EXPECT_NEAR(UnixTimeToDateTime(1204700649), 39512.29454861111, kMs);
    EXPECT_EQ(DateTimeToUnixTime(39512.29454861111), 1204700649);

    // Eight hours east of UTC (no summer time): the same instant is 08:00 later.
    UseZone("CST-8");
    // The number in a POSIX zone text is what must be added to local time to reach UTC, so -8
    // means eight hours ahead and 07:04:09 becomes 15:04:09.
    EXPECT_NEAR(UnixTimeToDateTime(0), kUnixEpochDateTime + 8.0 / 24, kMs);
    EXPECT_EQ(FormatDateTimeStr(UnixTimeToDateTime(1204700649)), "2008-3-5 15:4:9");
    EXPECT_EQ(DateTimeToUnixTime(EncodeDateTime(2008, 3, 5, 15, 4, 9)), 1204700649);
    EXPECT_EQ(DateTimeToUnixTime(std::nan("")), static_cast<time_t>(-1));
}

TEST_F(ZoneTest, NowIsTheLocalClock)
{
    UseZone("CST-8");
    const time_t before = time(nullptr);
    const double now = DateTimeNow();
    const time_t after = time(nullptr);
    EXPECT_GE(now, UnixTimeToDateTime(before) - kMs);
    // time() drops the fraction of the second, so the present may be up to one second past the
    // later reading.
    EXPECT_LE(now, UnixTimeToDateTime(after) + kDay / 86400);
}

TEST(DateTime, ATestSourceFixesThePresentUntilItIsTakenBack)
{
    SetDateTimeSource([] { return 45000.25; });
    EXPECT_EQ(DateTimeNow(), 45000.25);
    // Left in place, the fixed value would reach whatever later asks for the time in this process.
    SetDateTimeSource(nullptr);
    const double now = DateTimeNow();
    EXPECT_NEAR(now, UnixTimeToDateTime(time(nullptr)), 2.0 / 86400) << "the clock's present again";
}

TEST(TextToTime, HoursMinutesAndSecondsOfADay)
{
    struct Case
    {
        const char* text;
        bool ok;
        int seconds;
    };
    // Two fields are hours and minutes, so "01:00" is 3600 seconds, and a third adds seconds:
    // 23:59:59 is 82800 + 3540 + 59 = 86399. Blanks around the text are accepted; empty fields, a
    // fourth field, a sign and a three-digit hour are not.
    const Case cases[] = {
        {"1:00:00", true, 3600},     {"01:00", true, 3600},  {" 23:59:59 ", true, 86399},
        {"0:0:0", true, 0},          {"12:30", true, 45000}, {"24:00:00", false, 0},
        {"1:60:00", false, 0},       {"1:00:60", false, 0},  {"1", false, 0},
        {"abc", false, 0},           {"", false, 0},         {"1:00:00:00", false, 0},
        {"1::00", false, 0},         {"1:00:", false, 0},    {"-1:00:00", false, 0},
        {"100:00", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        double value = -7;
        EXPECT_EQ(TextToTime(c.text, value), c.ok);
        if (c.ok)
        {
            EXPECT_DOUBLE_EQ(value, c.seconds / 86400.0);
        }
        else
        {
            EXPECT_EQ(value, -7) << "untouched";
        }
    }
}
