#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

namespace rtl {
namespace {

// Serials and weekdays below come from the calendar: Python's datetime, days since
// 1899-12-30 and isoweekday; Unix times from calendar.timegm.
constexpr double kMs = 1.0 / 86400000.0;

std::string Show(TDateTime dt) {
  int y, m, d, h, n, s, z;
  DecodeDateTime(dt, y, m, d, h, n, s, z);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d (%.12g)", y, m, d, h, n, s,
                z, dt);
  return buf;
}

TEST(DateTime, EncodeAndDecodeAgreeWithTheCalendar) {
  struct Case {
    int y, m, d, h, n, s, z;
    double serial;
    int weekday;  // 1 = Sunday
  };
  const Case kCases[] = {
      {1, 1, 1, 0, 0, 0, 0, -693593, 2},
      {1899, 12, 29, 0, 0, 0, 0, -1, 6},
      {1899, 12, 29, 6, 0, 0, 0, -1.25, 6},  // time taken away from a negative day
      {1899, 12, 30, 0, 0, 0, 0, 0, 7},
      {1899, 12, 30, 12, 0, 0, 0, 0.5, 7},
      {1899, 12, 31, 18, 0, 0, 0, 1.75, 1},
      {1900, 2, 28, 0, 0, 0, 0, 60, 4},
      {1900, 3, 1, 0, 0, 0, 0, 61, 5},  // 1900 has no 29 February
      {1970, 1, 1, 0, 0, 0, 0, 25569, 5},
      {2000, 2, 29, 0, 0, 0, 0, 36585, 3},
      {2000, 3, 1, 0, 0, 0, 0, 36586, 4},
      {2024, 2, 29, 0, 0, 0, 0, 45351, 5},
      {2024, 2, 29, 11, 0, 0, 0, 45351 + 11.0 / 24, 5},
      {2024, 3, 1, 0, 0, 0, 0, 45352, 6},
      {9999, 12, 31, 23, 59, 59, 999, 2958465 + 86399999 * kMs, 6},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d) +
                 " " + std::to_string(c.h) + "h");
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.y, c.m, c.d, c.h, c.n, c.s, c.z), c.serial);
    if (c.h == 0) {
      EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial);
    }
    int y, m, d, h, n, s, z;
    DecodeDateTime(c.serial, y, m, d, h, n, s, z);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(z, c.z);
    EXPECT_EQ(DayOfWeek(c.serial), c.weekday);
  }
}

TEST(DateTime, DecodeRoundsBinaryFractionsToTheMillisecond) {
  struct Case {
    double dt;
    int y, m, d, h, n, s, z;
  };
  const Case kCases[] = {
      {11.0 / 24, 1899, 12, 30, 11, 0, 0, 0},
      {45351 + 11.0 / 24, 2024, 2, 29, 11, 0, 0, 0},
      {0.1, 1899, 12, 30, 2, 24, 0, 0},
      {1.0 / 3, 1899, 12, 30, 8, 0, 0, 0},
      {45351.99999999, 2024, 2, 29, 23, 59, 59, 999},   // 86399999.1 ms
      {45351.999999999, 2024, 3, 1, 0, 0, 0, 0},        // 86399999.9 ms: the next day
      {-1.999999999, 1899, 12, 28, 0, 0, 0, 0},         // the same carry below zero
      {-0.5, 1899, 12, 30, 12, 0, 0, 0},                // day 0 with the fraction's size
      {-693594, 0, 0, 0, 0, 0, 0, 0},                   // before 0001-01-01
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.dt);
    int y, m, d, h, n, s, z;
    DecodeDateTime(c.dt, y, m, d, h, n, s, z);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(s, c.s);
    EXPECT_EQ(z, c.z);
  }

  // Every second of a day written as a sum of binary fractions, as the ERP's code does.
  int wrong = 0;
  for (int t = 0; t < 86400 && wrong < 5; ++t) {
    const int h0 = t / 3600, n0 = t / 60 % 60, s0 = t % 60;
    const double dt = 45351 + h0 / 24.0 + n0 / 1440.0 + s0 / 86400.0;
    int h, n, s, z;
    DecodeTime(dt, h, n, s, z);
    if (h != h0 || n != n0 || s != s0 || z != 0) {
      ++wrong;
      ADD_FAILURE() << t << " s decodes as " << h << ":" << n << ":" << s << "." << z;
    }
  }

  const double dt = 45351 + 11.0 / 24;
  EXPECT_EQ(YearOf(dt), 2024);
  EXPECT_EQ(MonthOf(dt), 2);
  EXPECT_EQ(DayOf(dt), 29);
  EXPECT_EQ(HourOf(dt), 11);
  EXPECT_EQ(MinuteOf(dt), 0);
  EXPECT_EQ(SecondOf(dt), 0);
  EXPECT_EQ(MilliSecondOf(EncodeTime(0, 0, 1, 7)), 7);
  EXPECT_THROW(YearOf(std::numeric_limits<double>::quiet_NaN()), EConvertError);
  EXPECT_THROW(YearOf(1e300), EConvertError);
}

