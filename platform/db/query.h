// TQuery: an SQL statement on a TConnection. Open fetches the whole result into memory;
// ExecSQL runs a statement. Parameters are always bound by the server (prepared statements):
// no value is ever pasted into SQL text. A query over one table writes Post and Delete back
// to that table by its primary key. The query points to its connection without owning it;
// both belong to one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/dataset.h"
#include "platform/db/params.h"
#include "platform/rtl/string_list.h"

namespace db {

class TConnection;

class TQuery : public TDataSet {
public:
  TQuery();
  explicit TQuery(TConnection* connection);
  ~TQuery() override;

  // Non-owning; changing it releases the prepared statement.
  void SetConnection(TConnection* connection);
  TConnection* Connection() const;

  // The SQL text, filled with Clear/Add/SetText. Parameters are ":name" (letters, digits,
  // "_") outside quotes, backticks and comments; a name may repeat and binds every place;
  // "::" stands for a literal ":". The parameters are re-read when the text changed, and
  // those whose names remain keep their values.
  rtl::TStringList& SQL();
  void SetSQL(const std::string& text);
  TParams& Params();
  // EDatabaseError "Parameter '<name>' not found"; case-insensitive.
  TParam& ParamByName(const std::string& name);
  TParam* FindParam(const std::string& name);

  // Prepares the statement on the server now (Open and ExecSQL do it when needed).
  // Failure: EDatabaseError with the server's message and errno; "Not connected"; a "?"
  // written in the text raises at execution ("... write parameters as :name").
  void Prepare();
  // Runs the statement; a result set is discarded. RowsAffected() then holds the affected
  // rows (for an UPDATE, the rows matched). Failure as Prepare.
  void ExecSQL();
  // After ExecSQL; -1 before it and after Open.
  int64_t RowsAffected() const;

  // Open (inherited) runs a statement that returns rows and fetches them all; on an open
  // query whose SQL text changed it closes and runs the new text. A statement without a
  // result set raises EDatabaseError "Can not open a Resultset" without running.
  // Column types: TINYINT..INT ftInteger (TINYINT(1) too), INT UNSIGNED and BIGINT
  // ftLargeint, FLOAT/DOUBLE ftFloat, DECIMAL ftBCD (exact text), DATE ftDate, TIME ftTime,
  // DATETIME/TIMESTAMP ftDateTime (zero dates are NULL), CHAR/VARCHAR/ENUM/SET ftString, TEXT
  // ftMemo, BLOB/BINARY/BIT ftBlob. Duplicate column names get "_1", "_2"... Texts come back
  // as the server's UTF-8 bytes.
  //
  // Post and Delete write at once: UPDATE of the changed columns, INSERT of the non-NULL
  // columns (an AUTO_INCREMENT key left NULL gets the generated id), DELETE, each with
  // bound values and WHERE on the primary key (read from the server's catalogue at the first
  // write); without a complete primary key in the result,
  // WHERE compares every original column (NULL-safe, floats left out) with LIMIT 1. Columns
  // computed by the SELECT are not written. When no row matches, EDatabaseError "Record not
  // found or changed by another user". A result from several tables raises EDatabaseError
  // "Cannot modify a read-only dataset". A failed write leaves the row unposted.
  //
  // With CachedUpdates, Post and Delete only record the change (one entry per row, the
  // latest values) and ApplyUpdates writes them in order; on the first failure it raises,
  // keeping that change and those after it. CancelUpdates restores the rows as they were
  // fetched and forgets the changes. Close forgets them too. Turning CachedUpdates off with
  // changes pending raises EDatabaseError.
  bool CachedUpdates() const;
  void SetCachedUpdates(bool cached);
  void ApplyUpdates();
  void CancelUpdates();

protected:
  void InternalOpen() override;
  void InternalClose() override;
  void InternalPost(TRecordValues& row, const TRecordValues* oldValues) override;
  void InternalDelete(TRecordValues& row) override;
  bool ReopenNeeded() override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace db
