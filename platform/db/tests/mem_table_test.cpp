#include "platform/db/mem_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"

namespace {

using db::EDatabaseError;
using db::TFieldType;
using db::TMemTable;

// id (integer) and nome (text), one row per name, ids 1, 2, 3...
void Fill(TMemTable& t, const std::vector<std::string>& names) {
  t.AddFieldDef("id", TFieldType::ftInteger);
  t.AddFieldDef("nome", TFieldType::ftString, 60);
  t.CreateDataSet();
  int id = 0;
  for (const std::string& n : names) {
    t.Append();
    t.FieldByName("id").SetAsInteger(++id);
    t.FieldByName("nome").SetAsString(n);
    t.Post();
  }
}

// The values of one field over the visible rows, walking First..Eof.
std::vector<std::string> ColumnMemTable(TMemTable& t, const std::string& field) {
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.FieldByName(field).AsString());
  return out;
}

using TextsMemTable = std::vector<std::string>;

std::string MessageOfMemTable(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.Message;
  }
  return "no exception";
}

TEST(MemTable, AppendEditPostDelete) {
  TMemTable t;
  std::vector<std::string> events;
  t.BeforePost = [&](db::TDataSet& d) {
    events.push_back("BeforePost:" + d.FieldByName("nome").AsString());
  };
  t.AfterPost = [&](db::TDataSet&) { events.push_back("AfterPost"); };
  t.BeforeDelete = [&](db::TDataSet& d) {
    events.push_back("BeforeDelete:" + d.FieldByName("nome").AsString());
  };
  Fill(t, {"ana", "bia", "caio"});
  EXPECT_EQ(t.RecordCount(), 3);
  EXPECT_EQ(ColumnMemTable(t, "nome"), (TextsMemTable{"ana", "bia", "caio"}));

  t.SetRecNo(2);
  t.Edit();
  t.FieldByName("nome").SetAsString("beatriz");
  EXPECT_EQ(t.FieldByName("nome").AsString(), "beatriz");  // the edit buffer
  t.Cancel();
  EXPECT_EQ(t.FieldByName("nome").AsString(), "bia");

  t.Edit();
  t.FieldByName("nome").SetAsString("beatriz");
  t.Next();  // moving posts the edit
  EXPECT_EQ(t.State(), db::dsBrowse);
  EXPECT_EQ(t.RecNo(), 3);
  EXPECT_EQ(ColumnMemTable(t, "nome"), (TextsMemTable{"ana", "beatriz", "caio"}));

  t.SetRecNo(2);
  t.Delete();
  EXPECT_EQ(t.RecNo(), 2);  // on the next row
  EXPECT_EQ(t.FieldByName("nome").AsString(), "caio");
  t.Delete();
  EXPECT_EQ(t.RecNo(), 1);  // the new last row
  EXPECT_EQ(ColumnMemTable(t, "nome"), (TextsMemTable{"ana"}));

  // Insert goes before the current row; an untouched new row is dropped by moving.
  t.First();
  t.Insert();
  t.FieldByName("nome").SetAsString("zeca");
  t.Post();
  t.Append();
  t.First();
  EXPECT_EQ(ColumnMemTable(t, "nome"), (TextsMemTable{"zeca", "ana"}));

  EXPECT_EQ(events,
            (TextsMemTable{"BeforePost:ana", "AfterPost", "BeforePost:bia", "AfterPost", "BeforePost:caio",
                   "AfterPost", "BeforePost:beatriz", "AfterPost", "BeforeDelete:beatriz",
                   "BeforeDelete:caio", "BeforePost:zeca", "AfterPost"}));
}

