#include "platform/db/query.h"

#include <errmsg.h>
#include <mysql.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/sql_text_internal.h"
#include "platform/db/statement_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace db {

namespace {

// Called inside a handler of `e`: a statement whose server stopped answering names itself,
// so that the log tells which step was waiting. Only the statement's text goes into the
// message; its values are bound, never part of it.
[[noreturn]] void RaisePerdida(const EDatabaseError& e, const std::string& sql) {
  if (e.ErrorCode != CR_SERVER_LOST) throw;
  std::string linha = rtl::Trim(sql.substr(0, sql.find('\n')));
  if (linha.size() > 120) linha = linha.substr(0, 120) + "...";
  throw EDatabaseError(e.Message + "; aguardando: " + linha, e.ErrorCode);
}

constexpr unsigned kBinaryCharset = 63;
constexpr double kMsPerDayQuery = 86400000.0;

// Where a result column comes from, for writing changes back.
struct TColumn {
  std::string OrgName;
  std::string Table;  // the table's name or alias in the SELECT
  std::string OrgTable;
  std::string Db;
  unsigned Flags = 0;
  enum_field_types Type = MYSQL_TYPE_NULL;
};

// One recorded change of CachedUpdates. An insert or update writes the row's values as they
// are when applied; `Old` holds the values the server has (update, delete).
struct TChange {
  enum TKind { kInsert, kUpdate, kDelete };
  TKind Kind;
  TRecordValues Old;
  TRecordValues* Row = nullptr;
};

// The fetch buffer of one result column.
struct TResultBuffer {
  std::string Data;
  int64_t Int = 0;
  double Float = 0;
  float Single = 0;
  MYSQL_TIME Time{};
  unsigned long Length = 0;
  my_bool IsNull = 0;
  my_bool Error = 0;
};

std::string QuoteName(const std::string& name) {
  std::string out = "`";
  out += rtl::StringReplace(name, "`", "``", rtl::rfReplaceAll);
  out += '`';
  return out;
}

std::string Suffixed(const std::string& name, int n) {
  std::string out = name;
  out += '_';
  out += std::to_string(n);
  return out;
}

TFieldType MapType(const MYSQL_FIELD& f) {
  switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR: return TFieldType::ftInteger;
    case MYSQL_TYPE_LONG:
      return (f.flags & UNSIGNED_FLAG) ? TFieldType::ftLargeint : TFieldType::ftInteger;
    case MYSQL_TYPE_LONGLONG: return TFieldType::ftLargeint;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: return TFieldType::ftFloat;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return TFieldType::ftBCD;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return TFieldType::ftDate;
    case MYSQL_TYPE_TIME: return TFieldType::ftTime;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return TFieldType::ftDateTime;
    case MYSQL_TYPE_BIT:
    case MYSQL_TYPE_GEOMETRY: return TFieldType::ftBlob;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
      return f.charsetnr == kBinaryCharset ? TFieldType::ftBlob : TFieldType::ftMemo;
    case MYSQL_TYPE_JSON: return TFieldType::ftMemo;
    case MYSQL_TYPE_NULL: return TFieldType::ftString;
    default: return f.charsetnr == kBinaryCharset ? TFieldType::ftBlob : TFieldType::ftString;
  }
}

int FieldSize(const MYSQL_FIELD& f, TFieldType type, unsigned mbmaxlen) {
  switch (type) {
    case TFieldType::ftString:
      return static_cast<int>(mbmaxlen > 1 ? f.length / mbmaxlen : f.length);
    case TFieldType::ftBlob:
      return f.type == MYSQL_TYPE_STRING || f.type == MYSQL_TYPE_VAR_STRING
                 ? static_cast<int>(f.length)
                 : 0;
    case TFieldType::ftBCD: return static_cast<int>(f.decimals);
    default: return 0;
  }
}

