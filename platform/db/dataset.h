// The dataset abstraction the ported code is written against: a current row, fields by name,
// the Append/Edit/Post cycle, filters and Locate. An open TDataSet holds all its rows in
// memory; TMemTable (mem_table.h) and TQuery (query.h) fill it and decide where a posted change
// goes. The dataset owns its fields. A dataset and its fields belong to one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace db {

// Every failure of this layer. ErrorCode is the server's errno for server errors (1062 for a
// duplicate key) with the server's own text as Message, and 0 for this layer's own errors.
class EDatabaseError : public rtl::Exception {
public:
  explicit EDatabaseError(std::string message, int errorCode = 0)
      : Exception(std::move(message)), ErrorCode(errorCode) {}

  int ErrorCode;
};

enum class TFieldType {
  ftUnknown,
  ftString,
  ftMemo,
  ftInteger,
  ftLargeint,
  ftFloat,
  ftBCD,  // DECIMAL, kept as its exact text
  ftDate,
  ftTime,
  ftDateTime,
  ftBlob,
  ftBoolean
};

// A stored value in its canonical form, never in a locale: monostate is NULL; int64_t holds
// ftInteger, ftLargeint and ftBoolean (0/1); double holds ftFloat and the TDateTime of ftDate,
// ftTime and ftDateTime; std::string holds ftString, ftMemo, the bytes of ftBlob and the exact
// decimal text of ftBCD ("-1234.50", "." as the point).
using TFieldValue = std::variant<std::monostate, int64_t, double, std::string>;
using TRecordValues = std::vector<TFieldValue>;

// Where a field's value comes from: the stored row, a calculation over the row, or a row of
// another dataset found by key fields of this one. Only data fields are written anywhere.
enum class TFieldKind { fkData, fkCalculated, fkLookup };

struct TFieldDef {
  std::string Name;
  TFieldType DataType = TFieldType::ftString;
  int Size = 0;  // characters for texts, decimals for ftBCD, 0 otherwise
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;  // TLocateOption flags or-ed together

class TDataSet;

// A column of a dataset, owned by it; a reference stays valid while the dataset is open.
// Reading gives the current row's value (the edit buffer's in dsEdit/dsInsert; NULL when the
// dataset is empty). Conversions follow the original dataset's rules with the process's
// TFormatSettings (Brazilian: "10,5", "15/03/2024"):
// - AsString: NULL gives ""; numbers by IntToStr/FloatToStr (a decimal with up to 4 places by
//   CurrToStr, exact); dates by DateToStr/TimeToStr/DateTimeToStr; booleans "True"/"False".
// - AsInteger, AsLargeInt, AsFloat, AsExtended, AsCurrency, AsDateTime of NULL give 0,
//   AsBoolean false, AsBytes "". A text is converted with StrToInt/StrToFloat/StrToCurr/
//   StrToDateTime and raises their rtl::EConvertError ("'abc' is not a valid integer value");
//   a float read as an integer is rounded half to even; a value outside int raises
//   EConvertError from AsInteger.
// - AsBoolean of a text is true when it starts with S, T, Y or 1 (any case).
// - A conversion the type cannot make (a date as Currency, a number as bytes) raises
//   EDatabaseError "Cannot access field '<name>' as type <type>".
// Setters raise EDatabaseError "Dataset not in edit or insert mode" outside dsEdit/dsInsert.
// SetAsString converts into the field's type with the same Brazilian rules (a boolean takes
// S/Sim/T/True/Y/Yes/1 and N/Não/F/False/No/0 in any case), "" into a non-text field is NULL,
// and a text that does not convert raises EConvertError. Date fields
// keep only the date of SetAsDateTime, time fields only the time.
class TField {
public:
  TField(const TField&) = delete;
  TField& operator=(const TField&) = delete;

  const std::string& FieldName() const { return name_; }
  TFieldType DataType() const { return type_; }
  int Size() const { return size_; }
  TFieldKind FieldKind() const { return kind_; }
  // fkLookup: the key fields of its own dataset; "" otherwise.
  const std::string& KeyFields() const { return keyFields_; }
  bool IsNull() const;

  std::string AsString() const;
  int AsInteger() const;
  int64_t AsLargeInt() const;
  int64_t AsInt64() const { return AsLargeInt(); }
  double AsFloat() const;
  long double AsExtended() const;
  rtl::Currency AsCurrency() const;  // exact from a decimal's text
  rtl::TDateTime AsDateTime() const;
  bool AsBoolean() const;
  std::string AsBytes() const;  // the bytes of a blob; the text of string fields

