// Named parameters of an SQL text (":name"), owned by their query. Each setter fixes the type
// the value is sent with: integers and booleans as BIGINT (1/0), floats as DOUBLE, Currency as
// an exact DECIMAL, dates and times as DATE/TIME/DATETIME, texts and blobs as their bytes.
// A parameter never set is sent as NULL. Belongs to its query's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace db {

class TParam {
public:
  explicit TParam(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  // ftUnknown until a setter ran; Clear keeps the type.
  TFieldType DataType() const { return type_; }
  bool IsNull() const;
  // The canonical value (see TFieldValue).
  const TFieldValue& Value() const { return value_; }

  void SetAsInteger(int value);
  void SetAsLargeInt(int64_t value);
  void SetAsString(const std::string& value);
  void SetAsFloat(double value);
  void SetAsCurrency(rtl::Currency value);
  void SetAsDate(rtl::TDateTime value);      // the date part
  void SetAsTime(rtl::TDateTime value);      // the time part
  void SetAsDateTime(rtl::TDateTime value);  // to the millisecond
  void SetAsBoolean(bool value);
  void SetAsBlob(const std::string& bytes);
  void Clear();  // NULL

  // For logs: "NULL", the text of a string, "<blob: N bytes>", otherwise as TField::AsString
  // ("10,5", "15/03/2024").
  std::string ValueText() const;

private:
  std::string name_;
  TFieldType type_ = TFieldType::ftUnknown;
  TFieldValue value_;
};

// The distinct parameters of an SQL text in order of first appearance; names compare
// case-insensitively.
class TParams {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Index outside 0..Count()-1: rtl::EArgumentOutOfRangeException.
  TParam& Items(int index) const;
  // EDatabaseError "Parameter '<name>' not found".
  TParam& ParamByName(const std::string& name) const;
  TParam* FindParam(const std::string& name) const;  // nullptr when absent

  // Makes the list exactly `names` (distinct, in this order), keeping the value of every
  // parameter whose name stays. References to a parameter that stays remain valid.
  void Rebuild(const std::vector<std::string>& names);

private:
  std::vector<std::unique_ptr<TParam>> items_;
};

}  // namespace db
