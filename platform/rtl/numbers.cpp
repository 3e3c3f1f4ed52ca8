#include "platform/rtl/numbers.h"
#include "platform/rtl/numbers_internal.h"
#include "platform/rtl/rtl_internal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace rtl {

using detail::TDecimal;
using detail::TRounding;

namespace {

// ---- Exact decimal of a binary value ---------------------------------------------------

// A non-negative integer in base 10^9 limbs, least significant first: just enough to
// print m × 2^e or m × 5^k exactly.
class TBigDecimal {
public:
  explicit TBigDecimal(uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<uint32_t>(v % kBase));
      v /= kBase;
    }
  }

  // factor < 2^32, so limb × factor + carry stays below 2^63.
  void MulSmall(uint32_t factor) {
    uint64_t carry = 0;
    for (auto& limb : limbs_) {
      uint64_t p = uint64_t{limb} * factor + carry;
      limb = static_cast<uint32_t>(p % kBase);
      carry = p / kBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<uint32_t>(carry % kBase));
      carry /= kBase;
    }
  }
  void MulPow2(int n) {
    for (; n >= 31; n -= 31) MulSmall(uint32_t{1} << 31);
    if (n > 0) MulSmall(uint32_t{1} << n);
  }
  void MulPow5(int n) {
    for (; n >= 13; n -= 13) MulSmall(1220703125u);  // 5^13
    uint32_t f = 1;
    while (n-- > 0) f *= 5;
    if (f != 1) MulSmall(f);
  }

  std::string ToString() const {
    std::string s;
    if (limbs_.empty()) return s;
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, limbs_.back());
    s.append(buf, r.ptr);
    for (size_t i = limbs_.size() - 1; i-- > 0;) {
      r = std::to_chars(buf, buf + sizeof buf, limbs_[i]);
      s.append(9 - static_cast<size_t>(r.ptr - buf), '0');
      s.append(buf, r.ptr);
    }
    return s;
  }

private:
  static constexpr uint64_t kBase = 1000000000;
  std::vector<uint32_t> limbs_;
};

void StripTrailingZeros(TDecimal& d) {
  size_t end = d.Digits.find_last_not_of('0');
  d.Digits.resize(end == std::string::npos ? 0 : end + 1);
  if (d.Digits.empty()) {
    d.Negative = false;
    d.Exponent = 0;
  }
}

// Every digit of the binary value of a finite v.
TDecimal ExactDecimal(long double v) {
  TDecimal d;
  if (v == 0) return d;
  d.Negative = std::signbit(v);
  int e2 = 0;
  long double fr = std::frexp(std::fabs(v), &e2);  // |v| = fr × 2^e2, fr in [0.5, 1)
  // The long double significand has 64 bits, so fr × 2^64 is an integer below 2^64.
  auto m = static_cast<uint64_t>(std::ldexp(fr, 64));
  int e = e2 - 64;  // |v| = m × 2^e
  int tz = std::countr_zero(m);
  if (e < 0) {
    int shift = std::min(tz, -e);
    m >>= shift;
    e += shift;
  }
  TBigDecimal big(m);
  if (e >= 0) {
    big.MulPow2(e);
    d.Digits = big.ToString();
    d.Exponent = static_cast<int>(d.Digits.size());
  } else {
    // m × 2^e = m × 5^-e / 10^-e
    big.MulPow5(-e);
    d.Digits = big.ToString();
    d.Exponent = static_cast<int>(d.Digits.size()) + e;
  }
  StripTrailingZeros(d);
  return d;
}

// Keeps the first `keep` digits (keep may be 0 or negative), rounding by `mode`.
void RoundAt(TDecimal& d, int keep, TRounding mode) {
  const int len = static_cast<int>(d.Digits.size());
  if (keep >= len) return;
  bool up = false;
  if (keep >= 0 && mode != TRounding::TowardZero) {
    char next = d.Digits[static_cast<size_t>(keep)];
    bool restNonZero = len > keep + 1;  // no trailing zeros, so any further digit is non-zero
    if (mode == TRounding::HalfAwayFromZero) {
      up = next >= '5';
    } else {
      bool lastOdd = keep > 0 && ((d.Digits[static_cast<size_t>(keep - 1)] - '0') & 1) != 0;
      up = next > '5' || (next == '5' && (restNonZero || lastOdd));
    }
  }
  if (keep <= 0) {
    if (up) {
      d.Exponent = d.Exponent - keep + 1;
      d.Digits = "1";
    } else {
      d.Digits.clear();
    }
    StripTrailingZeros(d);
    return;
  }
  d.Digits.resize(static_cast<size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') d.Digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.Digits[static_cast<size_t>(i)];
    } else {
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exponent;
    }
  }
  StripTrailingZeros(d);
}