TEST(DateTime, InvalidPartsAreRejected) {
  struct DateCase {
    int y, m, d;
  };
  const DateCase kDates[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 2, 30}, {2024, 4, 31},
                             {2024, 1, 0},  {2024, 0, 1},  {2024, 13, 1}, {0, 1, 1},
                             {-1, 1, 1},    {10000, 1, 1}};
  for (const DateCase& c : kDates) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    TDateTime out = 123;
    EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, out));
    EXPECT_EQ(out, 123);
    try {
      EncodeDate(c.y, c.m, c.d);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, "Invalid argument to date encode");
    }
    EXPECT_THROW(EncodeDateTime(c.y, c.m, c.d, 0, 0, 0, 0), EConvertError);
  }

  struct TimeCase {
    int h, n, s, z;
  };
  const TimeCase kTimes[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0},
                             {0, 0, 0, 1000}, {-1, 0, 0, 0}, {0, 0, 0, -1}};
  for (const TimeCase& c : kTimes) {
    SCOPED_TRACE(std::to_string(c.h) + ":" + std::to_string(c.n) + ":" + std::to_string(c.s) +
                 "." + std::to_string(c.z));
    TDateTime out = 123;
    EXPECT_FALSE(TryEncodeTime(c.h, c.n, c.s, c.z, out));
    EXPECT_EQ(out, 123);
    try {
      EncodeDateTime(2024, 2, 29, c.h, c.n, c.s, c.z);
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, "Invalid argument to time encode");
    }
  }
}

TEST(DateTime, MonthLengthsAndLeapYears) {
  struct Case {
    int y, m, days;
  };
  const Case kCases[] = {{1900, 2, 28}, {2000, 2, 29}, {2023, 2, 28}, {2024, 2, 29},
                         {2100, 2, 28}, {1600, 2, 29}, {2024, 4, 30}, {2024, 12, 31},
                         {1, 1, 31}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m));
    EXPECT_EQ(DaysInAMonth(c.y, c.m), c.days);
    EXPECT_EQ(DaysInMonth(c.y, c.m), c.days);
    EXPECT_EQ(DaysInMonth(EncodeDate(c.y, c.m, 1)), c.days);
    if (c.m == 2) {
      EXPECT_EQ(IsLeapYear(c.y), c.days == 29);
    }
  }
  EXPECT_THROW(DaysInAMonth(2024, 13), EArgumentOutOfRangeException);
  EXPECT_THROW(DaysInAMonth(2024, 0), EArgumentOutOfRangeException);
}

TEST(DateTime, IncMonthClampsToTheMonthEndAndKeepsTheTime) {
  struct Case {
    int y, m, d, months;
    int ey, em, ed;
  };
  const Case kCases[] = {
      {2024, 1, 31, 1, 2024, 2, 29},   {2023, 1, 31, 1, 2023, 2, 28},
      {2024, 3, 31, -1, 2024, 2, 29},  {2024, 5, 31, 1, 2024, 6, 30},
      {2024, 12, 15, 1, 2025, 1, 15},  {2024, 1, 15, -13, 2022, 12, 15},
      {2024, 1, 31, -1, 2023, 12, 31}, {2024, 1, 31, 25, 2026, 2, 28},
      {2024, 1, 31, 12, 2025, 1, 31},  {1899, 12, 29, 1, 1900, 1, 29},  // crosses serial 0
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d) +
                 " + " + std::to_string(c.months));
    const TDateTime got = IncMonth(EncodeDateTime(c.y, c.m, c.d, 6, 30, 15, 250), c.months);
    EXPECT_DOUBLE_EQ(got, EncodeDateTime(c.ey, c.em, c.ed, 6, 30, 15, 250)) << Show(got);
  }
  EXPECT_DOUBLE_EQ(IncMonth(-1.25), 30.25);  // 1899-12-29 06:00 -> 1900-01-29 06:00
  EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29)), EncodeDate(2025, 2, 28));
  EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29), -4), EncodeDate(2020, 2, 29));
  EXPECT_THROW(IncMonth(EncodeDate(9999, 12, 1)), EConvertError);
  EXPECT_THROW(IncYear(EncodeDate(1, 1, 1), -1), EConvertError);
}

