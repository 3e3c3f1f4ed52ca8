// What the .cpp files of this module share on top of the Connector/C: the session of a
// TConnection, error raising, statement handles and input binds. Never included from a
// header or from another module.
#pragma once

#include <mysql.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

namespace db {

struct TConnectionAccess {
  // The open session of `c`; EDatabaseError "Not connected" when closed or null.
  static MYSQL* Handle(const TConnection* c);
  // The statement of `sql` prepared on the open session: the cached one when it is free,
  // else prepared now (and cached, unless the cached one is busy running below this call).
  // `cached` false: a statement of its own, closed on release. Failure: EDatabaseError.
  static MYSQL_STMT* Acquire(TConnection& c, const std::string& sql, bool& cached);
  // Gives it back; `reuse` false (a run that failed midway) closes it.
  static void Release(TConnection& c, const std::string& sql, MYSQL_STMT* s, bool cached,
                      bool reuse);
  static TConnectionCounters& Counters(TConnection& c);
};

namespace detail {

// EDatabaseError with the library's message and errno.
[[noreturn]] void ThrowMysql(MYSQL* m);
[[noreturn]] void ThrowStmt(MYSQL_STMT* s);

struct TStmtCloser {
  void operator()(MYSQL_STMT* s) const { mysql_stmt_close(s); }
};
using TStmtPtr = std::unique_ptr<MYSQL_STMT, TStmtCloser>;

// Prepares `sql` on the session; EDatabaseError with the server's message on failure.
TStmtPtr PrepareStmt(MYSQL* m, const std::string& sql);

// Whether a text run through the connection changes what the names of a statement prepared
// on the session stand for: a schema change, or another default database.
bool ChangesNames(const std::string& sql);

// The input values of one execution. Texts and blobs are not copied: the values passed to
// Add must outlive Execute.
class TParamBinds {
public:
  void Add(TFieldType type, const TFieldValue& value);
  std::size_t Count() const { return holders_.size(); }
  // Binds the values (their count must match the statement's "?" marks, else
  // EDatabaseError) and runs the statement.
  void Execute(MYSQL_STMT* s);

private:
  struct THolder {
    enum_field_types BufferType = MYSQL_TYPE_NULL;
    int64_t Int = 0;
    double Float = 0;
    MYSQL_TIME Time{};
    const std::string* Text = nullptr;
  };
  std::deque<THolder> holders_;
};

// Reads and frees every result still pending on the statement (procedure calls return more
// than one).
void DrainStmt(MYSQL_STMT* s);

// A prepared statement lent by the connection for one run (Acquire and Release).
class TStmtLease {
public:
  TStmtLease(TConnection& c, const std::string& sql);
  ~TStmtLease();
  TStmtLease(const TStmtLease&) = delete;
  TStmtLease& operator=(const TStmtLease&) = delete;
  MYSQL_STMT* get() const { return stmt_; }
  // The run failed midway: the statement is not lent again.
  void Discard() { reuse_ = false; }
  // Runs it with the values bound (TParamBinds::Execute), counted. A statement kept from an
  // earlier run whose result's columns changed meanwhile (another session altered a table)
  // fails with CR_NEW_STMT_METADATA after the server ran it: with `again` it is prepared
  // anew and run again (for statements that only read); without, false tells that it ran
  // and its result was dropped.
  bool Execute(TParamBinds& binds, bool again);

private:
  TConnection& conn_;
  const std::string& sql_;  // the caller's, which outlives the lease
  bool cached_ = false;
  MYSQL_STMT* stmt_ = nullptr;
  bool reuse_ = true;
};

}  // namespace detail
}  // namespace db
