#include "platform/db/dataset.h"

#include <algorithm>
#include <utility>

#include "platform/db/field_value_internal.h"
#include "platform/rtl/strings.h"

namespace db {

// ---- TField ---------------------------------------------------------------------------

TField::TField(TDataSet& owner, int index, const TFieldDef& def)
    : owner_(&owner),
      index_(index),
      name_(def.Name),
      type_(def.DataType),
      size_(def.Size),
      kind_(TFieldKind::fkData) {}

const TFieldValue& TField::Value() const { return owner_->CurrentValue(index_); }

bool TField::IsNull() const { return std::holds_alternative<std::monostate>(Value()); }

std::string TField::AsString() const { return detail::ValueToString(type_, Value()); }
int TField::AsInteger() const { return detail::ValueToInteger(type_, Value(), name_); }
int64_t TField::AsLargeInt() const { return detail::ValueToLargeInt(type_, Value(), name_); }
double TField::AsFloat() const { return detail::ValueToFloat(type_, Value(), name_); }
long double TField::AsExtended() const { return detail::ValueToExtended(type_, Value(), name_); }
rtl::Currency TField::AsCurrency() const { return detail::ValueToCurrency(type_, Value(), name_); }
rtl::TDateTime TField::AsDateTime() const { return detail::ValueToDateTime(type_, Value(), name_); }
bool TField::AsBoolean() const { return detail::ValueToBoolean(type_, Value(), name_); }
std::string TField::AsBytes() const { return detail::ValueToBytes(type_, Value(), name_); }

void TField::CheckEditing() const {
  if (owner_->state_ != dsEdit && owner_->state_ != dsInsert) {
    throw EDatabaseError("Dataset not in edit or insert mode");
  }
}

void TField::Store(TFieldValue value) {
  owner_->SetCurrentValue(index_, std::move(value));
  if (owner_->OnFieldChange) owner_->OnFieldChange(*this);
}

void TField::SetAsString(const std::string& value) {
  CheckEditing();
  Store(detail::ValueFromString(type_, value, name_));
}
void TField::SetAsInteger(int value) {
  CheckEditing();
  Store(detail::ValueFromLargeInt(type_, value, name_));
}
void TField::SetAsLargeInt(int64_t value) {
  CheckEditing();
  Store(detail::ValueFromLargeInt(type_, value, name_));
}
void TField::SetAsFloat(double value) {
  CheckEditing();
  Store(detail::ValueFromFloat(type_, value, name_));
}
void TField::SetAsCurrency(rtl::Currency value) {
  CheckEditing();
  Store(detail::ValueFromCurrency(type_, value, name_));
}
void TField::SetAsDateTime(rtl::TDateTime value) {
  CheckEditing();
  Store(detail::ValueFromDateTime(type_, value, name_));
}
void TField::SetAsBoolean(bool value) {
  CheckEditing();
  Store(detail::ValueFromBoolean(type_, value, name_));
}
void TField::SetAsBytes(const std::string& bytes) {
  CheckEditing();
  Store(detail::ValueFromBytes(type_, bytes, name_));
}
void TField::Clear() {
  CheckEditing();
  Store(std::monostate{});
}

// ---- TDataSet -------------------------------------------------------------------------

namespace {

// Restores the row a filter looks at, also when the filter throws.
class TProbe {
public:
  TProbe(const TRecordValues*& slot, const TRecordValues* row) : slot_(slot), saved_(slot) {
    slot_ = row;
  }
  ~TProbe() { slot_ = saved_; }
  TProbe(const TProbe&) = delete;
  TProbe& operator=(const TProbe&) = delete;

private:
  const TRecordValues*& slot_;
  const TRecordValues* saved_;
};

std::vector<std::string> SplitNames(const std::string& names) {
  std::vector<std::string> out;
  for (const std::string& part : rtl::SplitString(names, ";")) {
    std::string name = rtl::Trim(part);
    if (!name.empty()) out.push_back(std::move(name));
  }
  return out;
}

}  // namespace

TDataSet::TDataSet() = default;
TDataSet::~TDataSet() = default;

void TDataSet::InternalPost(TRecordValues&, const TRecordValues*) {}
void TDataSet::InternalDelete(TRecordValues&) {}

void TDataSet::Fire(const TEvent& event) {
  if (event) event(*this);
}

void TDataSet::CheckActive() const {
  if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) {
    if (modified_) {
      Post();
    } else {
      Cancel();
    }
  }
}

