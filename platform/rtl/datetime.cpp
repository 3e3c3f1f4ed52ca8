#include "platform/rtl/datetime.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_internal.h"

namespace rtl {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr std::int64_t kMsPerHour = 3'600'000;
constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kMsPerSecond = 1'000;
constexpr std::int64_t kUnixDay = 25569;
// Serial of 0001-01-01; days before it decode as 0/0/0.
constexpr std::int64_t kFirstDay = -693593;
// About a million years each way: the millisecond count stays far inside 64 bits.
constexpr double kMaxAbsSerial = 365.0e6;

const char kDateEncodeError[] = "Invalid argument to date encode";
const char kTimeEncodeError[] = "Invalid argument to time encode";

// A value split as the original does: `day` is the integer part (truncated toward zero) and
// `ms` the absolute value of the fraction, 0..kMsPerDay-1.
struct Stamp {
  std::int64_t day;
  std::int64_t ms;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (era-based civil-day arithmetic).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153u * static_cast<unsigned>(m > 2 ? m - 3 : m + 9) + 2u) / 5u +
                       static_cast<unsigned>(d) - 1u;
  const unsigned doe = yoe * 365u + yoe / 4u - yoe / 100u + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460u + doe / 36524u - doe / 146096u) / 365u;
  const unsigned doy = doe - (365u * yoe + yoe / 4u - yoe / 100u);
  const unsigned mp = (5u * doy + 2u) / 153u;
  d = static_cast<int>(doy - (153u * mp + 2u) / 5u + 1u);
  m = static_cast<int>(mp < 10u ? mp + 3u : mp - 9u);
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
}

std::int64_t SerialFromCivil(int y, int m, int d) { return DaysFromCivil(y, m, d) + kUnixDay; }

Stamp ToStamp(TDateTime dt) {
  if (!std::isfinite(dt) || std::fabs(dt) > kMaxAbsSerial)
    throw EConvertError("Invalid date/time value");
  // Round the whole value first so that a fraction just below a day boundary carries into
  // the next day instead of decoding as 23:59:59.999.
  const auto r = static_cast<std::int64_t>(std::nearbyint(dt * static_cast<double>(kMsPerDay)));
  const std::int64_t rem = r % kMsPerDay;
  return {r / kMsPerDay, rem < 0 ? -rem : rem};
}

TDateTime FromStamp(std::int64_t day, std::int64_t ms) {
  const std::int64_t base = day * kMsPerDay;
  const std::int64_t total = base >= 0 ? base + ms : base - ms;
  return static_cast<double>(total) / static_cast<double>(kMsPerDay);
}

// Milliseconds on a straight time line (0 is 1899-12-30 00:00).
std::int64_t Linear(const Stamp& st) { return st.day * kMsPerDay + st.ms; }

TDateTime FromLinear(std::int64_t linear) {
  const std::int64_t day = FloorDiv(linear, kMsPerDay);
  return FromStamp(day, linear - day * kMsPerDay);
}

TDateTime AddMs(TDateTime dt, std::int64_t count, std::int64_t unit) {
  std::int64_t delta = 0;
  std::int64_t result = 0;
  if (__builtin_mul_overflow(count, unit, &delta) ||
      __builtin_add_overflow(Linear(ToStamp(dt)), delta, &result))
    throw EConvertError("Date and time out of range");
  return FromLinear(result);
}

struct Parts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, msec = 0;
  std::int64_t serialDay = 0;
};

Parts Split(TDateTime dt) {
  const Stamp st = ToStamp(dt);
  Parts p;
  p.serialDay = st.day;
  if (st.day >= kFirstDay) {
    std::int64_t y = 0;
    CivilFromDays(st.day - kUnixDay, y, p.month, p.day);
    p.year = static_cast<int>(y);
  }
  p.hour = static_cast<int>(st.ms / kMsPerHour);
  p.minute = static_cast<int>(st.ms / kMsPerMinute % 60);
  p.second = static_cast<int>(st.ms / kMsPerSecond % 60);
  p.msec = static_cast<int>(st.ms % kMsPerSecond);
  return p;
}

