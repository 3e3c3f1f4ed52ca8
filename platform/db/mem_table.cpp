#include "platform/db/mem_table.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/db/field_value_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace db {

namespace {

using rtl::TJson;

// What the values of one member have been, widened as more objects are read.
enum class TKindMemTable { None, Boolean, Int32, Int64, Float, Text, Json };

bool IsNumberKind(TKindMemTable k) { return k == TKindMemTable::Int32 || k == TKindMemTable::Int64 || k == TKindMemTable::Float; }

bool IsWholeNumberText(const std::string& text) {
  return text.find_first_of(".eE") == std::string::npos;
}

TKindMemTable KindOf(const TJson& v) {
  if (v.IsBoolean()) return TKindMemTable::Boolean;
  if (v.IsString()) return TKindMemTable::Text;
  if (v.IsArray() || v.IsObject()) return TKindMemTable::Json;
  if (v.IsNumber()) {
    const std::string text = v.AsString();
    int64_t n = 0;
    if (!IsWholeNumberText(text) || !rtl::TryStrToInt64(text, n)) return TKindMemTable::Float;
    return n >= INT_MIN && n <= INT_MAX ? TKindMemTable::Int32 : TKindMemTable::Int64;
  }
  return TKindMemTable::None;
}

TKindMemTable Widen(TKindMemTable a, TKindMemTable b) {
  if (a == TKindMemTable::None || a == b) return b;
  if (b == TKindMemTable::None) return a;
  if (IsNumberKind(a) && IsNumberKind(b)) return std::max(a, b);
  return TKindMemTable::Text;
}

TFieldType TypeOf(TKindMemTable k) {
  switch (k) {
    case TKindMemTable::Boolean: return TFieldType::ftBoolean;
    case TKindMemTable::Int32: return TFieldType::ftInteger;
    case TKindMemTable::Int64: return TFieldType::ftLargeint;
    case TKindMemTable::Float: return TFieldType::ftFloat;
    case TKindMemTable::Json: return TFieldType::ftMemo;
    default: return TFieldType::ftString;
  }
}

int FindDef(const std::vector<TFieldDef>& defs, const std::string& name) {
  for (std::size_t i = 0; i < defs.size(); ++i) {
    if (rtl::AnsiSameText(defs[i].Name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::vector<TFieldDef> InferDefs(const TJson& items) {
  std::vector<TFieldDef> defs;
  std::vector<TKindMemTable> kinds;
  for (int i = 0; i < items.Count(); ++i) {
    const TJson item = items[static_cast<std::size_t>(i)];
    for (const std::string& key : item.Keys()) {
      int f = FindDef(defs, key);
      if (f < 0) {
        defs.push_back({key, TFieldType::ftString, 0});
        kinds.push_back(TKindMemTable::None);
        f = static_cast<int>(defs.size()) - 1;
      }
      kinds[static_cast<std::size_t>(f)] =
          Widen(kinds[static_cast<std::size_t>(f)], KindOf(item[key]));
    }
  }
  for (std::size_t f = 0; f < defs.size(); ++f) defs[f].DataType = TypeOf(kinds[f]);
  return defs;
}

// A JSON number or a text, with "." first and then the Brazilian form.
TFieldValue DecimalValue(const TJson& v, const TFieldDef& def) {
  const std::string text = v.AsString();
  if (v.IsNumber()) return detail::CanonicalDecimal(text, detail::Invariant());
  try {
    return detail::CanonicalDecimal(text, detail::Invariant());
  } catch (const rtl::EConvertError&) {
    return detail::ValueFromString(def.DataType, text, def.Name);
  }
}

TFieldValue JsonToValue(const TJson& v, const TFieldDef& def) {
  if (v.IsNull()) return std::monostate{};
  const std::string text = v.AsString();
  switch (def.DataType) {
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: {
      if (v.IsBoolean()) return detail::ValueFromBoolean(def.DataType, v.AsBoolean(), def.Name);
      int64_t n = 0;
      if (v.IsNumber()) {
        if (!IsWholeNumberText(text) || !rtl::TryStrToInt64(text, n)) {
          throw rtl::EConvertError("'" + text + "' is not a valid integer value");
        }
        return detail::ValueFromLargeInt(def.DataType, n, def.Name);
      }
      return detail::ValueFromString(def.DataType, text, def.Name);
    }
    case TFieldType::ftFloat: {
      double d = 0;
      if (v.IsNumber() || v.IsString()) {
        if (rtl::TryStrToFloat(text, d, detail::Invariant())) return d;
      }
      return detail::ValueFromString(def.DataType, text, def.Name);
    }
    case TFieldType::ftBCD: return DecimalValue(v, def);
    case TFieldType::ftBoolean:
      if (v.IsBoolean()) return int64_t{v.AsBoolean()};
      if (v.IsNumber()) return int64_t{v.AsFloat() != 0};
      return detail::ValueFromString(def.DataType, text, def.Name);
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
      if (v.IsNumber()) return detail::ValueFromFloat(def.DataType, v.AsFloat(), def.Name);
      rtl::TDateTime dt = 0;
      if (v.IsString() && rtl::TryISO8601ToDate(text, dt)) {
        return detail::ValueFromDateTime(def.DataType, dt, def.Name);
      }
      return detail::ValueFromString(def.DataType, text, def.Name);
    }
    default: return text;
  }
}

}  // namespace

void TMemTable::AddFieldDef(const std::string& name, TFieldType type, int size) {
  if (inferred_) {
    defs_.clear();
    calculos_.clear();
    inferred_ = false;
  }
  if (FindDef(defs_, name) >= 0) throw EDatabaseError("Duplicate field name '" + name + "'");
  defs_.push_back({name, type, size});
  calculos_.resize(defs_.size());
}

void TMemTable::AddCalcField(const std::string& name, TFieldType type, TCalculo calculo) {
  AddFieldDef(name, type);
  calculos_.back() = {TFieldKind::fkCalculated, "", std::move(calculo)};
}

void TMemTable::AddLookupField(const std::string& name, TFieldType type,
                               const std::string& keyFields, TDataSet& lookup,
                               const std::string& lookupKeyFields,
                               const std::string& resultField) {
  AddFieldDef(name, type);
  TDataSet* fonte = &lookup;
  calculos_.back().Kind = TFieldKind::fkLookup;
  calculos_.back().KeyFields = keyFields;
  calculos_.back().Calculo = [fonte, keyFields, lookupKeyFields, resultField](TDataSet& d) {
    if (!fonte->Active()) return TFieldValue{};
    std::vector<std::string> valores;
    for (const std::string& k : rtl::SplitString(keyFields, ";")) valores.push_back(d.FieldByName(k).AsString());
    const int antes = fonte->RecNo();
    TFieldValue v;
    if (fonte->Locate(lookupKeyFields, valores)) v = fonte->FieldByName(resultField).Value();
    fonte->SetRecNo(antes);
    return v;
  };
}

void TMemTable::CalcFields(TRecordValues& row) {
  for (std::size_t i = 0; i < calculos_.size() && i < row.size(); ++i)
    if (calculos_[i].Calculo) row[i] = calculos_[i].Calculo(*this);
}

void TMemTable::CreateDataSet() {
  Close();
  Open();
}

void TMemTable::EmptyDataSet() {
  CheckActive();
  Cancel();
  ClearRecords();
}

void TMemTable::SetIndexFieldNames(const std::string& fieldNames) {
  SetSortFields(fieldNames);
  indexFieldNames_ = fieldNames;
}

void TMemTable::InternalOpen() {
  DefineFields(defs_);
  for (std::size_t i = 0; i < calculos_.size() && i < defs_.size(); ++i)
    if (calculos_[i].Kind != TFieldKind::fkData)
      SetFieldKind(static_cast<int>(i), calculos_[i].Kind, calculos_[i].KeyFields);
  std::vector<TRecordValues> rows = std::move(pending_);
  pending_.clear();
  for (TRecordValues& row : rows) CalculaLinha(AddRecord(std::move(row)));
}

void TMemTable::LoadFromJSON(const std::string& jsonArrayText) {
  TJson doc;
  try {
    doc = TJson::Parse(jsonArrayText);
  } catch (const rtl::EJsonError& e) {
    throw EDatabaseError("Invalid JSON: " + e.Message);
  }
  if (!doc.IsArray()) throw EDatabaseError("JSON text is not an array of objects");
  const int count = doc.Count();
  for (int i = 0; i < count; ++i) {
    if (!doc[static_cast<std::size_t>(i)].IsObject()) {
      throw EDatabaseError("JSON item " + std::to_string(i + 1) + " is not an object");
    }
  }
  const bool infer = defs_.empty() || inferred_;
  const std::vector<TFieldDef> defs = infer ? InferDefs(doc) : defs_;

  std::vector<TRecordValues> rows;
  rows.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const TJson item = doc[static_cast<std::size_t>(i)];
    TRecordValues row(defs.size());
    for (const std::string& key : item.Keys()) {
      const int f = FindDef(defs, key);
      if (f < 0) continue;
      const TFieldDef& def = defs[static_cast<std::size_t>(f)];
      try {
        row[static_cast<std::size_t>(f)] = JsonToValue(item[key], def);
      } catch (const rtl::Exception& e) {
        throw EDatabaseError("JSON item " + std::to_string(i + 1) + ", member '" + key +
                             "': " + e.Message);
      }
    }
    rows.push_back(std::move(row));
  }

  Close();
  if (infer) calculos_.assign(defs.size(), {});
  defs_ = defs;
  inferred_ = infer;
  pending_ = std::move(rows);
  try {
    Open();
  } catch (...) {
    pending_.clear();
    throw;
  }
}

}  // namespace db
