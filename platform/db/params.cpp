#include "platform/db/params.h"

#include <variant>

#include "platform/db/field_value_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace db {

bool TParam::IsNull() const { return std::holds_alternative<std::monostate>(value_); }

void TParam::SetAsInteger(int value) {
  type_ = TFieldType::ftInteger;
  value_ = static_cast<int64_t>(value);
}

void TParam::SetAsLargeInt(int64_t value) {
  type_ = TFieldType::ftLargeint;
  value_ = value;
}

void TParam::SetAsString(const std::string& value) {
  type_ = TFieldType::ftString;
  value_ = value;
}

void TParam::SetAsFloat(double value) {
  type_ = TFieldType::ftFloat;
  value_ = value;
}

void TParam::SetAsCurrency(rtl::Currency value) {
  type_ = TFieldType::ftBCD;
  value_ = rtl::CurrToStr(value, detail::Invariant());
}

void TParam::SetAsDate(rtl::TDateTime value) {
  type_ = TFieldType::ftDate;
  value_ = rtl::DateOf(value);
}

void TParam::SetAsTime(rtl::TDateTime value) {
  type_ = TFieldType::ftTime;
  value_ = rtl::TimeOf(value);
}

void TParam::SetAsDateTime(rtl::TDateTime value) {
  type_ = TFieldType::ftDateTime;
  value_ = value;
}

void TParam::SetAsBoolean(bool value) {
  type_ = TFieldType::ftBoolean;
  value_ = int64_t{value};
}

void TParam::SetAsBlob(const std::string& bytes) {
  type_ = TFieldType::ftBlob;
  value_ = bytes;
}

void TParam::Clear() { value_ = std::monostate{}; }

std::string TParam::ValueText() const {
  if (IsNull()) return "NULL";
  if (type_ == TFieldType::ftBlob) {
    return "<blob: " + rtl::IntToStr(static_cast<int64_t>(std::get<std::string>(value_).size())) +
           " bytes>";
  }
  return detail::ValueToString(type_, value_);
}

TParam& TParams::Items(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return *items_[static_cast<std::size_t>(index)];
}

TParam* TParams::FindParam(const std::string& name) const {
  for (const auto& p : items_) {
    if (rtl::AnsiSameText(p->Name(), name)) return p.get();
  }
  return nullptr;
}

TParam& TParams::ParamByName(const std::string& name) const {
  if (TParam* p = FindParam(name)) return *p;
  throw EDatabaseError("Parameter '" + name + "' not found");
}

void TParams::Rebuild(const std::vector<std::string>& names) {
  std::vector<std::unique_ptr<TParam>> next;
  for (const std::string& name : names) {
    bool seen = false;
    for (const auto& p : next) seen = seen || rtl::AnsiSameText(p->Name(), name);
    if (seen) continue;
    std::unique_ptr<TParam> kept;
    for (auto& p : items_) {
      if (p && rtl::AnsiSameText(p->Name(), name)) {
        kept = std::move(p);
        break;
      }
    }
    next.push_back(kept ? std::move(kept) : std::make_unique<TParam>(name));
  }
  items_ = std::move(next);
}

}  // namespace db
