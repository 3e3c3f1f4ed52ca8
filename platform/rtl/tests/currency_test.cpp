#include "platform/rtl/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using rtl::Currency;
constexpr int64_t kMaxRawCurrency = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinRawCurrency = std::numeric_limits<int64_t>::min();

TEST(Currency, FromFloatingRoundsToTheNearestRawUnitTiesToEven) {
  struct Case {
    double amount;
    int64_t raw;
  };
  // 1/32 and 3/32 are exact binary halves of a raw unit (312.5 and 937.5).
  const Case kCases[] = {
      {18.125, 181250}, {0.0001, 1},     {0.1, 1000},       {-0.1, -1000},
      {0.3, 3000},      {1.2345, 12345}, {0.03125, 312},    {0.09375, 938},
      {-0.03125, -312}, {-0.09375, -938}, {0.00004, 0},     {0.00006, 1},
      {922337203685.4775, 9223372036854775},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(Currency(c.amount).Raw(), c.raw);
  }
  EXPECT_EQ(Currency(0.1L).Raw(), 1000);
  EXPECT_EQ(Currency(18.125L).Raw(), 181250);
}

TEST(Currency, IntegersAreExactAndTheRangeIsChecked) {
  EXPECT_EQ(Currency(5).Raw(), 50000);
  EXPECT_EQ(Currency(-3).Raw(), -30000);
  EXPECT_EQ(Currency(922337203685477LL).Raw(), 9223372036854770000LL);
  EXPECT_EQ(Currency(uint8_t{200}).Raw(), 2000000);
  EXPECT_THROW(Currency(922337203685478LL), rtl::EOverflow);
  EXPECT_THROW(Currency(-922337203685478LL), rtl::EOverflow);
  EXPECT_THROW(Currency(std::numeric_limits<uint64_t>::max()), rtl::EOverflow);
  EXPECT_THROW(Currency(1e15), rtl::EOverflow);
  EXPECT_THROW(Currency(std::nan("")), rtl::EOverflow);
  EXPECT_THROW(Currency{HUGE_VAL}, rtl::EOverflow);
  try {
    Currency(1e300);
    FAIL();
  } catch (const rtl::EOverflow& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
}

TEST(Currency, AdditionIsExact) {
  EXPECT_EQ(Currency(0.1) + Currency(0.2), Currency(0.3));
  Currency sum;
  for (int i = 0; i < 10; ++i) sum += 0.1;
  EXPECT_EQ(sum, Currency(1));
  EXPECT_EQ((Currency(10) - 0.01).Raw(), 99900);
  EXPECT_EQ((Currency::FromRaw(-5) - Currency::FromRaw(7)).Raw(), -12);
  EXPECT_EQ((-Currency::FromRaw(kMaxRawCurrency)).Raw(), -kMaxRawCurrency);
  EXPECT_THROW(Currency::FromRaw(kMaxRawCurrency) + Currency::FromRaw(1), rtl::EOverflow);
  EXPECT_THROW(Currency::FromRaw(kMinRawCurrency) - Currency::FromRaw(1), rtl::EOverflow);
  EXPECT_THROW(-Currency::FromRaw(kMinRawCurrency), rtl::EOverflow);
}

TEST(Currency, ProductsAndQuotientsRoundTiesToEven) {
  struct Case {
    const char* what;
    Currency got;
    int64_t raw;
  };
  const Currency half = Currency(0.5);
  const Case kCases[] = {
      {"1/3", Currency(1) / 3, 3333},                   // 3333.33...
      {"2/3", Currency(2) / 3, 6667},                   // 6666.66...
      {"-2/3", Currency(-2) / 3, -6667},
      {"1/3 currency", Currency(1) / Currency(3), 3333},
      {"10/4", Currency(10) / Currency(4), 25000},
      {"raw 1 x 0.5", Currency::FromRaw(1) * half, 0},  // 0.5 -> 0
      {"raw 3 x 0.5", Currency::FromRaw(3) * half, 2},  // 1.5 -> 2
      {"raw -3 x 0.5", Currency::FromRaw(-3) * half, -2},
      {"raw 5 x 0.5 double", Currency::FromRaw(5) * 0.5, 2},  // 2.5 -> 2
      {"raw 7 / 2", Currency::FromRaw(7) / 2, 4},              // 3.5 -> 4
      {"raw 5 / 2", Currency::FromRaw(5) / 2, 2},              // 2.5 -> 2
      {"raw -5 / 2", Currency::FromRaw(-5) / 2, -2},
      {"raw 5 / 2.0", Currency::FromRaw(5) / 2.0, 2},
      {"10.5 x 1.5", Currency(10.5) * Currency(1.5), 157500},
      {"1.2345^2", Currency(1.2345) * Currency(1.2345), 15240},  // 1.52399025
      {"19.99 x 3", Currency(19.99) * 3, 599700},
      {"3 x 19.99", 3 * Currency(19.99), 599700},
      {"100 x 0.07", Currency(100) * 0.07, 70000},
      {"0.07 x 100", 0.07 * Currency(100), 70000},
      {"-1.25 x -2", Currency(-1.25) * Currency(-2), 25000},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got.Raw(), c.raw);
  }
  Currency c = 10;
  c *= 3;
  c /= Currency(4);
  c -= 1;
  EXPECT_EQ(c.Raw(), 65000);
  EXPECT_THROW(Currency::FromRaw(kMaxRawCurrency) * 2, rtl::EOverflow);
  EXPECT_THROW(Currency::FromRaw(kMaxRawCurrency) * Currency(1.5), rtl::EOverflow);
  EXPECT_THROW(Currency::FromRaw(kMinRawCurrency) / -1, rtl::EOverflow);
  EXPECT_THROW(Currency(1) / Currency(0), rtl::EZeroDivide);
  EXPECT_THROW(Currency(1) / 0, rtl::EZeroDivide);
  EXPECT_THROW(Currency(1) / 0.0, rtl::EZeroDivide);
}