// Binds the buffer in the form the column is read: integers as 64 bits, dates as MYSQL_TIME,
// everything else as its bytes.
void BindResult(const MYSQL_FIELD& f, TResultBuffer& buf, MYSQL_BIND& b) {
  b.is_null = &buf.IsNull;
  b.length = &buf.Length;
  b.error = &buf.Error;
  switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
      b.buffer_type = MYSQL_TYPE_LONGLONG;
      b.buffer = &buf.Int;
      b.is_unsigned = (f.flags & UNSIGNED_FLAG) != 0;
      return;
    case MYSQL_TYPE_FLOAT:
      b.buffer_type = MYSQL_TYPE_FLOAT;
      b.buffer = &buf.Single;
      return;
    case MYSQL_TYPE_DOUBLE:
      b.buffer_type = MYSQL_TYPE_DOUBLE;
      b.buffer = &buf.Float;
      return;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
      b.buffer_type = MYSQL_TYPE_DATE;
      b.buffer = &buf.Time;
      return;
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
      b.buffer_type = f.type;
      b.buffer = &buf.Time;
      return;
    default:
      // Room for the longest value of the result (and the library's terminating zero).
      buf.Data.resize(f.max_length + 1);
      b.buffer_type = f.charsetnr == kBinaryCharset ? MYSQL_TYPE_BLOB : MYSQL_TYPE_STRING;
      b.buffer = buf.Data.data();
      b.buffer_length = static_cast<unsigned long>(buf.Data.size());
  }
}

TFieldValue ReadTime(const MYSQL_TIME& t, enum_field_types type) {
  const int ms = static_cast<int>(t.second_part / 1000);
  if (type == MYSQL_TYPE_TIME) {
    if (!t.neg && t.hour < 24) {
      return rtl::EncodeTime(static_cast<int>(t.hour), static_cast<int>(t.minute),
                             static_cast<int>(t.second), ms);
    }
    // A duration beyond a day or negative, as the same fraction of days.
    const double total = ((t.hour * 60.0 + t.minute) * 60.0 + t.second) * 1000.0 + ms;
    return (t.neg ? -total : total) / kMsPerDayQuery;
  }
  // Zero dates and dates with a zero month or day have no TDateTime: NULL.
  rtl::TDateTime date = 0;
  if (!rtl::TryEncodeDate(static_cast<int>(t.year), static_cast<int>(t.month),
                          static_cast<int>(t.day), date)) {
    return std::monostate{};
  }
  if (type == MYSQL_TYPE_DATE || type == MYSQL_TYPE_NEWDATE) return date;
  rtl::TDateTime time = 0;
  if (!rtl::TryEncodeTime(static_cast<int>(t.hour), static_cast<int>(t.minute),
                          static_cast<int>(t.second), ms, time)) {
    return std::monostate{};
  }
  return rtl::EncodeDateTime(static_cast<int>(t.year), static_cast<int>(t.month),
                             static_cast<int>(t.day), static_cast<int>(t.hour),
                             static_cast<int>(t.minute), static_cast<int>(t.second), ms);
}

// A FLOAT column as the double of its shortest decimal form: 1.1 reads 1.1, not the
// single's exact 1.10000002384.
double SingleToDouble(float f) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, f).ptr;
  double d = f;
  std::from_chars(text, end, d);
  return d;
}

TFieldValue ReadValue(MYSQL_STMT* s, unsigned col, const MYSQL_FIELD& f, MYSQL_BIND& b,
                      TResultBuffer& buf, const std::string& fieldName) {
  if (buf.IsNull) return std::monostate{};
  switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
      if (b.is_unsigned && f.type == MYSQL_TYPE_LONGLONG && buf.Int < 0) {
        throw EDatabaseError("Field '" + fieldName +
                             "': " + std::to_string(static_cast<uint64_t>(buf.Int)) +
                             " does not fit a 64-bit integer");
      }
      return buf.Int;
    case MYSQL_TYPE_FLOAT: return SingleToDouble(buf.Single);
    case MYSQL_TYPE_DOUBLE: return buf.Float;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
    case MYSQL_TYPE_TIME:
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return ReadTime(buf.Time, f.type);
    default: break;
  }
  if (buf.Length <= b.buffer_length) return std::string(buf.Data.data(), buf.Length);
  // Longer than the buffer: read the whole value of this column.
  std::string value(buf.Length, '\0');
  unsigned long length = 0;
  MYSQL_BIND whole{};
  whole.buffer_type = b.buffer_type;
  whole.buffer = value.data();
  whole.buffer_length = buf.Length;
  whole.length = &length;
  if (mysql_stmt_fetch_column(s, &whole, col, 0) != 0) detail::ThrowStmt(s);
  value.resize(std::min<unsigned long>(length, buf.Length));
  return value;
}

}  // namespace