TEST(DateTime, IncrementsAreExactAcrossSerialZero) {
  using Inc = std::function<TDateTime(TDateTime)>;
  struct Case {
    const char* name;
    Inc inc;
    TDateTime from, expected;
  };
  const Case kCases[] = {
      // Adding to the serial would give 0.75 (1899-12-30 18:00) for the second row.
      {"IncDay +1", [](TDateTime t) { return IncDay(t); }, -1.25, 0.25},
      {"IncDay +2", [](TDateTime t) { return IncDay(t, 2); }, -1.25, 1.25},
      {"IncDay -1", [](TDateTime t) { return IncDay(t, -1); }, 0.25, -1.25},
      {"IncDay +36500", [](TDateTime t) { return IncDay(t, 36500); }, 45351, 81851},
      {"IncHour +24", [](TDateTime t) { return IncHour(t, 24); }, -1.25, 0.25},
      {"IncHour -6", [](TDateTime t) { return IncHour(t, -6); }, 0, -1.75},
      {"IncMinute +1", [](TDateTime t) { return IncMinute(t); },
       EncodeDateTime(2024, 2, 28, 23, 59, 0, 0), 45351},
      {"IncSecond +1", [](TDateTime t) { return IncSecond(t); },
       EncodeDateTime(2024, 12, 31, 23, 59, 59, 0), EncodeDate(2025, 1, 1)},
      {"IncSecond -86400", [](TDateTime t) { return IncSecond(t, -86400); }, 45351.5, 45350.5},
      {"IncMilliSecond +1", [](TDateTime t) { return IncMilliSecond(t); },
       EncodeDateTime(2024, 2, 29, 23, 59, 59, 999), 45352},
      {"IncMilliSecond -1", [](TDateTime t) { return IncMilliSecond(t, -1); }, 0,
       -1 - 86399999 * kMs},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const TDateTime got = c.inc(c.from);
    EXPECT_DOUBLE_EQ(got, c.expected) << Show(got);
  }
  EXPECT_THROW(IncDay(45351, INT64_MAX / 1000), EConvertError);
}

TEST(DateTime, BetweenCountsWholeUnitsOfTheAbsoluteDifference) {
  struct Case {
    TDateTime a, b;
    std::int64_t days, hours, minutes, seconds, msecs;
  };
  const Case kCases[] = {
      {0, 1.9, 1, 45, 2736, 164160, 164160000},
      {1.9, 0, 1, 45, 2736, 164160, 164160000},
      // 1899-12-29 06:00 to 1899-12-30 18:00 is a day and a half, not two days.
      {-1.25, 0.75, 1, 36, 2160, 129600, 129600000},
      // Subtracting the binary fractions gives 0.99999... s.
      {EncodeTime(10, 59, 59, 0), EncodeTime(11, 0, 0, 0), 0, 0, 0, 1, 1000},
      {45351, 45351 + 999 * kMs, 0, 0, 0, 0, 999},
      {EncodeDate(2000, 1, 1), EncodeDate(2024, 2, 29), 8825, 211800, 12708000, 762480000,
       762480000000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Show(c.a) + " / " + Show(c.b));
    EXPECT_EQ(DaysBetween(c.a, c.b), c.days);
    EXPECT_EQ(HoursBetween(c.a, c.b), c.hours);
    EXPECT_EQ(MinutesBetween(c.a, c.b), c.minutes);
    EXPECT_EQ(SecondsBetween(c.a, c.b), c.seconds);
    EXPECT_EQ(MilliSecondsBetween(c.a, c.b), c.msecs);
  }
}