bool ValidDate(int y, int m, int d) {
  return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInAMonth(y, m);
}

bool ValidTime(int h, int n, int s, int ms) {
  return h >= 0 && h < 24 && n >= 0 && n < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

std::int64_t TimeMs(int h, int n, int s, int ms) {
  return h * kMsPerHour + n * kMsPerMinute + s * kMsPerSecond + ms;
}

std::int64_t AbsDiffMs(TDateTime a, TDateTime b) {
  const std::int64_t d = Linear(ToStamp(a)) - Linear(ToStamp(b));
  return d < 0 ? -d : d;
}

TDateTime AddMonths(TDateTime dt, std::int64_t months) {
  const Stamp st = ToStamp(dt);
  const Parts p = Split(dt);
  if (p.year == 0) throw EConvertError(kDateEncodeError);
  const std::int64_t total = std::int64_t{p.year} * 12 + (p.month - 1) + months;
  const std::int64_t y = FloorDiv(total, 12);
  if (y < 1 || y > 9999) throw EConvertError(kDateEncodeError);
  const int m = static_cast<int>(total - y * 12) + 1;
  const int d = std::min(p.day, DaysInAMonth(static_cast<int>(y), m));
  return FromStamp(SerialFromCivil(static_cast<int>(y), m, d), st.ms);
}

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (localtime_r(&now, &tm) == nullptr) throw EConvertError("Cannot read the local time");
  return tm.tm_year + 1900;
}

// Linear milliseconds of a broken-down C time plus a millisecond remainder.
std::int64_t LinearFromTm(const std::tm& tm, std::int64_t ms) {
  return SerialFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) * kMsPerDay +
         TimeMs(tm.tm_hour, tm.tm_min, tm.tm_sec, 0) + ms;
}

// 1 = Sunday ... 7 = Saturday; serial 0 (1899-12-30) was a Saturday.
int WeekdayOfSerial(std::int64_t serialDay) {
  const std::int64_t shifted = serialDay + 6;
  return static_cast<int>(shifted - FloorDiv(shifted, 7) * 7) + 1;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
using detail::IsDigit;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (UpperAscii(s[i]) != UpperAscii(prefix[i])) return false;
  return true;
}

void AppendPadded(std::string& out, std::int64_t n, int digits) {
  const std::string text = std::to_string(n);
  if (static_cast<int>(text.size()) < digits) out.append(digits - text.size(), '0');
  out += text;
}

// --- FormatDateTime ------------------------------------------------------------------------

class DateTimeWriter {
public:
  DateTimeWriter(TDateTime dt, const TFormatSettings& fs) : dt_(dt), fs_(fs) {}

  std::string Run(std::string_view fmt) {
    Append(fmt.empty() ? std::string_view("C") : fmt);
    return std::move(out_);
  }

private:
  const Parts& P() {
    if (!decoded_) {
      parts_ = Split(dt_);
      decoded_ = true;
    }
    return parts_;
  }

  int Weekday() { return WeekdayOfSerial(P().serialDay); }

  void AppendName(const std::string* names, int count, int index) {
    if (index >= 1 && index <= count) out_ += names[index - 1];
  }

