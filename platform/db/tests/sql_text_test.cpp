#include "platform/db/sql_text_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using db::detail::ParseSqlParams;
using db::detail::SplitSqlScript;
using Names = std::vector<std::string>;

TEST(ParseSqlParams, MarksOnlyNamesOutsideQuotesAndComments) {
  struct Case {
    const char* sql;
    const char* expected;
    Names occurrences;
  };
  // Quote and comment rules are the server's: backslash escapes and doubled quotes inside
  // '...' and "...", doubled backticks, "-- " only before a blank, "#" and /* */.
  const Case kCases[] = {
      {"SELECT * FROM t WHERE a = :a AND b = :B_2",
       "SELECT * FROM t WHERE a = ? AND b = ?",
       {"a", "B_2"}},
      {"WHERE x = :id OR y = :id", "WHERE x = ? OR y = ?", {"id", "id"}},
      {"SELECT ':no', \"':no'\", `a:no` FROM t WHERE c = :yes",
       "SELECT ':no', \"':no'\", `a:no` FROM t WHERE c = ?",
       {"yes"}},
      {"SELECT 'it''s :no', 'a\\' :no', :yes", "SELECT 'it''s :no', 'a\\' :no', ?", {"yes"}},
      {"SELECT `a``:no`, :yes", "SELECT `a``:no`, ?", {"yes"}},
      {"SELECT 1 -- :no\n, :yes # :no\n/* :no */ :z",
       "SELECT 1 -- :no\n, ? # :no\n/* :no */ ?",
       {"yes", "z"}},
      {"SELECT 5--:x", "SELECT 5--?", {"x"}},
      {"SELECT a::b, '::'", "SELECT a:b, '::'", {}},
      {"SET @v := :val", "SET @v := ?", {"val"}},
      {"WHERE descricao = :descrição", "WHERE descricao = ?", {"descrição"}},
      {"SELECT :", "SELECT :", {}},
      {"SELECT ':a", "SELECT ':a", {}},
      {"SELECT /* :a", "SELECT /* :a", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sql);
    const auto parsed = ParseSqlParams(c.sql);
    EXPECT_EQ(parsed.Sql, c.expected);
    EXPECT_EQ(parsed.Occurrences, c.occurrences);
  }
}

TEST(SplitSqlScript, SplitsOnlyAtDelimitersInCode) {
  struct Case {
    const char* script;
    const char* delimiter;
    Names statements;
  };
  const Case kCases[] = {
      {"CREATE TABLE a (x INT);\nINSERT INTO a VALUES (1);",
       ";",
       {"CREATE TABLE a (x INT)", "INSERT INTO a VALUES (1)"}},
      {"INSERT INTO a VALUES ('x;y');INSERT INTO a VALUES (\"p;q\", 'it''s;', 'a\\';b')",
       ";",
       {"INSERT INTO a VALUES ('x;y')", "INSERT INTO a VALUES (\"p;q\", 'it''s;', 'a\\';b')"}},
      {"-- a; b\nSELECT 1; /* c; d */ SELECT 2; # e; f\n",
       ";",
       {"-- a; b\nSELECT 1", "/* c; d */ SELECT 2"}},
      {"SELECT `a;b` FROM t;", ";", {"SELECT `a;b` FROM t"}},
      {" ;; \n ; -- only a comment\n", ";", {}},
      {"CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END$$\nSELECT 3$$",
       "$$",
       {"CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END", "SELECT 3"}},
      {"SELECT 1; SELECT 2", "", {"SELECT 1; SELECT 2"}},
      {"SELECT 'open;", ";", {"SELECT 'open;"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(SplitSqlScript(c.script, c.delimiter), c.statements);
  }
}

}  // namespace
