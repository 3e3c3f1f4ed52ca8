// Number texts with the original runtime's semantics: integer and float conversions,
// FloatToStrF, FormatFloat/FormatCurr masks and Format. Every conversion takes the
// TFormatSettings explicitly (the process default when omitted) and never the OS locale.
// Floats are first read as their decimal of 15 significant digits (FloatToStrF: of its
// `precision`), then rounded half away from zero, so 1.005 with two decimals prints "1,01".
// Stateless; safe from any thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

namespace rtl {

// ---- Integers --------------------------------------------------------------------------

std::string IntToStr(int64_t v);

// Decimal with optional sign, or hexadecimal after "$" or "0x" (a hex text may use all 32
// or 64 bits: "$FFFFFFFF" is -1, as the original). Leading blanks are skipped, trailing
// ones are not. Empty, malformed and out-of-range texts throw
// EConvertError("'<s>' is not a valid integer value"); the Try forms return false and
// leave `out` unchanged; the Def forms return `def`.
int StrToInt(const std::string& s);
int StrToIntDef(const std::string& s, int def);
bool TryStrToInt(const std::string& s, int& out);
int64_t StrToInt64(const std::string& s);
int64_t StrToInt64Def(const std::string& s, int64_t def);
bool TryStrToInt64(const std::string& s, int64_t& out);

// Uppercase, at least `digits` digits; negatives as their 64-bit two's complement.
std::string IntToHex(int64_t v, int digits);
// Zero-padded on the left to `length` characters (after the sign for negatives); longer
// values are returned unchanged.
std::string IntToStrZero(int64_t v, int length);

// ---- Floats ----------------------------------------------------------------------------

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The original's general format with 15 significant digits: "0,1", "1234,5", "1E20",
// "1,5E-5" (scientific when more than 15 integer digits or below 0.0001). NaN and
// infinities print "NAN", "INF", "-INF".
std::string FloatToStr(long double v, const TFormatSettings& fs = DefaultFormatSettings());

// `precision` significant digits (1..18), then:
//   ffGeneral  shortest of fixed/scientific, `digits` = minimum exponent digits (0..4)
//   ffExponent "-d,ddd...E+dddd", `precision` digits in all, `digits` minimum exponent digits
//   ffFixed    `digits` decimals (0..18); scientific if the integer part exceeds `precision`
//   ffNumber   as ffFixed with thousands separators
//   ffCurrency fs.CurrencyString placed by fs.CurrencyFormat / fs.NegCurrFormat, grouped
// A value that rounds to zero prints without a minus sign.
std::string FloatToStrF(long double v, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& fs = DefaultFormatSettings());

// Optional sign, digits with fs.DecimalSeparator, optional exponent ("1,5E-3"); no
// thousands separators. Leading and trailing blanks are skipped. Empty, malformed and
// out-of-range texts throw EConvertError("'<s>' is not a valid floating point value");
// the Try forms return false and leave `out` unchanged. The double overload rounds the
// text straight to the nearest double.
long double StrToFloat(const std::string& s, const TFormatSettings& fs = DefaultFormatSettings());
long double StrToFloatDef(const std::string& s, long double def,
                          const TFormatSettings& fs = DefaultFormatSettings());
bool TryStrToFloat(const std::string& s, long double& out,
                   const TFormatSettings& fs = DefaultFormatSettings());
bool TryStrToFloat(const std::string& s, double& out,
                   const TFormatSettings& fs = DefaultFormatSettings());

// The original's mask language:
//   0 digit or zero, # digit or nothing, . decimal point (fs.DecimalSeparator), a "," in
//   the integer part groups thousands (fs.ThousandSeparator), E+ E- e+ e- scientific with
//   the following zeros as minimum exponent digits, 'text' and "text" literal, any other
//   character literal;
//   up to three sections "positive;negative;zero": the negative section prints without
//   a minus sign, an empty section falls back to the first, and the zero section is used
//   when the value rounds to zero at the section's decimals. A negative value that
//   rounds to zero prints without a minus sign. An empty mask prints as FloatToStr.
// Rounding is half away from zero: ("0.00", 1.005) -> "1,01", ("0", 2.5) -> "3".
std::string FormatFloat(const std::string& mask, long double v,
                        const TFormatSettings& fs = DefaultFormatSettings());

// ---- Currency --------------------------------------------------------------------------

// The same masks on the exact 4-decimal amount.
std::string FormatCurr(const std::string& mask, Currency v,
                       const TFormatSettings& fs = DefaultFormatSettings());
// General format: "1234,5", "0,0001", "-18,125".
std::string CurrToStr(Currency v, const TFormatSettings& fs = DefaultFormatSettings());
// As FloatToStrF on the exact amount; `digits` decimals rounded half away from zero.
std::string CurrToStrF(Currency v, TFloatFormat format, int digits,
                       const TFormatSettings& fs = DefaultFormatSettings());
// Text as for StrToFloat, read exactly and rounded to 4 decimals ties to even; out of the
// Currency range is an error: EConvertError("'<s>' is not a valid floating point value").
Currency StrToCurr(const std::string& s, const TFormatSettings& fs = DefaultFormatSettings());
Currency StrToCurrDef(const std::string& s, Currency def,
                      const TFormatSettings& fs = DefaultFormatSettings());
bool TryStrToCurr(const std::string& s, Currency& out,
                  const TFormatSettings& fs = DefaultFormatSettings());

// ---- Format ----------------------------------------------------------------------------

// One Format argument, built implicitly from the value. A text argument refers to the
// caller's characters: build a TVarRec only in Format's argument list, where the text
// outlives the call.
class TVarRec {
public:
  enum class TKind { Int32, Int64, UInt64, Boolean, Char, Float, Currency, String };