  // Nested formats (c, ddddd, dddddd, t, tt) expand one level deep only, so a ShortDateFormat
  // that names itself cannot recurse.
  void Append(std::string_view f) {
    if (level_ >= 2) return;
    ++level_;
    char last = ' ';
    bool use12 = false;
    std::size_t i = 0;
    while (i < f.size()) {
      const char starter = f[i++];
      char token = UpperAscii(starter);
      if (token >= 'A' && token <= 'Z') {
        if (token == 'M' && last == 'H') token = 'N';
        last = token;
      }
      auto run = [&] {
        const std::size_t begin = i;
        while (i < f.size() && f[i] == starter) ++i;
        return static_cast<int>(i - begin) + 1;
      };
      switch (token) {
        case 'Y': {
          const int count = run();
          if (count <= 2)
            AppendPadded(out_, P().year % 100, 2);
          else
            AppendPadded(out_, P().year, 4);
          break;
        }
        case 'M': {
          const int count = run();
          if (count <= 2)
            AppendPadded(out_, P().month, count);
          else if (count == 3)
            AppendName(fs_.ShortMonthNames.data(), 12, P().month);
          else
            AppendName(fs_.LongMonthNames.data(), 12, P().month);
          break;
        }
        case 'D': {
          const int count = run();
          if (count <= 2)
            AppendPadded(out_, P().day, count);
          else if (count == 3)
            AppendName(fs_.ShortDayNames.data(), 7, Weekday());
          else if (count == 4)
            AppendName(fs_.LongDayNames.data(), 7, Weekday());
          else if (count == 5)
            Append(fs_.ShortDateFormat);
          else
            Append(fs_.LongDateFormat);
          break;
        }
        case 'H': {
          const int count = run();
          // A 12-hour marker later in the format (before the next hour, outside quotes)
          // switches this hour to the 12-hour clock.
          bool quoted = false;
          for (std::size_t p = i; p < f.size(); ++p) {
            const char c = f[p];
            if ((c == 'a' || c == 'A') && !quoted) {
              const std::string_view rest = f.substr(p);
              if (StartsWithNoCase(rest, "AM/PM") || StartsWithNoCase(rest, "A/P") ||
                  StartsWithNoCase(rest, "AMPM"))
                use12 = true;
              break;
            }
            if (c == 'h' || c == 'H') break;
            if (c == '\'' || c == '"') quoted = !quoted;
          }
          int h = P().hour;
          if (use12) {
            if (h == 0)
              h = 12;
            else if (h > 12)
              h -= 12;
          }
          AppendPadded(out_, h, std::min(count, 2));
          break;
        }
        case 'N':
          AppendPadded(out_, P().minute, std::min(run(), 2));
          break;
        case 'S':
          AppendPadded(out_, P().second, std::min(run(), 2));
          break;
        case 'Z':
          AppendPadded(out_, P().msec, std::min(run(), 3));
          break;
        case 'T':
          Append(run() == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat);
          break;
        case 'A': {
          const std::string_view rest = f.substr(i - 1);
          const bool pm = P().hour >= 12;
          if (StartsWithNoCase(rest, "AM/PM")) {
            // The marker is copied as written, so "am/pm" gives "pm".
            out_.append(rest.substr(pm ? 3 : 0, 2));
            i += 4;
            use12 = true;
          } else if (StartsWithNoCase(rest, "A/P")) {
            out_ += rest[pm ? 2 : 0];
            i += 2;
            use12 = true;
          } else if (StartsWithNoCase(rest, "AMPM")) {
            out_ += pm ? fs_.TimePMString : fs_.TimeAMString;
            i += 3;
            use12 = true;
          } else {
            out_ += starter;
          }
          break;
        }
        case 'C': {
          run();
          Append(fs_.ShortDateFormat);
          const Parts& p = P();
          if (p.hour != 0 || p.minute != 0 || p.second != 0 || p.msec != 0) {
            out_ += ' ';
            Append(fs_.LongTimeFormat);
          }
          break;
        }
        case '/':
          if (fs_.DateSeparator != '\0') out_ += fs_.DateSeparator;
          break;
        case ':':
          if (fs_.TimeSeparator != '\0') out_ += fs_.TimeSeparator;
          break;
        case '\'':
        case '"': {
          const std::size_t begin = i;
          while (i < f.size() && f[i] != starter) ++i;
          out_.append(f.substr(begin, i - begin));
          if (i < f.size()) ++i;
          break;
        }
        default:
          out_ += starter;
          break;
      }
    }
    --level_;
  }

  TDateTime dt_;
  const TFormatSettings& fs_;
  std::string out_;
  Parts parts_;
  bool decoded_ = false;
  int level_ = 0;
};

