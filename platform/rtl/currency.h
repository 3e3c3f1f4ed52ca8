// Currency: the exact money type (signed 64-bit count of ten-thousandths), and the rounding
// primitives the system applies to amounts. Values are plain data, safe to share between
// threads; the free functions keep no state, and Currency's own roundings never depend on
// the FPU rounding mode.
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>

#include "platform/rtl/exceptions.h"

namespace rtl {

// A result outside the range of the target type (Currency, a 64-bit integer), or a
// non-finite value where a finite one is needed.
class EOverflow : public Exception {
public:
  EOverflow() : Exception("Floating point overflow") {}
  using Exception::Exception;
};

// A Currency division by zero.
class EZeroDivide : public Exception {
public:
  EZeroDivide() : Exception("Floating point division by zero") {}
  using Exception::Exception;
};

template <class T>
concept CurrencyInteger = std::integral<T> && !std::same_as<T, bool>;
template <class T>
concept CurrencyFloat = std::floating_point<T>;

// Raw() is the amount × 10000, so 18.125 and 0.0001 are held exactly; the range is
// ±922337203685477.5807. Every operation that leaves that range throws EOverflow.
class Currency {
public:
  constexpr Currency() = default;
  // Implicit, as the original's assignments are. Integers are exact.
  template <CurrencyInteger I>
  Currency(I v) : raw_(FromInteger(v)) {}
  // amount × 10000 rounded to the nearest raw unit, ties to even (18.125 -> 181250,
  // 0.1 -> 1000). NaN, infinities and values out of range throw EOverflow.
  Currency(double v);
  Currency(long double v);

  static constexpr Currency FromRaw(int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  constexpr int64_t Raw() const { return raw_; }

  // The nearest double to the decimal amount (exact up to about 900 billion).
  double ToDouble() const;
  long double ToExtended() const;

  friend constexpr bool operator==(Currency, Currency) = default;
  friend constexpr std::strong_ordering operator<=>(Currency, Currency) = default;

  Currency operator-() const;
  Currency operator+() const { return *this; }

  // Exact; EOverflow outside the range.
  friend Currency operator+(Currency a, Currency b);
  friend Currency operator-(Currency a, Currency b);
  // Exact product and quotient rounded to the nearest raw unit, ties to even.
  // Division by zero throws EZeroDivide.
  friend Currency operator*(Currency a, Currency b);
  friend Currency operator/(Currency a, Currency b);
  template <CurrencyInteger I>
  friend Currency operator*(Currency a, I b) { return MulInt(a, WideInt(b)); }
  template <CurrencyInteger I>
  friend Currency operator*(I a, Currency b) { return MulInt(b, WideInt(a)); }
  template <CurrencyInteger I>
  friend Currency operator/(Currency a, I b) { return DivInt(a, WideInt(b)); }
  template <CurrencyInteger I>
  friend Currency operator/(I a, Currency b) { return Currency(a) / b; }
  // raw × v (or raw / v) in long double, rounded to the nearest raw unit, ties to even.
  template <CurrencyFloat F>
  friend Currency operator*(Currency a, F b) { return MulFloat(a, static_cast<long double>(b)); }
  template <CurrencyFloat F>
  friend Currency operator*(F a, Currency b) { return MulFloat(b, static_cast<long double>(a)); }
  template <CurrencyFloat F>
  friend Currency operator/(Currency a, F b) { return DivFloat(a, static_cast<long double>(b)); }
  template <CurrencyFloat F>
  friend Currency operator/(F a, Currency b) { return Currency(a) / b; }

  Currency& operator+=(Currency b) { return *this = *this + b; }
  Currency& operator-=(Currency b) { return *this = *this - b; }
  Currency& operator*=(Currency b) { return *this = *this * b; }
  Currency& operator/=(Currency b) { return *this = *this / b; }
  template <CurrencyInteger I>
  Currency& operator*=(I b) { return *this = *this * b; }
  template <CurrencyInteger I>
  Currency& operator/=(I b) { return *this = *this / b; }
  template <CurrencyFloat F>
  Currency& operator*=(F b) { return *this = *this * b; }
  template <CurrencyFloat F>
  Currency& operator/=(F b) { return *this = *this / b; }

private:
  // Integers wider than 64 bits do not occur; unsigned 64-bit values above INT64_MAX
  // overflow anyway, which WideInt's __int128 keeps visible.
  template <CurrencyInteger I>
  static __int128 WideInt(I v) { return static_cast<__int128>(v); }
  template <CurrencyInteger I>
  static int64_t FromInteger(I v) { return FromWide(WideInt(v)); }
  static int64_t FromWide(__int128 amount);
  static Currency MulInt(Currency a, __int128 b);
  static Currency DivInt(Currency a, __int128 b);
  static Currency MulFloat(Currency a, long double b);
  static Currency DivFloat(Currency a, long double b);

  int64_t raw_ = 0;
};

// Decimal roundings of a long double. The value is first read as its decimal of 15
// significant digits (rounded half away from zero), then rounded at `decimals` places
// (negative: tens, hundreds...), so 1.005 -> 1.01 and 2.675 -> 2.68 half away, and
// 0.125 -> 0.12 half even. The result is the long double nearest to that decimal; NaN
// and infinities pass through.
long double RoundHalfAwayFromZero(long double v, int decimals);
long double RoundHalfEven(long double v, int decimals);
long double TruncTo(long double v, int decimals);  // toward zero

// The same on Currency, exact; `decimals` of 4 or more leave the value unchanged.
Currency RoundHalfAwayFromZero(Currency v, int decimals);
Currency RoundHalfEven(Currency v, int decimals);
Currency TruncTo(Currency v, int decimals);

// The original's names. `digit` is the power of ten to round at: -2 means two decimals.
long double RoundTo(long double v, int digit);             // ties to even
long double SimpleRoundTo(long double v, int digit = -2);  // ties away from zero

// On the binary value, as the original's FPU does. Results outside int64 and NaN throw
// EOverflow.
int64_t Round(long double v);  // ties to even: Round(2.5) = 2, Round(3.5) = 4
int64_t Trunc(long double v);
int64_t Ceil(long double v);
int64_t Floor(long double v);
long double Frac(long double v);  // v - Int(v), same sign as v
long double Int(long double v);   // integer part, toward zero

// |a - b| <= epsilon. An epsilon of 0 means the original's default for the type:
// max(min(|a|, |b|) × resolution, resolution), resolution 1E-12 for double and 1E-16
// for long double. Mixed arguments take the long double rule, as the original.
bool SameValue(long double a, long double b, long double epsilon = 0);
bool SameValue(double a, double b, double epsilon = 0);
template <class A, class B>
  requires std::floating_point<A> && std::floating_point<B> &&
           (!std::same_as<A, B>) && (std::same_as<A, long double> || std::same_as<B, long double>)
bool SameValue(A a, B b, long double epsilon = 0) {
  return SameValue(static_cast<long double>(a), static_cast<long double>(b), epsilon);
}
// |v| <= epsilon; 0 means the type's resolution (1E-12 double, 1E-16 long double).
bool IsZero(long double v, long double epsilon = 0);
bool IsZero(double v, double epsilon = 0);

}  // namespace rtl