  template <class I>
    requires std::is_integral_v<I> && (!std::is_same_v<I, bool>) && (!std::is_same_v<I, char>)
  TVarRec(I v) {
    if constexpr (std::is_signed_v<I> && sizeof(I) <= 4) {
      kind_ = TKind::Int32;
      int_ = v;
    } else if constexpr (std::is_signed_v<I> || sizeof(I) < 8) {
      kind_ = TKind::Int64;
      int_ = static_cast<int64_t>(v);
    } else {
      kind_ = TKind::UInt64;
      int_ = static_cast<int64_t>(v);
    }
  }
  TVarRec(bool v) : kind_(TKind::Boolean), int_(v) {}
  TVarRec(char v) : kind_(TKind::Char), char_(v) {}
  TVarRec(float v) : kind_(TKind::Float), float_(v) {}
  TVarRec(double v) : kind_(TKind::Float), float_(v) {}
  TVarRec(long double v) : kind_(TKind::Float), float_(v) {}
  TVarRec(Currency v) : kind_(TKind::Currency), int_(v.Raw()) {}
  TVarRec(const char* v) : kind_(TKind::String), text_(v ? v : "") {}
  TVarRec(const std::string& v) : kind_(TKind::String), text_(v) {}
  TVarRec(std::string_view v) : kind_(TKind::String), text_(v) {}

  TKind Kind() const { return kind_; }
  // Int32/Int64/Boolean: the value; UInt64: the bit pattern; Currency: the raw value.
  int64_t AsInt() const { return int_; }
  char AsChar() const { return char_; }
  long double AsFloat() const { return float_; }
  std::string_view AsText() const { return text_; }

private:
  TKind kind_ = TKind::Int32;
  int64_t int_ = 0;
  char char_ = 0;
  long double float_ = 0;
  std::string_view text_;
};

// "%[index:][-][width][.precision]type", type one of (upper or lower case):
//   d decimal (precision = minimum digits, zero-padded)   u unsigned decimal
//   x uppercase hex (precision as for d)                  s text (precision truncates)
//   e scientific, precision 15 by default, 3 exponent digits
//   f fixed, 2 decimals by default     n as f with thousands separators
//   g general, 15 significant digits by default
//   m money: fs.CurrencyString, CurrencyFormat/NegCurrFormat, fs.CurrencyDecimals by default
// `index` is 0-based and the following specifiers continue after it; "*" takes the width
// or precision from the next argument; a "-" left-justifies within `width`; "%%" is "%".
// Width and text precision count characters (UTF-8 code points), not bytes.
// Floats and Currency go to e f g n m; integers to d u x; texts and chars to s.
// A type mismatch, a missing argument, a Boolean argument or a malformed specifier throws
// EConvertError("Format '<fmt>' invalid or incompatible with argument").
std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args,
                   const TFormatSettings& fs = DefaultFormatSettings());

}  // namespace rtl
