#include "platform/db/params.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/db/query.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace {

using db::TParam;

TEST(Params, ChangingTheTextKeepsTheValuesOfNamesThatStay) {
  db::TQuery q;
  q.SQL().Add("SELECT * FROM nota WHERE serie = :serie");
  q.SQL().Add("  AND numero = :Numero OR :numero IS NULL");
  ASSERT_EQ(q.Params().Count(), 2);  // a repeated name is one parameter
  EXPECT_EQ(q.Params().Items(0).Name(), "serie");
  q.ParamByName("SERIE").SetAsInteger(1);
  TParam& numero = q.ParamByName("numero");
  numero.SetAsString("123");

  q.SQL().Clear();
  q.SQL().Add("UPDATE nota SET numero = :numero WHERE chave = :chave");
  ASSERT_EQ(q.Params().Count(), 2);
  EXPECT_EQ(q.FindParam("serie"), nullptr);
  EXPECT_EQ(&q.ParamByName("numero"), &numero);
  EXPECT_EQ(numero.ValueText(), "123");
  EXPECT_TRUE(q.ParamByName("chave").IsNull());
  try {
    q.ParamByName("serie");
    ADD_FAILURE() << "no exception";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Parameter 'serie' not found");
    EXPECT_EQ(e.ErrorCode, 0);
  }

  q.SetSQL("SELECT ':serie' -- :numero\n");
  EXPECT_EQ(q.Params().Count(), 0);
}

TEST(Params, ValueTextForLogs) {
  struct Case {
    const char* name;
    std::function<void(TParam&)> set;
    const char* text;
  };
  const Case kCases[] = {
      {"unset", [](TParam&) {}, "NULL"},
      {"cleared",
       [](TParam& p) {
         p.SetAsInteger(5);
         p.Clear();
       },
       "NULL"},
      {"integer", [](TParam& p) { p.SetAsLargeInt(-9007199254740993LL); }, "-9007199254740993"},
      {"text", [](TParam& p) { p.SetAsString("O'Brien; DROP"); }, "O'Brien; DROP"},
      {"currency", [](TParam& p) { p.SetAsCurrency(rtl::Currency::FromRaw(105000)); }, "10,5"},
      {"float", [](TParam& p) { p.SetAsFloat(0.125); }, "0,125"},
      {"date", [](TParam& p) { p.SetAsDate(rtl::EncodeDateTime(2024, 3, 15, 10, 0, 0, 0)); },
       "15/03/2024"},
      {"time", [](TParam& p) { p.SetAsTime(rtl::EncodeDateTime(2024, 3, 15, 10, 5, 0, 0)); },
       "10:05:00"},
      {"datetime",
       [](TParam& p) { p.SetAsDateTime(rtl::EncodeDateTime(2024, 3, 15, 10, 5, 7, 0)); },
       "15/03/2024 10:05:07"},
      {"boolean", [](TParam& p) { p.SetAsBoolean(false); }, "False"},
      {"blob", [](TParam& p) { p.SetAsBlob(std::string("\0\1\2", 3)); }, "<blob: 3 bytes>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TParam p("p");
    c.set(p);
    EXPECT_EQ(p.ValueText(), c.text);
  }
}

TEST(Params, RunningWithoutAConnectionRaises) {
  db::TQuery q;
  q.SetSQL("SELECT 1");
  for (const auto& run :
       {std::function<void()>([&] { q.Open(); }), std::function<void()>([&] { q.ExecSQL(); })}) {
    try {
      run();
      ADD_FAILURE() << "no exception";
    } catch (const db::EDatabaseError& e) {
      EXPECT_EQ(e.Message, "Not connected");
    }
  }
  EXPECT_FALSE(q.Active());
}

}  // namespace