// --- StrToDate / StrToTime -----------------------------------------------------------------

// Reads a text the way the original's date and time scanners do: blanks may precede every
// number and separator, numbers stop once they reach four digits.
class Scanner {
public:
  explicit Scanner(std::string_view s) : s_(s) {}

  bool AtEnd() const { return pos_ >= s_.size(); }

  void Blanks() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }

  bool Number(int& n, int& length) {
    Blanks();
    const std::size_t begin = pos_;
    int v = 0;
    while (pos_ < s_.size() && IsDigit(s_[pos_]) && v < 1000) v = v * 10 + (s_[pos_++] - '0');
    if (pos_ == begin) return false;
    n = v;
    length = static_cast<int>(pos_ - begin);
    return true;
  }

  bool Char(char c) {
    Blanks();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool Symbol(std::string_view symbol) {
    if (symbol.empty()) return false;
    Blanks();
    if (!StartsWithNoCase(s_.substr(pos_), symbol)) return false;
    pos_ += symbol.size();
    return true;
  }

private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

enum class DateOrder { MDY, DMY, YMD };

// The first of d, m or y in the short date format decides the order.
DateOrder OrderOf(const std::string& shortDateFormat) {
  for (char c : shortDateFormat) {
    switch (UpperAscii(c)) {
      case 'Y':
      case 'E':
        return DateOrder::YMD;
      case 'M':
        return DateOrder::MDY;
      case 'D':
        return DateOrder::DMY;
      default:
        break;
    }
  }
  return DateOrder::MDY;
}

bool ScanDate(Scanner& sc, const TFormatSettings& fs, std::int64_t& serialDay) {
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!sc.Number(n1, l1) || !sc.Char(fs.DateSeparator) || !sc.Number(n2, l2)) return false;
  const DateOrder order = OrderOf(fs.ShortDateFormat);
  int y = 0, m = 0, d = 0;
  if (sc.Char(fs.DateSeparator)) {
    if (!sc.Number(n3, l3)) return false;
    int yearLength = l3;
    switch (order) {
      case DateOrder::MDY: y = n3; m = n1; d = n2; break;
      case DateOrder::DMY: y = n3; m = n2; d = n1; break;
      case DateOrder::YMD: y = n1; m = n2; d = n3; yearLength = l1; break;
    }
    if (yearLength <= 2) {
      const int centuryBase = CurrentYear() - fs.TwoDigitYearCenturyWindow;
      y += centuryBase / 100 * 100;
      if (fs.TwoDigitYearCenturyWindow > 0 && y < centuryBase) y += 100;
    }
  } else {
    y = CurrentYear();
    if (order == DateOrder::DMY) {
      d = n1;
      m = n2;
    } else {
      m = n1;
      d = n2;
    }
  }
  sc.Char(fs.DateSeparator);
  sc.Blanks();
  if (!ValidDate(y, m, d)) return false;
  serialDay = SerialFromCivil(y, m, d);
  return true;
}

bool ScanTime(Scanner& sc, const TFormatSettings& fs, std::int64_t& ms) {
  int baseHour = -1;
  auto scanMarker = [&] {
    if (sc.Symbol(fs.TimeAMString) || sc.Symbol("AM"))
      baseHour = 0;
    else if (sc.Symbol(fs.TimePMString) || sc.Symbol("PM"))
      baseHour = 12;
  };
  scanMarker();
  int h = 0, n = 0, s = 0, z = 0, length = 0;
  if (!sc.Number(h, length)) return false;
  if (sc.Char(fs.TimeSeparator)) {
    if (!sc.Number(n, length)) return false;
    if (sc.Char(fs.TimeSeparator)) {
      if (!sc.Number(s, length)) return false;
      // The wire form "hh:nn:ss.zzz" is read beside the settings' decimal separator.
      if (sc.Char(fs.DecimalSeparator) || sc.Char('.'))
        if (!sc.Number(z, length)) return false;
    }
  }
  if (baseHour < 0) scanMarker();
  if (baseHour >= 0) {
    if (h == 0 || h > 12) return false;
    if (h == 12) h = 0;
    h += baseHour;
  }
  sc.Blanks();
  if (!ValidTime(h, n, s, z)) return false;
  ms = TimeMs(h, n, s, z);
  return true;
}