TEST(DateTime, DayAndMonthBoundsAndComparison) {
  struct Case {
    TDateTime dt, dateOf, timeOf, startMonth, endMonth, endDay;
  };
  const Case kCases[] = {
      {45332 + 0.625, 45332, 0.625, 45323, 45351 + 86399999 * kMs,
       45332 + 86399999 * kMs},  // 2024-02-10 15:00
      {-1.25, -1, 0.25, -29, 1 + 86399999 * kMs, -1 - 86399999 * kMs},  // 1899-12-29 06:00
      {41, 41, 0, 33, 60 + 86399999 * kMs, 41 + 86399999 * kMs},        // 1900-02-09
      {45351.999999999, 45352, 0, 45352, 45382 + 86399999 * kMs, 45352 + 86399999 * kMs},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Show(c.dt));
    EXPECT_DOUBLE_EQ(DateOf(c.dt), c.dateOf);
    EXPECT_DOUBLE_EQ(StartOfTheDay(c.dt), c.dateOf);
    EXPECT_DOUBLE_EQ(TimeOf(c.dt), c.timeOf);
    EXPECT_DOUBLE_EQ(StartOfTheMonth(c.dt), c.startMonth);
    EXPECT_DOUBLE_EQ(EndOfTheMonth(c.dt), c.endMonth);
    EXPECT_DOUBLE_EQ(EndOfTheDay(c.dt), c.endDay);
  }

  struct CompareCase {
    TDateTime a, b;
    int expected;
  };
  const CompareCase kCompare[] = {
      {45351, 45351.99, 0}, {45351.999999999, 45352, 0}, {-1.25, -1, 0},  {-0.5, 0.5, 0},
      {-1.25, 0.25, -1},    {45352, 45351.5, 1},         {-1.75, -1.25, 0}};
  for (const CompareCase& c : kCompare) {
    SCOPED_TRACE(Show(c.a) + " / " + Show(c.b));
    EXPECT_EQ(CompareDate(c.a, c.b), c.expected);
    EXPECT_EQ(CompareDate(c.b, c.a), -c.expected);
    EXPECT_EQ(SameDate(c.a, c.b), c.expected == 0);
  }
}

TEST(DateTime, UnixSecondsAreUtcAgnostic) {
  struct Case {
    TDateTime dt;
    std::int64_t unix;
  };
  const Case kCases[] = {
      {25569, 0},
      {EncodeDateTime(2024, 2, 29, 10, 20, 30, 0), 1709202030},
      {EncodeDateTime(1969, 12, 31, 23, 59, 59, 0), -1},
      {EncodeDate(1, 1, 1), -62135596800},
      {EncodeDateTime(2024, 2, 29, 10, 20, 30, 999), 1709202030},  // truncated
      {EncodeDateTime(1969, 12, 31, 23, 59, 58, 500), -1},          // toward zero
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Show(c.dt));
    EXPECT_EQ(DateTimeToUnix(c.dt), c.unix);
    if (MilliSecondOf(c.dt) == 0) {
      EXPECT_DOUBLE_EQ(UnixToDateTime(c.unix), c.dt);
    }
  }
}