TDecimal CurrencyDecimal(Currency c) {
  TDecimal d;
  int64_t raw = c.Raw();
  if (raw == 0) return d;
  d.Negative = raw < 0;
  uint64_t mag = raw < 0 ? uint64_t{0} - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, mag);
  d.Digits.assign(buf, r.ptr);
  d.Exponent = static_cast<int>(d.Digits.size()) - 4;
  StripTrailingZeros(d);
  return d;
}

// ---- Text helpers ----------------------------------------------------------------------

std::string UIntText(uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string HexText(uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string s(buf, r.ptr);
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'f') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

std::string ExponentText(int e, bool alwaysSign, int minDigits) {
  std::string s;
  if (e < 0) s += '-';
  else if (alwaysSign) s += '+';
  std::string digits = UIntText(static_cast<uint64_t>(e < 0 ? -static_cast<int64_t>(e) : e));
  if (static_cast<int>(digits.size()) < minDigits)
    s.append(static_cast<size_t>(minDigits) - digits.size(), '0');
  return s + digits;
}

std::string Grouped(const std::string& intDigits, char sep) {
  if (sep == '\0' || intDigits.size() <= 3) return intDigits;
  std::string s;
  size_t lead = intDigits.size() % 3;
  if (lead == 0) lead = 3;
  s.append(intDigits, 0, lead);
  for (size_t i = lead; i < intDigits.size(); i += 3) {
    s += sep;
    s.append(intDigits, i, 3);
  }
  return s;
}

// Integer and fraction digits of `d` in plain notation; the fraction padded to `decimals`.
void SplitFixed(const TDecimal& d, int decimals, std::string& intPart, std::string& fracPart) {
  intPart.clear();
  fracPart.clear();
  const int len = static_cast<int>(d.Digits.size());
  if (len > 0 && d.Exponent > 0) {
    intPart = d.Digits.substr(0, static_cast<size_t>(std::min(d.Exponent, len)));
    intPart.append(static_cast<size_t>(d.Exponent - static_cast<int>(intPart.size())), '0');
  }
  if (intPart.empty()) intPart.assign(1, '0');
  if (len > 0) {
    if (d.Exponent >= 0) {
      if (d.Exponent < len) fracPart = d.Digits.substr(static_cast<size_t>(d.Exponent));
    } else {
      fracPart.assign(static_cast<size_t>(-d.Exponent), '0');
      fracPart += d.Digits;
    }
  }
  if (static_cast<int>(fracPart.size()) < decimals)
    fracPart.append(static_cast<size_t>(decimals) - fracPart.size(), '0');
}

std::string PlaceCurrency(const std::string& amount, bool negative, const TFormatSettings& fs) {
  const std::string& c = fs.CurrencyString;
  if (!negative) {
    switch (fs.CurrencyFormat % 4) {
      case 0: return c + amount;
      case 1: return amount + c;
      case 2: return c + " " + amount;
      default: return amount + " " + c;
    }
  }
  switch (fs.NegCurrFormat % 16) {
    case 0: return "(" + c + amount + ")";
    case 1: return "-" + c + amount;
    case 2: return c + "-" + amount;
    case 3: return c + amount + "-";
    case 4: return "(" + amount + c + ")";
    case 5: return "-" + amount + c;
    case 6: return amount + "-" + c;
    case 7: return amount + c + "-";
    case 8: return "-" + amount + " " + c;
    case 9: return "-" + c + " " + amount;
    case 10: return amount + " " + c + "-";
    case 11: return c + " " + amount + "-";
    case 12: return c + " -" + amount;
    case 13: return amount + "- " + c;
    case 14: return "(" + c + " " + amount + ")";
    default: return "(" + amount + " " + c + ")";
  }
}

// ---- FloatToText on a decimal ----------------------------------------------------------

std::string GeneralText(const TDecimal& d, int precision, int expDigits, const TFormatSettings& fs) {
  if (d.Digits.empty()) return "0";
  std::string s = d.Negative ? "-" : "";
  if (d.Exponent > precision || d.Exponent < -3) {
    s += d.Digits[0];
    if (d.Digits.size() > 1) {
      s += fs.DecimalSeparator;
      s.append(d.Digits, 1);
    }
    return s + 'E' + ExponentText(d.Exponent - 1, false, expDigits);
  }
  std::string intPart, fracPart;
  SplitFixed(d, 0, intPart, fracPart);
  s += intPart;
  if (!fracPart.empty()) s += fs.DecimalSeparator + fracPart;
  return s;
}

std::string ExponentFormText(const TDecimal& d, int precision, int expDigits,
                             const TFormatSettings& fs) {
  std::string digits = d.Digits;
  digits.resize(static_cast<size_t>(precision), '0');
  std::string s = d.Negative ? "-" : "";
  s += digits[0];
  if (precision > 1) {
    s += fs.DecimalSeparator;
    s.append(digits, 1);
  }
  int e = d.Digits.empty() ? 0 : d.Exponent - 1;
  return s + 'E' + ExponentText(e, true, expDigits);
}

// `d` is already rounded to `precision` significant digits.
std::string DecimalToText(TDecimal d, TFloatFormat format, int precision, int digits,
                          const TFormatSettings& fs) {
  switch (format) {
    case ffGeneral:
      return GeneralText(d, precision, std::clamp(digits, 0, 4), fs);
    case ffExponent:
      return ExponentFormText(d, precision, std::clamp(digits, 0, 4), fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      if (d.Exponent > precision) return GeneralText(d, precision, 0, fs);
      digits = std::clamp(digits, 0, 18);
      RoundDecimal(d, digits, TRounding::HalfAwayFromZero);
      std::string intPart, fracPart;
      SplitFixed(d, digits, intPart, fracPart);
      if (format != ffFixed) intPart = Grouped(intPart, fs.ThousandSeparator);
      std::string amount = intPart;
      if (digits > 0) amount += fs.DecimalSeparator + fracPart;
      if (format == ffCurrency) return PlaceCurrency(amount, d.Negative, fs);
      return d.Negative ? "-" + amount : amount;
    }
  }
  return {};
}

const char* SpecialText(long double v) {
  if (std::isnan(v)) return "NAN";
  return v < 0 ? "-INF" : "INF";
}

// Currency holds at most 19 significant digits: with this precision it is never rounded
// before the requested decimals.
constexpr int kCurrencyPrecision = 19;

// ---- FormatFloat masks -----------------------------------------------------------------

struct TMaskSection {
  std::string_view Text;
  int DigitCount = 0;    // '0' and '#' placeholders
  int DecimalIndex = 0;  // placeholders before the decimal point
  int FirstZero = 0;     // 1-based placeholder index of the first '0'; 0 if none
  int LastZero = 0;      // of the last '0'
  bool Thousands = false;
  bool Scientific = false;
};

bool IsQuote(char c) { return c == '\'' || c == '"'; }

// Index just past the literal that starts with the quote at `i` (to the end if unclosed).
size_t SkipQuoted(std::string_view s, size_t i) {
  size_t close = s.find(s[i], i + 1);
  return close == std::string_view::npos ? s.size() : close + 1;
}

std::array<std::string_view, 3> SplitSections(std::string_view mask) {
  std::array<std::string_view, 3> sections{};
  size_t start = 0;
  int n = 0;
  size_t i = 0;
  while (i < mask.size() && n < 3) {
    if (IsQuote(mask[i])) {
      i = SkipQuoted(mask, i);
    } else if (mask[i] == ';') {
      sections[static_cast<size_t>(n++)] = mask.substr(start, i - start);
      start = ++i;
    } else {
      ++i;
    }
  }
  if (n < 3) sections[static_cast<size_t>(n)] = mask.substr(start, std::min(i, mask.size()) - start);
  return sections;
}

bool IsExponentAt(std::string_view s, size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

TMaskSection ScanSection(std::string_view text) {
  TMaskSection m;
  m.Text = text;
  int decimalIndex = -1;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '0' || c == '#') {
      ++m.DigitCount;
      if (c == '0') {
        if (m.FirstZero == 0) m.FirstZero = m.DigitCount;
        m.LastZero = m.DigitCount;
      }
    } else if (c == '.') {
      if (decimalIndex < 0) decimalIndex = m.DigitCount;
    } else if (c == ',') {
      if (decimalIndex < 0) m.Thousands = true;
    } else if (IsQuote(c)) {
      i = SkipQuoted(text, i);
      continue;
    } else if (IsExponentAt(text, i)) {
      m.Scientific = true;
      i += 2;
      while (i < text.size() && text[i] == '0') ++i;  // exponent digits, not placeholders
      continue;
    }
    ++i;
  }
  m.DecimalIndex = decimalIndex < 0 ? m.DigitCount : decimalIndex;
  return m;
}