// --- ISO 8601 ------------------------------------------------------------------------------

bool ReadDigits(std::string_view s, std::size_t& pos, int count, int& value) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (int k = 0; k < count; ++k) {
    const char c = s[pos + k];
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
  }
  pos += count;
  value = v;
  return true;
}

void AppendIsoBody(std::string& out, TDateTime dt, bool withMilliseconds) {
  const Parts p = Split(dt);
  out.reserve(32);
  AppendPadded(out, p.year, 4);
  out += '-';
  AppendPadded(out, p.month, 2);
  out += '-';
  AppendPadded(out, p.day, 2);
  out += 'T';
  AppendPadded(out, p.hour, 2);
  out += ':';
  AppendPadded(out, p.minute, 2);
  out += ':';
  AppendPadded(out, p.second, 2);
  if (withMilliseconds) {
    out += '.';
    AppendPadded(out, p.msec, 3);
  }
}

void AppendOffset(std::string& out, int minutes) {
  out += minutes < 0 ? '-' : '+';
  const int a = minutes < 0 ? -minutes : minutes;
  AppendPadded(out, a / 60, 2);
  out += ':';
  AppendPadded(out, a % 60, 2);
}

}  // namespace

// --- Encoding and decoding -----------------------------------------------------------------

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (!ValidDate(year, month, day)) return false;
  out = static_cast<double>(SerialFromCivil(year, month, day));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime dt = 0;
  if (!TryEncodeDate(year, month, day, dt)) throw EConvertError(kDateEncodeError);
  return dt;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out) {
  if (!ValidTime(hour, minute, second, msec)) return false;
  out = FromStamp(0, TimeMs(hour, minute, second, msec));
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime dt = 0;
  if (!TryEncodeTime(hour, minute, second, msec, dt)) throw EConvertError(kTimeEncodeError);
  return dt;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int msec) {
  if (!ValidDate(year, month, day)) throw EConvertError(kDateEncodeError);
  if (!ValidTime(hour, minute, second, msec)) throw EConvertError(kTimeEncodeError);
  return FromStamp(SerialFromCivil(year, month, day), TimeMs(hour, minute, second, msec));
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
  const Parts p = Split(dt);
  year = p.year;
  month = p.month;
  day = p.day;
}

void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec) {
  const Parts p = Split(dt);
  hour = p.hour;
  minute = p.minute;
  second = p.second;
  msec = p.msec;
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& minute,
                    int& second, int& msec) {
  const Parts p = Split(dt);
  year = p.year;
  month = p.month;
  day = p.day;
  hour = p.hour;
  minute = p.minute;
  second = p.second;
  msec = p.msec;
}

// --- Clock ---------------------------------------------------------------------------------

TDateTime Now() {
  std::timespec ts{};
  std::tm tm{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0 || localtime_r(&ts.tv_sec, &tm) == nullptr)
    throw EConvertError("Cannot read the local time");
  return FromLinear(LinearFromTm(tm, ts.tv_nsec / 1'000'000));
}

TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

// --- Parts ---------------------------------------------------------------------------------

TDateTime DateOf(TDateTime dt) { return FromStamp(ToStamp(dt).day, 0); }
TDateTime TimeOf(TDateTime dt) { return FromStamp(0, ToStamp(dt).ms); }

int DayOfWeek(TDateTime dt) { return WeekdayOfSerial(ToStamp(dt).day); }

