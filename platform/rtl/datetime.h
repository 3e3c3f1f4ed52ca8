// TDateTime and its routines: days since 1899-12-30 00:00 with the time of day as the
// fraction, as the ERP stores and formats it. For values before 1899-12-30 the integer part is
// the day and the fraction's absolute value is the time (-1.25 is 1899-12-29 06:00). Every
// routine rounds a value to the millisecond before it splits it into day and time, so
// 0.458333... is 11:00:00.000 and x.999999999 is the next day at 00:00. All routines are
// pure and may be called from any thread; Now/Date/Time and the local-offset routines read the
// process's TZ through the C library (localtime_r, mktime).
#pragma once

#include <cstdint>
#include <string>

#include "platform/rtl/format_settings.h"

namespace rtl {

using TDateTime = double;

// Serial of 1970-01-01 00:00.
inline constexpr TDateTime kUnixDateDelta = 25569.0;

// --- Encoding and decoding -----------------------------------------------------------------

// Years 1..9999, months 1..12, days 1..DaysInAMonth. Try* return false and leave `out` alone;
// the others raise EConvertError("Invalid argument to date encode").
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day);
// Hours 0..23, minutes and seconds 0..59, milliseconds 0..999. Try* returns false and leaves
// `out` alone; EncodeTime raises EConvertError("Invalid argument to time encode").
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
// The date with the time added away from zero (before 1899-12-30 the time is subtracted).
// Raises EConvertError with the date or the time message, whichever part is invalid.
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int msec);

// A day before 0001-01-01 decodes as 0/0/0, as the original. A NaN or infinite value, or one
// beyond a million years, raises EConvertError("Invalid date/time value") here and in every
// routine below that decodes.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec);
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec);

// --- Clock (local time of the machine, millisecond resolution) -------------------------------

TDateTime Now();
TDateTime Date();
TDateTime Time();

// --- Parts ---------------------------------------------------------------------------------

// The day at 00:00 and the time on day 0 (always >= 0), after rounding to the millisecond.
TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime dt);
int DayOf(TDateTime dt);
int MonthOf(TDateTime dt);
int YearOf(TDateTime dt);
int HourOf(TDateTime dt);
int MinuteOf(TDateTime dt);
int SecondOf(TDateTime dt);
int MilliSecondOf(TDateTime dt);

bool IsLeapYear(int year);
// Months outside 1..12 raise EArgumentOutOfRangeException.
int DaysInAMonth(int year, int month);
int DaysInMonth(int year, int month);
int DaysInMonth(TDateTime dt);

TDateTime StartOfTheMonth(TDateTime dt);
TDateTime EndOfTheMonth(TDateTime dt);  // last day, 23:59:59.999
TDateTime StartOfTheDay(TDateTime dt);
TDateTime EndOfTheDay(TDateTime dt);  // 23:59:59.999

// -1, 0 or 1 comparing only the days.
int CompareDate(TDateTime a, TDateTime b);
bool SameDate(TDateTime a, TDateTime b);

// --- Arithmetic ----------------------------------------------------------------------------

// Exact on the millisecond time line, across 1899-12-30 too; the result is rounded to the
// millisecond. An overflow of the 64-bit millisecond count raises EConvertError.
TDateTime IncDay(TDateTime dt, std::int64_t days = 1);
TDateTime IncHour(TDateTime dt, std::int64_t hours = 1);
TDateTime IncMinute(TDateTime dt, std::int64_t minutes = 1);
TDateTime IncSecond(TDateTime dt, std::int64_t seconds = 1);
TDateTime IncMilliSecond(TDateTime dt, std::int64_t msecs = 1);
// Same day of the month, clamped to the month's last day (31 Jan + 1 = 28/29 Feb); keeps the
// time. A result outside years 1..9999 raises EConvertError("Invalid argument to date encode").
TDateTime IncMonth(TDateTime dt, int months = 1);
TDateTime IncYear(TDateTime dt, int years = 1);

// Whole units of the absolute difference (DaysBetween of 1.9 days is 1).
std::int64_t DaysBetween(TDateTime a, TDateTime b);
std::int64_t HoursBetween(TDateTime a, TDateTime b);
std::int64_t MinutesBetween(TDateTime a, TDateTime b);
std::int64_t SecondsBetween(TDateTime a, TDateTime b);
std::int64_t MilliSecondsBetween(TDateTime a, TDateTime b);

// Whole seconds since 1970-01-01 00:00 (truncated toward zero), with no time zone applied.
std::int64_t DateTimeToUnix(TDateTime dt);
TDateTime UnixToDateTime(std::int64_t seconds);

// --- Text ----------------------------------------------------------------------------------

