#include "platform/db/connection.h"

#include <errmsg.h>
#include <mysql.h>

#include <unordered_map>

#include "platform/db/dataset.h"
#include "platform/db/statement_internal.h"
#include "platform/rtl/numbers.h"

namespace db {

namespace detail {

struct TCachedStmt {
  TStmtPtr Stmt;
  bool InUse = false;
  uint64_t LastUse = 0;
};

}  // namespace detail

namespace {

// Statements kept per session: far more than the texts a program's cycle runs, far fewer
// than the server's own limit for all its sessions.
constexpr std::size_t kMaxStmts = 256;

}  // namespace

struct TConnection::Impl {
  MYSQL* Handle = nullptr;
  bool InTransaction = false;
  // The session's prepared statements by their text.
  std::unordered_map<std::string, detail::TCachedStmt> Stmts;
  uint64_t Clock = 0;
  TConnectionCounters Counters;

  // Closes every statement while the session is still there to free them.
  void ForgetStmts() {
    for (auto& [sql, e] : Stmts) CloseStmt(e);
    Stmts.clear();
  }

  void CloseStmt(detail::TCachedStmt& e) {
    if (Handle != nullptr && e.Stmt) ++Counters.Closes;
    e.Stmt.reset();
  }

  void EvictOne() {
    auto oldest = Stmts.end();
    for (auto it = Stmts.begin(); it != Stmts.end(); ++it)
      if (!it->second.InUse && (oldest == Stmts.end() || it->second.LastUse < oldest->second.LastUse))
        oldest = it;
    if (oldest == Stmts.end()) return;
    CloseStmt(oldest->second);
    Stmts.erase(oldest);
  }
};

MYSQL* TConnectionAccess::Handle(const TConnection* c) {
  if (!c || !c->impl_->Handle) throw EDatabaseError("Not connected");
  return c->impl_->Handle;
}

TConnectionCounters& TConnectionAccess::Counters(TConnection& c) { return c.impl_->Counters; }

MYSQL_STMT* TConnectionAccess::Acquire(TConnection& c, const std::string& sql, bool& cached) {
  TConnection::Impl& impl = *c.impl_;
  MYSQL* m = Handle(&c);
  cached = false;
  const auto it = impl.Stmts.find(sql);
  if (it != impl.Stmts.end() && !it->second.InUse) {
    it->second.InUse = true;
    it->second.LastUse = ++impl.Clock;
    cached = true;
    return it->second.Stmt.get();
  }
  ++impl.Counters.Prepares;
  detail::TStmtPtr s = detail::PrepareStmt(m, sql);
  const my_bool on = 1;
  mysql_stmt_attr_set(s.get(), STMT_ATTR_UPDATE_MAX_LENGTH, &on);
  // The same text running below this call keeps its statement; this one is closed after use.
  if (it != impl.Stmts.end()) return s.release();
  if (impl.Stmts.size() >= kMaxStmts) impl.EvictOne();
  detail::TCachedStmt& e = impl.Stmts[sql];
  e.Stmt = std::move(s);
  e.InUse = true;
  e.LastUse = ++impl.Clock;
  cached = true;
  return e.Stmt.get();
}

void TConnectionAccess::Release(TConnection& c, const std::string& sql, MYSQL_STMT* s,
                                bool cached, bool reuse) {
  TConnection::Impl& impl = *c.impl_;
  if (!cached) {
    if (impl.Handle != nullptr) ++impl.Counters.Closes;
    mysql_stmt_close(s);
    return;
  }
  // Gone already when the session was closed or the schema changed meanwhile.
  const auto it = impl.Stmts.find(sql);
  if (it == impl.Stmts.end() || it->second.Stmt.get() != s) return;
  it->second.InUse = false;
  // A run that failed midway leaves the statement in a state not worth trusting.
  if (reuse) return;
  impl.CloseStmt(it->second);
  impl.Stmts.erase(it);
}

TConnection::TConnection() : impl_(std::make_unique<Impl>()) {}

TConnection::~TConnection() { Disconnect(); }

const TConnectionCounters& TConnection::Counters() const { return impl_->Counters; }

void TConnection::Connect() {
  if (impl_->Handle) return;
  if (BeforeConnect) BeforeConnect(*this);
  std::unique_ptr<MYSQL, void (*)(MYSQL*)> m(mysql_init(nullptr), mysql_close);
  if (!m) throw EDatabaseError("Not enough memory for a connection");

  const int timeout = rtl::StrToIntDef(Properties.Values("timeout"), ConnectTimeoutSeconds);
  unsigned connectTimeout = static_cast<unsigned>(timeout);
  unsigned readTimeout = static_cast<unsigned>(ReadTimeoutSeconds);
  unsigned protocol = Socket.empty() ? MYSQL_PROTOCOL_TCP : MYSQL_PROTOCOL_SOCKET;
  unsigned localInfile = 0;  // the server must never be able to ask for a local file
  mysql_optionsv(m.get(), MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_optionsv(m.get(), MYSQL_OPT_PROTOCOL, &protocol);
  mysql_optionsv(m.get(), MYSQL_OPT_LOCAL_INFILE, &localInfile);
  // The handshake is a wait for the server's answer too: a bound on answers bounds it.
  if (ReadTimeoutSeconds > 0 && (timeout <= 0 || readTimeout < connectTimeout))
    connectTimeout = readTimeout;
  if (connectTimeout > 0) mysql_optionsv(m.get(), MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
  if (ReadTimeoutSeconds > 0) {
    mysql_optionsv(m.get(), MYSQL_OPT_READ_TIMEOUT, &readTimeout);
    mysql_optionsv(m.get(), MYSQL_OPT_WRITE_TIMEOUT, &readTimeout);
  }

  // Found rows: an UPDATE reports the rows it matched, so an unchanged row still counts.
  const unsigned long flags = CLIENT_FOUND_ROWS | CLIENT_MULTI_RESULTS;
  const auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
  ++impl_->Counters.Connects;
  if (!mysql_real_connect(m.get(), orNull(HostName), User.c_str(), Password.c_str(),
                          orNull(Database), Port, orNull(Socket), flags)) {
    detail::ThrowMysql(m.get());
  }
  // The handshake's answer tells whether the session starts in autocommit, as a server set
  // up otherwise would not.
  unsigned status = 0;
  if (mariadb_get_infov(m.get(), MARIADB_CONNECTION_SERVER_STATUS, &status) != 0 ||
      (status & SERVER_STATUS_AUTOCOMMIT) == 0) {
    ++impl_->Counters.Queries;
    if (mysql_autocommit(m.get(), 1) != 0) detail::ThrowMysql(m.get());
  }
  impl_->Handle = m.release();
  impl_->InTransaction = false;
}

void TConnection::EnsureConnected() {
  if (impl_->Handle != nullptr && Ping()) return;
  Disconnect();
  Connect();
}

void TConnection::Disconnect() {
  if (!impl_->Handle) return;
  impl_->ForgetStmts();
  mysql_close(impl_->Handle);
  impl_->Handle = nullptr;
  impl_->InTransaction = false;
}

bool TConnection::Connected() const { return impl_->Handle != nullptr; }

bool TConnection::Ping() {
  if (!impl_->Handle) return false;
  ++impl_->Counters.Pings;
  return mysql_ping(impl_->Handle) == 0;
}

void TConnection::CopySettingsFrom(const TConnection& other) {
  HostName = other.HostName;
  Port = other.Port;
  Database = other.Database;
  User = other.User;
  Password = other.Password;
  Socket = other.Socket;
  ConnectTimeoutSeconds = other.ConnectTimeoutSeconds;
  ReadTimeoutSeconds = other.ReadTimeoutSeconds;
  Properties = other.Properties;
}

void TConnection::StartTransaction() {
  if (impl_->InTransaction) throw EDatabaseError("Transaction already active");
  ExecuteDirect("START TRANSACTION");
  impl_->InTransaction = true;
}

void TConnection::Commit() {
  if (!impl_->InTransaction) throw EDatabaseError("No transaction active");
  impl_->InTransaction = false;
  ExecuteDirect("COMMIT");
}

void TConnection::Rollback() {
  if (!impl_->InTransaction) return;
  impl_->InTransaction = false;
  try {
    ExecuteDirect("ROLLBACK");
  } catch (const EDatabaseError& e) {
    // A session that is gone took its transaction with it: nothing is left to undo, and
    // the error handler calling this must still report its own cause.
    if (impl_->Handle && e.ErrorCode != CR_SERVER_GONE_ERROR && e.ErrorCode != CR_SERVER_LOST)
      throw;
  }
}

bool TConnection::InTransaction() const { return impl_->InTransaction; }

uint64_t TConnection::LastInsertId() const {
  return impl_->Handle ? mysql_insert_id(impl_->Handle) : 0;
}

uint64_t TConnection::ExecuteDirect(const std::string& sql) {
  MYSQL* m = TConnectionAccess::Handle(this);
  if (detail::ChangesNames(sql)) impl_->ForgetStmts();
  ++impl_->Counters.Queries;
  if (mysql_real_query(m, sql.data(), sql.size()) != 0) detail::ThrowMysql(m);
  uint64_t affected = 0;
  bool first = true;
  for (;;) {
    if (MYSQL_RES* r = mysql_store_result(m)) {
      if (first) affected = mysql_num_rows(r);
      mysql_free_result(r);
    } else if (mysql_field_count(m) != 0) {
      detail::ThrowMysql(m);
    } else if (first) {
      affected = mysql_affected_rows(m);
    }
    first = false;
    const int next = mysql_next_result(m);
    if (next > 0) detail::ThrowMysql(m);
    if (next < 0) break;
  }
  return affected;
}

std::string TConnection::ServerVersion() const {
  return mysql_get_server_info(TConnectionAccess::Handle(this));
}

}  // namespace db
