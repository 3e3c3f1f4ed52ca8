#include "platform/db/dataset.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/db/mem_table.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

using db::TField;
using db::TFieldType;
using rtl::EncodeDate;
using rtl::EncodeDateTime;
using rtl::EncodeTime;

// A posted one-row table with a single field "v" of `type`, set by `set`.
struct TOneValue {
  db::TMemTable table;
  TOneValue(TFieldType type, const std::function<void(TField&)>& set) {
    table.AddFieldDef("v", type, 20);
    table.CreateDataSet();
    table.Append();
    set(table.FieldByName("v"));
    table.Post();
  }
  TField& Field() { return table.FieldByName("v"); }
};

TEST(Field, AsStringUsesTheBrazilianForms) {
  struct Case {
    const char* name;
    TFieldType type;
    std::function<void(TField&)> set;
    const char* expected;
  };
  const Case kCases[] = {
      {"date", TFieldType::ftDate, [](TField& f) { f.SetAsDateTime(EncodeDate(2024, 3, 15)); },
       "15/03/2024"},
      {"date drops the time", TFieldType::ftDate,
       [](TField& f) { f.SetAsDateTime(EncodeDateTime(2024, 3, 15, 14, 7, 9, 0)); }, "15/03/2024"},
      {"datetime", TFieldType::ftDateTime,
       [](TField& f) { f.SetAsDateTime(EncodeDateTime(2024, 3, 15, 14, 7, 9, 0)); },
       "15/03/2024 14:07:09"},
      {"datetime at midnight", TFieldType::ftDateTime,
       [](TField& f) { f.SetAsDateTime(EncodeDate(2024, 3, 15)); }, "15/03/2024"},
      {"time", TFieldType::ftTime, [](TField& f) { f.SetAsDateTime(EncodeTime(14, 7, 9, 0)); },
       "14:07:09"},
      {"float", TFieldType::ftFloat, [](TField& f) { f.SetAsFloat(10.5); }, "10,5"},
      {"float with 15 digits", TFieldType::ftFloat, [](TField& f) { f.SetAsFloat(0.1 + 0.2); },
       "0,3"},
      {"negative float", TFieldType::ftFloat, [](TField& f) { f.SetAsFloat(-1234.5); }, "-1234,5"},
      {"decimal text", TFieldType::ftBCD, [](TField& f) { f.SetAsString("10,50"); }, "10,5"},
      {"decimal currency", TFieldType::ftBCD,
       [](TField& f) { f.SetAsCurrency(rtl::Currency::FromRaw(181250)); }, "18,125"},
      {"decimal smallest", TFieldType::ftBCD, [](TField& f) { f.SetAsString("-0,0001"); },
       "-0,0001"},
      {"decimal with 6 places", TFieldType::ftBCD, [](TField& f) { f.SetAsString("1,123456"); },
       "1,123456"},
      {"integer", TFieldType::ftInteger, [](TField& f) { f.SetAsString("42"); }, "42"},
      {"largeint", TFieldType::ftLargeint, [](TField& f) { f.SetAsLargeInt(35240612345678901LL); },
       "35240612345678901"},
      {"boolean", TFieldType::ftBoolean, [](TField& f) { f.SetAsBoolean(true); }, "True"},
      {"text", TFieldType::ftString, [](TField& f) { f.SetAsString("ação"); }, "ação"},
      {"text from a float", TFieldType::ftString, [](TField& f) { f.SetAsFloat(2.25); }, "2,25"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TOneValue t(c.type, c.set);
    EXPECT_EQ(t.Field().AsString(), c.expected);
  }
}

TEST(Field, SetAsStringConvertsWithTheBrazilianRules) {
  struct Case {
    const char* name;
    TFieldType type;
    const char* text;
    std::function<void(const TField&)> check;
  };
  const Case kCases[] = {
      {"float", TFieldType::ftFloat, "10,5", [](const TField& f) { EXPECT_EQ(f.AsFloat(), 10.5); }},
      {"decimal", TFieldType::ftBCD, "1234,56",
       [](const TField& f) { EXPECT_EQ(f.AsCurrency().Raw(), 12345600); }},
      {"long decimal", TFieldType::ftBCD, "12345678901,2345",
       [](const TField& f) { EXPECT_EQ(f.AsCurrency().Raw(), 123456789012345); }},
      {"date", TFieldType::ftDate, "15/03/2024",
       [](const TField& f) { EXPECT_EQ(f.AsDateTime(), EncodeDate(2024, 3, 15)); }},
      {"datetime", TFieldType::ftDateTime, "15/03/2024 14:07:09",
       [](const TField& f) {
         EXPECT_EQ(f.AsDateTime(), EncodeDateTime(2024, 3, 15, 14, 7, 9, 0));
       }},
      {"integer", TFieldType::ftInteger, "-17",
       [](const TField& f) { EXPECT_EQ(f.AsInteger(), -17); }},
      {"flag S", TFieldType::ftBoolean, "S", [](const TField& f) { EXPECT_TRUE(f.AsBoolean()); }},
      {"flag N", TFieldType::ftBoolean, "N", [](const TField& f) { EXPECT_FALSE(f.AsBoolean()); }},
      {"flag word", TFieldType::ftBoolean, " não ",
       [](const TField& f) { EXPECT_FALSE(f.AsBoolean()); }},
      {"empty is null", TFieldType::ftFloat, "", [](const TField& f) { EXPECT_TRUE(f.IsNull()); }},
      {"empty text stays text", TFieldType::ftString, "",
       [](const TField& f) { EXPECT_FALSE(f.IsNull()); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TOneValue t(c.type, [&](TField& f) { f.SetAsString(c.text); });
    c.check(t.Field());
  }

  struct Bad {
    TFieldType type;
    const char* text;
    const char* message;
  };
  const Bad kBad[] = {
      {TFieldType::ftFloat, "10.5", "'10.5' is not a valid floating point value"},
      {TFieldType::ftBCD, "1.234,56", "'1.234,56' is not a valid floating point value"},
      {TFieldType::ftInteger, "12a", "'12a' is not a valid integer value"},
      {TFieldType::ftDate, "2024-03-15", "'2024-03-15' is not a valid date"},
      {TFieldType::ftBoolean, "talvez", "'talvez' is not a valid boolean value"},
  };
  for (const Bad& b : kBad) {
    SCOPED_TRACE(b.text);
    db::TMemTable table;
    table.AddFieldDef("v", b.type);
    table.CreateDataSet();
    table.Append();
    try {
      table.FieldByName("v").SetAsString(b.text);
      ADD_FAILURE() << "no exception";
    } catch (const rtl::EConvertError& e) {
      EXPECT_EQ(e.Message, b.message);
    }
  }
}

TEST(Field, NullReadsAsZeroEmptyAndFalse) {
  const TFieldType kTypes[] = {
      TFieldType::ftString, TFieldType::ftInteger, TFieldType::ftLargeint, TFieldType::ftFloat,
      TFieldType::ftBCD,    TFieldType::ftDate,    TFieldType::ftDateTime, TFieldType::ftBoolean};
  for (TFieldType type : kTypes) {
    SCOPED_TRACE(static_cast<int>(type));
    TOneValue t(type, [](TField& f) { f.Clear(); });
    const TField& f = t.Field();
    EXPECT_TRUE(f.IsNull());
    EXPECT_EQ(f.AsString(), "");
    EXPECT_EQ(f.AsInteger(), 0);
    EXPECT_EQ(f.AsFloat(), 0.0);
    EXPECT_EQ(f.AsDateTime(), 0.0);
    EXPECT_EQ(f.AsCurrency(), rtl::Currency());
    EXPECT_FALSE(f.AsBoolean());
  }
}

TEST(Field, TextReadAsOtherTypes) {
  struct Case {
    const char* text;
    bool boolean;
  };
  // The ERP's flags are "S"/"N"; the original also takes T, Y and 1 by the first letter.
  const Case kFlags[] = {{"S", true},  {"sim", true}, {"t", true},  {"Y", true}, {"1", true},
                         {"N", false}, {"0", false},  {"x", false}, {"", false}};
  for (const Case& c : kFlags) {
    SCOPED_TRACE(c.text);
    TOneValue t(TFieldType::ftString, [&](TField& f) { f.SetAsString(c.text); });
    EXPECT_EQ(t.Field().AsBoolean(), c.boolean);
  }

  TOneValue number(TFieldType::ftString, [](TField& f) { f.SetAsString(" 42"); });
  EXPECT_EQ(number.Field().AsInteger(), 42);
  TOneValue decimal(TFieldType::ftString, [](TField& f) { f.SetAsString("12,5"); });
  EXPECT_EQ(decimal.Field().AsFloat(), 12.5);
  EXPECT_EQ(decimal.Field().AsCurrency().Raw(), 125000);

  TOneValue word(TFieldType::ftString, [](TField& f) { f.SetAsString("abc"); });
  try {
    (void)word.Field().AsInteger();
    ADD_FAILURE() << "no exception";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
  }
}

TEST(Field, NumbersBetweenTypes) {
  // Floats become integers rounding half to even, as the original's Round.
  TOneValue half(TFieldType::ftFloat, [](TField& f) { f.SetAsFloat(2.5); });
  EXPECT_EQ(half.Field().AsInteger(), 2);
  TOneValue threeHalves(TFieldType::ftFloat, [](TField& f) { f.SetAsFloat(3.5); });
  EXPECT_EQ(threeHalves.Field().AsInteger(), 4);

  TOneValue big(TFieldType::ftLargeint, [](TField& f) { f.SetAsLargeInt(5000000000LL); });
  EXPECT_EQ(big.Field().AsLargeInt(), 5000000000LL);
  EXPECT_THROW((void)big.Field().AsInteger(), rtl::EConvertError);

  TOneValue amount(TFieldType::ftBCD, [](TField& f) { f.SetAsFloat(0.1); });
  EXPECT_EQ(amount.Field().AsCurrency().Raw(), 1000);
  EXPECT_EQ(amount.Field().AsString(), "0,1");
}

TEST(Field, WrongUseRaises) {
  TOneValue date(TFieldType::ftDate, [](TField& f) { f.SetAsDateTime(EncodeDate(2024, 3, 15)); });
  try {
    (void)date.Field().AsCurrency();
    ADD_FAILURE() << "no exception";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Cannot access field 'v' as type Currency");
  }
  try {
    date.Field().SetAsString("16/03/2024");  // browsing, not editing
    ADD_FAILURE() << "no exception";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Dataset not in edit or insert mode");
  }
  EXPECT_EQ(date.Field().AsString(), "15/03/2024");
}

TEST(Field, BlobKeepsEveryByte) {
  const std::string bytes("\x00\x01\xff\x00z", 5);
  TOneValue blob(TFieldType::ftBlob, [&](TField& f) { f.SetAsBytes(bytes); });
  EXPECT_EQ(blob.Field().AsBytes(), bytes);
  EXPECT_EQ(blob.Field().AsBytes().size(), 5u);
}

}  // namespace