TEST(MemTable, CursorEdges) {
  TMemTable t;
  Fill(t, {});
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_TRUE(t.Bof());
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.RecNo(), 0);
  EXPECT_EQ(MessageOfMemTable([&] { t.Delete(); }), "Cannot perform this operation on an empty dataset");
  t.Edit();  // on an empty dataset: a new row
  EXPECT_EQ(t.State(), db::dsInsert);
  t.FieldByName("nome").SetAsString("ana");
  t.Post();
  t.Append();
  t.FieldByName("nome").SetAsString("bia");
  t.Post();

  t.First();
  EXPECT_TRUE(t.Bof());
  EXPECT_FALSE(t.Eof());
  t.Next();
  EXPECT_FALSE(t.Bof());
  EXPECT_FALSE(t.Eof());
  t.Next();  // past the last row: stays on it
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("nome").AsString(), "bia");
  t.Last();
  EXPECT_TRUE(t.Eof());
  t.Prior();
  EXPECT_EQ(t.RecNo(), 1);
  t.Prior();
  EXPECT_TRUE(t.Bof());
  EXPECT_EQ(t.RecNo(), 1);
  t.SetRecNo(5);  // outside: stays
  EXPECT_EQ(t.RecNo(), 1);

  EXPECT_EQ(MessageOfMemTable([&] { t.FieldByName("preco"); }), "Field 'preco' not found");
  EXPECT_EQ(&t.FieldByName("NOME"), &t.FieldByName("nome"));
  EXPECT_EQ(t.FindField("preco"), nullptr);

  t.Close();
  EXPECT_EQ(MessageOfMemTable([&] { t.First(); }), "Cannot perform this operation on a closed dataset");
  EXPECT_EQ(MessageOfMemTable([&] { (void)t.RecordCount(); }),
            "Cannot perform this operation on a closed dataset");
  EXPECT_EQ(MessageOfMemTable([&] { t.AddFieldDef("ID", TFieldType::ftString); }),
            "Duplicate field name 'ID'");
}

TEST(MemTable, FilterHidesRows) {
  TMemTable t;
  Fill(t, {"ana", "bia", "caio", "bruno"});
  t.SetFilter([](db::TDataSet& d) { return d.FieldByName("nome").AsString().rfind("b", 0) == 0; });
  EXPECT_EQ(t.RecordCount(), 4);  // not filtered yet
  t.SetFiltered(true);
  EXPECT_EQ(t.RecordCount(), 2);
  EXPECT_EQ(ColumnMemTable(t, "nome"), (TextsMemTable{"bia", "bruno"}));
  EXPECT_FALSE(t.Locate("nome", {"ana"}));

  // A posted row the filter rejects leaves the view; one it accepts joins it.
  t.First();
  t.Edit();
  t.FieldByName("nome").SetAsString("alice");
  t.Post();
  t.Append();
  t.FieldByName("nome").SetAsString("beto");
  t.Post();
  EXPECT_EQ(ColumnMemTable(t, "nome"), (TextsMemTable{"bruno", "beto"}));

  t.SetFiltered(false);
  EXPECT_EQ(ColumnMemTable(t, "nome"), (TextsMemTable{"ana", "alice", "caio", "bruno", "beto"}));
}

TEST(MemTable, LocateByText) {
  TMemTable t;
  t.AddFieldDef("nome", TFieldType::ftString, 60);
  t.AddFieldDef("uf", TFieldType::ftString, 2);
  t.AddFieldDef("valor", TFieldType::ftFloat);
  t.AddFieldDef("data", TFieldType::ftDate);
  t.CreateDataSet();
  struct Row {
    const char* nome;
    const char* uf;
    double valor;
    int day;
  };
  for (const Row& r :
       {Row{"José Ávila", "SP", 10.5, 1}, Row{"joão", "RJ", 7, 2}, Row{"JOÃO", "SP", 0.25, 3}}) {
    t.Append();
    t.FieldByName("nome").SetAsString(r.nome);
    t.FieldByName("uf").SetAsString(r.uf);
    t.FieldByName("valor").SetAsFloat(r.valor);
    t.FieldByName("data").SetAsDateTime(rtl::EncodeDate(2024, 3, r.day));
    t.Post();
  }
  struct Case {
    const char* fields;
    TextsMemTable values;
    db::TLocateOptions options;
    int recNo;  // 0: not found
  };
  const Case kCases[] = {
      {"nome", {"joão"}, 0, 2},
      {"nome", {"JOÃO"}, 0, 3},
      {"nome", {"joão"}, db::loCaseInsensitive, 2},
      {"nome;uf", {"joão", "SP"}, db::loCaseInsensitive, 3},
      {"nome", {"jo"}, 0, 0},
      {"nome", {"jo"}, db::loPartialKey, 2},
      {"nome", {"JOS"}, db::loPartialKey, 0},
      {"nome", {"josé á"}, db::loPartialKey | db::loCaseInsensitive, 1},
      {"valor", {"0,25"}, 0, 3},
      {"data", {"02/03/2024"}, 0, 2},
      {" uf ; nome ", {"RJ", "joão"}, 0, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.fields) + "=" + c.values[0]);
    t.First();
    const int before = t.RecNo();
    const bool found = t.Locate(c.fields, c.values, c.options);
    EXPECT_EQ(found, c.recNo != 0);
    EXPECT_EQ(t.RecNo(), found ? c.recNo : before);
  }
  EXPECT_EQ(MessageOfMemTable([&] { t.Locate("nome;uf", {"x"}); }), "Locate: 2 field names but 1 values");
}