TEST(DateTime, FormatDateTimeLetters) {
  const TDateTime leap = EncodeDateTime(2024, 2, 29, 14, 7, 9, 45);  // a Thursday
  const TDateTime midnight = EncodeDate(2024, 3, 1);                  // a Friday
  struct Case {
    const char* fmt;
    TDateTime dt;
    const char* expected;
  };
  const Case kCases[] = {
      {"dd/mm/yyyy", leap, "29/02/2024"},
      {"DD/MM/YYYY", leap, "29/02/2024"},
      {"d/m/yy", leap, "29/2/24"},
      {"d/m/y", EncodeDate(1, 1, 1), "1/1/01"},
      {"yyyy", EncodeDate(1, 1, 1), "0001"},
      {"yyyymmddhhnnss", leap, "20240229140709"},
      {"yyyy-mm-dd hh:nn:ss.zzz", leap, "2024-02-29 14:07:09.045"},
      {"z|zz|zzz", leap, "45|45|045"},
      {"h:n:s", EncodeTime(4, 5, 6, 0), "4:5:6"},
      // "m" after an hour is minutes; separators and quoted text do not break the link,
      // another letter does.
      {"hh:mm", leap, "14:07"},
      {"HH:MM:SS", leap, "14:07:09"},
      {"h:m", leap, "14:7"},
      {"hhmmss", leap, "140709"},
      {"hh'h'mm", leap, "14h07"},
      {"mm/yyyy hh:mm", leap, "02/2024 14:07"},
      {"hh:ss:mm", leap, "14:09:02"},
      {"mmm mmmm MMMM", leap, "fev fevereiro fevereiro"},
      {"dddd, d 'de' mmmm", midnight, "sexta-feira, 1 de março"},
      {"ddd dddd", leap, "qui quinta-feira"},
      {"ddd", EncodeDate(2024, 6, 1), "sáb"},
      {"ddd", EncodeDate(2024, 6, 2), "dom"},
      {"ddddd", leap, "29/02/2024"},
      {"dddddd", leap, "quinta-feira, 29 de fevereiro de 2024"},
      {"c", leap, "29/02/2024 14:07:09"},
      {"c", midnight, "01/03/2024"},
      {"c", midnight + kMs, "01/03/2024 00:00:00"},
      {"", leap, "29/02/2024 14:07:09"},
      {"t|tt", leap, "14:07|14:07:09"},
      {"hh:nn am/pm", leap, "02:07 pm"},
      {"h:nn AM/PM", leap, "2:07 PM"},
      {"h:nn AM/PM", midnight, "12:00 AM"},
      {"h AM/PM", midnight + 0.5, "12 PM"},
      {"h a/p", leap, "2 p"},
      {"h ampm", leap, "2 PM"},
      {"hh 'am/pm'", leap, "14 am/pm"},  // quoted: no 12-hour clock
      {"\"dia\" d", leap, "dia 29"},
      {"'dd/mm' dd", leap, "dd/mm 29"},
      {"'aberto", leap, "aberto"},
      {"x-q", leap, "x-q"},
      {"dd/mm/yyyy hh:nn", -1.25, "29/12/1899 06:00"},
      {"dd/mm/yyyy hh:nn:ss.zzz", 45351.999999999, "01/03/2024 00:00:00.000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.fmt) + " of " + Show(c.dt));
    EXPECT_EQ(FormatDateTime(c.fmt, c.dt), c.expected);
  }

  TFormatSettings fs;
  fs.DateSeparator = '-';
  fs.TimeSeparator = '.';
  EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", leap, fs), "29-02-2024 14.07");
  // A short date format that names itself expands once and stops.
  fs.ShortDateFormat = "ddddd|dd";
  EXPECT_EQ(FormatDateTime("ddddd", leap, fs), "|29");
}

TEST(DateTime, ToStrUsesTheSettingsAndDropsMidnight) {
  const TDateTime leap = EncodeDateTime(2024, 2, 29, 14, 7, 9, 45);
  EXPECT_EQ(DateToStr(leap), "29/02/2024");
  EXPECT_EQ(TimeToStr(leap), "14:07:09");
  EXPECT_EQ(DateTimeToStr(leap), "29/02/2024 14:07:09");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 1)), "01/03/2024");
  EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 1) + kMs), "01/03/2024 00:00:00");
  const TFormatSettings inv = TFormatSettings::Invariant();
  EXPECT_EQ(DateToStr(leap, inv), "2024-02-29");
}

int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_year + 1900;
}

enum class Kind { Date, Time, DateTime };

struct ParseCase {
  Kind kind;
  std::string text;
  std::optional<TDateTime> expected;  // nullopt: invalid
};

void CheckParse(const ParseCase& c, const TFormatSettings& fs) {
  SCOPED_TRACE("\"" + c.text + "\"");
  TDateTime out = -7;
  bool ok = false;
  switch (c.kind) {
    case Kind::Date: ok = TryStrToDate(c.text, out, fs); break;
    case Kind::Time: ok = TryStrToTime(c.text, out, fs); break;
    case Kind::DateTime: ok = TryStrToDateTime(c.text, out, fs); break;
  }
  ASSERT_EQ(ok, c.expected.has_value());
  if (ok) {
    EXPECT_DOUBLE_EQ(out, *c.expected) << Show(out);
  } else {
    EXPECT_EQ(out, -7);
  }
}