struct TQuery::Impl {
  TConnection* Conn = nullptr;
  rtl::TStringList Sql;
  bool Parsed = false;
  rtl::TStringList ParsedLines;  // the text ParsedSql came from
  detail::TParsedSql ParsedSql;
  TParams Params;

  int64_t RowsAffected = -1;

  std::vector<TColumn> Columns;  // one per field
  std::vector<TFieldType> Types;

  bool TargetResolved = false;
  bool ReadOnly = true;
  std::string TableRef;
  std::vector<int> Writable;  // fields of the table, one per column
  std::vector<int> Keys;      // the primary key's fields; empty when incomplete

  bool Cached = false;
  std::vector<TChange> Changes;

  bool TextChanged() const {
    if (!Parsed || Sql.Count() != ParsedLines.Count()) return true;
    for (int i = 0; i < Sql.Count(); ++i) {
      if (Sql[i] != ParsedLines[i]) return true;
    }
    return false;
  }

  // After a failed open: no result is kept.
  void ResetResult() {
    Columns.clear();
    Types.clear();
  }

  void EnsureParsed() {
    if (!TextChanged()) return;
    ParsedSql = detail::ParseSqlParams(Sql.Text());
    Params.Rebuild(ParsedSql.Occurrences);
    ParsedLines = Sql;
    Parsed = true;
  }

  TConnection& Connected() const {
    TConnectionAccess::Handle(Conn);
    return *Conn;
  }

  // The connection's statement of the text, lent for one run; a failure to prepare names
  // the statement when the server stopped answering.
  void Lease(std::optional<detail::TStmtLease>& lease) const {
    try {
      lease.emplace(Connected(), ParsedSql.Sql);
    } catch (const EDatabaseError& e) {
      RaisePerdida(e, ParsedSql.Sql);
    }
  }

  void BindParams(detail::TParamBinds& binds) const {
    for (const std::string& name : ParsedSql.Occurrences) {
      const TParam& p = Params.ParamByName(name);
      binds.Add(p.DataType(), p.Value());
    }
  }

  void ResetTarget() {
    TargetResolved = false;
    ReadOnly = true;
    TableRef.clear();
    Writable.clear();
    Keys.clear();
  }

  // The one table the result comes from and its primary key, from the server's catalogue.
  void ResolveTarget() {
    if (TargetResolved) return;
    ResetTarget();
    // The alias tells the two sides of a self-join apart.
    std::string db, table, alias;
    std::vector<int> writable;
    for (std::size_t i = 0; i < Columns.size(); ++i) {
      const TColumn& c = Columns[i];
      if (c.OrgTable.empty() || c.OrgName.empty()) continue;
      if (table.empty()) {
        table = c.OrgTable;
        alias = c.Table;
        db = c.Db;
      } else if (c.OrgTable != table || c.Table != alias || c.Db != db) {
        TargetResolved = true;
        return;
      }
      const bool repeated = std::any_of(writable.begin(), writable.end(), [&](int w) {
        return rtl::AnsiSameText(Columns[static_cast<std::size_t>(w)].OrgName, c.OrgName);
      });
      if (!repeated) writable.push_back(static_cast<int>(i));
    }
    if (table.empty()) {
      TargetResolved = true;
      return;
    }
    TQuery keys(Conn);
    keys.SetSQL(
        "SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
        "WHERE TABLE_SCHEMA = IF(:schema = '', DATABASE(), :schema) AND TABLE_NAME = :table "
        "AND CONSTRAINT_NAME = 'PRIMARY' ORDER BY ORDINAL_POSITION");
    keys.ParamByName("schema").SetAsString(db);
    keys.ParamByName("table").SetAsString(table);
    keys.Open();
    std::vector<int> keyFields;
    for (; !keys.Eof(); keys.Next()) {
      const std::string name = keys.Fields(0).AsString();
      const auto it = std::find_if(writable.begin(), writable.end(), [&](int w) {
        return rtl::AnsiSameText(Columns[static_cast<std::size_t>(w)].OrgName, name);
      });
      if (it == writable.end()) {
        keyFields.clear();  // part of the key is not in the result
        break;
      }
      keyFields.push_back(*it);
    }
    TableRef = (db.empty() ? "" : QuoteName(db) + ".") + QuoteName(table);
    Writable = std::move(writable);
    Keys = std::move(keyFields);
    ReadOnly = false;
    TargetResolved = true;
  }

