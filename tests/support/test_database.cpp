#include "tests/support/test_database.h"

#include "platform/rtl/files.h"

#include <cstdlib>
#include <iostream>
#include <random>

#include "platform/db/dataset.h"
#include "platform/db/sql_script.h"
#include "tests/support/test_support.h"

namespace qvtest {

std::vector<std::string> ErpSchemaFiles() {
  return rtl::FindFiles(std::string(QV_SOURCE_DIR) + "/db/schema", "*.sql");
}

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string SourcePath(const std::string& path) {
  return !path.empty() && path[0] == '/' ? path : std::string(QV_SOURCE_DIR) + "/" + path;
}

constexpr int kDuplicateDatabase = 1007;

}  // namespace

bool TTestDatabase::Configured() { return !Env("QV_DB_HOST").empty(); }

TTestDatabase::TTestDatabase(const std::vector<std::string>& schemaFiles) {
  // The test account is granted on 127.0.0.1, so the tests connect over TCP.
  conn_.HostName = Env("QV_DB_HOST");
  const std::string port = Env("QV_DB_PORT");
  if (!port.empty()) conn_.Port = static_cast<unsigned>(std::stoul(port));
  conn_.User = Env("QV_DB_USER");
  conn_.Password = Env("QV_DB_PASSWORD");
  conn_.Connect();

  std::random_device rd;
  for (int attempt = 0;; ++attempt) {
    name_ = "qvtest_" + std::to_string(rd()) + std::to_string(rd() % 1000);
    try {
      conn_.ExecuteDirect("CREATE DATABASE `" + name_ +
                          "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
      break;
    } catch (const db::EDatabaseError& e) {
      if (e.ErrorCode != kDuplicateDatabase || attempt == 10) throw;
    }
  }
  conn_.ExecuteDirect("USE `" + name_ + "`");
  conn_.Database = name_;

  for (const std::string& file : schemaFiles) {
    db::TSqlScript script(&conn_);
    script.Script().SetText(ReadFile(SourcePath(file)));
    script.Execute();
  }
}

TTestDatabase::~TTestDatabase() {
  try {
    if (!conn_.Connected()) conn_.Connect();
    conn_.ExecuteDirect("DROP DATABASE IF EXISTS `" + name_ + "`");
  } catch (const db::EDatabaseError& e) {
    std::cerr << "could not drop test database " << name_ << ": " << e.Message << "\n";
  }
}

void TDatabaseTest::SetUp() {
  QV_REQUIRE_DATABASE();
  db_ = std::make_unique<TTestDatabase>(SchemaFiles());
}

}  // namespace qvtest