  void SetAsString(const std::string& value);
  void SetAsInteger(int value);
  void SetAsLargeInt(int64_t value);
  void SetAsFloat(double value);
  void SetAsCurrency(rtl::Currency value);
  void SetAsDateTime(rtl::TDateTime value);
  void SetAsBoolean(bool value);
  void SetAsBytes(const std::string& bytes);
  void Clear();  // NULL

  // The value in its canonical form (see TFieldValue).
  const TFieldValue& Value() const;

private:
  friend class TDataSet;
  TField(TDataSet& owner, int index, const TFieldDef& def);
  void CheckEditing() const;
  void Store(TFieldValue value);

  TDataSet* owner_;
  int index_;
  std::string name_;
  TFieldType type_;
  int size_;
  TFieldKind kind_;
  std::string keyFields_;
};

// The common dataset. Navigation, editing, RecordCount, RecNo, Eof, Bof, IsEmpty and Locate
// raise EDatabaseError "Cannot perform this operation on a closed dataset" while inactive.
// Moving the cursor (First, Next, Prior, Last, SetRecNo, Locate), Append, Insert and
// changing the filter or the sort first end an edit: Post when a field was set, Cancel
// otherwise. An exception from a Before event or from the subclass's write leaves the state
// as it was.
class TDataSet {
public:
  using TEvent = std::function<void(TDataSet&)>;
  using TFilter = std::function<bool(TDataSet&)>;

  TDataSet();
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  // BeforeOpen, the subclass fills fields and rows, dsBrowse on the first row, AfterOpen,
  // then AfterScroll when not empty. Open of an open dataset does nothing, unless the
  // subclass says its source changed (a query's SQL text): then it closes and opens again.
  // A failure leaves the dataset closed and is raised as it came.
  void Open();
  // BeforeClose, then any edit is discarded and fields and rows are released.
  void Close();
  bool Active() const { return state_ != dsInactive; }
  TDataSetState State() const { return state_; }

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // Index outside 0..FieldCount()-1: rtl::EArgumentOutOfRangeException.
  TField& Fields(int index) const;
  // Case-insensitive; EDatabaseError "Field '<name>' not found" (also on a closed query,
  // whose fields exist only while open).
  TField& FieldByName(const std::string& name) const;
  TField* FindField(const std::string& name) const;  // nullptr when absent

  // Rows visible through the filter; an appended row counts once posted.
  int RecordCount() const;
  // 1-based position of the current row, 0 when empty.
  int RecNo() const;
  // Moves to row `recNo` (1..RecordCount()); other values leave the cursor where it is.
  void SetRecNo(int recNo);
  // First sets Bof, Last sets Eof; Next on the last row and Prior on the first only set Eof
  // or Bof. An empty dataset is Bof and Eof. AfterScroll follows each move.
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;

  // Moves to the first visible row whose fields (names separated by ";") read, as AsString,
  // the given texts: exactly, case-insensitively with loCaseInsensitive, as a prefix with
  // loPartialKey. Returns false and leaves the cursor when none matches. A count of values
  // different from the count of names raises EDatabaseError.
  bool Locate(const std::string& fieldNames, const std::vector<std::string>& values,
              TLocateOptions options = 0);

  // A new empty row: Append places it after the last row, Insert before the current one
  // (with a sort index, both go to their sorted place on Post). BeforeInsert, dsInsert,
  // AfterInsert.
  void Append();
  void Insert();
  // BeforeEdit, dsEdit on the current row; Insert when the dataset is empty; nothing in
  // dsEdit/dsInsert.
  void Edit();
  // BeforePost, the subclass writes the change (a query: to the server), the row is kept,
  // dsBrowse on it, AfterPost. A row the filter rejects leaves the view. Does nothing in
  // dsBrowse. When the write fails the dataset stays in dsEdit/dsInsert with its buffer.
  void Post();
  // Discards the edit buffer (an unposted new row disappears); nothing in dsBrowse or when
  // closed, so an error handler may always call it.
  void Cancel();
  // In dsEdit/dsInsert: whether a field was set since the edit began; false otherwise.
  bool Modified() const { return state_ != dsBrowse && state_ != dsInactive && modified_; }
  // In dsInsert: Cancel. Otherwise BeforeDelete, the subclass deletes, the row goes, the
  // cursor rests on the next row (the new last one at the end), AfterDelete, AfterScroll.
  // An empty dataset raises EDatabaseError.
  void Delete();