int DayOf(TDateTime dt) { return Split(dt).day; }
int MonthOf(TDateTime dt) { return Split(dt).month; }
int YearOf(TDateTime dt) { return Split(dt).year; }
int HourOf(TDateTime dt) { return Split(dt).hour; }
int MinuteOf(TDateTime dt) { return Split(dt).minute; }
int SecondOf(TDateTime dt) { return Split(dt).second; }
int MilliSecondOf(TDateTime dt) { return Split(dt).msec; }

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) throw EArgumentOutOfRangeException();
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DaysInMonth(int year, int month) { return DaysInAMonth(year, month); }

int DaysInMonth(TDateTime dt) {
  const Parts p = Split(dt);
  return DaysInAMonth(p.year, p.month);
}

TDateTime StartOfTheMonth(TDateTime dt) {
  const Parts p = Split(dt);
  return EncodeDate(p.year, p.month, 1);
}

TDateTime EndOfTheMonth(TDateTime dt) {
  const Parts p = Split(dt);
  if (p.year == 0) throw EConvertError(kDateEncodeError);
  return EncodeDateTime(p.year, p.month, DaysInAMonth(p.year, p.month), 23, 59, 59, 999);
}

TDateTime StartOfTheDay(TDateTime dt) { return DateOf(dt); }
TDateTime EndOfTheDay(TDateTime dt) { return FromStamp(ToStamp(dt).day, kMsPerDay - 1); }

int CompareDate(TDateTime a, TDateTime b) {
  const std::int64_t da = ToStamp(a).day;
  const std::int64_t db = ToStamp(b).day;
  return da < db ? -1 : (da > db ? 1 : 0);
}

bool SameDate(TDateTime a, TDateTime b) { return CompareDate(a, b) == 0; }

// --- Arithmetic ----------------------------------------------------------------------------

TDateTime IncDay(TDateTime dt, std::int64_t days) { return AddMs(dt, days, kMsPerDay); }
TDateTime IncHour(TDateTime dt, std::int64_t hours) { return AddMs(dt, hours, kMsPerHour); }
TDateTime IncMinute(TDateTime dt, std::int64_t minutes) {
  return AddMs(dt, minutes, kMsPerMinute);
}
TDateTime IncSecond(TDateTime dt, std::int64_t seconds) {
  return AddMs(dt, seconds, kMsPerSecond);
}
TDateTime IncMilliSecond(TDateTime dt, std::int64_t msecs) { return AddMs(dt, msecs, 1); }
TDateTime IncMonth(TDateTime dt, int months) { return AddMonths(dt, months); }
TDateTime IncYear(TDateTime dt, int years) { return AddMonths(dt, std::int64_t{years} * 12); }

std::int64_t DaysBetween(TDateTime a, TDateTime b) { return AbsDiffMs(a, b) / kMsPerDay; }
std::int64_t HoursBetween(TDateTime a, TDateTime b) { return AbsDiffMs(a, b) / kMsPerHour; }
std::int64_t MinutesBetween(TDateTime a, TDateTime b) {
  return AbsDiffMs(a, b) / kMsPerMinute;
}
std::int64_t SecondsBetween(TDateTime a, TDateTime b) {
  return AbsDiffMs(a, b) / kMsPerSecond;
}
std::int64_t MilliSecondsBetween(TDateTime a, TDateTime b) { return AbsDiffMs(a, b); }

std::int64_t DateTimeToUnix(TDateTime dt) {
  return (Linear(ToStamp(dt)) - kUnixDay * kMsPerDay) / kMsPerSecond;
}

TDateTime UnixToDateTime(std::int64_t seconds) {
  return AddMs(kUnixDateDelta, seconds, kMsPerSecond);
}

// --- Text ----------------------------------------------------------------------------------

std::string FormatDateTime(const std::string& fmt, TDateTime dt, const TFormatSettings& fs) {
  return DateTimeWriter(dt, fs).Run(fmt);
}

std::string DateToStr(TDateTime dt, const TFormatSettings& fs) {
  return FormatDateTime(fs.ShortDateFormat, dt, fs);
}

std::string TimeToStr(TDateTime dt, const TFormatSettings& fs) {
  return FormatDateTime(fs.LongTimeFormat, dt, fs);
}