TEST(MemTable, IndexSortsNumbersDatesAndTexts) {
  TMemTable t;
  t.AddFieldDef("n", TFieldType::ftInteger);
  t.AddFieldDef("s", TFieldType::ftString, 10);
  t.AddFieldDef("d", TFieldType::ftDate);
  t.AddFieldDef("tag", TFieldType::ftString, 10);
  t.CreateDataSet();
  struct Row {
    int n;
    const char* s;
    int year;
    const char* tag;
  };
  for (const Row& r : {Row{10, "b", 2024, "r1"}, Row{9, "A", 2023, "r2"}, Row{100, "a", 2025, "r3"},
                       Row{9, "10", 2024, "r4"}, Row{0, "9", 1999, "r5"}}) {
    t.Append();
    if (r.n) t.FieldByName("n").SetAsInteger(r.n);  // 0 stays null
    t.FieldByName("s").SetAsString(r.s);
    t.FieldByName("d").SetAsDateTime(rtl::EncodeDate(r.year, 12, 1));
    t.FieldByName("tag").SetAsString(r.tag);
    t.Post();
  }
  struct Case {
    const char* index;
    TextsMemTable tags;
  };
  const Case kCases[] = {
      {"n", {"r5", "r2", "r4", "r1", "r3"}},    // null first, then 9 9 10 100, ties in order
      {"s", {"r4", "r5", "r2", "r3", "r1"}},    // "10" "9" "A" "a" "b": text, case-blind
      {"d", {"r5", "r2", "r1", "r4", "r3"}},    // by date
      {"n;s", {"r5", "r4", "r2", "r1", "r3"}},  // 9/"10" before 9/"A"
      {"", {"r1", "r2", "r3", "r4", "r5"}},     // order of insertion
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.index);
    t.SetIndexFieldNames(c.index);
    EXPECT_EQ(ColumnMemTable(t, "tag"), c.tags);
  }

  // A posted row takes its sorted place.
  t.SetIndexFieldNames("n");
  t.Append();
  t.FieldByName("n").SetAsInteger(50);
  t.FieldByName("tag").SetAsString("r6");
  t.Post();
  EXPECT_EQ(t.FieldByName("tag").AsString(), "r6");
  EXPECT_EQ(t.RecNo(), 5);
  EXPECT_EQ(ColumnMemTable(t, "tag"), (TextsMemTable{"r5", "r2", "r4", "r1", "r6", "r3"}));
  EXPECT_EQ(MessageOfMemTable([&] { t.SetIndexFieldNames("x"); }), "Field 'x' not found");
}

