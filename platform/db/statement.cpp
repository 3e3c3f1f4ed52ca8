#include "platform/db/statement_internal.h"

#include <errmsg.h>

#include <cctype>
#include <cmath>
#include <utility>
#include <variant>

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace db::detail {

namespace {

constexpr double kMsPerDay = 86400000.0;

// A TDateTime as the server's TIME: beyond a day or negative it is a duration.
void TimeToMysql(double v, MYSQL_TIME& t) {
  t.time_type = MYSQL_TIMESTAMP_TIME;
  if (v >= 0 && v < 1) {
    int h = 0, m = 0, s = 0, ms = 0;
    rtl::DecodeTime(v, h, m, s, ms);
    t.hour = static_cast<unsigned>(h);
    t.minute = static_cast<unsigned>(m);
    t.second = static_cast<unsigned>(s);
    t.second_part = static_cast<unsigned long>(ms) * 1000;
    return;
  }
  const auto total = static_cast<uint64_t>(std::llround(std::fabs(v) * kMsPerDay));
  t.neg = v < 0;
  t.hour = static_cast<unsigned>(total / 3600000);
  t.minute = static_cast<unsigned>(total / 60000 % 60);
  t.second = static_cast<unsigned>(total / 1000 % 60);
  t.second_part = static_cast<unsigned long>(total % 1000) * 1000;
}

void DateTimeToMysql(double v, bool withTime, MYSQL_TIME& t) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  rtl::DecodeDateTime(v, y, mo, d, h, mi, s, ms);
  t.year = static_cast<unsigned>(y);
  t.month = static_cast<unsigned>(mo);
  t.day = static_cast<unsigned>(d);
  if (withTime) {
    t.hour = static_cast<unsigned>(h);
    t.minute = static_cast<unsigned>(mi);
    t.second = static_cast<unsigned>(s);
    t.second_part = static_cast<unsigned long>(ms) * 1000;
  }
  t.time_type = withTime ? MYSQL_TIMESTAMP_DATETIME : MYSQL_TIMESTAMP_DATE;
}

}  // namespace

namespace {

// A reply that never came within the connection's bound says how long it was waited for.
std::string Mensagem(MYSQL* m, const char* texto, unsigned numero) {
  std::string mensagem = texto;
  unsigned espera = 0;
  if (numero == CR_SERVER_LOST && m != nullptr &&
      mysql_get_optionv(m, MYSQL_OPT_READ_TIMEOUT, &espera) == 0 && espera > 0)
    mensagem += " (sem resposta do servidor em " + std::to_string(espera) + " s)";
  return mensagem;
}

}  // namespace

void ThrowMysql(MYSQL* m) {
  const unsigned numero = mysql_errno(m);
  throw EDatabaseError(Mensagem(m, mysql_error(m), numero), static_cast<int>(numero));
}

void ThrowStmt(MYSQL_STMT* s) {
  const unsigned numero = mysql_stmt_errno(s);
  throw EDatabaseError(Mensagem(s->mysql, mysql_stmt_error(s), numero), static_cast<int>(numero));
}

bool ChangesNames(const std::string& sql) {
  std::size_t i = 0;
  // Blanks and comments before the first word.
  for (;;) {
    while (i < sql.size() && static_cast<unsigned char>(sql[i]) <= ' ') ++i;
    if (sql.compare(i, 2, "/*") == 0) {
      const std::size_t e = sql.find("*/", i + 2);
      i = e == std::string::npos ? sql.size() : e + 2;
    } else if (sql.compare(i, 1, "#") == 0 || sql.compare(i, 3, "-- ") == 0) {
      const std::size_t e = sql.find('\n', i);
      i = e == std::string::npos ? sql.size() : e + 1;
    } else {
      break;
    }
  }
  std::size_t j = i;
  while (j < sql.size() && std::isalpha(static_cast<unsigned char>(sql[j]))) ++j;
  const std::string word = rtl::UpperCase(sql.substr(i, j - i));
  for (const char* w : {"CREATE", "ALTER", "DROP", "RENAME", "TRUNCATE", "USE"})
    if (word == w) return true;
  return false;
}

TStmtLease::TStmtLease(TConnection& c, const std::string& sql)
    : conn_(c), sql_(sql), stmt_(TConnectionAccess::Acquire(c, sql, cached_)) {}

TStmtLease::~TStmtLease() {
  if (stmt_ != nullptr) TConnectionAccess::Release(conn_, sql_, stmt_, cached_, reuse_);
}