// Writes `d` (already rounded for this section) through the section's mask.
std::string RenderSection(const TMaskSection& m, const TDecimal& d, bool minus,
                          const TFormatSettings& fs) {
  std::string intText, fracText;
  int exponent = 0;
  if (!m.Scientific) {
    SplitFixed(d, 0, intText, fracText);
    if (intText == "0") intText.clear();
    int minInt = (m.FirstZero != 0 && m.FirstZero <= m.DecimalIndex) ? m.DecimalIndex - m.FirstZero + 1 : 0;
    if (static_cast<int>(intText.size()) < minInt)
      intText.insert(0, static_cast<size_t>(minInt) - intText.size(), '0');
  } else {
    exponent = d.Digits.empty() ? 0 : d.Exponent - m.DecimalIndex;
    std::string mantissa = d.Digits;
    if (static_cast<int>(mantissa.size()) < m.DecimalIndex) mantissa.resize(static_cast<size_t>(m.DecimalIndex), '0');
    intText = mantissa.substr(0, static_cast<size_t>(m.DecimalIndex));
    fracText = mantissa.substr(static_cast<size_t>(m.DecimalIndex));
  }
  int minFrac = m.LastZero > m.DecimalIndex ? m.LastZero - m.DecimalIndex : 0;
  if (static_cast<int>(fracText.size()) < minFrac) fracText.resize(static_cast<size_t>(minFrac), '0');

  const bool group = m.Thousands && !m.Scientific && fs.ThousandSeparator != '\0';
  const int intLen = static_cast<int>(intText.size());
  int intPos = 0;
  std::string out;
  if (minus) out += '-';
  // Writes the integer digits up to index `upto`, with the separator after the digit of
  // each place 4, 7, 10...
  auto writeInt = [&](int upto) {
    for (; intPos < upto; ++intPos) {
      out += intText[static_cast<size_t>(intPos)];
      int place = intLen - intPos;
      if (group && place > 1 && place % 3 == 1) out += fs.ThousandSeparator;
    }
  };

  const std::string_view text = m.Text;
  int placeholder = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '0' || c == '#') {
      ++placeholder;
      if (placeholder <= m.DecimalIndex) {
        // The first integer placeholder also takes every digit the mask has no room for.
        int place = m.DecimalIndex - placeholder + 1;
        writeInt(std::max(intPos, intLen - place + 1));
      } else {
        writeInt(intLen);
        int k = placeholder - m.DecimalIndex;
        if (k <= static_cast<int>(fracText.size())) {
          if (k == 1) out += fs.DecimalSeparator;
          out += fracText[static_cast<size_t>(k - 1)];
        }
      }
      ++i;
    } else if (c == '.' || c == ',') {
      ++i;
    } else if (IsQuote(c)) {
      size_t close = text.find(c, i + 1);
      if (close == std::string_view::npos) close = text.size();
      out.append(text.substr(i + 1, close - i - 1));
      i = std::min(close + 1, text.size());
    } else if (m.Scientific && IsExponentAt(text, i)) {
      bool alwaysSign = text[i + 1] == '+';
      out += c;
      i += 2;
      int zeros = 0;
      while (i < text.size() && text[i] == '0') {
        ++zeros;
        ++i;
      }
      out += ExponentText(exponent, alwaysSign, std::min(zeros, 4));
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

// `d` is the value's decimal (15 digits for floats, exact for Currency); `fallback`
// prints it in the general format for an empty mask or a huge value.
template <class Fallback>
std::string FormatMask(std::string_view mask, const TDecimal& d, bool isFloat, Fallback fallback,
                       const TFormatSettings& fs) {
  if (mask.empty()) return fallback();
  const auto sections = SplitSections(mask);
  size_t sec = 0;
  if (d.Digits.empty()) sec = sections[2].empty() ? 0 : 2;
  else if (d.Negative) sec = sections[1].empty() ? 0 : 1;
  if (sections[sec].empty()) return fallback();
  TMaskSection m = ScanSection(sections[sec]);
  // Fixed masks print at most 18 integer digits, as the original; beyond that the value
  // goes out in the general format.
  if (isFloat && !m.Scientific && d.Exponent > 18) return fallback();
  TDecimal r = d;
  if (m.Scientific) RoundAt(r, std::max(m.DigitCount, 1), TRounding::HalfAwayFromZero);
  else RoundDecimal(r, m.DigitCount - m.DecimalIndex, TRounding::HalfAwayFromZero);
  if (r.Digits.empty() && sec != 2) {
    sec = sections[2].empty() ? 0 : 2;
    if (sections[sec].empty()) return fallback();
    m = ScanSection(sections[sec]);
  }
  bool minus = d.Negative && !r.Digits.empty() && sec == 0;
  return RenderSection(m, r, minus, fs);
}

// ---- Parsing ---------------------------------------------------------------------------

// A number text as digits: value = ±Digits × 10^Exponent, Digits without leading or
// trailing zeros (empty for zero).
struct TNumberText {
  bool Negative = false;
  std::string Digits;
  int64_t Exponent = 0;
};

using detail::IsDigit;

// [blanks][sign]digits[sep digits][(E|e)[sign]digits][blanks], at least one mantissa digit.
bool ParseNumberText(std::string_view s, char decimalSeparator, TNumberText& out) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  TNumberText t;
  if (i < n && (s[i] == '+' || s[i] == '-')) t.Negative = s[i++] == '-';
  std::string digits;
  int64_t fracCount = 0;
  while (i < n && IsDigit(s[i])) digits += s[i++];
  if (i < n && s[i] == decimalSeparator && decimalSeparator != '\0') {
    ++i;
    while (i < n && IsDigit(s[i])) {
      digits += s[i++];
      ++fracCount;
    }
  }
  if (digits.empty()) return false;
  int64_t exp = 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i >= n || !IsDigit(s[i])) return false;
    // Saturate: anything past a million is out of every range either way.
    while (i < n && IsDigit(s[i])) {
      exp = std::min<int64_t>(exp * 10 + (s[i++] - '0'), 1000000);
    }
    if (expNegative) exp = -exp;
  }
  while (i < n && s[i] == ' ') ++i;
  if (i != n) return false;
  size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    out = TNumberText{};
    return true;
  }
  size_t last = digits.find_last_not_of('0');
  t.Digits = digits.substr(first, last - first + 1);
  t.Exponent = exp - fracCount + static_cast<int64_t>(digits.size() - 1 - last);
  out = std::move(t);
  return true;
}

