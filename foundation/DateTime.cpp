/*
 * Converts between a date-time double, its calendar fields, Unix time and text. TryEncodeDateTime
 * checks the fields and builds the value from a day number; DecodeDateTime splits it again, and
 * the formatters and DateTimeToUnixTime start from that split, so they refuse the same values. The
 * Unix conversions depend on the process's time zone. DateTimeNow reads the clock unless a source
 * is set, and that pointer is shared by all threads.
 */
#include "DateTime.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace
{
constexpr long long kMsPerDay = 86400000LL;

// Days from 1970-01-01 to a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from 1 March, which puts the leap day at the very end; January and
    // February therefore belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day of the year from 1 March: 0 for 1 March itself and 306 for 1 January.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of
// it, day 306 of the year, month index 10. That gives 1 January of 369 + 1600 + 1 = 1970.
void CivilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Days from 1970-01-01 to 1899-12-30.
const long long kDayZero = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; TryEncodeDateTime tests it before calling.
int DaysInMonth(int y, int m)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ToTm(double value, tm& t)
{
    DateTimeParts p;
    if (!DecodeDateTime(value, p))
        return false;
    t = tm{};
    t.tm_year = p.Year - 1900;
    t.tm_mon = p.Month - 1;
    t.tm_mday = p.Day;
    t.tm_hour = p.Hour;
    t.tm_min = p.Minute;
    t.tm_sec = p.Second;
    // Lets mktime work out whether daylight saving time applies. Milliseconds have no place in tm
    // and are dropped.
    t.tm_isdst = -1;
    return true;
}
} // namespace

bool TryEncodeDateTime(const DateTimeParts& p, double& out)
{
    if (p.Year < 1 || p.Year > 9999 || p.Month < 1 || p.Month > 12 || p.Day < 1 ||
        p.Day > DaysInMonth(p.Year, p.Month) || p.Hour < 0 || p.Hour > 23 || p.Minute < 0 || p.Minute > 59 ||
        p.Second < 0 || p.Second > 59 || p.MilliSecond < 0 || p.MilliSecond > 999)
        return false;
    // kDayZero is -25569, so 1970-01-01 gives 0 + 25569.
    const double date = static_cast<double>(
        DaysFromCivil(p.Year, static_cast<unsigned>(p.Month), static_cast<unsigned>(p.Day)) - kDayZero);
    const double time =
        static_cast<double>(((p.Hour * 60LL + p.Minute) * 60 + p.Second) * 1000 + p.MilliSecond) / kMsPerDay;
    // Before day zero the fraction still counts forward from midnight.
    out = date < 0 ? date - time : date + time;
    return true;
}

double EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int milliSecond)
{
    double value;
    if (!TryEncodeDateTime(DateTimeParts{year, month, day, hour, minute, second, milliSecond}, value))
        throw std::out_of_range("date-time field out of range");
    return value;
}

bool DecodeDateTime(double value, DateTimeParts& out)
{
    // 0001-01-01 and the end of 9999-12-31.
    static const double kMin = static_cast<double>(DaysFromCivil(1, 1, 1) - kDayZero);
    static const double kMax = static_cast<double>(DaysFromCivil(10000, 1, 1) - kDayZero);
    // The lower limit is one day below kMin because negative values count their fraction away from
    // zero: 18:00 on the first valid day is kMin - 0.75. Only kMin - 1 is the day before.
    if (!std::isfinite(value) || value <= kMin - 1 || value >= kMax)
        return false;
    double whole;
    // Both parts carry the sign of the value. For -1.25 they are -1 and -0.25, and the absolute
    // fraction gives 21600000 ms, which is 06:00.
    const double frac = std::modf(value, &whole);
    long long days = static_cast<long long>(whole);
    long long ms = std::llround(std::fabs(frac) * kMsPerDay);
    if (ms >= kMsPerDay)
    {
        // Rounded up to the next midnight.
        ms -= kMsPerDay;
        ++days;
    }
    DateTimeParts p;
    CivilFromDays(days + kDayZero, p.Year, p.Month, p.Day);
    // Rounding up just below the upper limit can reach year 10000, so the year is tested again.
    if (p.Year < 1 || p.Year > 9999)
        return false;
    p.Hour = static_cast<int>(ms / 3600000);
    p.Minute = static_cast<int>(ms / 60000 % 60);
    p.Second = static_cast<int>(ms / 1000 % 60);
    p.MilliSecond = static_cast<int>(ms % 1000);
    out = p;
    return true;
}

double UnixTimeToDateTime(time_t t)
{
    tm local;
    if (!localtime_r(&t, &local))
        return 0.0;
    // Stays 0.0 when the fields are refused, since TryEncodeDateTime then leaves it alone.
    double value = 0.0;
    TryEncodeDateTime(DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, local.tm_sec, 0},
                      value);
    return value;
}

namespace
{
std::atomic<DateTimeSource> g_DateTimeSource{nullptr};
} // namespace

void SetDateTimeSource(DateTimeSource source)
{
    g_DateTimeSource.store(source);
}

double DateTimeNow()
{
    if (const DateTimeSource source = g_DateTimeSource.load())
        return source();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    const time_t secs = static_cast<time_t>(ms / 1000);
    tm local;
    localtime_r(&secs, &local);
    double value = 0.0;
    TryEncodeDateTime(DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                    local.tm_min, local.tm_sec, static_cast<int>(ms % 1000)},
                      value);
    return value;
}

time_t DateTimeToUnixTime(double value)
{
    // The result -1 is also the genuine time one second before the Unix epoch, so it does not
    // prove a failure.
    tm t;
    if (!ToTm(value, t))
        return static_cast<time_t>(-1);
    return mktime(&t);
}

std::string FormatDateTimeISO(double value)
{
    DateTimeParts p;
    if (!DecodeDateTime(value, p))
        return std::string();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02dT%02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour, p.Minute,
                  p.Second);
    return buf;
}

std::string FormatDateTimeStr(double value)
{
    DateTimeParts p;
    if (!DecodeDateTime(value, p))
        return std::string();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%d-%d %d:%d:%d", p.Year, p.Month, p.Day, p.Hour, p.Minute, p.Second);
    return buf;
}

std::string FormatTimeStr(double value)
{
    tm t;
    if (!ToTm(value, t))
        return std::string();
    char buf[64];
    // strftime returns 0 when the text does not fit, which gives an empty string.
    const size_t n = std::strftime(buf, sizeof buf, "%X", &t);
    return std::string(buf, n);
}

bool TextToTime(const std::string& text, double& out)
{
    size_t i = 0;
    size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    while (end > i && text[end - 1] == ' ')
        --end;
    // Seconds stay 0 when the text has only two fields.
    int parts[3] = {0, 0, 0};
    int count = 0;
    while (i < end)
    {
        // Refuses a fourth field before it could be written past the array.
        if (count == 3)
            return false;
        size_t digits = 0;
        int value = 0;
        // At most two digits are taken, so in "123:00" the 3 stands where a colon must be and the
        // text is refused.
        while (i < end && text[i] >= '0' && text[i] <= '9' && digits < 2)
        {
            value = value * 10 + (text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0)
            return false;
        parts[count++] = value;
        if (i < end)
        {
            if (text[i] != ':')
                return false;
            ++i;
            // A colon must be followed by another field, so "12:" is refused.
            if (i == end)
                return false;
        }
    }
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return false;
    // "6:30" gives (21600 + 1800) / 86400, about 0.2708.
    out = (parts[0] * 3600 + parts[1] * 60 + parts[2]) / 86400.0;
    return true;
}