void TDataSet::Open() {
  if (Active()) {
    if (!ReopenNeeded()) return;
    Close();
  }
  Fire(BeforeOpen);
  try {
    InternalOpen();
    ResolveSortKeys();
    BuildView(view_);
  } catch (...) {
    view_.clear();
    rows_.clear();
    fields_.clear();
    sortKeys_.clear();
    throw;
  }
  state_ = dsBrowse;
  cur_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
  Fire(AfterOpen);
  if (!view_.empty()) Fire(AfterScroll);
}

void TDataSet::Close() {
  if (!Active()) return;
  Fire(BeforeClose);
  state_ = dsInactive;
  buffer_.clear();
  modified_ = false;
  view_.clear();
  rows_.clear();
  fields_.clear();
  sortKeys_.clear();
  cur_ = -1;
  bof_ = eof_ = true;
  InternalClose();
}

TField& TDataSet::Fields(int index) const {
  if (index < 0 || index >= FieldCount()) throw rtl::EArgumentOutOfRangeException();
  return *fields_[static_cast<std::size_t>(index)];
}

TField* TDataSet::FindField(const std::string& name) const {
  for (const auto& f : fields_) {
    if (rtl::SameText(f->FieldName(), name)) return f.get();
  }
  for (const auto& f : fields_) {
    if (rtl::AnsiSameText(f->FieldName(), name)) return f.get();
  }
  return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) const {
  if (TField* f = FindField(name)) return *f;
  throw EDatabaseError("Field '" + name + "' not found");
}

const TFieldValue& TDataSet::CurrentValue(int index) const {
  static const TFieldValue kNull;
  const auto i = static_cast<std::size_t>(index);
  if (probe_) return (*probe_)[i];
  if (state_ == dsEdit || state_ == dsInsert) return buffer_[i];
  if (cur_ >= 0) return (*view_[static_cast<std::size_t>(cur_)])[i];
  return kNull;
}

void TDataSet::SetCurrentValue(int index, TFieldValue value) {
  buffer_[static_cast<std::size_t>(index)] = std::move(value);
  modified_ = true;
}

int TDataSet::RecordCount() const {
  CheckActive();
  return static_cast<int>(view_.size());
}

int TDataSet::RecNo() const {
  CheckActive();
  return cur_ + 1;
}

void TDataSet::SetRecNo(int recNo) {
  CheckBrowseMode();
  if (recNo < 1 || recNo > static_cast<int>(view_.size()) || recNo - 1 == cur_) return;
  cur_ = recNo - 1;
  bof_ = eof_ = false;
  Fire(AfterScroll);
}

void TDataSet::First() {
  CheckBrowseMode();
  cur_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
  Fire(AfterScroll);
}

void TDataSet::Last() {
  CheckBrowseMode();
  cur_ = static_cast<int>(view_.size()) - 1;
  eof_ = true;
  bof_ = view_.empty();
  Fire(AfterScroll);
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (eof_) return;
  bof_ = false;
  if (cur_ + 1 < static_cast<int>(view_.size())) {
    ++cur_;
    Fire(AfterScroll);
  } else {
    eof_ = true;
  }
}

void TDataSet::Prior() {
  CheckBrowseMode();
  if (bof_) return;
  eof_ = false;
  if (cur_ > 0) {
    --cur_;
    Fire(AfterScroll);
  } else {
    bof_ = true;
  }
}

bool TDataSet::Eof() const {
  CheckActive();
  return eof_;
}

bool TDataSet::Bof() const {
  CheckActive();
  return bof_;
}

bool TDataSet::IsEmpty() const {
  CheckActive();
  return view_.empty() && state_ != dsInsert;
}

bool TDataSet::Locate(const std::string& fieldNames, const std::vector<std::string>& values,
                      TLocateOptions options) {
  CheckBrowseMode();
  const std::vector<std::string> names = SplitNames(fieldNames);
  if (names.size() != values.size()) {
    throw EDatabaseError("Locate: " + std::to_string(names.size()) + " field names but " +
                         std::to_string(values.size()) + " values");
  }
  std::vector<const TField*> fields;
  for (const std::string& n : names) fields.push_back(&FieldByName(n));
  const bool caseless = (options & loCaseInsensitive) != 0;
  const bool partial = (options & loPartialKey) != 0;
  for (std::size_t r = 0; r < view_.size(); ++r) {
    bool match = true;
    for (std::size_t k = 0; k < fields.size() && match; ++k) {
      const TField& f = *fields[k];
      const std::string text =
          detail::ValueToString(f.DataType(), (*view_[r])[static_cast<std::size_t>(f.index_)]);
      if (partial) {
        match = caseless ? rtl::StartsText(values[k], text) : rtl::StartsStr(values[k], text);
      } else {
        match = caseless ? rtl::AnsiSameText(text, values[k]) : text == values[k];
      }
    }
    if (match) {
      cur_ = static_cast<int>(r);
      bof_ = eof_ = false;
      Fire(AfterScroll);
      return true;
    }
  }
  return false;
}