template <class F>
bool NumberTextToFloat(const TNumberText& t, F& out) {
  if (t.Digits.empty()) {
    out = 0;
    return true;
  }
  std::string c = (t.Negative ? "-" : "") + t.Digits + "e" + IntToStr(t.Exponent);
  F v{};
  auto r = std::from_chars(c.data(), c.data() + c.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Below the smallest magnitude the value is zero; above the largest it is an error.
    if (static_cast<int64_t>(t.Digits.size()) + t.Exponent < 0) {
      out = 0;
      return true;
    }
    return false;
  }
  if (r.ec != std::errc() || r.ptr != c.data() + c.size()) return false;
  out = v;
  return true;
}

// Exact: the digits become raw units (× 10^4), the rest rounds ties to even.
bool NumberTextToCurrency(const TNumberText& t, Currency& out) {
  if (t.Digits.empty()) {
    out = Currency();
    return true;
  }
  const int64_t len = static_cast<int64_t>(t.Digits.size());
  const int64_t shift = t.Exponent + 4;  // raw = Digits × 10^shift
  const int64_t intLen = len + shift;   // digits that land on whole raw units
  if (intLen > 19) return false;
  unsigned __int128 raw = 0;
  for (int64_t k = 0; k < std::max<int64_t>(intLen, 0); ++k)
    raw = raw * 10 + static_cast<unsigned>(k < len ? t.Digits[static_cast<size_t>(k)] - '0' : 0);
  if (intLen >= 0 && intLen < len) {
    char next = t.Digits[static_cast<size_t>(intLen)];
    bool rest = len > intLen + 1;
    if (next > '5' || (next == '5' && (rest || (raw & 1) != 0))) ++raw;
  }
  using U128 = unsigned __int128;
  const U128 limit = (U128{1} << 63) - (t.Negative ? 0 : 1);
  if (raw > limit) return false;
  int64_t r = t.Negative ? static_cast<int64_t>(uint64_t{0} - static_cast<uint64_t>(raw))
                         : static_cast<int64_t>(raw);
  out = Currency::FromRaw(r);
  return true;
}

