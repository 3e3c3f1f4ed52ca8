// A fresh database on the private test server (scripts/mariadb) for one test: created in
// utf8mb4 from the QV_DB_* environment that `scripts/mariadb env` prints, filled by optional
// schema scripts, dropped on destruction. Tests derive their fixture from TDatabaseTest,
// which skips the test when QV_DB_HOST is not set and fails it when the server is set but
// cannot be reached.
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

  // Creates "qvtest_<random digits>" and runs each schema script into it (paths relative to
  // the source tree, or absolute). Throws db::EDatabaseError when the server refuses or a
  // script fails, std::runtime_error when a script cannot be read.
  explicit TTestDatabase(const std::vector<std::string>& schemaFiles = {});
  ~TTestDatabase();  // drops the database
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

// Every ERP table script of db/schema/ in load order (their names are numbered).
std::vector<std::string> ErpSchemaFiles();

// A fixture with a fresh database per test; SchemaFiles() names the scripts to run.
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
