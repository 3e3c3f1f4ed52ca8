#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_database.h"

namespace {

using db::EDatabaseError;
using db::TField;
using db::TFieldType;
using db::TParam;
using db::TQuery;

class Query : public qvtest::TDatabaseTest {
protected:
  // The first column of the first row, as the server writes it.
  std::string Scalar(const std::string& sql) {
    TQuery q(&Conn());
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<no row>" : q.Fields(0).AsString();
  }

  // Every row as "a|b|c", ordered as the SQL says.
  std::vector<std::string> Rows(const std::string& sql) {
    TQuery q(&Conn());
    q.SetSQL(sql);
    q.Open();
    std::vector<std::string> out;
    for (; !q.Eof(); q.Next()) {
      std::string row;
      for (int i = 0; i < q.FieldCount(); ++i) {
        if (i) row += '|';
        row += q.Fields(i).IsNull() ? std::string("NULL") : q.Fields(i).AsString();
      }
      out.push_back(row);
    }
    return out;
  }
};

using Texts = std::vector<std::string>;

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.Message;
  }
  return "no exception";
}

TEST_F(Query, EveryBoundTypeRoundTrips) {
  Conn().ExecuteDirect(
      "CREATE TABLE v (id INT PRIMARY KEY, i INT, big BIGINT, txt VARCHAR(200), memo TEXT, "
      "d DATE, tm TIME, dt DATETIME, f DOUBLE, dec_ DECIMAL(15,4), b BLOB, flag TINYINT(1))");
  const std::string utf8 = "O'Brien \"x\" \\ back; Nota Fiscal Eletrônica — ação";
  const std::string longText = std::string(60000, 'x') + "ção";
  const std::string bytes("\x00\x01\xff\x00", 4);
  struct Case {
    const char* column;
    std::function<void(TParam&)> set;
    TFieldType type;
    std::function<void(const TField&)> check;
    std::string server;  // the server's own text of the stored value
    const char* serverExpr = "CAST(%s AS CHAR)";
  };
  const Case kCases[] = {
      {"i", [](TParam& p) { p.SetAsInteger(-2147483647 - 1); }, TFieldType::ftInteger,
       [](const TField& f) { EXPECT_EQ(f.AsInteger(), -2147483647 - 1); }, "-2147483648"},
      {"big", [](TParam& p) { p.SetAsLargeInt(9007199254740993LL); }, TFieldType::ftLargeint,
       [](const TField& f) { EXPECT_EQ(f.AsLargeInt(), 9007199254740993LL); }, "9007199254740993"},
      {"txt", [&](TParam& p) { p.SetAsString(utf8); }, TFieldType::ftString,
       [&](const TField& f) { EXPECT_EQ(f.AsString(), utf8); }, utf8},
      {"memo", [&](TParam& p) { p.SetAsString(longText); }, TFieldType::ftMemo,
       [&](const TField& f) { EXPECT_EQ(f.AsString(), longText); }, longText},
      {"d", [](TParam& p) { p.SetAsDate(rtl::EncodeDate(2024, 2, 29)); }, TFieldType::ftDate,
       [](const TField& f) { EXPECT_EQ(f.AsDateTime(), rtl::EncodeDate(2024, 2, 29)); },
       "2024-02-29"},
      {"tm", [](TParam& p) { p.SetAsTime(rtl::EncodeTime(23, 59, 58, 0)); }, TFieldType::ftTime,
       [](const TField& f) { EXPECT_EQ(f.AsString(), "23:59:58"); }, "23:59:58"},
      {"dt", [](TParam& p) { p.SetAsDateTime(rtl::EncodeDateTime(2024, 3, 15, 14, 7, 9, 0)); },
       TFieldType::ftDateTime,
       [](const TField& f) {
         EXPECT_EQ(f.AsDateTime(), rtl::EncodeDateTime(2024, 3, 15, 14, 7, 9, 0));
       },
       "2024-03-15 14:07:09"},
      {"f", [](TParam& p) { p.SetAsFloat(0.1); }, TFieldType::ftFloat,
       [](const TField& f) { EXPECT_EQ(f.AsFloat(), 0.1); }, "0.1"},
      {"dec_", [](TParam& p) { p.SetAsCurrency(rtl::Currency::FromRaw(123456789012345)); },
       TFieldType::ftBCD,
       [](const TField& f) {
         EXPECT_EQ(f.AsCurrency().Raw(), 123456789012345);
         EXPECT_EQ(f.AsString(), "12345678901,2345");
         EXPECT_EQ(f.Size(), 4);
       },
       "12345678901.2345"},
      {"b", [&](TParam& p) { p.SetAsBlob(bytes); }, TFieldType::ftBlob,
       [&](const TField& f) { EXPECT_EQ(f.AsBytes(), bytes); }, "0001FF00", "HEX(%s)"},
      {"flag", [](TParam& p) { p.SetAsBoolean(true); }, TFieldType::ftInteger,
       [](const TField& f) { EXPECT_EQ(f.AsInteger(), 1); }, "1"},
      {"txt", [](TParam& p) { p.Clear(); }, TFieldType::ftString,
       [](const TField& f) { EXPECT_TRUE(f.IsNull()); }, "NULL", "COALESCE(%s, 'NULL')"},
  };
  TQuery insert(&Conn());
  int id = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.column);
    const std::string col = c.column;
    insert.SetSQL("INSERT INTO v (id, " + col + ") VALUES (:id, :v)");
    insert.ParamByName("id").SetAsInteger(++id);
    c.set(insert.ParamByName("v"));
    insert.ExecSQL();
    EXPECT_EQ(insert.RowsAffected(), 1);

    std::string serverExpr = c.serverExpr;
    serverExpr.replace(serverExpr.find("%s"), 2, col);
    TQuery read(&Conn());
    read.SetSQL("SELECT " + col + ", " + serverExpr + " FROM v WHERE id = :id");
    read.ParamByName("id").SetAsInteger(id);
    read.Open();
    ASSERT_EQ(read.RecordCount(), 1);
    EXPECT_EQ(read.Fields(0).DataType(), c.type);
    c.check(read.Fields(0));
    EXPECT_EQ(read.Fields(1).AsString(), c.server);
  }
}