TEST(Currency, ComparesByAmount) {
  EXPECT_LT(Currency(0.1), Currency(0.2));
  EXPECT_LT(Currency(-1), 0);
  EXPECT_LT(Currency::FromRaw(kMinRawCurrency), Currency::FromRaw(-1));
  EXPECT_GT(0.0001, Currency(0));
  EXPECT_EQ(Currency(1), 1);
  EXPECT_NE(Currency(0.1), Currency::FromRaw(999));
  EXPECT_EQ(Currency(0.1) <=> Currency(0.1), std::strong_ordering::equal);
}

TEST(Currency, ConvertsToTheNearestFloatingValue) {
  EXPECT_EQ(Currency(0.1).ToDouble(), 0.1);
  EXPECT_EQ(Currency::FromRaw(1).ToDouble(), 0.0001);
  EXPECT_EQ(Currency::FromRaw(181250).ToDouble(), 18.125);
  EXPECT_EQ(Currency::FromRaw(-12345).ToDouble(), -1.2345);
  EXPECT_EQ(Currency::FromRaw(123456789).ToDouble(), 12345.6789);
  EXPECT_EQ(Currency::FromRaw(1000).ToExtended(), 0.1L);
  EXPECT_EQ(Currency::FromRaw(-3).ToExtended(), -0.0003L);
}

TEST(Rounding, ExtendedRoundsTheFifteenDigitDecimal) {
  struct Case {
    long double v;
    int decimals;
    long double away, even, trunc;
  };
  // Doubles such as 1.005 (binary 1.00499999999999989...) and 0.29 (0.28999999999999998...)
  // are read as their 15-digit decimal before rounding.
  const Case kCases[] = {
      {1.005, 2, 1.01L, 1.00L, 1.00L},      {-1.005, 2, -1.01L, -1.00L, -1.00L},
      {0.125, 2, 0.13L, 0.12L, 0.12L},      {-0.125, 2, -0.13L, -0.12L, -0.12L},
      {0.135, 2, 0.14L, 0.14L, 0.13L},      {-0.135, 2, -0.14L, -0.14L, -0.13L},
      {2.675, 2, 2.68L, 2.68L, 2.67L},      {2.5, 0, 3, 2, 2},
      {-2.5, 0, -3, -2, -2},                {3.5, 0, 4, 4, 3},
      {1.234, 2, 1.23L, 1.23L, 1.23L},      {1.236, 2, 1.24L, 1.24L, 1.23L},
      {-1.236, 2, -1.24L, -1.24L, -1.23L},  {0.29, 2, 0.29L, 0.29L, 0.29L},
      {1250, -2, 1300, 1200, 1200},         {-1350, -2, -1400, -1400, -1300},
      {0.004, 2, 0, 0, 0},                  {9.995, 2, 10, 10, 9.99L},
      {0.1L, 1, 0.1L, 0.1L, 0.1L},          {123.456, 5, 123.456L, 123.456L, 123.456L},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << static_cast<double>(c.v) << " @" << c.decimals);
    EXPECT_EQ(rtl::RoundHalfAwayFromZero(c.v, c.decimals), c.away);
    EXPECT_EQ(rtl::RoundHalfEven(c.v, c.decimals), c.even);
    EXPECT_EQ(rtl::TruncTo(c.v, c.decimals), c.trunc);
  }
  EXPECT_TRUE(std::isnan(rtl::RoundHalfEven(std::nanl(""), 2)));
  EXPECT_EQ(rtl::TruncTo(HUGE_VALL, 2), HUGE_VALL);
}