std::string DateTimeToStr(TDateTime dt, const TFormatSettings& fs) {
  return FormatDateTime(std::string(), dt, fs);
}

bool TryStrToDate(const std::string& s, TDateTime& out, const TFormatSettings& fs) {
  Scanner sc(s);
  std::int64_t day = 0;
  if (!ScanDate(sc, fs, day) || !sc.AtEnd()) return false;
  out = FromStamp(day, 0);
  return true;
}

bool TryStrToTime(const std::string& s, TDateTime& out, const TFormatSettings& fs) {
  Scanner sc(s);
  std::int64_t ms = 0;
  if (!ScanTime(sc, fs, ms) || !sc.AtEnd()) return false;
  out = FromStamp(0, ms);
  return true;
}

bool TryStrToDateTime(const std::string& s, TDateTime& out, const TFormatSettings& fs) {
  Scanner sc(s);
  std::int64_t day = 0;
  std::int64_t ms = 0;
  if (ScanDate(sc, fs, day) && (sc.AtEnd() || (ScanTime(sc, fs, ms) && sc.AtEnd()))) {
    out = FromStamp(day, ms);
    return true;
  }
  return TryStrToTime(s, out, fs);
}

TDateTime StrToDate(const std::string& s, const TFormatSettings& fs) {
  TDateTime dt = 0;
  if (!TryStrToDate(s, dt, fs)) throw EConvertError("'" + s + "' is not a valid date");
  return dt;
}

TDateTime StrToTime(const std::string& s, const TFormatSettings& fs) {
  TDateTime dt = 0;
  if (!TryStrToTime(s, dt, fs)) throw EConvertError("'" + s + "' is not a valid time");
  return dt;
}

TDateTime StrToDateTime(const std::string& s, const TFormatSettings& fs) {
  TDateTime dt = 0;
  if (!TryStrToDateTime(s, dt, fs))
    throw EConvertError("'" + s + "' is not a valid date and time");
  return dt;
}

TDateTime StrToDateDef(const std::string& s, TDateTime def, const TFormatSettings& fs) {
  TDateTime dt = 0;
  return TryStrToDate(s, dt, fs) ? dt : def;
}

TDateTime StrToTimeDef(const std::string& s, TDateTime def, const TFormatSettings& fs) {
  TDateTime dt = 0;
  return TryStrToTime(s, dt, fs) ? dt : def;
}

TDateTime StrToDateTimeDef(const std::string& s, TDateTime def, const TFormatSettings& fs) {
  TDateTime dt = 0;
  return TryStrToDateTime(s, dt, fs) ? dt : def;
}

// --- ISO 8601 ------------------------------------------------------------------------------

int LocalUTCOffsetMinutes(TDateTime localDt) {
  const Parts p = Split(localDt);
  // mktime reads the zone's file again on every call, and a document asks for the offset
  // of one moment several times: the last answer is kept per thread, with the TZ it held.
  struct TUltimo {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string tz;
    bool temTz = false, valido = false;
    int offset = 0;
  };
  thread_local TUltimo ultimo;
  const char* tzAgora = std::getenv("TZ");
  if (ultimo.valido && ultimo.year == p.year && ultimo.month == p.month && ultimo.day == p.day &&
      ultimo.hour == p.hour && ultimo.minute == p.minute && ultimo.second == p.second &&
      ultimo.temTz == (tzAgora != nullptr) && (tzAgora == nullptr || ultimo.tz == tzAgora))
    return ultimo.offset;
  std::tm tm{};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  tm.tm_isdst = -1;
  errno = 0;
  if (std::mktime(&tm) == static_cast<std::time_t>(-1) && errno != 0)
    throw EConvertError("Cannot find the local UTC offset of that time");
  ultimo = TUltimo{p.year, p.month, p.day, p.hour, p.minute, p.second,
                   tzAgora != nullptr ? tzAgora : "", tzAgora != nullptr, true,
                   static_cast<int>(tm.tm_gmtoff / 60)};
  return ultimo.offset;
}

