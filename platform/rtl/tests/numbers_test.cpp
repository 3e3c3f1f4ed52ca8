#include "platform/rtl/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using rtl::Currency;
using rtl::TFormatSettings;
constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinRaw = std::numeric_limits<int64_t>::min();

const TFormatSettings& Br() {
  static const TFormatSettings fs = TFormatSettings::Brazil();
  return fs;
}

// ---- Integers --------------------------------------------------------------------------

TEST(Integers, IntToStrAndPadding) {
  EXPECT_EQ(rtl::IntToStr(0), "0");
  EXPECT_EQ(rtl::IntToStr(-1), "-1");
  EXPECT_EQ(rtl::IntToStr(kMinRaw), "-9223372036854775808");
  EXPECT_EQ(rtl::IntToStr(kMaxRaw), "9223372036854775807");

  struct Case {
    int64_t v;
    int digits;
    const char* hex;
    const char* zero;
  };
  const Case kCases[] = {
      {255, 2, "FF", "255"},      {255, 4, "00FF", "0255"},  {0x1F, 1, "1F", "31"},
      {0, 0, "0", "0"},           {0, 3, "000", "000"},      {0xABCDEF, 8, "00ABCDEF", "11259375"},
      {-1, 2, "FFFFFFFFFFFFFFFF", "-1"}, {-5, 3, "FFFFFFFFFFFFFFFB", "-05"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(rtl::IntToHex(c.v, c.digits), c.hex);
    EXPECT_EQ(rtl::IntToStrZero(c.v, c.digits), c.zero);
  }
  EXPECT_EQ(rtl::IntToStrZero(123, 8), "00000123");
}

TEST(Integers, StrToIntAcceptsTheOriginalForms) {
  struct Case {
    const char* text;
    int value;
    int64_t value64;  // hex texts use all the bits of the type they are read into
  };
  const Case kCases[] = {
      {"0", 0, 0},
      {"123", 123, 123},
      {"-123", -123, -123},
      {"+7", 7, 7},
      {"  42", 42, 42},
      {"007", 7, 7},
      {"$FF", 255, 255},
      {"0x1F", 31, 31},
      {"0X1f", 31, 31},
      {"-$10", -16, -16},
      {"$ff", 255, 255},
      {"2147483647", INT_MAX, INT_MAX},
      {"-2147483648", INT_MIN, INT_MIN},
      {"$7FFFFFFF", INT_MAX, INT_MAX},
      {"$FFFFFFFF", -1, 4294967295LL},
      {"$80000000", INT_MIN, 2147483648LL},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtl::StrToInt(c.text), c.value);
    int out = 0;
    EXPECT_TRUE(rtl::TryStrToInt(c.text, out));
    EXPECT_EQ(out, c.value);
    EXPECT_EQ(rtl::StrToInt64(c.text), c.value64);
  }
}

TEST(Integers, StrToIntRejectsBadTexts) {
  const char* kBad[] = {"",    " ",     "42 ",   "1.5",  "12a",        "2147483648",
                        "-2147483649", "$",  "0x",  "-",    "$100000000", "--1",
                        "+-1", "1e3",   "abc",   "0x-1", "$ 1",        "1 2"};
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(rtl::StrToInt(text), rtl::EConvertError);
    int out = 99;
    EXPECT_FALSE(rtl::TryStrToInt(text, out));
    EXPECT_EQ(out, 99);
    EXPECT_EQ(rtl::StrToIntDef(text, -3), -3);
  }
  try {
    rtl::StrToInt("12a");
    FAIL();
  } catch (const rtl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
  }
  EXPECT_EQ(rtl::StrToIntDef("12", -3), 12);
}