TEST_F(Query, ServerValuesMapToFields) {
  Conn().ExecuteDirect(
      "CREATE TABLE m (uf CHAR(2), zero DATE, dec2 DECIMAL(10,2), dec6 DECIMAL(18,6), "
      "fl FLOAT, tiny TINYINT(1), uns INT UNSIGNED, ts TIMESTAMP NULL, dur TIME, neg TIME, "
      "bin BINARY(3), e ENUM('S','N'), zdt DATETIME)");
  Conn().ExecuteDirect(
      "INSERT INTO m VALUES ('SP', '0000-00-00', 10.50, 1.123456, 1.1, 1, 4294967295, "
      "'2024-03-15 14:07:09', '100:00:00', '-01:30:00', 'a\\0b', 'S', '0000-00-00 00:00:00')");
  TQuery q(&Conn());
  q.SetSQL("SELECT * FROM m");
  q.Open();
  struct Case {
    const char* field;
    TFieldType type;
    int size;
    const char* text;
  };
  const Case kCases[] = {
      {"uf", TFieldType::ftString, 2, "SP"},
      {"zero", TFieldType::ftDate, 0, ""},
      {"dec2", TFieldType::ftBCD, 2, "10,5"},
      {"dec6", TFieldType::ftBCD, 6, "1,123456"},
      {"fl", TFieldType::ftFloat, 0, "1,1"},
      {"tiny", TFieldType::ftInteger, 0, "1"},
      {"uns", TFieldType::ftLargeint, 0, "4294967295"},
      {"ts", TFieldType::ftDateTime, 0, "15/03/2024 14:07:09"},
      {"dur", TFieldType::ftTime, 0, nullptr},
      {"neg", TFieldType::ftTime, 0, nullptr},
      {"bin", TFieldType::ftBlob, 3, nullptr},
      {"e", TFieldType::ftString, 1, "S"},
      {"zdt", TFieldType::ftDateTime, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.field);
    const TField& f = q.FieldByName(c.field);
    EXPECT_EQ(f.DataType(), c.type);
    EXPECT_EQ(f.Size(), c.size);
    if (c.text) {
      EXPECT_EQ(f.AsString(), c.text);
    }
  }
  EXPECT_TRUE(q.FieldByName("zero").IsNull());
  EXPECT_EQ(q.FieldByName("dec2").AsCurrency().Raw(), 105000);
  EXPECT_EQ(q.FieldByName("fl").AsFloat(), 1.1);
  EXPECT_EQ(q.FieldByName("dur").AsDateTime(), 100.0 / 24);
  EXPECT_EQ(q.FieldByName("neg").AsDateTime(), -1.5 / 24);
  EXPECT_EQ(q.FieldByName("bin").AsBytes(), std::string("a\0b", 3));
  EXPECT_TRUE(q.FieldByName("zdt").IsNull());

  q.SetSQL("SELECT a.uf, b.uf, 1 + 1 AS uf FROM m a JOIN m b");
  q.Open();  // still open: the new text closes and reopens it
  EXPECT_EQ(q.Fields(0).FieldName(), "uf");
  EXPECT_EQ(q.Fields(1).FieldName(), "uf_1");
  EXPECT_EQ(q.Fields(2).FieldName(), "uf_2");
}