  void CheckWritable() {
    ResolveTarget();
    if (ReadOnly) throw EDatabaseError("Cannot modify a read-only dataset");
  }

  const std::string& ColumnName(int field) const {
    return Columns[static_cast<std::size_t>(field)].OrgName;
  }

  // WHERE on the key, or on every original column but floats (whose text round trip may
  // not compare equal) with LIMIT 1 so that duplicates lose one row only.
  std::string Where(const TRecordValues& old, detail::TParamBinds& binds) const {
    std::vector<int> cols = Keys;
    if (cols.empty()) {
      for (int f : Writable) {
        if (Types[static_cast<std::size_t>(f)] != TFieldType::ftFloat) cols.push_back(f);
      }
      if (cols.empty()) cols = Writable;
    }
    std::string where;
    for (int f : cols) {
      where += (where.empty() ? " WHERE " : " AND ") + QuoteName(ColumnName(f)) + " <=> ?";
      binds.Add(Types[static_cast<std::size_t>(f)], old[static_cast<std::size_t>(f)]);
    }
    if (Keys.empty()) where += " LIMIT 1";
    return where;
  }

  uint64_t Run(const std::string& sql, detail::TParamBinds& binds, uint64_t* insertId) const {
    detail::TStmtLease lease(Connected(), sql);
    try {
      lease.Execute(binds, false);
    } catch (...) {
      lease.Discard();
      throw;
    }
    if (insertId) *insertId = mysql_stmt_insert_id(lease.get());
    return mysql_stmt_affected_rows(lease.get());
  }

  [[noreturn]] static void NotFound() {
    throw EDatabaseError("Record not found or changed by another user");
  }

  void WriteInsert(TRecordValues& row) {
    CheckWritable();
    std::string cols, marks;
    detail::TParamBinds binds;
    for (int f : Writable) {
      const TFieldValue& v = row[static_cast<std::size_t>(f)];
      if (std::holds_alternative<std::monostate>(v)) continue;
      cols += (cols.empty() ? "" : ", ") + QuoteName(ColumnName(f));
      marks += marks.empty() ? "?" : ", ?";
      binds.Add(Types[static_cast<std::size_t>(f)], v);
    }
    uint64_t id = 0;
    Run("INSERT INTO " + TableRef + " (" + cols + ") VALUES (" + marks + ")", binds, &id);
    if (id == 0) return;
    for (int f : Writable) {
      const auto i = static_cast<std::size_t>(f);
      if ((Columns[i].Flags & AUTO_INCREMENT_FLAG) &&
          std::holds_alternative<std::monostate>(row[i])) {
        row[i] = static_cast<int64_t>(id);
      }
    }
  }

  void WriteUpdate(const TRecordValues& row, const TRecordValues& old) {
    CheckWritable();
    std::string set;
    detail::TParamBinds binds;
    for (int f : Writable) {
      const auto i = static_cast<std::size_t>(f);
      if (row[i] == old[i]) continue;
      set += (set.empty() ? "" : ", ") + QuoteName(ColumnName(f)) + " = ?";
      binds.Add(Types[i], row[i]);
    }
    if (set.empty()) return;
    const std::string sql = "UPDATE " + TableRef + " SET " + set + Where(old, binds);
    if (Run(sql, binds, nullptr) == 0) NotFound();
  }

  void WriteDelete(const TRecordValues& old) {
    CheckWritable();
    detail::TParamBinds binds;
    const std::string sql = "DELETE FROM " + TableRef + Where(old, binds);
    if (Run(sql, binds, nullptr) == 0) NotFound();
  }

  std::vector<TChange>::iterator FindChange(const TRecordValues* row) {
    return std::find_if(Changes.begin(), Changes.end(),
                        [row](const TChange& c) { return c.Row == row; });
  }
};

TQuery::TQuery() : impl_(std::make_unique<Impl>()) {}

TQuery::TQuery(TConnection* connection) : TQuery() { impl_->Conn = connection; }

TQuery::~TQuery() = default;

