// A clean database on the private test server (scripts/mariadb) for one test, in utf8mb4,
// reached through the QV_DB_* environment that `scripts/mariadb test env` prints, filled by
// optional schema scripts. A test program builds each list of scripts once: a database handed
// back on destruction is kept, emptied of what the test wrote and handed to the next test
// that asks for the same scripts; one whose schema a test changed is built anew. The program
// drops its databases when it ends. Tests derive their fixture from TDatabaseTest, which
// skips the test when QV_DB_HOST is not set and fails it when the server is set but cannot
// be reached. One thread at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace qvtest {

class TTestDatabase {
public:
  // Whether QV_DB_HOST is set.
  static bool Configured();

  // A database "qvtest_<pid>_<n>" in the state the schema scripts leave (paths relative to the
  // source tree, or absolute), with no row and no counter moved that they did not make;
  // built by running them the first time this program asks for that list. Throws
  // db::EDatabaseError when the server refuses or a script fails, std::runtime_error when a
  // script cannot be read.
  explicit TTestDatabase(const std::vector<std::string>& schemaFiles = {});
  ~TTestDatabase();  // hands the database back for the next test
  TTestDatabase(const TTestDatabase&) = delete;
  TTestDatabase& operator=(const TTestDatabase&) = delete;

  const std::string& Name() const { return name_; }
  // Connected to the database.
  db::TConnection& Connection() { return conn_; }
  // Copies the settings that reach the database into `c` (not connected).
  void Configure(db::TConnection& c) const { c.CopySettingsFrom(conn_); }

private:
  db::TConnection conn_;
  std::string name_;
};

// The program's server accounts ('pelix', 'monitor') belong to the whole server, not to a
// database. A test that makes, changes or drops them holds this server-wide lock for as long
// as they must stay as it made them, so that another run of the tests on the same server
// waits instead of changing them under it. Held on a session of its own (killing a test
// database's sessions leaves it) until UnlockServerAccounts or the end of the process;
// locking twice holds it once. Throws std::runtime_error when it cannot be had in 10 minutes.
void LockServerAccounts();
void UnlockServerAccounts();  // safe when not held

// Every ERP table script of db/schema/ in load order (their names are numbered).
std::vector<std::string> ErpSchemaFiles();

// A fixture with a clean database per test; SchemaFiles() names the scripts it is built from.
class TDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override { db_.reset(); }
  virtual std::vector<std::string> SchemaFiles() const { return {}; }

  TTestDatabase& Db() { return *db_; }
  db::TConnection& Conn() { return db_->Connection(); }

private:
  std::unique_ptr<TTestDatabase> db_;
};

}  // namespace qvtest

// Skips the current test when the private server's environment is missing.
#define QV_REQUIRE_DATABASE()                                                              \
  do {                                                                                     \
    if (!::qvtest::TTestDatabase::Configured())                                            \
      GTEST_SKIP() << "QV_DB_HOST is not set: run scripts/test, or scripts/mariadb start " \
                      "and eval \"$(scripts/mariadb env)\"";                               \
  } while (0)