TEST_F(Query, ValuesThatLookLikeSqlStayData) {
  Conn().ExecuteDirect("CREATE TABLE t (id INT PRIMARY KEY, nome VARCHAR(100))");
  const std::string kInputs[] = {"x'); DROP TABLE t; -- ", "' OR '1'='1", ":id", "\\'; #", "?"};
  TQuery q(&Conn());
  q.SetSQL("INSERT INTO t VALUES (:id, :nome)");
  int id = 0;
  for (const std::string& text : kInputs) {
    q.ParamByName("id").SetAsInteger(++id);
    q.ParamByName("nome").SetAsString(text);
    q.ExecSQL();
  }
  EXPECT_EQ(Rows("SELECT nome FROM t ORDER BY id"),
            (Texts{kInputs[0], kInputs[1], kInputs[2], kInputs[3], kInputs[4]}));

  TQuery find(&Conn());
  find.SetSQL("SELECT COUNT(*) FROM t WHERE nome = :nome");
  find.ParamByName("nome").SetAsString("' OR '1'='1");
  find.Open();
  EXPECT_EQ(find.Fields(0).AsInteger(), 1);
}

TEST_F(Query, OpenNeedsRowsAndExecSQLCountsThem) {
  Conn().ExecuteDirect("CREATE TABLE t (id INT PRIMARY KEY, n INT)");
  Conn().ExecuteDirect("INSERT INTO t VALUES (1, 0), (2, 0), (3, 0)");
  TQuery q(&Conn());
  q.SetSQL("INSERT INTO t VALUES (4, 0)");
  EXPECT_EQ(MessageOf([&] { q.Open(); }), "Can not open a Resultset");
  EXPECT_FALSE(q.Active());
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM t"), "3");  // it did not run

  q.SetSQL("UPDATE t SET n = 7 WHERE id <= :last");
  struct Case {
    int last;
    int64_t affected;
  };
  // Rows matched, so the second run counts rows whose value is already 7.
  for (const Case& c : {Case{2, 2}, Case{2, 2}, Case{3, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.last);
    q.ParamByName("last").SetAsInteger(c.last);
    q.ExecSQL();
    EXPECT_EQ(q.RowsAffected(), c.affected);
  }
  q.SetSQL("SELECT * FROM t");
  q.ExecSQL();  // rows are read and dropped
  EXPECT_EQ(Scalar("SELECT SUM(n) FROM t"), "21");

  q.SetSQL("INSERT INTO t VALUES (:id, 0)");
  q.ParamByName("id").SetAsInteger(1);
  try {
    q.ExecSQL();
    ADD_FAILURE() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode, 1062);
    EXPECT_EQ(e.Message, "Duplicate entry '1' for key 'PRIMARY'");
  }
  q.ParamByName("id").SetAsInteger(5);
  q.ExecSQL();  // usable again after the error
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM t"), "4");

  q.SetSQL("SELECT * FROM t WHERE id = ?");
  EXPECT_NE(MessageOf([&] { q.Open(); }).find("write parameters as :name"), std::string::npos);
}

class QueryEditing : public Query {
protected:
  void SetUp() override {
    Query::SetUp();
    if (IsSkipped()) return;
    Conn().ExecuteDirect(
        "CREATE TABLE nota (id INT AUTO_INCREMENT PRIMARY KEY, numero INT, "
        "valor DECIMAL(15,2), obs VARCHAR(50))");
    Conn().ExecuteDirect("INSERT INTO nota VALUES (1, 1, 10.00, 'a'), (2, 2, 20.00, NULL)");
  }

  void OpenNotas(TQuery& q) {
    q.SetConnection(&Conn());
    q.SetSQL("SELECT id, numero, valor, obs, valor * 2 AS dobro FROM nota ORDER BY id");
    q.Open();
  }
};