TEST(MemTable, LoadFromJSONTakesMembersInOrderFirstSeen) {
  TMemTable t;
  t.LoadFromJSON(R"([
    {"id": 1, "nome": "Açaí", "ativo": true},
    {"id": 2, "preco": 10.5, "extra": {"a": [1, 2]}},
    {"id": 3000000000, "nome": null, "preco": 7, "misto": "x"},
    {"misto": 5}
  ])");
  ASSERT_EQ(t.FieldCount(), 6);
  struct Expected {
    const char* name;
    TFieldType type;
  };
  const Expected kFields[] = {{"id", TFieldType::ftLargeint},   {"nome", TFieldType::ftString},
                              {"ativo", TFieldType::ftBoolean}, {"preco", TFieldType::ftFloat},
                              {"extra", TFieldType::ftMemo},    {"misto", TFieldType::ftString}};
  for (int i = 0; i < t.FieldCount(); ++i) {
    SCOPED_TRACE(kFields[i].name);
    EXPECT_EQ(t.Fields(i).FieldName(), kFields[i].name);
    EXPECT_EQ(t.Fields(i).DataType(), kFields[i].type);
  }
  EXPECT_EQ(t.RecordCount(), 4);
  EXPECT_EQ(ColumnMemTable(t, "id"), (TextsMemTable{"1", "2", "3000000000", ""}));
  EXPECT_EQ(ColumnMemTable(t, "nome"), (TextsMemTable{"Açaí", "", "", ""}));
  EXPECT_EQ(ColumnMemTable(t, "preco"), (TextsMemTable{"", "10,5", "7", ""}));
  EXPECT_EQ(ColumnMemTable(t, "extra"), (TextsMemTable{"", R"({"a":[1,2]})", "", ""}));
  EXPECT_EQ(ColumnMemTable(t, "misto"), (TextsMemTable{"", "", "x", "5"}));
  t.First();
  EXPECT_TRUE(t.FieldByName("ativo").AsBoolean());
  t.Next();
  EXPECT_TRUE(t.FieldByName("ativo").IsNull());

  // A second load of another shape replaces fields and rows.
  t.LoadFromJSON(R"([{"codigo": "A1"}])");
  ASSERT_EQ(t.FieldCount(), 1);
  EXPECT_EQ(ColumnMemTable(t, "codigo"), (TextsMemTable{"A1"}));
  t.LoadFromJSON("[]");
  EXPECT_TRUE(t.IsEmpty());
}

TEST(MemTable, LoadFromJSONIntoDefinedFields) {
  TMemTable t;
  t.AddFieldDef("emissao", TFieldType::ftDateTime);
  t.AddFieldDef("vencimento", TFieldType::ftDate);
  t.AddFieldDef("valor", TFieldType::ftBCD, 2);
  t.AddFieldDef("peso", TFieldType::ftFloat);
  t.LoadFromJSON(R"([{"emissao": "2024-03-15T14:07:09", "vencimento": "15/04/2024",
                      "valor": 1234.50, "peso": "0.75", "ignorado": 1}])");
  ASSERT_EQ(t.FieldCount(), 4);
  EXPECT_EQ(t.FieldByName("emissao").AsDateTime(), rtl::EncodeDateTime(2024, 3, 15, 14, 7, 9, 0));
  EXPECT_EQ(t.FieldByName("vencimento").AsDateTime(), rtl::EncodeDate(2024, 4, 15));
  EXPECT_EQ(t.FieldByName("valor").AsCurrency().Raw(), 12345000);
  EXPECT_EQ(t.FieldByName("peso").AsFloat(), 0.75);

  EXPECT_EQ(MessageOfMemTable([&] { t.LoadFromJSON(R"([{"peso": 1}, {"peso": "pesado"}])"); }),
            "JSON item 2, member 'peso': 'pesado' is not a valid floating point value");
  EXPECT_EQ(t.RecordCount(), 1);  // the failed load left the rows as they were
}

TEST(MemTable, LoadFromJSONRefusesOtherShapes) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case kCases[] = {
      {R"({"id": 1})", "JSON text is not an array of objects"},
      {"[1, 2]", "JSON item 1 is not an object"},
      {R"([{"id": 1}, "x"])", "JSON item 2 is not an object"},
      {"", nullptr},
      {"[{\"id\": 1}", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TMemTable t;
    const std::string message = MessageOfMemTable([&] { t.LoadFromJSON(c.text); });
    if (c.message) {
      EXPECT_EQ(message, c.message);
    } else {
      EXPECT_EQ(message.rfind("Invalid JSON: ", 0), 0u) << message;
    }
    EXPECT_FALSE(t.Active());
  }
}

}  // namespace