TEST(Integers, StrToInt64Range) {
  EXPECT_EQ(rtl::StrToInt64("9223372036854775807"), kMaxRaw);
  EXPECT_EQ(rtl::StrToInt64("-9223372036854775808"), kMinRaw);
  EXPECT_EQ(rtl::StrToInt64("4294967296"), 4294967296LL);
  EXPECT_EQ(rtl::StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(rtl::StrToInt64("$8000000000000000"), kMinRaw);
  EXPECT_THROW(rtl::StrToInt64("9223372036854775808"), rtl::EConvertError);
  EXPECT_THROW(rtl::StrToInt64("-9223372036854775809"), rtl::EConvertError);
  EXPECT_THROW(rtl::StrToInt64("$10000000000000000"), rtl::EConvertError);
  EXPECT_THROW(rtl::StrToInt("4294967296"), rtl::EConvertError);
  EXPECT_EQ(rtl::StrToInt64Def("x", 5), 5);
  int64_t out = 1;
  EXPECT_FALSE(rtl::TryStrToInt64("99999999999999999999", out));
  EXPECT_EQ(out, 1);
}

// ---- Floats ----------------------------------------------------------------------------

TEST(Floats, FloatToStrGeneralFormat) {
  struct Case {
    long double v;
    const char* text;
  };
  const Case kCases[] = {
      {0, "0"},
      {-0.0, "0"},
      {0.1, "0,1"},
      {-0.1, "-0,1"},
      {0.1 + 0.2, "0,3"},  // 0.30000000000000004 at 15 digits
      {1234.5, "1234,5"},
      {100, "100"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {1.23456789012345678, "1,23456789012346"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.4, "999999999999999"},
      {1e15, "1E15"},
      {1e20, "1E20"},
      {1e100, "1E100"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {1.5e-5, "1,5E-5"},
      {-1.5e-7, "-1,5E-7"},
      {0.1L, "0,1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtl::FloatToStr(c.v, Br()), c.text);
  }
  EXPECT_EQ(rtl::FloatToStr(std::nanl(""), Br()), "NAN");
  EXPECT_EQ(rtl::FloatToStr(HUGE_VALL, Br()), "INF");
  EXPECT_EQ(rtl::FloatToStr(-HUGE_VALL, Br()), "-INF");
  EXPECT_EQ(rtl::FloatToStr(1234.5, TFormatSettings::Invariant()), "1234.5");
}

TEST(Floats, FloatToStrF) {
  struct Case {
    long double v;
    rtl::TFloatFormat format;
    int precision, digits;
    const char* text;
  };
  const Case kCases[] = {
      {1234.567, rtl::ffFixed, 15, 2, "1234,57"},
      {-1234.567, rtl::ffFixed, 15, 2, "-1234,57"},
      {1.005, rtl::ffFixed, 15, 2, "1,01"},
      {0.5, rtl::ffFixed, 15, 0, "1"},
      {2, rtl::ffFixed, 15, 3, "2,000"},
      {-0.001, rtl::ffFixed, 15, 2, "0,00"},
      {1e16, rtl::ffFixed, 15, 2, "1E16"},
      {1234.567, rtl::ffNumber, 15, 2, "1.234,57"},
      {-1234567.891, rtl::ffNumber, 15, 2, "-1.234.567,89"},
      {999.5, rtl::ffNumber, 15, 0, "1.000"},
      {1234.5, rtl::ffExponent, 4, 2, "1,235E+03"},
      {-0.00123, rtl::ffExponent, 3, 0, "-1,23E-3"},
      {0, rtl::ffExponent, 3, 2, "0,00E+00"},
      {1234.5, rtl::ffGeneral, 2, 0, "1,2E3"},
      {1234.5, rtl::ffGeneral, 15, 0, "1234,5"},
      {1234.567, rtl::ffCurrency, 15, 2, "R$ 1.234,57"},
      {-1234.567, rtl::ffCurrency, 15, 2, "-R$ 1.234,57"},
      {-0.001, rtl::ffCurrency, 15, 2, "R$ 0,00"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtl::FloatToStrF(c.v, c.format, c.precision, c.digits, Br()), c.text);
  }
}

TEST(Floats, CurrencyPlacementFollowsTheSettings) {
  struct Case {
    unsigned char code;
    const char* positive;  // CurrencyFormat = code (0..3)
    const char* negative;  // NegCurrFormat = code
  };
  const Case kCases[] = {
      {0, "R$1,50", "(R$1,50)"},  {1, "1,50R$", "-R$1,50"},   {2, "R$ 1,50", "R$-1,50"},
      {3, "1,50 R$", "R$1,50-"},  {4, nullptr, "(1,50R$)"},   {5, nullptr, "-1,50R$"},
      {6, nullptr, "1,50-R$"},    {7, nullptr, "1,50R$-"},    {8, nullptr, "-1,50 R$"},
      {9, nullptr, "-R$ 1,50"},   {10, nullptr, "1,50 R$-"},  {11, nullptr, "R$ 1,50-"},
      {12, nullptr, "R$ -1,50"},  {13, nullptr, "1,50- R$"},  {14, nullptr, "(R$ 1,50)"},
      {15, nullptr, "(1,50 R$)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    TFormatSettings fs = Br();
    fs.NegCurrFormat = c.code;
    if (c.positive) {
      fs.CurrencyFormat = c.code;
      EXPECT_EQ(rtl::FloatToStrF(1.5, rtl::ffCurrency, 15, 2, fs), c.positive);
    }
    EXPECT_EQ(rtl::FloatToStrF(-1.5, rtl::ffCurrency, 15, 2, fs), c.negative);
  }
}

TEST(Floats, StrToFloatReadsTheSettingsSeparator) {
  struct Case {
    const char* text;
    long double value;
  };
  const Case kCases[] = {
      {"0", 0},        {"1,5", 1.5},      {"-1,5", -1.5},    {"+2", 2},
      {" 3,25 ", 3.25}, {",5", 0.5},      {"5,", 5},         {"1E3", 1000},
      {"1,5e-3", 0.0015L}, {"1E+2", 100}, {"0,1", 0.1L},     {"00012", 12},
      {"-0,001", -0.001L}, {"1e-5000", 0},  {"123456789012345678", 123456789012345678.0L},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtl::StrToFloat(c.text, Br()), c.value);
  }
  double d = 0;
  ASSERT_TRUE(rtl::TryStrToFloat("0,1", d, Br()));
  EXPECT_EQ(d, 0.1);
  ASSERT_TRUE(rtl::TryStrToFloat("1,005", d, Br()));
  EXPECT_EQ(d, 1.005);
  EXPECT_EQ(rtl::StrToFloat("1.5", TFormatSettings::Invariant()), 1.5L);
}

TEST(Floats, StrToFloatRejectsBadTexts) {
  const char* kBad[] = {"",    " ",   "1.5",  "1.234,5", "abc", "1,2,3", "1E",  "E5", "-",
                        ",",   "1 2", "--1",  "1,5x",    "1e5000", "1E+", "0x10", "INF", "1,5 e3"};
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(rtl::StrToFloat(text, Br()), rtl::EConvertError);
    long double out = 7;
    EXPECT_FALSE(rtl::TryStrToFloat(text, out, Br()));
    EXPECT_EQ(out, 7);
    EXPECT_EQ(rtl::StrToFloatDef(text, -1, Br()), -1);
  }
  double d = 7;
  EXPECT_FALSE(rtl::TryStrToFloat("1e400", d, Br()));  // beyond double
  EXPECT_EQ(d, 7);
  EXPECT_THROW(rtl::StrToFloat("1,5", TFormatSettings::Invariant()), rtl::EConvertError);
  try {
    rtl::StrToFloat("1.234,5", Br());
    FAIL();
  } catch (const rtl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1.234,5' is not a valid floating point value");
  }
}

// ---- Masks -----------------------------------------------------------------------------

struct MaskCase {
  const char* mask;
  long double v;
  const char* text;
};

TEST(FormatFloat, Masks) {
  const MaskCase kCases[] = {
      {"#,##0.00", 1234567.891, "1.234.567,89"},
      {"#,##0.00", -1234567.891, "-1.234.567,89"},
      {"#,##0.00", 0, "0,00"},
      {"#,##0.00", 0.5, "0,50"},
      {"#,##0.00", 999.995, "1.000,00"},
      {"#,##0.00", 100, "100,00"},
      {"#,##0.00", 123456, "123.456,00"},
      {"0.00", 1.005, "1,01"},
      {"0.00", 0.005, "0,01"},
      {"0.00", -0.005, "-0,01"},
      {"0.00", 2.675, "2,68"},
      {"0.00", -0.001, "0,00"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"0", 0.4, "0"},
      {"#0", 7, "7"},
      {"#0", 0, "0"},
      {"#", 0, ""},
      {"00", 5, "05"},
      {"000", 1234, "1234"},
      {"00000000", 123, "00000123"},
      {"000000", 42.7, "000043"},
      {"#,###0.000", 1234.5, "1.234,500"},
      {",0.00", 1234.5, "1.234,50"},
      {"R$#,##0.00", 1234.5, "R$1.234,50"},
      {"R$#,##0.00", -1234.5, "-R$1.234,50"},
      {"0.0000", 0.00005, "0,0001"},
      {"0.0000", 1.23456, "1,2346"},
      {"0.##", 1.5, "1,5"},
      {"0.##", 1, "1"},
      {"#.##", 0.5, ",5"},
      {"0.0#", 1.5, "1,5"},
      {"0.0#", 1, "1,0"},
      {"0.0#", 1.234, "1,23"},
      {"0.00 'kg'", 1.5, "1,50 kg"},
      {"\"R$ \"0.00", 2, "R$ 2,00"},
      {"'#'0", 5, "#5"},
      {"0.00E+00", 1234.5, "1,23E+03"},
      {"0.00E+00", 0.000123, "1,23E-04"},
      {"0.00E-00", 1234.5, "1,23E03"},
      {"0.0e+0", 12345, "1,2e+4"},
      {"0.00E+00", -1234.5, "-1,23E+03"},
      {"", 1.5, "1,5"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.mask << " " << static_cast<double>(c.v));
    EXPECT_EQ(rtl::FormatFloat(c.mask, c.v, Br()), c.text);
  }
  EXPECT_EQ(rtl::FormatFloat("#,##0.00", 1234.5, TFormatSettings::Invariant()), "1,234.50");
}

TEST(FormatFloat, Sections) {
  const MaskCase kCases[] = {
      {"#,##0.00;-#,##0.00;''", 0, ""},
      {"#,##0.00;-#,##0.00;''", 5, "5,00"},
      {"#,##0.00;-#,##0.00;''", -1234.5, "-1.234,50"},
      {"#,##0.00;-#,##0.00;''", 0.001, ""},    // rounds to zero
      {"#,##0.00;-#,##0.00;''", -0.004, ""},
      {"0.00;(0.00)", -5, "(5,00)"},           // the section brings its own sign
      {"0.00;(0.00)", 5, "5,00"},
      {"0.00;(0.00)", 0, "0,00"},
      {"0.00;;zero", 0, "zero"},
      {"0.00;;zero", -3, "-3,00"},             // empty section: the first, with "-"
      {"0.00;(0.00);'zero'", -0.001, "zero"},
      {"0.0;(0.0)", -0.04, "0,0"},             // rounds to zero, no zero section
      {"0;(0);-", 0.4, "-"},
      {"'a;b'0;'c'0", -1, "c1"},               // ";" inside quotes is literal
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.mask << " " << static_cast<double>(c.v));
    EXPECT_EQ(rtl::FormatFloat(c.mask, c.v, Br()), c.text);
  }
}

TEST(FormatCurr, ExactOnFourDecimals) {
  struct Case {
    const char* mask;
    int64_t raw;
    const char* text;
  };
  const Case kCases[] = {
      {"#,##0.00", 12345678912, "1.234.567,89"},
      {"0.00", 10050, "1,01"},       // 1.005 exactly: half away from zero
      {"0.00", -50, "-0,01"},
      {"0.00", -49, "0,00"},
      {"0.0000", 1, "0,0001"},
      {"0", 25000, "3"},
      {"0", -25000, "-3"},
      {"#,##0.00;-#,##0.00;''", 0, ""},
      {"#,##0.00;-#,##0.00;''", -10000, "-1,00"},
      {"0.00", kMaxRaw, "922337203685477,58"},
      {"#,##0.00", kMinRaw, "-922.337.203.685.477,58"},
      {"#,##0.0000", kMaxRaw, "922.337.203.685.477,5807"},
      {"", 181250, "18,125"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.mask << " " << c.raw);
    EXPECT_EQ(rtl::FormatCurr(c.mask, Currency::FromRaw(c.raw), Br()), c.text);
  }
}

TEST(CurrencyText, CurrToStrAndCurrToStrF) {
  struct Case {
    int64_t raw;
    const char* text;
  };
  const Case kCases[] = {
      {0, "0"},           {1, "0,0001"},     {181250, "18,125"}, {-181250, "-18,125"},
      {10000000, "1000"}, {kMaxRaw, "922337203685477,5807"}, {kMinRaw, "-922337203685477,5808"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtl::CurrToStr(Currency::FromRaw(c.raw), Br()), c.text);
  }
  const Currency v = Currency::FromRaw(12345678);  // 1234.5678
  EXPECT_EQ(rtl::CurrToStrF(v, rtl::ffFixed, 2, Br()), "1234,57");
  EXPECT_EQ(rtl::CurrToStrF(v, rtl::ffNumber, 2, Br()), "1.234,57");
  EXPECT_EQ(rtl::CurrToStrF(v, rtl::ffCurrency, 2, Br()), "R$ 1.234,57");
  EXPECT_EQ(rtl::CurrToStrF(-v, rtl::ffCurrency, 2, Br()), "-R$ 1.234,57");
  EXPECT_EQ(rtl::CurrToStrF(v, rtl::ffFixed, 4, Br()), "1234,5678");
  EXPECT_EQ(rtl::CurrToStrF(Currency::FromRaw(-50), rtl::ffFixed, 2, Br()), "-0,01");
  EXPECT_EQ(rtl::CurrToStrF(Currency::FromRaw(-49), rtl::ffFixed, 2, Br()), "0,00");
}

TEST(CurrencyText, StrToCurrReadsExactlyAndRoundsTiesToEven) {
  struct Case {
    const char* text;
    int64_t raw;
  };
  const Case kCases[] = {
      {"18,125", 181250},   {"0,0001", 1},        {"0,00005", 0},         {"0,00015", 2},
      {"0,00025", 2},       {"-0,00015", -2},     {"0,000051", 1},        {"1E2", 1000000},
      {"1,5E-4", 2},        {" 12,5 ", 125000},   {"0", 0},               {"-0", 0},
      {"922337203685477,5807", kMaxRaw},          {"-922337203685477,5808", kMinRaw},
      {"0,1", 1000},        {"1E-30", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rtl::StrToCurr(c.text, Br()).Raw(), c.raw);
  }
  const char* kBad[] = {"922337203685477,5808", "-922337203685477,5809", "1E20", "1.5", "", "abc",
                        "1,2,3"};
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    EXPECT_THROW(rtl::StrToCurr(text, Br()), rtl::EConvertError);
    Currency out = 7;
    EXPECT_FALSE(rtl::TryStrToCurr(text, out, Br()));
    EXPECT_EQ(out, Currency(7));
    EXPECT_EQ(rtl::StrToCurrDef(text, 3, Br()), Currency(3));
  }
}

// ---- Format ----------------------------------------------------------------------------

TEST(Format, Specifiers) {
  struct Case {
    const char* fmt;
    std::string got;
    const char* text;
  };
  const Case kCases[] = {
      {"%d", rtl::Format("%d", {42}, Br()), "42"},
      {"%5d", rtl::Format("%5d", {42}, Br()), "   42"},
      {"%-5d|", rtl::Format("%-5d|", {42}, Br()), "42   |"},
      {"%.3d", rtl::Format("%.3d", {7}, Br()), "007"},
      {"%.3d neg", rtl::Format("%.3d", {-7}, Br()), "-007"},
      {"%d int64", rtl::Format("%d", {kMinRaw}, Br()), "-9223372036854775808"},
      {"%D", rtl::Format("%D", {3}, Br()), "3"},
      {"%u int", rtl::Format("%u", {-1}, Br()), "4294967295"},
      {"%u int64", rtl::Format("%u", {int64_t{-1}}, Br()), "18446744073709551615"},
      {"%x", rtl::Format("%x", {255}, Br()), "FF"},
      {"%.4x", rtl::Format("%.4x", {255}, Br()), "00FF"},
      {"%x neg", rtl::Format("%x", {-1}, Br()), "FFFFFFFF"},
      {"%s", rtl::Format("<%s>", {"abc"}, Br()), "<abc>"},
      {"%.2s", rtl::Format("%.2s", {"abc"}, Br()), "ab"},
      {"%5s", rtl::Format("%5s", {"ab"}, Br()), "   ab"},
      {"%-5s|", rtl::Format("%-5s|", {std::string("ab")}, Br()), "ab   |"},
      {"%3s utf8", rtl::Format("%3s", {"é"}, Br()), "  é"},
      {"%.1s utf8", rtl::Format("%.1s", {"éa"}, Br()), "é"},
      {"%s char", rtl::Format("%s", {'c'}, Br()), "c"},
      {"%s view", rtl::Format("%s", {std::string_view("vw")}, Br()), "vw"},
      {"%f", rtl::Format("%f", {1.005}, Br()), "1,01"},
      {"%.3f", rtl::Format("%.3f", {2.5}, Br()), "2,500"},
      {"%.0f", rtl::Format("%.0f", {2.5}, Br()), "3"},
      {"%f neg zero", rtl::Format("%f", {-0.001}, Br()), "0,00"},
      {"%5.1f", rtl::Format("%5.1f", {3.14159}, Br()), "  3,1"},
      {"%f currency", rtl::Format("%f", {Currency::FromRaw(10050)}, Br()), "1,01"},
      {"%n", rtl::Format("%n", {1234567.891}, Br()), "1.234.567,89"},
      {"%.0n", rtl::Format("%.0n", {1234.5}, Br()), "1.235"},
      {"%m", rtl::Format("%m", {1234.5}, Br()), "R$ 1.234,50"},
      {"%m neg", rtl::Format("%m", {-1234.5}, Br()), "-R$ 1.234,50"},
      {"%.0m", rtl::Format("%.0m", {2.5}, Br()), "R$ 3"},
      {"%m currency", rtl::Format("%m", {Currency::FromRaw(-50)}, Br()), "-R$ 0,01"},
      {"%e", rtl::Format("%e", {1234.5}, Br()), "1,23450000000000E+003"},
      {"%.3e", rtl::Format("%.3e", {1234.5}, Br()), "1,23E+003"},
      {"%.3e small", rtl::Format("%.3e", {-0.000123}, Br()), "-1,23E-004"},
      {"%g", rtl::Format("%g", {0.1}, Br()), "0,1"},
      {"%g 2", rtl::Format("%g", {1234.5}, Br()), "1234,5"},
      {"%%", rtl::Format("100%%", {}, Br()), "100%"},
      {"index", rtl::Format("%1:s %0:s", {"a", "b"}, Br()), "b a"},
      {"index continues", rtl::Format("%1:s-%s-%0:s", {"a", "b", "c"}, Br()), "b-c-a"},
      {"star width", rtl::Format("%*d", {5, 42}, Br()), "   42"},
      {"star prec", rtl::Format("%.*f", {1, 2.25}, Br()), "2,3"},
      {"star left", rtl::Format("%-*d|", {4, 7}, Br()), "7   |"},
      {"mixed", rtl::Format("Nota %d de %s: %m", {12, "ACME", 99.9}, Br()),
       "Nota 12 de ACME: R$ 99,90"},
      {"invariant", rtl::Format("%.2f", {1.5}, TFormatSettings::Invariant()), "1.50"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fmt);
    EXPECT_EQ(c.got, c.text);
  }
}

TEST(Format, MismatchesAndMalformedSpecifiersThrow) {
  struct Case {
    const char* fmt;
    std::initializer_list<rtl::TVarRec> args;
  };
  const std::string text = "x";
  const Case kCases[] = {
      {"%d", {1.5}},       {"%d", {"x"}},       {"%d", {Currency(1)}}, {"%f", {1}},
      {"%e", {"x"}},       {"%s", {1}},         {"%s", {2.5}},         {"%x", {1.5}},
      {"%m", {text}},      {"%d", {}},          {"%s %s", {"a"}},      {"%d", {true}},
      {"%s", {true}},      {"%f", {false}},     {"%x", {true}},        {"abc%", {}},
      {"%y", {1}},         {"%5", {1}},         {"%2:d", {1, 2}},      {"%*d", {"x", 1}},
      {"%*d", {-1, 1}},    {"%.*f", {1.5, 1.5}}, {"%d", {'c'}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fmt);
    EXPECT_THROW(rtl::Format(c.fmt, c.args, Br()), rtl::EConvertError);
  }
  try {
    rtl::Format("Total: %d", {"x"}, Br());
    FAIL();
  } catch (const rtl::EConvertError& e) {
    EXPECT_STREQ(e.what(), "Format 'Total: %d' invalid or incompatible with argument");
  }
}

}  // namespace