TEST_F(QueryEditing, PostAndDeleteWriteToTheTable) {
  TQuery q;
  OpenNotas(q);
  q.Edit();
  q.FieldByName("numero").SetAsInteger(10);
  q.FieldByName("valor").SetAsCurrency(rtl::Currency::FromRaw(52500));
  q.FieldByName("dobro").SetAsInteger(0);  // computed: never written
  q.Post();
  EXPECT_EQ(Rows("SELECT * FROM nota ORDER BY id"), (Texts{"1|10|5,25|a", "2|2|20|NULL"}));

  q.Append();
  q.FieldByName("numero").SetAsInteger(3);
  q.FieldByName("obs").SetAsString("nova — ação");
  q.Post();
  EXPECT_EQ(q.FieldByName("id").AsInteger(), 3);  // the generated key
  EXPECT_EQ(Conn().LastInsertId(), 3u);

  q.Locate("id", {"2"});
  q.Delete();
  EXPECT_EQ(Rows("SELECT * FROM nota ORDER BY id"), (Texts{"1|10|5,25|a", "3|3|NULL|nova — ação"}));

  // Someone else removed the row: the write finds nothing and the edit stays open.
  Conn().ExecuteDirect("DELETE FROM nota WHERE id = 1");
  q.First();
  q.Edit();
  q.FieldByName("obs").SetAsString("b");
  EXPECT_EQ(MessageOf([&] { q.Post(); }), "Record not found or changed by another user");
  EXPECT_EQ(q.State(), db::dsEdit);
  q.Cancel();
  EXPECT_EQ(q.FieldByName("obs").AsString(), "a");
  EXPECT_EQ(MessageOf([&] { q.Delete(); }), "Record not found or changed by another user");

  TQuery join(&Conn());
  join.SetSQL("SELECT a.id, b.numero FROM nota a JOIN nota b ON b.id = a.id");
  join.Open();
  join.Edit();
  join.FieldByName("numero").SetAsInteger(99);
  EXPECT_EQ(MessageOf([&] { join.Post(); }), "Cannot modify a read-only dataset");
}

TEST_F(Query, EditingATableWithoutPrimaryKey) {
  Conn().ExecuteDirect("CREATE TABLE livre (a INT, b VARCHAR(10), f FLOAT)");
  Conn().ExecuteDirect("INSERT INTO livre VALUES (1, 'x', 0.1), (1, 'x', 0.1), (2, NULL, 0.2)");
  TQuery q(&Conn());
  q.SetSQL("SELECT a, b, f FROM livre ORDER BY a");
  q.Open();
  ASSERT_TRUE(q.Locate("a", {"2"}));
  q.Edit();
  q.FieldByName("b").SetAsString("y");  // its old value is NULL
  q.Post();
  q.First();
  q.Delete();  // one of two equal rows
  EXPECT_EQ(Rows("SELECT a, b, f FROM livre ORDER BY a"), (Texts{"1|x|0,1", "2|y|0,2"}));
}

TEST_F(QueryEditing, CachedUpdatesWaitForApplyUpdates) {
  TQuery q;
  q.SetCachedUpdates(true);
  OpenNotas(q);
  const Texts before = Rows("SELECT * FROM nota ORDER BY id");
  q.Edit();
  q.FieldByName("obs").SetAsString("editada");
  q.Post();
  q.Edit();
  q.FieldByName("numero").SetAsInteger(11);  // a second edit of the same row
  q.Post();
  q.Append();
  q.FieldByName("numero").SetAsInteger(3);
  q.Post();
  q.Append();
  q.FieldByName("numero").SetAsInteger(4);
  q.Post();
  q.Delete();  // the row never reached the server
  q.Locate("id", {"2"});
  q.Delete();
  EXPECT_EQ(Rows("SELECT * FROM nota ORDER BY id"), before);
  EXPECT_EQ(MessageOf([&] { q.SetCachedUpdates(false); }),
            "Cached updates are pending: apply or cancel them first");

  q.ApplyUpdates();
  EXPECT_EQ(Rows("SELECT * FROM nota ORDER BY id"), (Texts{"1|11|10|editada", "3|3|NULL|NULL"}));
  ASSERT_TRUE(q.Locate("numero", {"3"}));
  EXPECT_EQ(q.FieldByName("id").AsInteger(), 3);

  // CancelUpdates puts back what the server has.
  q.First();
  q.Edit();
  q.FieldByName("obs").SetAsString("descartada");
  q.Post();
  q.Delete();
  q.CancelUpdates();
  q.SetCachedUpdates(false);
  EXPECT_EQ(Rows("SELECT * FROM nota ORDER BY id"), (Texts{"1|11|10|editada", "3|3|NULL|NULL"}));
  ASSERT_TRUE(q.Locate("id", {"1"}));
  EXPECT_EQ(q.FieldByName("obs").AsString(), "editada");
  EXPECT_EQ(q.RecordCount(), 2);

  // A failing change stops ApplyUpdates and stays pending with those after it.
  q.SetCachedUpdates(true);
  q.Append();
  q.FieldByName("id").SetAsInteger(1);  // taken
  q.Post();
  q.Append();
  q.FieldByName("id").SetAsInteger(8);
  q.Post();
  EXPECT_EQ(MessageOf([&] { q.ApplyUpdates(); }), "Duplicate entry '1' for key 'PRIMARY'");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM nota"), "2");
  q.CancelUpdates();
  EXPECT_EQ(q.RecordCount(), 2);
}

}  // namespace