TEST(DateTime, ParsesTextsWithTheBrazilianSettings) {
  const double t140709 = EncodeTime(14, 7, 9, 0);
  const ParseCase kCases[] = {
      {Kind::Date, "15/03/2024", 45366},
      {Kind::Date, "15/3/24", 45366},  // the century window keeps 24 in 2024 until 2074
      {Kind::Date, "1/1/99", 36161},   // and 99 in 1999 until 2049
      {Kind::Date, "15/03/0024", EncodeDate(24, 3, 15)},  // four digits: taken as written
      {Kind::Date, " 15 / 03 / 2024 ", 45366},
      {Kind::Date, "15/03/2024/", 45366},
      {Kind::Date, "15/03", EncodeDate(ThisYear(), 3, 15)},
      {Kind::Date, "29/02/2024", 45351},
      {Kind::Date, "29/02/2023", std::nullopt},
      {Kind::Date, "", std::nullopt},
      {Kind::Date, "   ", std::nullopt},
      {Kind::Date, "abc", std::nullopt},
      {Kind::Date, "15-03-2024", std::nullopt},
      {Kind::Date, "32/01/2024", std::nullopt},
      {Kind::Date, "15/13/2024", std::nullopt},
      {Kind::Date, "15//2024", std::nullopt},
      {Kind::Date, "15/03/2024x", std::nullopt},
      {Kind::Date, "15/03/20245", std::nullopt},
      {Kind::Date, "15/03/2024 14:07", std::nullopt},
      {Kind::Time, "14:07", EncodeTime(14, 7, 0, 0)},
      {Kind::Time, "14:07:09", t140709},
      {Kind::Time, "14:07:09.123", EncodeTime(14, 7, 9, 123)},
      {Kind::Time, "14:07:09,123", EncodeTime(14, 7, 9, 123)},
      {Kind::Time, "14:07:09.5", EncodeTime(14, 7, 9, 5)},  // a count of milliseconds
      {Kind::Time, "14", EncodeTime(14, 0, 0, 0)},
      {Kind::Time, " 14 : 07 ", EncodeTime(14, 7, 0, 0)},
      {Kind::Time, "2:07 PM", EncodeTime(14, 7, 0, 0)},
      {Kind::Time, "2:07pm", EncodeTime(14, 7, 0, 0)},
      {Kind::Time, "PM 2:07", EncodeTime(14, 7, 0, 0)},
      {Kind::Time, "12:00 AM", 0},
      {Kind::Time, "12:30 PM", EncodeTime(12, 30, 0, 0)},
      {Kind::Time, "", std::nullopt},
      {Kind::Time, "25:00", std::nullopt},
      {Kind::Time, "14:60", std::nullopt},
      {Kind::Time, "14:07:60", std::nullopt},
      {Kind::Time, "14:07:09.1234", std::nullopt},
      {Kind::Time, "14:07:09.", std::nullopt},
      {Kind::Time, "14:", std::nullopt},
      {Kind::Time, ":07", std::nullopt},
      {Kind::Time, "13:00 PM", std::nullopt},
      {Kind::Time, "0:30 AM", std::nullopt},
      {Kind::Time, "14:07x", std::nullopt},
      {Kind::DateTime, "15/03/2024 14:07:09", 45366 + t140709},
      {Kind::DateTime, "15/03/2024", 45366},
      {Kind::DateTime, "15/03/24 2:07:09 PM", 45366 + t140709},
      {Kind::DateTime, "29/12/1899 06:00", -1.25},
      {Kind::DateTime, "14:07:09", t140709},
      {Kind::DateTime, "", std::nullopt},
      {Kind::DateTime, "lixo", std::nullopt},
      {Kind::DateTime, "15/03/2024 25:00", std::nullopt},
      {Kind::DateTime, "15/03/2024 14:07 lixo", std::nullopt},
  };
  const TFormatSettings fs = TFormatSettings::Brazil();
  for (const ParseCase& c : kCases) CheckParse(c, fs);
}

TEST(DateTime, DateOrderComesFromTheShortDateFormat) {
  TFormatSettings us;
  us.ShortDateFormat = "mm/dd/yyyy";
  us.DecimalSeparator = '.';
  for (const ParseCase& c : {
           ParseCase{Kind::Date, "03/15/2024", 45366},
           ParseCase{Kind::Date, "3/15", EncodeDate(ThisYear(), 3, 15)},
           ParseCase{Kind::Date, "15/03/2024", std::nullopt},
           ParseCase{Kind::Time, "14:07:09,123", std::nullopt},
       })
    CheckParse(c, us);
  const TFormatSettings iso = TFormatSettings::Invariant();
  for (const ParseCase& c : {
           ParseCase{Kind::Date, "2024-03-15", 45366},
           ParseCase{Kind::Date, "03-15", EncodeDate(ThisYear(), 3, 15)},
           ParseCase{Kind::Date, "15/03/2024", std::nullopt},
       })
    CheckParse(c, iso);
}