void TQuery::SetConnection(TConnection* connection) {
  if (connection == impl_->Conn) return;
  impl_->Conn = connection;
  impl_->ResetTarget();
}

TConnection* TQuery::Connection() const { return impl_->Conn; }

rtl::TStringList& TQuery::SQL() { return impl_->Sql; }

void TQuery::SetSQL(const std::string& text) { impl_->Sql.SetText(text); }

TParams& TQuery::Params() {
  impl_->EnsureParsed();
  return impl_->Params;
}

TParam& TQuery::ParamByName(const std::string& name) { return Params().ParamByName(name); }

TParam* TQuery::FindParam(const std::string& name) { return Params().FindParam(name); }

void TQuery::Prepare() {
  impl_->EnsureParsed();
  std::optional<detail::TStmtLease> lease;
  impl_->Lease(lease);
}

void TQuery::ExecSQL() {
  Impl& q = *impl_;
  q.EnsureParsed();
  q.RowsAffected = -1;
  // A statement without values (one-off texts with their literals, DDL) goes as text: one
  // round trip, and nothing left prepared for a text that may never come again.
  if (q.ParsedSql.Occurrences.empty() && q.ParsedSql.Marks == 0) {
    try {
      q.RowsAffected = static_cast<int64_t>(q.Connected().ExecuteDirect(q.ParsedSql.Sql));
    } catch (const EDatabaseError& e) {
      RaisePerdida(e, q.ParsedSql.Sql);
    }
    return;
  }
  std::optional<detail::TStmtLease> lease;
  q.Lease(lease);
  MYSQL_STMT* s = lease->get();
  try {
    detail::TParamBinds binds;
    q.BindParams(binds);
    if (!lease->Execute(binds, false)) return;
    q.RowsAffected = static_cast<int64_t>(mysql_stmt_affected_rows(s));
    if (mysql_stmt_field_count(s) > 0 && mysql_stmt_store_result(s) != 0) detail::ThrowStmt(s);
    detail::DrainStmt(s);
  } catch (const EDatabaseError& e) {
    lease->Discard();  // a statement left midway is not reused
    RaisePerdida(e, q.ParsedSql.Sql);
  } catch (...) {
    lease->Discard();
    throw;
  }
}

int64_t TQuery::RowsAffected() const { return impl_->RowsAffected; }

void TQuery::InternalOpen() {
  Impl& q = *impl_;
  q.EnsureParsed();
  q.RowsAffected = -1;
  q.ResetTarget();
  q.Changes.clear();
  std::optional<detail::TStmtLease> lease;
  q.Lease(lease);
  MYSQL_STMT* s = lease->get();
  if (mysql_stmt_field_count(s) == 0) throw EDatabaseError("Can not open a Resultset");
  try {
    detail::TParamBinds binds;
    q.BindParams(binds);
    lease->Execute(binds, true);
    s = lease->get();
    if (mysql_stmt_store_result(s) != 0) detail::ThrowStmt(s);
    std::unique_ptr<MYSQL_RES, void (*)(MYSQL_RES*)> meta(mysql_stmt_result_metadata(s),
                                                          mysql_free_result);
    if (!meta) detail::ThrowStmt(s);
    const unsigned count = mysql_num_fields(meta.get());
    const MYSQL_FIELD* fields = mysql_fetch_fields(meta.get());
    MY_CHARSET_INFO cs{};
    mysql_get_character_set_info(TConnectionAccess::Handle(q.Conn), &cs);

    std::vector<TFieldDef> defs;
    q.Columns.clear();
    q.Types.clear();
    for (unsigned i = 0; i < count; ++i) {
      const MYSQL_FIELD& f = fields[i];
      const TFieldType type = MapType(f);
      std::string name(f.name, f.name_length);
      const auto taken = [&](const std::string& n) {
        return std::any_of(defs.begin(), defs.end(),
                           [&](const TFieldDef& d) { return rtl::AnsiSameText(d.Name, n); });
      };
      if (taken(name)) {
        int suffix = 1;
        while (taken(Suffixed(name, suffix))) ++suffix;
        name = Suffixed(name, suffix);
      }
      defs.push_back({name, type, FieldSize(f, type, cs.mbmaxlen)});
      q.Columns.push_back({std::string(f.org_name, f.org_name_length),
                           std::string(f.table, f.table_length),
                           std::string(f.org_table, f.org_table_length),
                           std::string(f.db, f.db_length), f.flags, f.type});
      q.Types.push_back(type);
    }
    DefineFields(defs);

    std::vector<TResultBuffer> buffers(count);
    std::vector<MYSQL_BIND> binds2(count);
    for (unsigned i = 0; i < count; ++i) BindResult(fields[i], buffers[i], binds2[i]);
    if (count > 0 && mysql_stmt_bind_result(s, binds2.data()) != 0) detail::ThrowStmt(s);
    for (;;) {
      const int rc = mysql_stmt_fetch(s);
      if (rc == MYSQL_NO_DATA) break;
      if (rc == 1) detail::ThrowStmt(s);
      TRecordValues row(count);
      for (unsigned i = 0; i < count; ++i) {
        row[i] = ReadValue(s, i, fields[i], binds2[i], buffers[i], defs[i].Name);
      }
      AddRecord(std::move(row));
    }
    detail::DrainStmt(s);
  } catch (const EDatabaseError& e) {
    lease->Discard();
    q.ResetResult();
    RaisePerdida(e, q.ParsedSql.Sql);
  } catch (...) {
    lease->Discard();
    q.ResetResult();
    throw;
  }
}