std::string DateTimeToISO8601(TDateTime dt, int utcOffsetMinutes, bool withMilliseconds) {
  std::string out;
  AppendIsoBody(out, dt, withMilliseconds);
  AppendOffset(out, utcOffsetMinutes);
  return out;
}

std::string DateToISO8601(TDateTime dt, bool inputIsUTC) {
  std::string out;
  AppendIsoBody(out, dt, true);
  const int offset = inputIsUTC ? 0 : LocalUTCOffsetMinutes(dt);
  if (offset == 0)
    out += 'Z';
  else
    AppendOffset(out, offset);
  return out;
}

bool TryISO8601ToDate(const std::string& text, TDateTime& dt, int* offsetMinutes,
                      bool* hasOffset) {
  const std::string_view s(text);
  std::size_t pos = 0;
  int y = 0, m = 0, d = 0, h = 0, n = 0, sec = 0, ms = 0;
  if (!ReadDigits(s, pos, 4, y) || pos >= s.size() || s[pos++] != '-' ||
      !ReadDigits(s, pos, 2, m) || pos >= s.size() || s[pos++] != '-' ||
      !ReadDigits(s, pos, 2, d) || !ValidDate(y, m, d))
    return false;
  bool withOffset = false;
  int offset = 0;
  if (pos < s.size()) {
    if (s[pos++] != 'T' || !ReadDigits(s, pos, 2, h) || pos >= s.size() || s[pos++] != ':' ||
        !ReadDigits(s, pos, 2, n))
      return false;
    if (pos < s.size() && s[pos] == ':') {
      ++pos;
      if (!ReadDigits(s, pos, 2, sec)) return false;
      if (pos < s.size() && s[pos] == '.') {
        ++pos;
        const std::size_t begin = pos;
        for (; pos < s.size() && IsDigit(s[pos]); ++pos)
          if (pos - begin < 3) ms = ms * 10 + (s[pos] - '0');
        if (pos == begin) return false;
        for (std::size_t k = pos - begin; k < 3; ++k) ms *= 10;
      }
    }
    if (!ValidTime(h, n, sec, ms)) return false;
    if (pos < s.size()) {
      const char sign = s[pos++];
      if (sign == 'Z') {
        withOffset = true;
      } else if (sign == '+' || sign == '-') {
        int oh = 0, om = 0;
        if (!ReadDigits(s, pos, 2, oh)) return false;
        if (pos < s.size() && s[pos] == ':') ++pos;
        if (!ReadDigits(s, pos, 2, om) || oh > 23 || om > 59) return false;
        offset = (oh * 60 + om) * (sign == '-' ? -1 : 1);
        withOffset = true;
      } else {
        return false;
      }
      if (pos != s.size()) return false;
    }
  }
  dt = FromStamp(SerialFromCivil(y, m, d), TimeMs(h, n, sec, ms));
  if (offsetMinutes != nullptr) *offsetMinutes = offset;
  if (hasOffset != nullptr) *hasOffset = withOffset;
  return true;
}

TDateTime ISO8601ToDate(const std::string& s, bool returnUTC) {
  TDateTime wall = 0;
  int offset = 0;
  if (!TryISO8601ToDate(s, wall, &offset))
    throw EConvertError("'" + s + "' is not a valid ISO8601 date");
  const std::int64_t utc = Linear(ToStamp(wall)) - offset * kMsPerMinute;
  if (returnUTC) return FromLinear(utc);
  const std::int64_t unixMs = utc - kUnixDay * kMsPerDay;
  const std::time_t seconds = FloorDiv(unixMs, kMsPerSecond);
  std::tm tm{};
  if (localtime_r(&seconds, &tm) == nullptr)
    throw EConvertError("'" + s + "' is not a valid ISO8601 date");
  return FromLinear(LinearFromTm(tm, unixMs - seconds * kMsPerSecond));
}

}  // namespace rtl
