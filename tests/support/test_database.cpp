#include "tests/support/test_database.h"

#include "platform/rtl/files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/db/dataset.h"
#include "platform/db/query.h"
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

void ConfigureFromEnvironment(db::TConnection& c) {
  // The test account is granted on 127.0.0.1, so the tests connect over TCP.
  c.HostName = Env("QV_DB_HOST");
  const std::string port = Env("QV_DB_PORT");
  if (!port.empty()) c.Port = static_cast<unsigned>(std::stoul(port));
  c.User = Env("QV_DB_USER");
  c.Password = Env("QV_DB_PASSWORD");
}

std::string Quoted(const std::string& name) { return "`" + name + "`"; }

// Databases of this process are named qvtest_<pid>_<n>: a run killed before it dropped
// them leaves names whose process is gone, and the next run drops those.
constexpr const char* kPrefix = "qvtest_";

bool ProcessAlive(long pid) {
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::vector<std::vector<std::string>> Rows(db::TConnection& c, const std::string& sql) {
  db::TQuery q(&c);
  q.SetSQL(sql);
  q.Open();
  std::vector<std::vector<std::string>> rows;
  for (q.First(); !q.Eof(); q.Next()) {
    std::vector<std::string> row;
    for (int i = 0; i < q.FieldCount(); ++i) row.push_back(q.Fields(i).AsString());
    rows.push_back(std::move(row));
  }
  return rows;
}

// Everything DDL may have changed in `db`: tables and views with their columns, keys,
// checks, triggers, routines and events, as one digest. The statement takes the name as a
// literal: it is ours (kPrefix and digits), never outside text.
std::string SchemaDigest(db::TConnection& c, const std::string& db) {
  const std::string s = "'" + db + "'";
  const std::string sql =
      "SELECT MD5(CONCAT_WS('|',"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', TABLE_NAME, TABLE_TYPE, ENGINE, TABLE_COLLATION,"
      "   CREATE_OPTIONS) ORDER BY TABLE_NAME SEPARATOR ';') FROM information_schema.TABLES"
      "   WHERE TABLE_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION,"
      "   COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '~'), EXTRA, IFNULL(COLLATION_NAME, ''),"
      "   IFNULL(GENERATION_EXPRESSION, '')) ORDER BY TABLE_NAME, ORDINAL_POSITION SEPARATOR ';')"
      "   FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME,"
      "   NON_UNIQUE, IFNULL(SUB_PART, ''), INDEX_TYPE) ORDER BY TABLE_NAME, INDEX_NAME,"
      "   SEQ_IN_INDEX SEPARATOR ';') FROM information_schema.STATISTICS"
      "   WHERE TABLE_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', TABLE_NAME, CONSTRAINT_NAME, COLUMN_NAME,"
      "   IFNULL(REFERENCED_TABLE_SCHEMA, ''), IFNULL(REFERENCED_TABLE_NAME, ''),"
      "   IFNULL(REFERENCED_COLUMN_NAME, '')) ORDER BY TABLE_NAME, CONSTRAINT_NAME,"
      "   ORDINAL_POSITION SEPARATOR ';') FROM information_schema.KEY_COLUMN_USAGE"
      "   WHERE TABLE_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', CONSTRAINT_NAME, UPDATE_RULE, DELETE_RULE)"
      "   ORDER BY CONSTRAINT_NAME SEPARATOR ';') FROM information_schema.REFERENTIAL_CONSTRAINTS"
      "   WHERE CONSTRAINT_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', TABLE_NAME, CONSTRAINT_NAME, MD5(CHECK_CLAUSE))"
      "   ORDER BY TABLE_NAME, CONSTRAINT_NAME SEPARATOR ';') FROM information_schema.CHECK_CONSTRAINTS"
      "   WHERE CONSTRAINT_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', TABLE_NAME, MD5(VIEW_DEFINITION)) ORDER BY TABLE_NAME"
      "   SEPARATOR ';') FROM information_schema.VIEWS WHERE TABLE_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_TIMING,"
      "   EVENT_MANIPULATION, MD5(ACTION_STATEMENT)) ORDER BY TRIGGER_NAME SEPARATOR ';')"
      "   FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', ROUTINE_NAME, ROUTINE_TYPE, MD5(ROUTINE_DEFINITION))"
      "   ORDER BY ROUTINE_NAME SEPARATOR ';') FROM information_schema.ROUTINES"
      "   WHERE ROUTINE_SCHEMA = " + s + "),"
      " (SELECT GROUP_CONCAT(CONCAT_WS(',', EVENT_NAME, MD5(EVENT_DEFINITION)) ORDER BY EVENT_NAME"
      "   SEPARATOR ';') FROM information_schema.EVENTS WHERE EVENT_SCHEMA = " + s + ")))";
  c.ExecuteDirect("SET SESSION group_concat_max_len = 67108864");
  return Rows(c, sql).at(0).at(0);
}

// Each base table of `db` with its AUTO_INCREMENT counter ("" when it has none).
std::map<std::string, std::string> Counters(db::TConnection& c, const std::string& db) {
  std::map<std::string, std::string> counters;
  for (const auto& row : Rows(c, "SELECT TABLE_NAME, IFNULL(AUTO_INCREMENT, '') FROM"
                                 " information_schema.TABLES WHERE TABLE_SCHEMA = '" + db +
                                     "' AND TABLE_TYPE = 'BASE TABLE'"))
    counters[row.at(0)] = row.at(1);
  return counters;
}

// Those of `tables` that hold a row, in one statement.
std::set<std::string> NonEmpty(db::TConnection& c, const std::string& db,
                               const std::vector<std::string>& tables) {
  std::set<std::string> found;
  constexpr size_t kPerStatement = 200;
  for (size_t from = 0; from < tables.size(); from += kPerStatement) {
    std::string sql;
    for (size_t i = from; i < tables.size() && i < from + kPerStatement; ++i) {
      if (!sql.empty()) sql += " UNION ALL ";
      sql += "SELECT " + std::to_string(i) + " FROM DUAL WHERE EXISTS (SELECT 1 FROM " +
             Quoted(db) + "." + Quoted(tables[i]) + ")";
    }
    for (const auto& row : Rows(c, sql)) found.insert(tables.at(std::stoul(row.at(0))));
  }
  return found;
}

// What a database looks like right after its scripts ran.
struct TBuiltState {
  std::string schema;
  std::map<std::string, std::string> counters;
  std::set<std::string> seeded;  // tables the scripts put rows in
  std::string seedChecksums;
};

std::string Checksums(db::TConnection& c, const std::string& db, const std::set<std::string>& tables) {
  if (tables.empty()) return "";
  std::string sql;
  for (const std::string& t : tables) sql += (sql.empty() ? "" : ", ") + Quoted(db) + "." + Quoted(t);
  std::string all;
  for (const auto& row : Rows(c, "CHECKSUM TABLE " + sql)) all += row.at(0) + "=" + row.at(1) + ";";
  return all;
}

TBuiltState ReadState(db::TConnection& c, const std::string& db) {
  TBuiltState s;
  s.schema = SchemaDigest(c, db);
  s.counters = Counters(c, db);
  std::vector<std::string> tables;
  for (const auto& [t, counter] : s.counters) tables.push_back(t);
  s.seeded = NonEmpty(c, db, tables);
  s.seedChecksums = Checksums(c, db, s.seeded);
  return s;
}

// The databases of this process, kept from one test to the next. The schema is built once
// per list of scripts; a database handed back is made clean again before its next use by
// emptying only the tables a test wrote to (and restoring their counters), which costs
// milliseconds where building costs about a second. A test that changed the schema itself
// (a trigger, a column, a table of its own) gets a database built anew. Dropped when the
// program ends.
class TPool {
public:
  static TPool& Get() {
    // Never destroyed: the listener drops the databases when the test program ends, while
    // the client library is still up.
    static TPool* pool = new TPool();
    return *pool;
  }

  // A clean database built from `scripts`, and whether it had to be built (run them then).
  std::string Acquire(const std::vector<std::string>& scripts, bool& build) {
    const std::string key = Key(scripts);
    for (TEntry& e : entries_) {
      if (e.busy || e.key != key) continue;
      e.busy = true;
      if (MakeClean(e)) {
        build = false;
        return e.name;
      }
      // Schema changed or the clean-up failed: this one is dropped, a new one is built.
      Drop(e.name);
      e.name = NewName();
      build = true;
      return e.name;
    }
    entries_.push_back({key, NewName(), true});
    build = true;
    return entries_.back().name;
  }

  // After the scripts of a new database ran: the first one of its list records the state
  // every later use of the list is brought back to.
  void Built(const std::string& name) {
    TEntry& e = Entry(name);
    if (!states_.count(e.key)) states_[e.key] = ReadState(Admin(), name);
  }

  void Release(const std::string& name) { Entry(name).busy = false; }

  // A database whose scripts failed: dropped now, so that the next test builds another.
  void Discard(const std::string& name) {
    Drop(name);
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->name == name) {
        entries_.erase(it);
        break;
      }
  }

  void DropAll() {
    for (const TEntry& e : entries_) Drop(e.name);
    entries_.clear();
    states_.clear();
    admin_.Disconnect();
  }

private:
  struct TEntry {
    std::string key, name;
    bool busy = false;
  };

  class TEndListener : public ::testing::EmptyTestEventListener {
    void OnTestProgramEnd(const ::testing::UnitTest&) override { TPool::Get().DropAll(); }
  };

  TPool() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new TEndListener);
    DropStale();
  }

  static std::string Key(const std::vector<std::string>& scripts) {
    std::string key;
    for (const std::string& s : scripts) key += SourcePath(s) + "\n";
    return key;
  }

  TEntry& Entry(const std::string& name) {
    for (TEntry& e : entries_)
      if (e.name == name) return e;
    throw std::logic_error("test database " + name + " is not of this process");
  }

  std::string NewName() {
    return kPrefix + std::to_string(::getpid()) + "_" + std::to_string(++made_);
  }

  // The pool's own session, with no database selected: the fault tests kill every session
  // of their test database, and this one must outlive them. Connected again when it was lost.
  db::TConnection& Admin() {
    if (admin_.Connected() && admin_.Ping()) return admin_;
    admin_.Disconnect();
    ConfigureFromEnvironment(admin_);
    admin_.Connect();
    // A session a test left holding locks must not keep the next test waiting for long: the
    // clean-up then fails and a new database is built instead.
    admin_.ExecuteDirect("SET SESSION lock_wait_timeout = 10, innodb_lock_wait_timeout = 10");
    return admin_;
  }

  bool MakeClean(const TEntry& e) {
    const auto state = states_.find(e.key);
    if (state == states_.end()) return false;
    const TBuiltState& built = state->second;
    db::TConnection& c = Admin();
    try {
      if (SchemaDigest(c, e.name) != built.schema) return false;
      if (Checksums(c, e.name, built.seeded) != built.seedChecksums) return false;
      const std::map<std::string, std::string> counters = Counters(c, e.name);
      std::vector<std::string> unseeded;
      std::set<std::string> dirty;
      for (const auto& [table, counter] : counters) {
        if (built.seeded.count(table)) continue;
        if (counter != built.counters.at(table)) dirty.insert(table);
        else unseeded.push_back(table);
      }
      for (const std::string& t : NonEmpty(c, e.name, unseeded)) dirty.insert(t);
      if (dirty.empty()) return true;
      c.ExecuteDirect("SET SESSION foreign_key_checks = 0");
      for (const std::string& t : dirty) {
        const std::string table = Quoted(e.name) + "." + Quoted(t);
        c.ExecuteDirect("DELETE FROM " + table);
        const std::string& counter = built.counters.at(t);
        if (!counter.empty() && counters.at(t) != counter)
          c.ExecuteDirect("ALTER TABLE " + table + " AUTO_INCREMENT = " + counter);
      }
      c.ExecuteDirect("SET SESSION foreign_key_checks = 1");
      return true;
    } catch (const db::EDatabaseError& err) {
      std::cerr << "test database " << e.name << " not cleaned (" << err.Message
                << "): building another\n";
      admin_.Disconnect();
      return false;
    }
  }

  void Drop(const std::string& name) {
    try {
      Admin().ExecuteDirect("DROP DATABASE IF EXISTS " + Quoted(name));
    } catch (const db::EDatabaseError& e) {
      std::cerr << "could not drop test database " << name << ": " << e.Message << "\n";
    }
  }

  // Drops the databases of test programs that ended without dropping theirs (killed by a
  // time-out, a crash). Names of running programs are left alone.
  void DropStale() {
    std::vector<std::string> stale;
    try {
      for (const auto& row : Rows(Admin(), "SHOW DATABASES LIKE 'qvtest\\_%\\_%'")) {
        const std::string& name = row.at(0);
        const size_t under = name.find('_', std::string(kPrefix).size());
        if (under == std::string::npos) continue;
        const std::string pid = name.substr(std::string(kPrefix).size(),
                                            under - std::string(kPrefix).size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (!ProcessAlive(std::stol(pid))) stale.push_back(name);
      }
    } catch (const db::EDatabaseError& e) {
      std::cerr << "could not list stale test databases: " << e.Message << "\n";
    }
    for (const std::string& name : stale) Drop(name);
  }

  std::vector<TEntry> entries_;
  std::map<std::string, TBuiltState> states_;
  db::TConnection admin_;
  unsigned made_ = 0;
};

}  // namespace

