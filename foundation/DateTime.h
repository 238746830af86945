#pragma once
// The date-time value that records, saved data and other servers carry: a
// double counting days since 1899-12-30 00:00, the fraction being the time of
// day, in local time. Before that day the whole part is negative and the
// fraction still counts forward from midnight (-1.25 is 1899-12-29 06:00).
// Valid values lie from 0001-01-01 to 9999-12-31; every conversion and text
// here lives in this one place.
#include <ctime>
#include <string>

struct DateTimeParts
{
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MilliSecond = 0;
};

// 25569.0: the Unix epoch as a date-time value.
constexpr double kUnixEpochDateTime = 25569.0;

// Builds the value; false (and `out` untouched) for a field out of range.
bool TryEncodeDateTime(const DateTimeParts& parts, double& out);
// As TryEncodeDateTime; throws std::out_of_range for a field out of range.
double EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int milliSecond = 0);
// Splits the value, rounded to the millisecond; false for a value outside the
// valid range (or not a number).
bool DecodeDateTime(double value, DateTimeParts& out);

// The present local time: the local clock's, or the value of the source a
// test has set.
double DateTimeNow();
using DateTimeSource = double (*)();
// Tests fix the present with their own source; null gives the clock's back.
void SetDateTimeSource(DateTimeSource source);
// A calendar time as local date-time, and back (the local zone of the process;
// a back conversion of an invalid value gives -1).
double UnixTimeToDateTime(time_t t);
time_t DateTimeToUnixTime(double value);

// "%d-%02d-%02dT%02d:%02d:%02d"; "" for an invalid value.
std::string FormatDateTimeISO(double value);
// "%d-%d-%d %d:%d:%d" (no leading zeros); "" for an invalid value.
std::string FormatDateTimeStr(double value);
// The time of day in the locale's time format; "" when it cannot be converted.
std::string FormatTimeStr(double value);
// The class library's text-to-time conversion, for times written
// "hours:minutes" or "hours:minutes:seconds" (hours 0 .. 23, minutes and
// seconds 0 .. 59, blanks around the text allowed): the time of day as a
// fraction of a day. False, and `out` untouched, for any other text.
bool TextToTime(const std::string& text, double& out);