bool TStmtLease::Execute(TParamBinds& binds, bool again) {
  ++TConnectionAccess::Counters(conn_).Executes;
  try {
    binds.Execute(stmt_);
    return true;
  } catch (const EDatabaseError& e) {
    if (e.ErrorCode != CR_NEW_STMT_METADATA || !cached_) throw;
  }
  // Closing it reads what is left of the answer, so the session stays in step.
  TConnectionAccess::Release(conn_, sql_, std::exchange(stmt_, nullptr), cached_, false);
  stmt_ = TConnectionAccess::Acquire(conn_, sql_, cached_);
  if (!again) return false;
  ++TConnectionAccess::Counters(conn_).Executes;
  binds.Execute(stmt_);
  return true;
}

TStmtPtr PrepareStmt(MYSQL* m, const std::string& sql) {
  TStmtPtr s(mysql_stmt_init(m));
  if (!s) ThrowMysql(m);
  if (mysql_stmt_prepare(s.get(), sql.data(), sql.size()) != 0) ThrowStmt(s.get());
  return s;
}

void TParamBinds::Add(TFieldType type, const TFieldValue& value) {
  THolder& h = holders_.emplace_back();
  if (const auto* i = std::get_if<int64_t>(&value)) {
    h.BufferType = MYSQL_TYPE_LONGLONG;
    h.Int = *i;
  } else if (const auto* d = std::get_if<double>(&value)) {
    switch (type) {
      case TFieldType::ftDate:
        h.BufferType = MYSQL_TYPE_DATE;
        DateTimeToMysql(*d, false, h.Time);
        break;
      case TFieldType::ftDateTime:
        h.BufferType = MYSQL_TYPE_DATETIME;
        DateTimeToMysql(*d, true, h.Time);
        break;
      case TFieldType::ftTime:
        h.BufferType = MYSQL_TYPE_TIME;
        TimeToMysql(*d, h.Time);
        break;
      default:
        h.BufferType = MYSQL_TYPE_DOUBLE;
        h.Float = *d;
    }
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    h.Text = s;
    h.BufferType = type == TFieldType::ftBCD    ? MYSQL_TYPE_NEWDECIMAL
                   : type == TFieldType::ftBlob ? MYSQL_TYPE_BLOB
                                                : MYSQL_TYPE_STRING;
  }
}

void TParamBinds::Execute(MYSQL_STMT* s) {
  const unsigned long marks = mysql_stmt_param_count(s);
  if (marks != holders_.size()) {
    throw EDatabaseError("The statement has " + std::to_string(marks) + " '?' marks for " +
                         std::to_string(holders_.size()) +
                         " parameter values: write parameters as :name");
  }
  std::vector<MYSQL_BIND> binds(holders_.size());
  std::vector<unsigned long> lengths(holders_.size());
  for (std::size_t i = 0; i < holders_.size(); ++i) {
    THolder& h = holders_[i];
    MYSQL_BIND& b = binds[i];
    b.buffer_type = h.BufferType;
    switch (h.BufferType) {
      case MYSQL_TYPE_LONGLONG: b.buffer = &h.Int; break;
      case MYSQL_TYPE_DOUBLE: b.buffer = &h.Float; break;
      case MYSQL_TYPE_DATE:
      case MYSQL_TYPE_DATETIME:
      case MYSQL_TYPE_TIME: b.buffer = &h.Time; break;
      case MYSQL_TYPE_NULL: break;
      default:
        // The library only reads the buffer of an input value.
        b.buffer = const_cast<char*>(h.Text->data());
        lengths[i] = static_cast<unsigned long>(h.Text->size());
        b.buffer_length = lengths[i];
        b.length = &lengths[i];
    }
  }
  if (!binds.empty() && mysql_stmt_bind_param(s, binds.data()) != 0) ThrowStmt(s);
  if (mysql_stmt_execute(s) != 0) ThrowStmt(s);
}

void DrainStmt(MYSQL_STMT* s) {
  mysql_stmt_free_result(s);
  while (mysql_stmt_more_results(s)) {
    if (mysql_stmt_next_result(s) > 0) ThrowStmt(s);
    if (mysql_stmt_field_count(s) > 0 && mysql_stmt_store_result(s) != 0) ThrowStmt(s);
    mysql_stmt_free_result(s);
  }
}

}  // namespace db::detail