// The server's own count of a kind of request on this session.
int64_t SessionStatus(db::TConnection& c, const std::string& name) {
  TQuery q(&c);
  q.SetSQL("SELECT variable_value FROM information_schema.session_status WHERE variable_name = :n");
  q.ParamByName("n").SetAsString(name);
  q.Open();
  return q.Fields(0).AsLargeInt();
}

TEST_F(Query, AStatementTextIsPreparedOncePerSessionAndOneOffTextsGoAsText) {
  db::TConnection& c = Conn();
  c.ExecuteDirect("CREATE TABLE t (id INT PRIMARY KEY, n INT)");
  c.ExecuteDirect("INSERT INTO t VALUES (1, 10), (2, 20)");
  const int64_t preparesAntes = SessionStatus(c, "COM_STMT_PREPARE");
  const db::TConnectionCounters antes = c.Counters();
  for (int id : {1, 2, 1}) {
    // A query of its own each time, as a duty makes one per run.
    TQuery q(&c);
    q.SetSQL("SELECT n FROM t WHERE id = :id");
    q.ParamByName("id").SetAsInteger(id);
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), id * 10);
  }
  TQuery avulsa(&c);
  avulsa.SetSQL("UPDATE t SET n = 21 WHERE id = 2");
  avulsa.ExecSQL();
  EXPECT_EQ(avulsa.RowsAffected(), 1);
  const db::TConnectionCounters depois = c.Counters();
  EXPECT_EQ(depois.Prepares - antes.Prepares, 1u);
  EXPECT_EQ(depois.Executes - antes.Executes, 3u);
  EXPECT_EQ(depois.Queries - antes.Queries, 1u);
  // The server saw the same (the status query was prepared by its first run, counted before).
  EXPECT_EQ(SessionStatus(c, "COM_STMT_PREPARE") - preparesAntes, 1);

  // Another session changes the table: the statement kept here reads it as it is now.
  db::TConnection outra;
  outra.CopySettingsFrom(c);
  outra.Connect();
  TQuery todas(&c);
  todas.SetSQL("SELECT * FROM t WHERE id = :id");
  todas.ParamByName("id").SetAsInteger(2);
  todas.Open();
  EXPECT_EQ(todas.FieldCount(), 2);
  outra.ExecuteDirect("ALTER TABLE t ADD COLUMN m INT NOT NULL DEFAULT 5");
  todas.Close();
  todas.Open();
  ASSERT_EQ(todas.FieldCount(), 3);
  EXPECT_EQ(todas.FieldByName("m").AsInteger(), 5);
  EXPECT_EQ(todas.FieldByName("n").AsInteger(), 21);
  // A write whose statement is kept runs once, the table altered or not.
  TQuery escrita(&c);
  escrita.SetSQL("UPDATE t SET n = n + 1 WHERE id = :id");
  escrita.ParamByName("id").SetAsInteger(1);
  escrita.ExecSQL();
  outra.ExecuteDirect("ALTER TABLE t DROP COLUMN m");
  escrita.ExecSQL();
  EXPECT_EQ(Scalar("SELECT n FROM t WHERE id = 1"), "12");

  // A new session prepares again.
  c.Disconnect();
  c.Connect();
  const uint64_t preparesSessao = c.Counters().Prepares;
  EXPECT_EQ(Scalar("SELECT n FROM t WHERE id = 1"), "12");
  TQuery q(&c);
  q.SetSQL("SELECT n FROM t WHERE id = :id");
  q.ParamByName("id").SetAsInteger(1);
  q.Open();
  EXPECT_EQ(c.Counters().Prepares - preparesSessao, 2u);
}