TEST(Rounding, OriginalNames) {
  EXPECT_EQ(rtl::RoundTo(1.125, -2), 1.12L);
  EXPECT_EQ(rtl::RoundTo(1.135, -2), 1.14L);
  EXPECT_EQ(rtl::RoundTo(-1.125, -2), -1.12L);
  EXPECT_EQ(rtl::RoundTo(1234.5, 0), 1234);
  EXPECT_EQ(rtl::RoundTo(1250, 2), 1200);
  EXPECT_EQ(rtl::SimpleRoundTo(1.125), 1.13L);
  EXPECT_EQ(rtl::SimpleRoundTo(-1.125), -1.13L);
  EXPECT_EQ(rtl::SimpleRoundTo(1.005), 1.01L);
  EXPECT_EQ(rtl::SimpleRoundTo(1250, 2), 1300);

  struct Case {
    long double v;
    int64_t round, trunc, ceil, floor;
  };
  const Case kCases[] = {
      {2.5, 2, 2, 3, 2},     {3.5, 4, 3, 4, 3},     {-2.5, -2, -2, -2, -3},
      {-3.5, -4, -3, -3, -4}, {0.5, 0, 0, 1, 0},    {1.5, 2, 1, 2, 1},
      {2.4999, 2, 2, 3, 2},  {-2.7, -3, -2, -2, -3}, {2, 2, 2, 2, 2},
      {-9223372036854775808.0L, kMinRawCurrency, kMinRawCurrency, kMinRawCurrency, kMinRawCurrency},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<double>(c.v));
    EXPECT_EQ(rtl::Round(c.v), c.round);
    EXPECT_EQ(rtl::Trunc(c.v), c.trunc);
    EXPECT_EQ(rtl::Ceil(c.v), c.ceil);
    EXPECT_EQ(rtl::Floor(c.v), c.floor);
  }
  EXPECT_EQ(rtl::Frac(-2.75L), -0.75L);
  EXPECT_EQ(rtl::Int(-2.75L), -2.0L);
  EXPECT_EQ(rtl::Frac(3.25L), 0.25L);
  EXPECT_THROW(rtl::Round(9223372036854775808.0L), rtl::EOverflow);
  EXPECT_THROW(rtl::Trunc(std::nanl("")), rtl::EOverflow);
  EXPECT_THROW(rtl::Floor(-1e19L), rtl::EOverflow);
}

TEST(Rounding, SameValueUsesTheResolutionOfTheType) {
  EXPECT_TRUE(rtl::SameValue(0.1 + 0.2, 0.3));
  EXPECT_TRUE(rtl::SameValue(1.0, 1.0 + 1e-15));      // double: 1E-12 relative
  EXPECT_FALSE(rtl::SameValue(1.0L, 1.0L + 1e-15L));  // long double: 1E-16 relative
  EXPECT_FALSE(rtl::SameValue(1.0, 1.0L + 1e-15L));   // mixed: long double rule
  EXPECT_TRUE(rtl::SameValue(1.0L, 1.0L + 1e-17L));
  EXPECT_FALSE(rtl::SameValue(1.0, 1.0 + 1e-11));
  EXPECT_TRUE(rtl::SameValue(0.0, 1e-13));            // absolute floor near zero
  EXPECT_TRUE(rtl::SameValue(1e6, 1e6 + 1e-7));       // relative: 1e6 x 1E-12
  EXPECT_FALSE(rtl::SameValue(1e6, 1e6 + 1e-5));
  EXPECT_TRUE(rtl::SameValue(1.0, 1.1, 0.2));
  EXPECT_FALSE(rtl::SameValue(-1.0, -1.3, 0.2));
  EXPECT_TRUE(rtl::IsZero(1e-13));
  EXPECT_FALSE(rtl::IsZero(1e-11));
  EXPECT_FALSE(rtl::IsZero(1e-13L));
  EXPECT_TRUE(rtl::IsZero(-1e-17L));
  EXPECT_TRUE(rtl::IsZero(0.004, 0.005));
}

TEST(Rounding, CurrencyRoundsExactly) {
  struct Case {
    int64_t raw;
    int decimals;
    int64_t away, even, trunc;
  };
  const Case kCases[] = {
      {10050, 2, 10100, 10000, 10000},       // 1.005
      {-10050, 2, -10100, -10000, -10000},
      {10150, 2, 10200, 10200, 10100},       // 1.015: 1 is odd
      {1250, 2, 1300, 1200, 1200},           // 0.125
      {-1250, 2, -1300, -1200, -1200},
      {12351, 2, 12400, 12400, 12300},       // 1.2351: past the half
      {-12349, 2, -12300, -12300, -12300},
      {25000, 0, 30000, 20000, 20000},       // 2.5
      {-25000, 0, -30000, -20000, -20000},
      {35000, 0, 40000, 40000, 30000},
      {181250, 4, 181250, 181250, 181250},   // nothing below 4 decimals
      {181255, 3, 181260, 181260, 181250},
      {12500000, -2, 13000000, 12000000, 12000000},  // 1250 to hundreds
      {kMaxRawCurrency, -30, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.raw << " @" << c.decimals);
    EXPECT_EQ(rtl::RoundHalfAwayFromZero(Currency::FromRaw(c.raw), c.decimals).Raw(), c.away);
    EXPECT_EQ(rtl::RoundHalfEven(Currency::FromRaw(c.raw), c.decimals).Raw(), c.even);
    EXPECT_EQ(rtl::TruncTo(Currency::FromRaw(c.raw), c.decimals).Raw(), c.trunc);
  }
  EXPECT_THROW(rtl::RoundHalfAwayFromZero(Currency::FromRaw(kMaxRawCurrency), 0), rtl::EOverflow);
}

}  // namespace