TEST(DateTime, ParseErrorsNameTheText) {
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case kCases[] = {
      {[] { StrToDate("31/02/2024"); }, "'31/02/2024' is not a valid date"},
      {[] { StrToTime("25:00"); }, "'25:00' is not a valid time"},
      {[] { StrToDateTime("x"); }, "'x' is not a valid date and time"},
      {[] { ISO8601ToDate("2024-02-29T10"); }, "'2024-02-29T10' is not a valid ISO8601 date"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message, c.message);
    }
  }
  EXPECT_EQ(StrToDate("15/03/2024"), 45366);
  EXPECT_EQ(StrToDateDef("x", 5), 5);
  EXPECT_EQ(StrToDateDef("15/03/2024", 5), 45366);
  EXPECT_EQ(StrToTimeDef("x", 0.5), 0.5);
  EXPECT_EQ(StrToDateTimeDef("x", 7), 7);
  EXPECT_DOUBLE_EQ(StrToDateTime("15/03/2024 12:00"), 45366.5);
}

TEST(DateTime, Iso8601Writing) {
  const TDateTime leap = EncodeDateTime(2024, 2, 29, 10, 20, 30, 45);
  struct Case {
    TDateTime dt;
    int offset;
    bool ms;
    const char* expected;
  };
  const Case kCases[] = {
      {leap, -180, false, "2024-02-29T10:20:30-03:00"},
      {leap, -180, true, "2024-02-29T10:20:30.045-03:00"},
      {leap, 0, false, "2024-02-29T10:20:30+00:00"},
      {leap, 330, false, "2024-02-29T10:20:30+05:30"},
      {leap, -570, false, "2024-02-29T10:20:30-09:30"},
      {EncodeDate(1, 1, 1), 0, false, "0001-01-01T00:00:00+00:00"},
      {45351.999999999, -180, true, "2024-03-01T00:00:00.000-03:00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(DateTimeToISO8601(c.dt, c.offset, c.ms), c.expected);
  }
  EXPECT_EQ(DateToISO8601(leap), "2024-02-29T10:20:30.045Z");
}

TEST(DateTime, Iso8601Reading) {
  const double wall = EncodeDateTime(2024, 2, 29, 10, 20, 30, 0);
  struct Case {
    std::string text;
    bool ok;
    TDateTime dt;
    int offset;
    bool hasOffset;
  };
  const Case kCases[] = {
      {"2024-02-29", true, 45351, 0, false},
      {"2024-02-29T10:20", true, EncodeDateTime(2024, 2, 29, 10, 20, 0, 0), 0, false},
      {"2024-02-29T10:20:30", true, wall, 0, false},
      {"2024-02-29T10:20:30-03:00", true, wall, -180, true},
      {"2024-02-29T10:20:30Z", true, wall, 0, true},
      {"2024-02-29T10:20:30+00:00", true, wall, 0, true},
      {"2024-02-29T10:20:30+0530", true, wall, 330, true},
      {"2024-02-29T10:20:30.5Z", true, wall + 500 * kMs, 0, true},
      {"2024-02-29T10:20:30.123456-03:00", true, wall + 123 * kMs, -180, true},
      {"2024-02-29T10:20:30.9999-0300", true, wall + 999 * kMs, -180, true},
      {"1899-12-29T06:00:00", true, -1.25, 0, false},
      {"", false, 0, 0, false},
      {"2024-02-30", false, 0, 0, false},
      {"2023-02-29", false, 0, 0, false},
      {"2024-2-29", false, 0, 0, false},
      {"24-02-29", false, 0, 0, false},
      {"2024-02-29X", false, 0, 0, false},
      {"2024-02-29T", false, 0, 0, false},
      {"2024-02-29T10", false, 0, 0, false},
      {"2024-02-29 10:20:30", false, 0, 0, false},
      {"2024-02-29T24:00", false, 0, 0, false},
      {"2024-02-29T10:60", false, 0, 0, false},
      {"2024-02-29T10:20:30.", false, 0, 0, false},
      {"2024-02-29T10:20:30+3", false, 0, 0, false},
      {"2024-02-29T10:20:30+03:0", false, 0, 0, false},
      {"2024-02-29T10:20:30+24:00", false, 0, 0, false},
      {"2024-02-29T10:20:30-03:00x", false, 0, 0, false},
      {"2024-02-29T10:20:30Zx", false, 0, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    TDateTime dt = -7;
    int offset = 99;
    bool has = !c.hasOffset;
    ASSERT_EQ(TryISO8601ToDate(c.text, dt, &offset, &has), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(dt, c.dt) << Show(dt);
      EXPECT_EQ(offset, c.offset);
      EXPECT_EQ(has, c.hasOffset);
    } else {
      EXPECT_EQ(dt, -7);
      EXPECT_EQ(offset, 99);
    }
  }

  struct UtcCase {
    const char* text;
    TDateTime utc;
  };
  const UtcCase kUtc[] = {
      {"2024-02-29T22:20:30-03:00", EncodeDateTime(2024, 3, 1, 1, 20, 30, 0)},
      {"2024-03-01T01:00:00+05:30", EncodeDateTime(2024, 2, 29, 19, 30, 0, 0)},
      {"2024-02-29T10:20:30Z", wall},
      {"2024-02-29T10:20:30", wall},  // no offset: already UTC
      {"1899-12-30T02:00:00+03:00", -1 - 23.0 / 24},
  };
  for (const UtcCase& c : kUtc) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ISO8601ToDate(c.text), c.utc) << Show(ISO8601ToDate(c.text));
  }

  for (const TDateTime dt : {wall + 45 * kMs, -1.25, 45351.999999999, 2958465 + 86399999 * kMs}) {
    for (const int off : {-180, 0, 345}) {
      SCOPED_TRACE(Show(dt) + " " + std::to_string(off));
      TDateTime back = 0;
      int backOffset = 0;
      ASSERT_TRUE(TryISO8601ToDate(DateTimeToISO8601(dt, off, true), back, &backOffset));
      EXPECT_DOUBLE_EQ(back, DateOf(dt) + (dt < 0 ? -TimeOf(dt) : TimeOf(dt)));
      EXPECT_EQ(backOffset, off);
    }
  }
}