// ---- Integers --------------------------------------------------------------------------

// [blanks][sign]($hex|0xhex|decimal). Decimal texts must fit [-(max+1), max]; hex texts
// may use every bit of the type, which then reads as two's complement.
template <class T>
bool ParseInteger(std::string_view s, T& out) {
  using U = std::make_unsigned_t<T>;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool hex = false;
  if (i < n && s[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= n) return false;
  const U maxMagnitude = hex ? std::numeric_limits<U>::max()
                             : static_cast<U>(static_cast<U>(std::numeric_limits<T>::max()) + (negative ? 1u : 0u));
  const unsigned base = hex ? 16 : 10;
  U value = 0;
  for (; i < n; ++i) {
    char c = s[i];
    unsigned digit;
    if (IsDigit(c)) digit = static_cast<unsigned>(c - '0');
    else if (hex && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (hex && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return false;
    if (value > (maxMagnitude - digit) / base) return false;
    value = static_cast<U>(value * base + digit);
  }
  if (negative) value = static_cast<U>(U{0} - value);
  out = static_cast<T>(value);
  return true;
}

[[noreturn]] void ThrowNotInteger(const std::string& s) {
  throw EConvertError("'" + s + "' is not a valid integer value");
}
[[noreturn]] void ThrowNotFloat(const std::string& s) {
  throw EConvertError("'" + s + "' is not a valid floating point value");
}

// ---- Format ----------------------------------------------------------------------------

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The first `count` code points of `s`.
std::string_view FirstCodePoints(std::string_view s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == count) return s.substr(0, i);
      ++seen;
    }
  }
  return s;
}