// Letters, case-insensitive: c, d, dd, ddd, dddd, ddddd, dddddd, m, mm, mmm, mmmm, yy, yyyy,
// h, hh, n, nn, s, ss, z, zzz, t, tt, am/pm, a/p, ampm; "/" and ":" give fs.DateSeparator and
// fs.TimeSeparator; '...' and "..." are copied as they are. An "m" run after an "h" run, with
// no other letter between, is minutes. Any other character is copied. An empty format is "c".
std::string FormatDateTime(const std::string& fmt, TDateTime dt,
                           const TFormatSettings& fs = DefaultFormatSettings());
// fs.ShortDateFormat; fs.LongTimeFormat; both, the time left out when it is 00:00:00.000.
std::string DateToStr(TDateTime dt, const TFormatSettings& fs = DefaultFormatSettings());
std::string TimeToStr(TDateTime dt, const TFormatSettings& fs = DefaultFormatSettings());
std::string DateTimeToStr(TDateTime dt, const TFormatSettings& fs = DefaultFormatSettings());

// Dates: day, month and year in the order of fs.ShortDateFormat, separated by
// fs.DateSeparator; a missing year is the current one; a one- or two-digit year falls in the
// century window of fs.TwoDigitYearCenturyWindow. Times: h[:n[:s[.z]]] with fs.TimeSeparator,
// the milliseconds after fs.DecimalSeparator or "." read as a number of milliseconds
// (".5" is 5 ms, as the original), and AM/PM (fs's strings or the English ones) before or
// after. Blanks are allowed around the parts; nothing else may follow. A date-and-time text
// is a date, then optionally a time, or a time alone.
// Try* return false and leave `out` alone; the Str* raise EConvertError
// "'<text>' is not a valid date" / "... valid time" / "... valid date and time"; the *Def
// return `def`.
bool TryStrToDate(const std::string& s, TDateTime& out,
                  const TFormatSettings& fs = DefaultFormatSettings());
bool TryStrToTime(const std::string& s, TDateTime& out,
                  const TFormatSettings& fs = DefaultFormatSettings());
bool TryStrToDateTime(const std::string& s, TDateTime& out,
                      const TFormatSettings& fs = DefaultFormatSettings());
TDateTime StrToDate(const std::string& s, const TFormatSettings& fs = DefaultFormatSettings());
TDateTime StrToTime(const std::string& s, const TFormatSettings& fs = DefaultFormatSettings());
TDateTime StrToDateTime(const std::string& s,
                        const TFormatSettings& fs = DefaultFormatSettings());
TDateTime StrToDateDef(const std::string& s, TDateTime def,
                       const TFormatSettings& fs = DefaultFormatSettings());
TDateTime StrToTimeDef(const std::string& s, TDateTime def,
                       const TFormatSettings& fs = DefaultFormatSettings());
TDateTime StrToDateTimeDef(const std::string& s, TDateTime def,
                           const TFormatSettings& fs = DefaultFormatSettings());

// --- ISO 8601 ------------------------------------------------------------------------------

// This machine's UTC offset in minutes (east positive: -180 in Brasília) at the local wall-clock
// time `localDt`. Raises EConvertError when the C library cannot place that time.
int LocalUTCOffsetMinutes(TDateTime localDt);

// "yyyy-mm-ddThh:nn:ss[.zzz]+hh:mm" with the wall-clock time as given and the offset written
// after it ("-03:00"; 0 gives "+00:00").
std::string DateTimeToISO8601(TDateTime dt, int utcOffsetMinutes, bool withMilliseconds = false);
// "yyyy-mm-ddThh:nn:ss.zzzZ" for UTC input; for local input the "Z" becomes this machine's
// offset at that time ("-03:00"), and stays "Z" where that offset is zero.
std::string DateToISO8601(TDateTime dt, bool inputIsUTC = true);

// Reads "yyyy-mm-dd", optionally followed by "Thh:nn", ":ss" and a fraction of a second
// (truncated to the millisecond), then optionally "Z", "+hh:mm", "-hh:mm" or "+hhmm".
// On success `dt` is the wall-clock time as written, *offsetMinutes the offset (0 when there is
// none) and *hasOffset whether the text carried one. On failure returns false and leaves all
// outputs alone.
bool TryISO8601ToDate(const std::string& s, TDateTime& dt, int* offsetMinutes = nullptr,
                      bool* hasOffset = nullptr);
// The instant in UTC, or in this machine's local time when returnUTC is false; a text without
// an offset is taken as UTC. Raises EConvertError("'<text>' is not a valid ISO8601 date").
TDateTime ISO8601ToDate(const std::string& s, bool returnUTC = true);

}  // namespace rtl