// Runs with a POSIX TZ rule so that the results need no zone database: -03:00, and -02:00
// from the first Sunday of November to the third Sunday of February.
class LocalTimeTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    Use("<-03>3<-02>,M11.1.0/0,M2.3.0/0");
  }
  void TearDown() override {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  static void Use(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

private:
  std::optional<std::string> saved_;
};

TEST_F(LocalTimeTest, OffsetsFollowTheInstant) {
  struct Case {
    TDateTime local;
    int offset;
    const char* iso;
  };
  const Case kCases[] = {
      {EncodeDateTime(2018, 1, 15, 12, 0, 0, 0), -120, "2018-01-15T12:00:00.000-02:00"},
      {EncodeDateTime(2018, 6, 15, 12, 0, 0, 0), -180, "2018-06-15T12:00:00.000-03:00"},
      {EncodeDateTime(2018, 2, 18, 12, 0, 0, 0), -180, "2018-02-18T12:00:00.000-03:00"},
      {EncodeDateTime(2018, 2, 17, 12, 0, 0, 0), -120, "2018-02-17T12:00:00.000-02:00"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(LocalUTCOffsetMinutes(c.local), c.offset);
    EXPECT_EQ(DateToISO8601(c.local, false), c.iso);
  }
  EXPECT_DOUBLE_EQ(ISO8601ToDate("2018-06-15T15:00:00Z", false),
                   EncodeDateTime(2018, 6, 15, 12, 0, 0, 0));
  EXPECT_DOUBLE_EQ(ISO8601ToDate("2018-01-15T14:00:00.250Z", false),
                   EncodeDateTime(2018, 1, 15, 12, 0, 0, 250));
  EXPECT_DOUBLE_EQ(ISO8601ToDate("2018-06-15T12:00:00-03:00", false),
                   EncodeDateTime(2018, 6, 15, 12, 0, 0, 0));

  Use("UTC0");
  EXPECT_EQ(DateToISO8601(EncodeDate(2024, 2, 29), false), "2024-02-29T00:00:00.000Z");
}

TEST_F(LocalTimeTest, ClockReadsLocalTime) {
  Use("UTC0");
  // Both bounds read the clock Now() reads, to the millisecond: std::time reads a coarser
  // one, which near a second's edge is still in the second before.
  const auto unixMs = [] {
    std::timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
  };
  const std::int64_t before = unixMs();
  const TDateTime now = Now();
  const std::int64_t after = unixMs();
  const std::int64_t nowMs = MilliSecondsBetween(now, UnixToDateTime(0));
  EXPECT_GE(nowMs, before);
  EXPECT_LE(nowMs, after);
  const TDateTime today = Date();
  EXPECT_EQ(today, static_cast<double>(static_cast<std::int64_t>(today)));
  EXPECT_LE(DaysBetween(today, now), 1);
  EXPECT_GE(Time(), 0);
  EXPECT_LT(Time(), 1);
}

}  // namespace
}  // namespace rtl
