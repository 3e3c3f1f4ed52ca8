#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "tests/support/tcp_proxy.h"
#include "tests/support/test_database.h"

namespace {

using db::EDatabaseError;
using db::TConnection;

class Connection : public qvtest::TDatabaseTest {};

std::string Scalar(TConnection& c, const std::string& sql) {
  db::TQuery q(&c);
  q.SetSQL(sql);
  q.Open();
  return q.Fields(0).AsString();
}

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDatabaseError& e) {
    return e.Message;
  }
  return "no exception";
}

TEST_F(Connection, FailureGivesTheServerErrorWithoutThePassword) {
  struct Case {
    const char* name;
    std::function<void(TConnection&)> spoil;
    int errorCode;  // the server's and the client library's documented numbers
    const char* fragment;
  };
  const Case kCases[] = {
      {"wrong password", [](TConnection& c) { c.Password = "Senha-Errada-9f3"; }, 1045,
       "Access denied for user"},
      {"unknown database", [](TConnection& c) { c.Database = "qvtest_nao_existe"; }, 1049,
       "Unknown database 'qvtest_nao_existe'"},
      {"nothing listening", [](TConnection& c) { c.Port = 1; }, 2002, "Can't connect to server"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TConnection conn;
    Db().Configure(conn);
    c.spoil(conn);
    try {
      conn.Connect();
      ADD_FAILURE() << "connected";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode, c.errorCode) << e.Message;
      EXPECT_NE(e.Message.find(c.fragment), std::string::npos) << e.Message;
      EXPECT_EQ(e.Message.find(conn.Password), std::string::npos) << e.Message;
    }
    EXPECT_FALSE(conn.Connected());
    EXPECT_FALSE(conn.Ping());
  }
}

TEST_F(Connection, SecondConnectionCopiesTheSettings) {
  Conn().ExecuteDirect("CREATE TABLE t (id INT)");
  Conn().ExecuteDirect("INSERT INTO t VALUES (1), (2)");

  TConnection second;
  int calls = 0;
  second.BeforeConnect = [&](TConnection& c) {
    ++calls;
    c.CopySettingsFrom(Conn());
  };
  second.Connect();
  second.Connect();  // already connected: nothing happens
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(second.Ping());
  EXPECT_EQ(Scalar(second, "SELECT DATABASE()"), Db().Name());
  EXPECT_EQ(Scalar(second, "SELECT COUNT(*) FROM t"), "2");
  EXPECT_EQ(Scalar(second, "SELECT @@character_set_connection"), "utf8mb4");
  EXPECT_EQ(Scalar(second, "SELECT @@autocommit"), "1");
  EXPECT_NE(second.ServerVersion().find("MariaDB"), std::string::npos);

  second.Disconnect();
  EXPECT_FALSE(second.Connected());
  EXPECT_FALSE(second.Ping());
  EXPECT_EQ(MessageOf([&] { second.ExecuteDirect("SELECT 1"); }), "Not connected");
  second.Connect();  // a query prepared before is prepared again on the new session
  EXPECT_EQ(Scalar(second, "SELECT COUNT(*) FROM t"), "2");
}

TEST_F(Connection, ReadTimeoutEndsAWaitForAnAnswer) {
  TConnection slow;
  Db().Configure(slow);
  slow.ReadTimeoutSeconds = 1;
  slow.Connect();
  try {
    slow.ExecuteDirect("SELECT SLEEP(5)");
    ADD_FAILURE() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode, 2013) << e.Message;  // lost connection during the query
    EXPECT_NE(e.Message.find("(sem resposta do servidor em 1 s)"), std::string::npos) << e.Message;
  }
}

