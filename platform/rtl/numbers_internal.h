// The decimal core shared by numbers.cpp and currency.cpp; never included from outside rtl.
#pragma once

#include <string>

namespace rtl {

namespace detail {
// A finite number as ±0.Digits × 10^Exponent; Digits has no leading or trailing zeros
// and is empty for zero (then Negative is false).
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};
enum class TRounding { HalfAwayFromZero, HalfEven, TowardZero };
// The exact binary value of finite `v` rounded half away from zero to `significant` digits.
TDecimal DecimalOf(long double v, int significant);
// Rounds at `decimals` places after the point (negative: tens, hundreds...).
void RoundDecimal(TDecimal& d, int decimals, TRounding mode);
// The long double nearest to `d` (±inf or 0 beyond its range).
long double ToExtended(const TDecimal& d);
}  // namespace detail

}  // namespace rtl
