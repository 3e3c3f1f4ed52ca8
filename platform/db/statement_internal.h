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
  // Changes on each Connect, so a statement prepared on an older session is prepared again.
  static uint64_t Session(const TConnection& c);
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

}  // namespace detail
}  // namespace db