bool TQuery::ReopenNeeded() { return impl_->TextChanged(); }

void TQuery::InternalClose() {
  impl_->Changes.clear();
  impl_->Columns.clear();
  impl_->Types.clear();
  impl_->ResetTarget();
}

void TQuery::InternalPost(TRecordValues& row, const TRecordValues* oldValues) {
  Impl& q = *impl_;
  if (!q.Cached) {
    if (oldValues) {
      q.WriteUpdate(row, *oldValues);
    } else {
      q.WriteInsert(row);
    }
    return;
  }
  if (q.FindChange(&row) != q.Changes.end()) return;  // it writes the row's latest values
  if (oldValues) {
    q.Changes.push_back({TChange::kUpdate, *oldValues, &row});
  } else {
    q.Changes.push_back({TChange::kInsert, {}, &row});
  }
}

void TQuery::InternalDelete(TRecordValues& row) {
  Impl& q = *impl_;
  if (!q.Cached) {
    q.WriteDelete(row);
    return;
  }
  const auto it = q.FindChange(&row);
  if (it == q.Changes.end()) {
    q.Changes.push_back({TChange::kDelete, row, nullptr});
  } else if (it->Kind == TChange::kInsert) {
    q.Changes.erase(it);  // never reached the server
  } else {
    it->Kind = TChange::kDelete;
    it->Row = nullptr;
  }
}

bool TQuery::CachedUpdates() const { return impl_->Cached; }

void TQuery::SetCachedUpdates(bool cached) {
  if (!cached && !impl_->Changes.empty()) {
    throw EDatabaseError("Cached updates are pending: apply or cancel them first");
  }
  impl_->Cached = cached;
}

void TQuery::ApplyUpdates() {
  Impl& q = *impl_;
  if (Active()) CheckBrowseMode();
  std::size_t done = 0;
  try {
    for (; done < q.Changes.size(); ++done) {
      TChange& c = q.Changes[done];
      switch (c.Kind) {
        case TChange::kInsert: q.WriteInsert(*c.Row); break;
        case TChange::kUpdate: q.WriteUpdate(*c.Row, c.Old); break;
        case TChange::kDelete: q.WriteDelete(c.Old); break;
      }
    }
  } catch (...) {
    q.Changes.erase(q.Changes.begin(), q.Changes.begin() + static_cast<std::ptrdiff_t>(done));
    throw;
  }
  q.Changes.clear();
}

void TQuery::CancelUpdates() {
  Impl& q = *impl_;
  if (q.Changes.empty()) return;
  Cancel();
  for (auto it = q.Changes.rbegin(); it != q.Changes.rend(); ++it) {
    switch (it->Kind) {
      case TChange::kInsert: RemoveRecord(it->Row); break;
      case TChange::kUpdate: *it->Row = it->Old; break;
      case TChange::kDelete: AddRecord(it->Old); break;
    }
  }
  q.Changes.clear();
  RefreshView();
}

}  // namespace db