void TDataSet::Append() {
  CheckBrowseMode();
  Fire(BeforeInsert);
  buffer_.assign(fields_.size(), TFieldValue{});
  savedCur_ = cur_;
  appending_ = true;
  modified_ = false;
  state_ = dsInsert;
  Fire(AfterInsert);
}

void TDataSet::Insert() {
  CheckBrowseMode();
  Fire(BeforeInsert);
  buffer_.assign(fields_.size(), TFieldValue{});
  savedCur_ = cur_;
  appending_ = false;
  modified_ = false;
  state_ = dsInsert;
  Fire(AfterInsert);
}

void TDataSet::Edit() {
  CheckActive();
  if (state_ == dsEdit || state_ == dsInsert) return;
  if (view_.empty()) {
    Insert();
    return;
  }
  Fire(BeforeEdit);
  buffer_ = *view_[static_cast<std::size_t>(cur_)];
  modified_ = false;
  state_ = dsEdit;
}

int TDataSet::PlaceInView(TRecordValues* row, int hint) {
  if (!Passes(*row)) return -1;
  const int size = static_cast<int>(view_.size());
  hint = std::clamp(hint, 0, size);
  if (!sortKeys_.empty()) {
    const auto at = [&](int i) { return view_[static_cast<std::size_t>(i)]; };
    const bool fits =
        (hint == 0 || !SortLess(row, at(hint - 1))) && (hint == size || !SortLess(at(hint), row));
    if (!fits) {
      hint =
          static_cast<int>(std::upper_bound(view_.begin(), view_.end(), row,
                                            [this](const TRecordValues* a, const TRecordValues* b) {
                                              return SortLess(a, b);
                                            }) -
                           view_.begin());
    }
  }
  view_.insert(view_.begin() + hint, row);
  return hint;
}

void TDataSet::Post() {
  CheckActive();
  if (state_ != dsEdit && state_ != dsInsert) return;
  Fire(BeforePost);
  int pos = -1;
  int fallback = cur_;
  if (state_ == dsInsert) {
    auto rec = std::make_unique<TRecordValues>(buffer_);
    CalculaLinha(*rec);
    InternalPost(*rec, nullptr);
    TRecordValues* row = rec.get();
    if (appending_ || savedCur_ < 0) {
      rows_.push_back(std::move(rec));
    } else {
      const TRecordValues* before = view_[static_cast<std::size_t>(savedCur_)];
      auto it = std::find_if(rows_.begin(), rows_.end(),
                             [before](const auto& r) { return r.get() == before; });
      rows_.insert(it, std::move(rec));
    }
    state_ = dsBrowse;
    pos =
        PlaceInView(row, appending_ || savedCur_ < 0 ? static_cast<int>(view_.size()) : savedCur_);
    fallback = savedCur_;
  } else {
    TRecordValues* row = view_[static_cast<std::size_t>(cur_)];
    TRecordValues old = *row;
    *row = buffer_;
    try {
      CalculaLinha(*row);
      InternalPost(*row, &old);
    } catch (...) {
      *row = std::move(old);
      throw;
    }
    state_ = dsBrowse;
    view_.erase(view_.begin() + cur_);
    pos = PlaceInView(row, cur_);
  }
  buffer_.clear();
  modified_ = false;
  const int size = static_cast<int>(view_.size());
  cur_ = pos >= 0 ? pos : std::min(std::max(fallback, 0), size - 1);
  bof_ = eof_ = size == 0;
  Fire(AfterPost);
}

void TDataSet::Cancel() {
  if (state_ != dsEdit && state_ != dsInsert) return;
  if (state_ == dsInsert) cur_ = savedCur_;
  state_ = dsBrowse;
  buffer_.clear();
  modified_ = false;
}

void TDataSet::Delete() {
  CheckActive();
  if (state_ == dsInsert) {
    Cancel();
    return;
  }
  CheckBrowseMode();
  if (view_.empty()) throw EDatabaseError("Cannot perform this operation on an empty dataset");
  Fire(BeforeDelete);
  TRecordValues* row = view_[static_cast<std::size_t>(cur_)];
  InternalDelete(*row);
  view_.erase(view_.begin() + cur_);
  RemoveRecord(row);
  const int size = static_cast<int>(view_.size());
  if (cur_ >= size) cur_ = size - 1;
  bof_ = eof_ = size == 0;
  Fire(AfterDelete);
  Fire(AfterScroll);
}