class TFormatterNumbers {
public:
  TFormatterNumbers(const std::string& fmt, std::initializer_list<TVarRec> args, const TFormatSettings& fs)
      : fmt_(fmt), args_(args), fs_(fs) {}

  std::string Run() {
    std::string out;
    size_t i = 0;
    const size_t n = fmt_.size();
    while (i < n) {
      size_t pct = fmt_.find('%', i);
      if (pct == std::string::npos) {
        out.append(fmt_, i, std::string::npos);
        break;
      }
      out.append(fmt_, i, pct - i);
      i = pct + 1;
      if (i >= n) Fail();
      if (fmt_[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      out += Specifier(i);
    }
    return out;
  }

private:
  // Widths and precisions past this are taken as malformed rather than allocated.
  static constexpr int64_t kMaxWidth = 1000000;

  [[noreturn]] void Fail() const {
    throw EConvertError("Format '" + fmt_ + "' invalid or incompatible with argument");
  }

  const TVarRec& NextArg() {
    if (next_ >= args_.size()) Fail();
    return args_.begin()[next_++];
  }

  static bool IsIntKind(TVarRec::TKind k) {
    return k == TVarRec::TKind::Int32 || k == TVarRec::TKind::Int64 || k == TVarRec::TKind::UInt64;
  }

  // Digits, or "*" for the next argument (a non-negative integer), at `i`.
  std::optional<int64_t> Number(size_t& i) {
    if (i < fmt_.size() && fmt_[i] == '*') {
      ++i;
      const TVarRec& a = NextArg();
      if (!IsIntKind(a.Kind())) Fail();
      int64_t v = a.AsInt();
      if (v < 0 || v > kMaxWidth) Fail();
      return v;
    }
    if (i >= fmt_.size() || !IsDigit(fmt_[i])) return std::nullopt;
    int64_t v = 0;
    while (i < fmt_.size() && IsDigit(fmt_[i])) {
      v = v * 10 + (fmt_[i++] - '0');
      if (v > kMaxWidth) Fail();
    }
    return v;
  }

  std::string Specifier(size_t& i) {
    bool left = false;
    std::optional<int64_t> width = Number(i);
    if (i < fmt_.size() && fmt_[i] == ':') {
      if (!width) Fail();
      next_ = static_cast<size_t>(*width);
      ++i;
      width.reset();
    }
    if (!width) {
      if (i < fmt_.size() && fmt_[i] == '-') {
        left = true;
        ++i;
      }
      width = Number(i);
    }
    int64_t precision = -1;
    if (i < fmt_.size() && fmt_[i] == '.') {
      ++i;
      precision = Number(i).value_or(0);
    }
    if (i >= fmt_.size()) Fail();
    char type = fmt_[i++];
    if (type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
    std::string text = Convert(type, precision, NextArg());
    size_t w = static_cast<size_t>(width.value_or(0));
    size_t len = CodePoints(text);
    if (len < w) {
      if (left) text.append(w - len, ' ');
      else text.insert(0, w - len, ' ');
    }
    return text;
  }

  std::string IntegerText(int64_t precision, std::string digits, bool negative) const {
    if (precision > static_cast<int64_t>(digits.size()))
      digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return negative ? "-" + digits : digits;
  }

  std::string Convert(char type, int64_t precision, const TVarRec& a) {
    const TVarRec::TKind kind = a.Kind();
    switch (type) {
      case 'd': {
        if (!IsIntKind(kind)) Fail();
        int64_t v = a.AsInt();
        if (kind == TVarRec::TKind::UInt64) return IntegerText(precision, UIntText(static_cast<uint64_t>(v)), false);
        uint64_t mag = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        return IntegerText(precision, UIntText(mag), v < 0);
      }
      case 'u':
      case 'x': {
        if (!IsIntKind(kind)) Fail();
        uint64_t v = kind == TVarRec::TKind::Int32 ? static_cast<uint32_t>(a.AsInt())
                                                   : static_cast<uint64_t>(a.AsInt());
        return IntegerText(precision, type == 'u' ? UIntText(v) : HexText(v), false);
      }
      case 's': {
        std::string_view s;
        char ch = 0;
        if (kind == TVarRec::TKind::String) {
          s = a.AsText();
        } else if (kind == TVarRec::TKind::Char) {
          ch = a.AsChar();
          s = std::string_view(&ch, 1);
        } else {
          Fail();
        }
        if (precision >= 0) s = FirstCodePoints(s, static_cast<size_t>(precision));
        return std::string(s);
      }
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm':
        return FloatSpec(type, precision, a);
      default:
        Fail();
    }
  }

  std::string FloatSpec(char type, int64_t precision, const TVarRec& a) {
    const TVarRec::TKind kind = a.Kind();
    if (kind != TVarRec::TKind::Float && kind != TVarRec::TKind::Currency) Fail();
    const bool isCurrency = kind == TVarRec::TKind::Currency;
    if (!isCurrency && !std::isfinite(a.AsFloat())) return SpecialText(a.AsFloat());
    auto decimalOf = [&](int significant) {
      if (isCurrency) {
        TDecimal d = CurrencyDecimal(Currency::FromRaw(a.AsInt()));
        RoundAt(d, significant, TRounding::HalfAwayFromZero);
        return d;
      }
      return detail::DecimalOf(a.AsFloat(), significant);
    };
    if (type == 'e' || type == 'g') {
      int p = precision < 0 || precision > 18 ? 15 : std::max(1, static_cast<int>(precision));
      return DecimalToText(decimalOf(p), type == 'e' ? ffExponent : ffGeneral, p, 3, fs_);
    }
    int digits = precision < 0 ? (type == 'm' ? fs_.CurrencyDecimals : 2)
                               : static_cast<int>(std::min<int64_t>(precision, 18));
    const int significant = isCurrency ? kCurrencyPrecision : 15;
    TFloatFormat f = type == 'f' ? ffFixed : type == 'n' ? ffNumber : ffCurrency;
    return DecimalToText(decimalOf(significant), f, significant, digits, fs_);
  }

  const std::string& fmt_;
  std::initializer_list<TVarRec> args_;
  const TFormatSettings& fs_;
  size_t next_ = 0;
};

}  // namespace

// ---- detail ----------------------------------------------------------------------------

namespace detail {

TDecimal DecimalOf(long double v, int significant) {
  TDecimal d = ExactDecimal(v);
  RoundAt(d, significant, TRounding::HalfAwayFromZero);
  return d;
}

void RoundDecimal(TDecimal& d, int decimals, TRounding mode) {
  if (d.Digits.empty()) return;
  RoundAt(d, d.Exponent + decimals, mode);
}

long double ToExtended(const TDecimal& d) {
  if (d.Digits.empty()) return 0;
  TNumberText t;
  t.Negative = d.Negative;
  t.Digits = d.Digits;
  t.Exponent = static_cast<int64_t>(d.Exponent) - static_cast<int64_t>(d.Digits.size());
  long double v = 0;
  if (!NumberTextToFloat(t, v)) v = d.Negative ? -HUGE_VALL : HUGE_VALL;
  return v;
}

}  // namespace detail

// ---- Integers --------------------------------------------------------------------------

std::string IntToStr(int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool TryStrToInt(const std::string& s, int& out) { return ParseInteger<int>(s, out); }

int StrToInt(const std::string& s) {
  int v = 0;
  if (!TryStrToInt(s, v)) ThrowNotInteger(s);
  return v;
}

int StrToIntDef(const std::string& s, int def) {
  int v = def;
  return TryStrToInt(s, v) ? v : def;
}

bool TryStrToInt64(const std::string& s, int64_t& out) { return ParseInteger<int64_t>(s, out); }

int64_t StrToInt64(const std::string& s) {
  int64_t v = 0;
  if (!TryStrToInt64(s, v)) ThrowNotInteger(s);
  return v;
}

int64_t StrToInt64Def(const std::string& s, int64_t def) {
  int64_t v = def;
  return TryStrToInt64(s, v) ? v : def;
}

std::string IntToHex(int64_t v, int digits) {
  std::string s = HexText(static_cast<uint64_t>(v));
  if (digits > static_cast<int>(s.size())) s.insert(0, static_cast<size_t>(digits) - s.size(), '0');
  return s;
}

std::string IntToStrZero(int64_t v, int length) {
  std::string s = IntToStr(v);
  if (length <= static_cast<int>(s.size())) return s;
  size_t at = v < 0 ? 1 : 0;
  s.insert(at, static_cast<size_t>(length) - s.size(), '0');
  return s;
}

// ---- Floats ----------------------------------------------------------------------------

std::string FloatToStr(long double v, const TFormatSettings& fs) {
  return FloatToStrF(v, ffGeneral, 15, 0, fs);
}

std::string FloatToStrF(long double v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs) {
  if (!std::isfinite(v)) return SpecialText(v);
  precision = std::clamp(precision, 1, 18);
  return DecimalToText(detail::DecimalOf(v, precision), format, precision, digits, fs);
}

bool TryStrToFloat(const std::string& s, long double& out, const TFormatSettings& fs) {
  TNumberText t;
  return ParseNumberText(s, fs.DecimalSeparator, t) && NumberTextToFloat(t, out);
}

bool TryStrToFloat(const std::string& s, double& out, const TFormatSettings& fs) {
  TNumberText t;
  return ParseNumberText(s, fs.DecimalSeparator, t) && NumberTextToFloat(t, out);
}

long double StrToFloat(const std::string& s, const TFormatSettings& fs) {
  long double v = 0;
  if (!TryStrToFloat(s, v, fs)) ThrowNotFloat(s);
  return v;
}

long double StrToFloatDef(const std::string& s, long double def, const TFormatSettings& fs) {
  long double v = def;
  return TryStrToFloat(s, v, fs) ? v : def;
}

std::string FormatFloat(const std::string& mask, long double v, const TFormatSettings& fs) {
  if (!std::isfinite(v)) return SpecialText(v);
  TDecimal d = detail::DecimalOf(v, 15);
  return FormatMask(mask, d, true, [&] { return FloatToStr(v, fs); }, fs);
}

// ---- Currency --------------------------------------------------------------------------

std::string FormatCurr(const std::string& mask, Currency v, const TFormatSettings& fs) {
  return FormatMask(mask, CurrencyDecimal(v), false, [&] { return CurrToStr(v, fs); }, fs);
}

std::string CurrToStr(Currency v, const TFormatSettings& fs) {
  return CurrToStrF(v, ffGeneral, 0, fs);
}

std::string CurrToStrF(Currency v, TFloatFormat format, int digits, const TFormatSettings& fs) {
  return DecimalToText(CurrencyDecimal(v), format, kCurrencyPrecision, digits, fs);
}

bool TryStrToCurr(const std::string& s, Currency& out, const TFormatSettings& fs) {
  TNumberText t;
  return ParseNumberText(s, fs.DecimalSeparator, t) && NumberTextToCurrency(t, out);
}

Currency StrToCurr(const std::string& s, const TFormatSettings& fs) {
  Currency v;
  if (!TryStrToCurr(s, v, fs)) ThrowNotFloat(s);
  return v;
}

Currency StrToCurrDef(const std::string& s, Currency def, const TFormatSettings& fs) {
  Currency v = def;
  return TryStrToCurr(s, v, fs) ? v : def;
}

// ---- Format ----------------------------------------------------------------------------

std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args,
                   const TFormatSettings& fs) {
  return TFormatterNumbers(fmt, args, fs).Run();
}

}  // namespace rtl