// A server that stops answering without closing the link (here a relay that swallows every
// byte): each wait ends within the bound, once, and says which statement was waiting; so
// does a connect whose handshake gets no answer.
TEST_F(Connection, ServerThatStopsAnsweringEndsWithinTheBound) {
  TConnection viaRelay;
  Db().Configure(viaRelay);
  if (!viaRelay.Socket.empty() || viaRelay.HostName.empty()) GTEST_SKIP() << "no TCP settings";
  qvtest::TTcpProxy relay(static_cast<int>(viaRelay.Port));
  viaRelay.HostName = "127.0.0.1";
  viaRelay.Port = static_cast<unsigned>(relay.Porta());
  viaRelay.ReadTimeoutSeconds = 2;
  viaRelay.Connect();
  EXPECT_EQ(Scalar(viaRelay, "SELECT 1"), "1");

  relay.Congela();
  const auto inicio = std::chrono::steady_clock::now();
  db::TQuery q(&viaRelay);
  q.SetSQL("select codigo from nota\nwhere codigo = :codigo");
  q.ParamByName("codigo").SetAsInteger(7);
  try {
    q.Open();
    ADD_FAILURE() << "no exception";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode, 2013) << e.Message;
    EXPECT_NE(e.Message.find("(sem resposta do servidor em 2 s); aguardando: select codigo from nota"),
              std::string::npos)
        << e.Message;
  }
  const auto espera = std::chrono::steady_clock::now() - inicio;
  EXPECT_LT(espera, std::chrono::seconds(5));  // one wait of 2 s, not three

  TConnection nova;
  nova.CopySettingsFrom(viaRelay);
  nova.ConnectTimeoutSeconds = 30;  // the bound on answers covers the handshake
  const auto antes = std::chrono::steady_clock::now();
  EXPECT_THROW(nova.Connect(), EDatabaseError);
  EXPECT_LT(std::chrono::steady_clock::now() - antes, std::chrono::seconds(5));
}

TEST_F(Connection, TransactionsCommitOrLeaveNothing) {
  Conn().ExecuteDirect("CREATE TABLE t (id INT PRIMARY KEY) ENGINE=InnoDB");
  TConnection other;
  Db().Configure(other);
  other.Connect();

  Conn().StartTransaction();
  EXPECT_TRUE(Conn().InTransaction());
  EXPECT_EQ(MessageOf([&] { Conn().StartTransaction(); }), "Transaction already active");
  Conn().ExecuteDirect("INSERT INTO t VALUES (1)");
  EXPECT_EQ(Scalar(Conn(), "SELECT COUNT(*) FROM t"), "1");
  EXPECT_EQ(Scalar(other, "SELECT COUNT(*) FROM t"), "0");
  Conn().Rollback();
  EXPECT_FALSE(Conn().InTransaction());
  EXPECT_EQ(Scalar(Conn(), "SELECT COUNT(*) FROM t"), "0");

  Conn().StartTransaction();
  Conn().ExecuteDirect("INSERT INTO t VALUES (2)");
  Conn().Commit();
  EXPECT_EQ(Scalar(other, "SELECT COUNT(*) FROM t"), "1");

  EXPECT_EQ(MessageOf([&] { Conn().Commit(); }), "No transaction active");
  Conn().Rollback();  // outside a transaction: nothing
  EXPECT_EQ(Scalar(other, "SELECT COUNT(*) FROM t"), "1");

  // A session killed inside its transaction: the server undid it, and the rollback of the
  // error handler raises nothing.
  TConnection lost;
  Db().Configure(lost);
  lost.Connect();
  lost.StartTransaction();
  lost.ExecuteDirect("INSERT INTO t VALUES (3)");
  other.ExecuteDirect("KILL " + Scalar(lost, "SELECT CONNECTION_ID()"));
  EXPECT_NO_THROW(lost.Rollback());
  EXPECT_FALSE(lost.InTransaction());
  EXPECT_EQ(Scalar(other, "SELECT COUNT(*) FROM t"), "1");
}

TEST_F(Connection, LastInsertIdAndServerErrors) {
  Conn().ExecuteDirect(
      "CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(20) NOT NULL)");
  EXPECT_EQ(Conn().ExecuteDirect("INSERT INTO t (nome) VALUES ('a'), ('b')"), 2u);
  EXPECT_EQ(Conn().LastInsertId(), 1u);  // the server reports the first id of a multi-row insert

  db::TQuery q(&Conn());
  q.SetSQL("INSERT INTO t (nome) VALUES (:nome)");
  q.ParamByName("nome").SetAsString("c");
  q.ExecSQL();
  EXPECT_EQ(Conn().LastInsertId(), 3u);

  struct Case {
    const char* sql;
    int errorCode;
    std::string message;
  };
  const Case kCases[] = {
      {"INSERT INTO t VALUES (1, 'x')", 1062, "Duplicate entry '1' for key 'PRIMARY'"},
      {"INSERT INTO t (id) VALUES (9)", 1364, "Field 'nome' doesn't have a default value"},
      {"SELECT * FROM nada", 1146, "Table '" + Db().Name() + ".nada' doesn't exist"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sql);
    try {
      Conn().ExecuteDirect(c.sql);
      ADD_FAILURE() << "no exception";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode, c.errorCode);
      EXPECT_EQ(e.Message, c.message);
    }
  }
}

}  // namespace
