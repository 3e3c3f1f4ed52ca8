#include "platform/rtl/currency.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rtl/numbers_internal.h"

namespace rtl {

namespace {

constexpr int64_t kScale = 10000;
constexpr __int128 kMinCurrency = std::numeric_limits<int64_t>::min();
constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
// 2^63 as a long double, exact: the first value past the int64 range.
constexpr long double kTwo63 = 9223372036854775808.0L;

int64_t Checked(__int128 v) {
  if (v < kMinCurrency || v > kMax) throw EOverflow();
  return static_cast<int64_t>(v);
}

// Nearest integer, ties to even, whatever the FPU rounding mode. floorl and the
// subtraction are exact for every |x| below 2^64, and larger values are integers.
long double RoundEvenL(long double x) {
  long double f = std::floor(x);
  long double d = x - f;
  if (d > 0.5L || (d == 0.5L && std::fmod(f, 2.0L) != 0)) f += 1;
  return f;
}

int64_t ToInt64Currency(long double r) {
  if (!(r >= -kTwo63 && r < kTwo63)) throw EOverflow();  // NaN fails too
  return static_cast<int64_t>(r);
}

// n / d rounded to the nearest integer, ties to even; d != 0.
__int128 DivRoundEven(__int128 n, __int128 d) {
  __int128 q = n / d;
  __int128 r = n % d;
  if (r == 0) return q;
  __int128 twice = (r < 0 ? -r : r) * 2;
  __int128 ad = d < 0 ? -d : d;
  if (twice > ad || (twice == ad && (q & 1) != 0)) q += ((n < 0) != (d < 0)) ? -1 : 1;
  return q;
}

__int128 Pow10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

Currency RoundCurrency(Currency v, int decimals, detail::TRounding mode) {
  if (decimals >= 4) return v;
  // Beyond 10^30 the unit dwarfs every Currency value, which then rounds to 0.
  int drop = std::min(4 - decimals, 30);
  __int128 unit = Pow10(drop);
  __int128 raw = v.Raw();
  __int128 q = raw / unit;
  __int128 r = raw % unit;
  if (r != 0) {
    __int128 twice = (r < 0 ? -r : r) * 2;
    bool up = false;
    switch (mode) {
      case detail::TRounding::HalfAwayFromZero: up = twice >= unit; break;
      case detail::TRounding::HalfEven: up = twice > unit || (twice == unit && (q & 1) != 0); break;
      case detail::TRounding::TowardZero: break;
    }
    if (up) q += raw < 0 ? -1 : 1;
  }
  return Currency::FromRaw(Checked(q * unit));
}

long double RoundExtended(long double v, int decimals, detail::TRounding mode) {
  if (!std::isfinite(v)) return v;
  // The 15-digit decimal has at most a few thousand places either way.
  decimals = std::clamp(decimals, -6000, 6000);
  detail::TDecimal d = detail::DecimalOf(v, 15);
  detail::RoundDecimal(d, decimals, mode);
  return detail::ToExtended(d);
}

constexpr long double kExtendedResolution = 1E-16L;  // 1E-19 × the original's fuzz factor 1000
constexpr double kDoubleResolution = 1E-12;          // 1E-15 × 1000

}  // namespace

int64_t Currency::FromWide(__int128 amount) {
  // |amount| < 2^64 here, so the product cannot leave __int128.
  return Checked(amount * kScale);
}

Currency::Currency(double v) : Currency(static_cast<long double>(v)) {}

Currency::Currency(long double v) {
  // A double times 10000 needs at most 63 significant bits: the long double product is
  // exact, so only the final rounding (ties to even) touches the value.
  raw_ = ToInt64Currency(RoundEvenL(v * 10000.0L));
}

double Currency::ToDouble() const {
  // Below 2^53 both operands are exact doubles and the one division rounds correctly.
  constexpr int64_t kExact = int64_t{1} << 53;
  if (raw_ >= -kExact && raw_ <= kExact) return static_cast<double>(raw_) / 10000.0;
  return static_cast<double>(ToExtended());
}

long double Currency::ToExtended() const { return static_cast<long double>(raw_) / 10000.0L; }

Currency Currency::operator-() const { return FromRaw(Checked(-static_cast<__int128>(raw_))); }

Currency operator+(Currency a, Currency b) {
  return Currency::FromRaw(Checked(static_cast<__int128>(a.raw_) + b.raw_));
}

Currency operator-(Currency a, Currency b) {
  return Currency::FromRaw(Checked(static_cast<__int128>(a.raw_) - b.raw_));
}

Currency operator*(Currency a, Currency b) {
  return Currency::FromRaw(Checked(DivRoundEven(static_cast<__int128>(a.raw_) * b.raw_, kScale)));
}

Currency operator/(Currency a, Currency b) {
  if (b.raw_ == 0) throw EZeroDivide();
  return Currency::FromRaw(Checked(DivRoundEven(static_cast<__int128>(a.raw_) * kScale, b.raw_)));
}

Currency Currency::MulInt(Currency a, __int128 b) { return FromRaw(Checked(a.raw_ * b)); }

Currency Currency::DivInt(Currency a, __int128 b) {
  if (b == 0) throw EZeroDivide();
  return FromRaw(Checked(DivRoundEven(a.raw_, b)));
}

Currency Currency::MulFloat(Currency a, long double b) {
  return FromRaw(ToInt64Currency(RoundEvenL(static_cast<long double>(a.raw_) * b)));
}

Currency Currency::DivFloat(Currency a, long double b) {
  if (b == 0) throw EZeroDivide();
  return FromRaw(ToInt64Currency(RoundEvenL(static_cast<long double>(a.raw_) / b)));
}

long double RoundHalfAwayFromZero(long double v, int decimals) {
  return RoundExtended(v, decimals, detail::TRounding::HalfAwayFromZero);
}
long double RoundHalfEven(long double v, int decimals) {
  return RoundExtended(v, decimals, detail::TRounding::HalfEven);
}
long double TruncTo(long double v, int decimals) {
  return RoundExtended(v, decimals, detail::TRounding::TowardZero);
}

Currency RoundHalfAwayFromZero(Currency v, int decimals) {
  return RoundCurrency(v, decimals, detail::TRounding::HalfAwayFromZero);
}
Currency RoundHalfEven(Currency v, int decimals) {
  return RoundCurrency(v, decimals, detail::TRounding::HalfEven);
}
Currency TruncTo(Currency v, int decimals) {
  return RoundCurrency(v, decimals, detail::TRounding::TowardZero);
}

long double RoundTo(long double v, int digit) {
  return RoundExtended(v, -digit, detail::TRounding::HalfEven);
}
long double SimpleRoundTo(long double v, int digit) {
  return RoundExtended(v, -digit, detail::TRounding::HalfAwayFromZero);
}

int64_t Round(long double v) { return ToInt64Currency(RoundEvenL(v)); }
int64_t Trunc(long double v) { return ToInt64Currency(std::trunc(v)); }
int64_t Ceil(long double v) { return ToInt64Currency(std::ceil(v)); }
int64_t Floor(long double v) { return ToInt64Currency(std::floor(v)); }
long double Frac(long double v) { return v - std::trunc(v); }
long double Int(long double v) { return std::trunc(v); }

bool SameValue(long double a, long double b, long double epsilon) {
  if (epsilon == 0)
    epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * kExtendedResolution,
                       kExtendedResolution);
  return a > b ? (a - b) <= epsilon : (b - a) <= epsilon;
}

bool SameValue(double a, double b, double epsilon) {
  if (epsilon == 0)
    epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * kDoubleResolution, kDoubleResolution);
  return a > b ? (a - b) <= epsilon : (b - a) <= epsilon;
}

bool IsZero(long double v, long double epsilon) {
  if (epsilon == 0) epsilon = kExtendedResolution;
  return std::fabs(v) <= epsilon;
}

bool IsZero(double v, double epsilon) {
  if (epsilon == 0) epsilon = kDoubleResolution;
  return std::fabs(v) <= epsilon;
}

}  // namespace rtl