namespace {

// The session that holds the accounts' lock; never destroyed (a lock outlives no process).
db::TConnection& AccountsSession() {
  static db::TConnection* session = new db::TConnection();
  return *session;
}

bool accountsLocked = false;

constexpr const char* kAccountsLock = "'quorvantix_contas_programa'";

}  // namespace

void LockServerAccounts() {
  if (accountsLocked) return;
  db::TConnection& c = AccountsSession();
  if (!c.Connected()) {
    ConfigureFromEnvironment(c);
    c.Connect();
  }
  if (Rows(c, std::string("SELECT GET_LOCK(") + kAccountsLock + ", 600)").at(0).at(0) != "1")
    throw std::runtime_error("the server's accounts stayed locked by another test run for 10 minutes");
  accountsLocked = true;
}

void UnlockServerAccounts() {
  if (!accountsLocked) return;
  accountsLocked = false;
  try {
    AccountsSession().ExecuteDirect(std::string("DO RELEASE_LOCK(") + kAccountsLock + ")");
  } catch (const db::EDatabaseError& e) {
    // A lost session has let the lock go with it.
    std::cerr << "could not release the accounts' lock: " << e.Message << "\n";
    AccountsSession().Disconnect();
  }
}

bool TTestDatabase::Configured() { return !Env("QV_DB_HOST").empty(); }

TTestDatabase::TTestDatabase(const std::vector<std::string>& schemaFiles) {
  ConfigureFromEnvironment(conn_);
  conn_.Connect();

  TPool& pool = TPool::Get();
  bool build = false;
  name_ = pool.Acquire(schemaFiles, build);
  try {
    if (build)
      conn_.ExecuteDirect("CREATE DATABASE " + Quoted(name_) +
                          " CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
    conn_.ExecuteDirect("USE " + Quoted(name_));
    conn_.Database = name_;
    if (build) {
      for (const std::string& file : schemaFiles) {
        db::TSqlScript script(&conn_);
        script.Script().SetText(ReadFile(SourcePath(file)));
        script.Execute();
      }
      pool.Built(name_);
    }
  } catch (...) {
    pool.Discard(name_);
    throw;
  }
}

TTestDatabase::~TTestDatabase() { TPool::Get().Release(name_); }

void TDatabaseTest::SetUp() {
  QV_REQUIRE_DATABASE();
  db_ = std::make_unique<TTestDatabase>(SchemaFiles());
}

}  // namespace qvtest
