#include "platform/rtl/json.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace rtl {
namespace {

TEST(Json, ParseErrorsGiveThePosition) {
  // Position: the 1-based offset of the first byte that cannot continue a JSON text (one
  // past the end when the text stops too soon).
  struct Case { std::string text; int position, line, column; };
  const Case kCases[] = {
      {"{\"a\":tru}", 9, 1, 9},
      {"[1,2", 5, 1, 5},
      {"{\"a\":1,}", 8, 1, 8},
      {"\"abc\ndef\"", 5, 1, 5},      // a raw line break inside a string
      {"[1] x", 5, 1, 5},
      {"", 1, 1, 1},
      {"   ", 4, 1, 4},
      {"\"\xc3(\"", 3, 1, 3},         // broken UTF-8
      {"{\n  \"a\": x\n}", 10, 2, 8},
      {"[01]", 3, 1, 3},
      {"{\"a\" 1}", 6, 1, 6},
      {std::string(513, '['), 513, 1, 513},  // nesting limit
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    try {
      TJson::Parse(c.text);
      ADD_FAILURE() << "parsed";
    } catch (const EJsonError& e) {
      const std::string head = "JSON inválido na posição " + std::to_string(c.position) + " (linha " +
                               std::to_string(c.line) + ", coluna " + std::to_string(c.column) + "): ";
      EXPECT_EQ(e.Message.substr(0, head.size()), head) << e.Message;
    }
  }
  try {
    TJson::Parse("{\"a\":tru}");
  } catch (const EJsonError& e) {
    EXPECT_EQ(e.Message, "JSON inválido na posição 9 (linha 1, coluna 9): valor inválido; lido \"\\\"a\\\":tru}\"");
  }
  EXPECT_NO_THROW(TJson::Parse(std::string(512, '[') + std::string(512, ']')));
}

TEST(Json, KeepsMemberOrderAsReadAndInserted) {
  const std::string text = "{\"b\":1,\"a\":[true,null,\"x\"],\"c\":{\"z\":0,\"y\":-1.5}}";
  TJson doc = TJson::Parse(text);
  EXPECT_EQ(doc.Keys(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(doc["c"].Keys(), (std::vector<std::string>{"z", "y"}));
  EXPECT_EQ(doc.Dump(), text);

  doc.Set("d", 2).Set("b", "um");  // new at the end, existing in place
  doc.Remove("a");
  EXPECT_EQ(doc.Dump(), "{\"b\":\"um\",\"c\":{\"z\":0,\"y\":-1.5},\"d\":2}");

  // A repeated name keeps its first place and its last value.
  EXPECT_EQ(TJson::Parse("{\"a\":1,\"b\":2,\"a\":3}").Dump(), "{\"a\":3,\"b\":2}");
  EXPECT_EQ(TJson::Parse("{\"a\":[1]}").Dump(2), "{\n  \"a\": [\n    1\n  ]\n}");
}

TEST(Json, DumpEscapesAndKeepsUtf8) {
  struct Case { std::string value, dumped; };
  const Case kCases[] = {
      {"Empresa \"Teste\" Ltda", "\"Empresa \\\"Teste\\\" Ltda\""},
      {"c:\\notas\\", "\"c:\\\\notas\\\\\""},
      {"a\nb\tc\r\x01\x1f", "\"a\\nb\\tc\\r\\u0001\\u001f\""},
      {"a\xc3\xa7\xc3\xa3o \xe2\x82\xac", "\"a\xc3\xa7\xc3\xa3o \xe2\x82\xac\""},  // UTF-8 as is
      {"a\xff" "b", "\"a\xef\xbf\xbd" "b\""},                                        // invalid: U+FFFD
      {"</script>", "\"</script>\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.dumped);
    TJson o = TJson::Object();
    o.Set("v", c.value);
    EXPECT_EQ(o.Dump(), "{\"v\":" + c.dumped + "}");
    TJson k = TJson::Object();
    k.Set(c.value, 1);  // names are escaped the same way
    EXPECT_EQ(k.Dump(), "{" + c.dumped + ":1}");
  }
  // Escaped text reads back to the same bytes.
  TJson o = TJson::Object();
  o.Set("v", "x\"\\\n\x01y");
  EXPECT_EQ(TJson::Parse(o.Dump()).GetString("v"), "x\"\\\n\x01y");
  EXPECT_EQ(TJson::Parse("\"\\u00e7\\ud83d\\ude00\"").AsString(), "\xc3\xa7\xf0\x9f\x98\x80");
}

TEST(Json, MissingMembersNeverInsert) {
  const TJson doc = TJson::Parse("{\"a\":{\"b\":[10,20]},\"n\":null}");
  EXPECT_TRUE(doc["x"].IsNull());
  EXPECT_TRUE(doc["x"]["y"]["z"].IsNull());
  EXPECT_TRUE(doc["a"]["b"][2].IsNull());
  EXPECT_TRUE(doc["a"][0].IsNull());  // an object has no items
  EXPECT_EQ(doc["a"]["b"][1].AsInteger(), 20);
  EXPECT_FALSE(doc.Has("x"));
  EXPECT_TRUE(doc.Has("n"));
  EXPECT_EQ(doc.GetString("x", "def"), "def");
  EXPECT_EQ(doc.GetString("n", "def"), "def");
  EXPECT_EQ(doc.GetInteger("x", -1), -1);
  EXPECT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.Dump(), "{\"a\":{\"b\":[10,20]},\"n\":null}");

  EXPECT_THROW(doc["x"].Set("k", 1), EJsonError);  // a null handle is not an object
  EXPECT_THROW(doc["a"].Add(1), EJsonError);
  EXPECT_THROW(doc["a"]["b"].Set("k", 1), EJsonError);
}

TEST(Json, TypedGetters) {
  // JSON value; AsString, AsInteger, AsInt64, AsFloat, AsBoolean with defaults "d", -7, -7,
  // -7.5 and the complement of what a hit would give.
  struct Case { std::string json, str; int integer; int64_t int64; double real; int boolean; };
  const Case kCases[] = {
      {"\"texto\"", "texto", -7, -7, -7.5, -1},
      {"\"42\"", "42", 42, 42, 42, -1},
      {"\"10.50\"", "10.50", -7, -7, 10.5, -1},
      {"10.50", "10.50", 10, 10, 10.5, 1},  // the source text is kept
      {"-0.9", "-0.9", 0, 0, -0.9, 1},      // truncated toward zero
      {"0", "0", 0, 0, 0, 0},
      {"123456789012345", "123456789012345", -7, 123456789012345, 123456789012345.0, 1},
      {"18446744073709551615", "18446744073709551615", -7, -7, 18446744073709551615.0, 1},
      {"1e300", "1e300", -7, -7, 1e300, 1},
      {"true", "true", 1, 1, 1, 1},
      {"false", "false", 0, 0, 0, 0},
      {"\"TRUE\"", "TRUE", -7, -7, -7.5, 1},
      {"null", "d", -7, -7, -7.5, -1},
      {"[1,\"a\"]", "[1,\"a\"]", -7, -7, -7.5, -1},
      {"{\"k\":{}}", "{\"k\":{}}", -7, -7, -7.5, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.json);
    const TJson v = TJson::Parse(c.json);
    EXPECT_EQ(v.AsString("d"), c.str);
    EXPECT_EQ(v.AsInteger(-7), c.integer);
    EXPECT_EQ(v.AsInt64(-7), c.int64);
    EXPECT_DOUBLE_EQ(v.AsFloat(-7.5), c.real);
    if (c.boolean < 0) {
      EXPECT_TRUE(v.AsBoolean(true));
      EXPECT_FALSE(v.AsBoolean(false));
    } else {
      EXPECT_EQ(v.AsBoolean(c.boolean == 0), c.boolean == 1);
    }
  }
  const TJson doc = TJson::Parse("{\"s\":\"x\",\"i\":7,\"f\":2.5,\"b\":true,\"big\":9007199254740993}");
  EXPECT_EQ(doc.GetString("s"), "x");
  EXPECT_EQ(doc.GetInteger("i"), 7);
  EXPECT_EQ(doc.GetInt64("big"), 9007199254740993);  // beyond a double's 53 bits
  EXPECT_DOUBLE_EQ(doc.GetFloat("f"), 2.5);
  EXPECT_TRUE(doc.GetBoolean("b"));
}

// Under a comma locale the parser's own buffer carries ","; the kept text must not.
TEST(Json, NumberTextUnderACommaLocale) {
  const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") == nullptr)
    GTEST_SKIP() << "locale pt_BR.UTF-8 not installed (Debian locales, scripts/deps)";
  const TJson v = TJson::Parse("[10.50, -1.25e2]");
  const std::string a = v[0].AsString(), b = v[1].AsString();
  const double d = v[0].AsFloat();
  std::setlocale(LC_NUMERIC, antes.c_str());
  EXPECT_EQ(a, "10.50");
  EXPECT_EQ(b, "-1.25e2");
  EXPECT_DOUBLE_EQ(d, 10.5);
}

TEST(Json, BuildsEveryValueKind) {
  TJson o = TJson::Object();
  o.Set("s", std::string("a")).Set("c", "b").Set("i", 1).Set("l", int64_t{1} << 40).Set("f", 0.1);
  o.Set("t", true).Set("n", nullptr).Set("o", TJson::Object()).Set("nulo", static_cast<const char*>(nullptr));
  TJson a = TJson::Array();
  a.Add("x").Add(std::string("y")).Add(2).Add(int64_t{-3}).Add(1.5).Add(false).Add(nullptr).Add(TJson::Array());
  o.Set("a", a);
  EXPECT_EQ(o.Dump(),
            "{\"s\":\"a\",\"c\":\"b\",\"i\":1,\"l\":1099511627776,\"f\":0.1,\"t\":true,\"n\":null,\"o\":{},"
            "\"nulo\":null,\"a\":[\"x\",\"y\",2,-3,1.5,false,null,[]]}");
  EXPECT_EQ(o.Count(), 10);
  EXPECT_EQ(a.Count(), 8);
  EXPECT_TRUE(o["f"].IsNumber());
  EXPECT_TRUE(o["t"].IsBoolean());
  EXPECT_TRUE(o["a"].IsArray());
  EXPECT_TRUE(o["o"].IsObject());
  EXPECT_TRUE(o["s"].IsString());
  EXPECT_EQ(o.Type(), TJsonType::Object);
}

TEST(Json, HandlesShareNodesAndStayValid) {
  TJson doc = TJson::Parse("{\"itens\":[],\"total\":0}");
  TJson itens = doc["itens"];
  // Many inserts around the node must not leave the handle pointing at a moved value.
  for (int i = 0; i < 1000; ++i) doc.Set(std::to_string(i), i);
  itens.Add(1);
  EXPECT_EQ(doc["itens"].Dump(), "[1]");

  TJson alias = doc;
  alias.Set("total", 5);
  EXPECT_EQ(doc.GetInteger("total"), 5);

  TJson copy = doc.Clone();
  copy.Set("total", 9);
  copy["itens"].Add(2);
  EXPECT_EQ(doc.GetInteger("total"), 5);
  EXPECT_EQ(doc["itens"].Dump(), "[1]");

  // A free root becomes the member itself: what is added later shows in the document.
  TJson nota = TJson::Object();
  TJson det = TJson::Array();
  nota.Set("det", det);
  det.Add("item");
  EXPECT_EQ(nota.Dump(), "{\"det\":[\"item\"]}");

  // A node already in a document, or the target itself, is copied: the result stays a tree.
  TJson other = TJson::Object();
  other.Set("det", nota["det"]);
  other["det"].Add("outro");
  EXPECT_EQ(nota.Dump(), "{\"det\":[\"item\"]}");
  nota.Set("eu", nota);
  EXPECT_EQ(nota.Dump(), "{\"det\":[\"item\"],\"eu\":{\"det\":[\"item\"]}}");
  TJson inner = nota["eu"];
  inner.Set("raiz", nota);
  EXPECT_EQ(inner.Count(), 2);

  // A removed or replaced member lives on through its handle, detached.
  TJson removed = nota["det"];
  nota.Remove("det");
  nota.Set("eu", 1);
  removed.Add("ainda");
  EXPECT_EQ(removed.Dump(), "[\"item\",\"ainda\"]");
  EXPECT_EQ(inner.GetString("det"), "[\"item\"]");
  EXPECT_EQ(nota.Dump(), "{\"eu\":1}");
  TJson fresh = TJson::Object();
  fresh.Set("det", removed);  // free again, so shared
  removed.Add(3);
  EXPECT_EQ(fresh.Dump(), "{\"det\":[\"item\",\"ainda\",3]}");
}

}  // namespace
}  // namespace rtl