  // Rows for which the filter returns false are hidden while Filtered() is true. The filter
  // reads the row under test through FieldByName/Fields. Changing either moves to the first
  // row; an exception from the filter leaves the previous view.
  bool Filtered() const { return filtered_; }
  void SetFiltered(bool filtered);
  void SetFilter(TFilter filter);

  // A counter for code that brackets loops; nothing is attached to a dataset here.
  void DisableControls() { ++disabledControls_; }
  void EnableControls() {
    if (disabledControls_ > 0) --disabledControls_;
  }
  bool ControlsDisabled() const { return disabledControls_ > 0; }

  TEvent BeforeOpen, AfterOpen, BeforeClose, BeforePost, AfterPost, BeforeInsert, AfterInsert,
      BeforeEdit, BeforeDelete, AfterDelete, AfterScroll;
  // Runs after a field's value was set in the edit buffer (the field's OnChange).
  std::function<void(TField&)> OnFieldChange;

protected:
  // Open: declare the fields with DefineFields and add the rows with AddRecord.
  virtual void InternalOpen() = 0;
  // Close, after the rows and fields are released.
  virtual void InternalClose() {}
  // Whether an open dataset must be read again by Open.
  virtual bool ReopenNeeded() { return false; }
  // Post: `row` holds the new values and is the stored row from here on (its address is the
  // row's identity until it is deleted); `oldValues` is nullptr for a new row. The subclass
  // may complete `row` (a generated key). Throw to refuse: the row is then restored.
  virtual void InternalPost(TRecordValues& row, const TRecordValues* oldValues);
  // Delete of a stored row, before it is released.
  virtual void InternalDelete(TRecordValues& row);

  void DefineFields(const std::vector<TFieldDef>& defs);
  // Marks a defined field as calculated or lookup (`keyFields`: this dataset's key fields,
  // names separated by ";"). Index outside the fields: rtl::EArgumentOutOfRangeException.
  void SetFieldKind(int index, TFieldKind kind, const std::string& keyFields = "");
  // Adds a stored row at the end and returns it; call RefreshView when done.
  TRecordValues& AddRecord(TRecordValues values);
  // Removes a stored row (identity from InternalPost); call RefreshView when done.
  void RemoveRecord(const TRecordValues* row);
  void ClearRecords();
  // Rebuilds the visible rows (filter and sort) and moves to the first one.
  void RefreshView();
  // The sort index, field names separated by ";"; "" keeps the stored order. Unknown names
  // raise EDatabaseError "Field '<name>' not found".
  void SetSortFields(const std::string& fieldNames);
  void CheckActive() const;
  // Fills the calculated and lookup columns of `row`: CalcFields runs with `row` as the row
  // its fields read. Post runs it on the row being written, before InternalPost.
  void CalculaLinha(TRecordValues& row);
  virtual void CalcFields(TRecordValues& /*row*/) {}
  // Posts or cancels a pending edit.
  void CheckBrowseMode();

private:
  friend class TField;
  struct TSortKey {
    int Field;
    TFieldType Type;
  };

  const TFieldValue& CurrentValue(int index) const;
  void SetCurrentValue(int index, TFieldValue value);
  bool Passes(const TRecordValues& row);
  bool SortLess(const TRecordValues* a, const TRecordValues* b) const;
  void BuildView(std::vector<TRecordValues*>& out);
  int PlaceInView(TRecordValues* row, int hint);
  void Refilter(bool filtered, TFilter filter);
  void Fire(const TEvent& event);
  void ResolveSortKeys();

  TDataSetState state_ = dsInactive;
  std::vector<std::unique_ptr<TField>> fields_;
  std::vector<std::unique_ptr<TRecordValues>> rows_;  // stored order
  std::vector<TRecordValues*> view_;                  // visible rows, filtered and sorted
  int cur_ = -1;
  bool bof_ = true;
  bool eof_ = true;
  TRecordValues buffer_;  // edit buffer in dsEdit/dsInsert
  bool modified_ = false;
  bool appending_ = false;                // dsInsert from Append
  int savedCur_ = -1;                     // cursor before Insert/Append
  const TRecordValues* probe_ = nullptr;  // the row a filter is looking at
  bool filtered_ = false;
  TFilter filter_;
  std::string sortFieldNames_;
  std::vector<TSortKey> sortKeys_;
  int disabledControls_ = 0;
};

}  // namespace db
