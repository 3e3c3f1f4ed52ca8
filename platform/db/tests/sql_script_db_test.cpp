#include "platform/db/sql_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/support/test_database.h"

namespace {

using db::EDatabaseError;

class SqlScript : public qvtest::TDatabaseTest {
protected:
  std::vector<std::string> Column(const std::string& sql) {
    db::TQuery q(&Conn());
    q.SetSQL(sql);
    q.Open();
    std::vector<std::string> out;
    for (; !q.Eof(); q.Next()) out.push_back(q.Fields(0).AsString());
    return out;
  }
};

TEST_F(SqlScript, RunsEachStatementAroundQuotesAndComments) {
  db::TSqlScript script(&Conn());
  script.Script().SetText(
      "-- the schema; a semicolon in a comment\n"
      "CREATE TABLE s (id INT PRIMARY KEY, txt VARCHAR(50));\n"
      "/* a block; comment */\n"
      "INSERT INTO s VALUES (1, 'a;b'), (2, \"it's; fine\");\n"
      "# hash; comment\n"
      "INSERT INTO s VALUES (3, 'back\\'slash;');;\n"
      "-- the end\n");
  script.Execute();
  EXPECT_EQ(Column("SELECT txt FROM s ORDER BY id"),
            (std::vector<std::string>{"a;b", "it's; fine", "back'slash;"}));

  // Another delimiter keeps a trigger's body whole.
  script.SetDelimiter("$$");
  script.Script().SetText(
      "CREATE TRIGGER s_up BEFORE INSERT ON s FOR EACH ROW BEGIN\n"
      "  SET NEW.txt = UPPER(NEW.txt);\n"
      "END$$\n"
      "INSERT INTO s VALUES (4, 'ação')$$\n");
  script.Execute();
  EXPECT_EQ(Column("SELECT txt FROM s WHERE id = 4"), (std::vector<std::string>{"AÇÃO"}));
}

TEST_F(SqlScript, StopsAtTheFailingStatementAndNamesIt) {
  db::TSqlScript script(&Conn());
  script.Script().SetText(
      "CREATE TABLE s2 (id INT);\n"
      "-- comment only;\n"
      "INSERT INTO s2 VALUES (1);\n"
      "INSERT INTO nao_existe VALUES (2);\n"
      "INSERT INTO s2 VALUES (3);\n");
  try {
    script.Execute();
    ADD_FAILURE() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode, 1146);
    EXPECT_EQ(e.Message, "Statement 3 failed: Table '" + Db().Name() +
                             ".nao_existe' doesn't exist\nINSERT INTO nao_existe VALUES (2)");
  }
  EXPECT_EQ(Column("SELECT id FROM s2"), (std::vector<std::string>{"1"}));

  db::TSqlScript unconnected;
  unconnected.Script().SetText("SELECT 1");
  try {
    unconnected.Execute();
    ADD_FAILURE() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message, "Not connected");
  }
}

}  // namespace
