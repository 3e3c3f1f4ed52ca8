#include "platform/db/connection.h"

#include <errmsg.h>
#include <mysql.h>

#include "platform/db/dataset.h"
#include "platform/db/statement_internal.h"
#include "platform/rtl/numbers.h"

namespace db {

struct TConnection::Impl {
  MYSQL* Handle = nullptr;
  bool InTransaction = false;
  uint64_t Session = 0;
};

MYSQL* TConnectionAccess::Handle(const TConnection* c) {
  if (!c || !c->impl_->Handle) throw EDatabaseError("Not connected");
  return c->impl_->Handle;
}

uint64_t TConnectionAccess::Session(const TConnection& c) { return c.impl_->Session; }

TConnection::TConnection() : impl_(std::make_unique<Impl>()) {}

TConnection::~TConnection() { Disconnect(); }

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
  if (!mysql_real_connect(m.get(), orNull(HostName), User.c_str(), Password.c_str(),
                          orNull(Database), Port, orNull(Socket), flags)) {
    detail::ThrowMysql(m.get());
  }
  if (mysql_autocommit(m.get(), 1) != 0) detail::ThrowMysql(m.get());
  impl_->Handle = m.release();
  impl_->InTransaction = false;
  ++impl_->Session;
}

void TConnection::Disconnect() {
  if (!impl_->Handle) return;
  mysql_close(impl_->Handle);
  impl_->Handle = nullptr;
  impl_->InTransaction = false;
}

bool TConnection::Connected() const { return impl_->Handle != nullptr; }

bool TConnection::Ping() { return impl_->Handle && mysql_ping(impl_->Handle) == 0; }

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