bool TDataSet::Passes(const TRecordValues& row) {
  if (!filtered_ || !filter_) return true;
  TProbe probe(probe_, &row);
  return filter_(*this);
}

bool TDataSet::SortLess(const TRecordValues* a, const TRecordValues* b) const {
  for (const TSortKey& k : sortKeys_) {
    const auto i = static_cast<std::size_t>(k.Field);
    const int c = detail::CompareValues(k.Type, (*a)[i], (*b)[i]);
    if (c != 0) return c < 0;
  }
  return false;
}

void TDataSet::BuildView(std::vector<TRecordValues*>& out) {
  std::vector<TRecordValues*> view;
  view.reserve(rows_.size());
  for (const auto& r : rows_) {
    if (Passes(*r)) view.push_back(r.get());
  }
  if (!sortKeys_.empty()) {
    std::stable_sort(
        view.begin(), view.end(),
        [this](const TRecordValues* a, const TRecordValues* b) { return SortLess(a, b); });
  }
  out.swap(view);
}

void TDataSet::RefreshView() {
  BuildView(view_);
  cur_ = view_.empty() ? -1 : 0;
  bof_ = true;
  eof_ = view_.empty();
}

void TDataSet::Refilter(bool filtered, TFilter filter) {
  if (!Active()) {
    filtered_ = filtered;
    filter_ = std::move(filter);
    return;
  }
  CheckBrowseMode();
  const bool oldFiltered = filtered_;
  TFilter oldFilter = std::move(filter_);
  filtered_ = filtered;
  filter_ = std::move(filter);
  try {
    RefreshView();
  } catch (...) {
    filtered_ = oldFiltered;
    filter_ = std::move(oldFilter);
    throw;
  }
  Fire(AfterScroll);
}

void TDataSet::SetFiltered(bool filtered) {
  if (filtered == filtered_) return;
  Refilter(filtered, filter_);
}

void TDataSet::SetFilter(TFilter filter) { Refilter(filtered_, std::move(filter)); }

void TDataSet::CalculaLinha(TRecordValues& row) {
  const TRecordValues* antes = probe_;
  probe_ = &row;
  try {
    CalcFields(row);
  } catch (...) {
    probe_ = antes;
    throw;
  }
  probe_ = antes;
}

void TDataSet::DefineFields(const std::vector<TFieldDef>& defs) {
  fields_.clear();
  for (std::size_t i = 0; i < defs.size(); ++i) {
    fields_.push_back(std::unique_ptr<TField>(new TField(*this, static_cast<int>(i), defs[i])));
  }
}

void TDataSet::SetFieldKind(int index, TFieldKind kind, const std::string& keyFields) {
  TField& f = Fields(index);
  f.kind_ = kind;
  f.keyFields_ = keyFields;
}

TRecordValues& TDataSet::AddRecord(TRecordValues values) {
  values.resize(fields_.size());
  rows_.push_back(std::make_unique<TRecordValues>(std::move(values)));
  return *rows_.back();
}

void TDataSet::RemoveRecord(const TRecordValues* row) {
  view_.erase(std::remove(view_.begin(), view_.end(), row), view_.end());
  auto it =
      std::find_if(rows_.begin(), rows_.end(), [row](const auto& r) { return r.get() == row; });
  if (it != rows_.end()) rows_.erase(it);
}

void TDataSet::ClearRecords() {
  view_.clear();
  rows_.clear();
  cur_ = -1;
  bof_ = eof_ = true;
}

void TDataSet::ResolveSortKeys() {
  std::vector<TSortKey> keys;
  for (const std::string& n : SplitNames(sortFieldNames_)) {
    const TField& f = FieldByName(n);
    keys.push_back({f.index_, f.DataType()});
  }
  sortKeys_ = std::move(keys);
}

void TDataSet::SetSortFields(const std::string& fieldNames) {
  if (!Active()) {
    sortFieldNames_ = fieldNames;
    return;
  }
  CheckBrowseMode();
  const std::string oldNames = sortFieldNames_;
  sortFieldNames_ = fieldNames;
  try {
    ResolveSortKeys();
  } catch (...) {
    sortFieldNames_ = oldNames;
    throw;
  }
  // The current row stays current, as after an index change in the original.
  const TRecordValues* current = cur_ >= 0 ? view_[static_cast<std::size_t>(cur_)] : nullptr;
  BuildView(view_);
  const auto it = std::find(view_.begin(), view_.end(), current);
  cur_ = view_.empty() ? -1 : (it == view_.end() ? 0 : static_cast<int>(it - view_.begin()));
  bof_ = eof_ = view_.empty();
}

}  // namespace db
