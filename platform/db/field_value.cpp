#include "platform/db/field_value_internal.h"

#include <cctype>
#include <climits>
#include <variant>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace db::detail {

namespace {

using rtl::TDateTime;

[[noreturn]] void AccessError(const std::string& name, const char* typeName) {
  throw EDatabaseError("Cannot access field '" + name + "' as type " + typeName);
}

bool IsDateType(TFieldType t) {
  return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime;
}

bool IsTextType(TFieldType t) {
  return t == TFieldType::ftString || t == TFieldType::ftMemo || t == TFieldType::ftBlob ||
         t == TFieldType::ftUnknown;
}

// The range check of AsInteger, with StrToInt's message for the value's text.
int CheckedInt(int64_t v) {
  if (v < INT_MIN || v > INT_MAX) return rtl::StrToInt(rtl::IntToStr(v));
  return static_cast<int>(v);
}

// Texts that read as true; "S" (sim) is the ERP's own flag.
bool TextIsTrue(const std::string& s) {
  if (s.empty()) return false;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return c == 'S' || c == 'T' || c == 'Y' || c == '1';
}

// The words a boolean field takes from a text: 1 true, 0 false, -1 neither.
int BooleanWord(const std::string& s) {
  const std::string w = rtl::AnsiUpperCase(rtl::Trim(s));
  for (const char* t : {"S", "SIM", "T", "TRUE", "Y", "YES", "1"}) {
    if (w == t) return 1;
  }
  for (const char* f : {"N", "NAO", "NÃO", "F", "FALSE", "NO", "0"}) {
    if (w == f) return 0;
  }
  return -1;
}

double TextToDouble(const std::string& s, const rtl::TFormatSettings& fs) {
  double d = 0;
  if (rtl::TryStrToFloat(s, d, fs)) return d;
  return static_cast<double>(rtl::StrToFloat(s, fs));  // raises the conversion error
}

int Sign(long double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

}  // namespace

const rtl::TFormatSettings& Invariant() {
  static const rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  return fs;
}

std::string CanonicalDecimal(const std::string& text, const rtl::TFormatSettings& fs) {
  const std::string s = rtl::Trim(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::string intPart, fracPart;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) intPart += s[i++];
  bool point = false;
  if (i < s.size() && s[i] == fs.DecimalSeparator) {
    point = true;
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) fracPart += s[i++];
  }
  if (i == s.size() && !(intPart.empty() && fracPart.empty())) {
    std::string out = negative ? "-" : "";
    out += intPart.empty() ? "0" : intPart;
    if (point && !fracPart.empty()) out += "." + fracPart;
    return out;
  }
  return rtl::CurrToStr(rtl::StrToCurr(s, fs), Invariant());
}

std::string ValueToString(TFieldType type, const TFieldValue& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) {
    if (type == TFieldType::ftBoolean) return *i ? "True" : "False";
    return rtl::IntToStr(*i);
  }
  if (const auto* d = std::get_if<double>(&v)) {
    switch (type) {
      case TFieldType::ftDate: return rtl::DateToStr(*d);
      case TFieldType::ftTime: return rtl::TimeToStr(*d);
      case TFieldType::ftDateTime: return rtl::DateTimeToStr(*d);
      default: return rtl::FloatToStr(*d);
    }
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (type != TFieldType::ftBCD) return *s;
    // Up to 4 decimals the amount is exact as Currency; longer ones print as floats.
    const auto point = s->find('.');
    const bool fitsCurrency = s->find_first_of("eE") == std::string::npos &&
                              (point == std::string::npos || s->size() - point - 1 <= 4);
    rtl::Currency c;
    if (fitsCurrency && rtl::TryStrToCurr(*s, c, Invariant())) return rtl::CurrToStr(c);
    return rtl::FloatToStr(rtl::StrToFloat(*s, Invariant()));
  }
  return "";
}

int64_t ValueToLargeInt(TFieldType type, const TFieldValue& v, const std::string& name) {
  if (const auto* i = std::get_if<int64_t>(&v)) return *i;
  if (const auto* d = std::get_if<double>(&v)) {
    if (IsDateType(type)) AccessError(name, "LargeInt");
    return rtl::Round(*d);
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (type == TFieldType::ftBCD) {
      int64_t out = 0;
      if (rtl::TryStrToInt64(*s, out)) return out;
      return rtl::Round(rtl::StrToFloat(*s, Invariant()));
    }
    return rtl::StrToInt64(*s);
  }
  return 0;
}

int ValueToInteger(TFieldType type, const TFieldValue& v, const std::string& name) {
  if (const auto* s = std::get_if<std::string>(&v); s && type != TFieldType::ftBCD) {
    return rtl::StrToInt(*s);
  }
  return CheckedInt(ValueToLargeInt(type, v, name));
}

double ValueToFloat(TFieldType type, const TFieldValue& v, const std::string& name) {
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (type == TFieldType::ftBlob) AccessError(name, "Float");
    return TextToDouble(*s, type == TFieldType::ftBCD ? Invariant() : rtl::DefaultFormatSettings());
  }
  return static_cast<double>(ValueToExtended(type, v, name));
}

long double ValueToExtended(TFieldType type, const TFieldValue& v, const std::string& name) {
  if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<long double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (type == TFieldType::ftBlob) AccessError(name, "Float");
    return rtl::StrToFloat(*s,
                           type == TFieldType::ftBCD ? Invariant() : rtl::DefaultFormatSettings());
  }
  return 0;
}

rtl::Currency ValueToCurrency(TFieldType type, const TFieldValue& v, const std::string& name) {
  if (const auto* i = std::get_if<int64_t>(&v)) return rtl::Currency(*i);
  if (const auto* d = std::get_if<double>(&v)) {
    if (IsDateType(type)) AccessError(name, "Currency");
    return rtl::Currency(*d);
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (type == TFieldType::ftBlob) AccessError(name, "Currency");
    return rtl::StrToCurr(*s,
                          type == TFieldType::ftBCD ? Invariant() : rtl::DefaultFormatSettings());
  }
  return rtl::Currency();
}

rtl::TDateTime ValueToDateTime(TFieldType type, const TFieldValue& v, const std::string& name) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (type == TFieldType::ftBCD || type == TFieldType::ftBlob) AccessError(name, "DateTime");
    return rtl::StrToDateTime(*s);
  }
  if (std::holds_alternative<int64_t>(v)) AccessError(name, "DateTime");
  return 0;
}

bool ValueToBoolean(TFieldType type, const TFieldValue& v, const std::string& name) {
  if (const auto* i = std::get_if<int64_t>(&v)) return *i != 0;
  if (const auto* d = std::get_if<double>(&v)) {
    if (IsDateType(type)) AccessError(name, "Boolean");
    return *d != 0;
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    if (type == TFieldType::ftBCD) return rtl::StrToFloat(*s, Invariant()) != 0;
    if (type == TFieldType::ftBlob) AccessError(name, "Boolean");
    return TextIsTrue(*s);
  }
  return false;
}

std::string ValueToBytes(TFieldType type, const TFieldValue& v, const std::string& name) {
  if (std::holds_alternative<std::monostate>(v)) return "";
  if (const auto* s = std::get_if<std::string>(&v); s && IsTextType(type)) return *s;
  AccessError(name, "Bytes");
}

TFieldValue ValueFromString(TFieldType type, const std::string& s, const std::string& name) {
  if (IsTextType(type)) return s;
  if (s.empty()) return std::monostate{};
  switch (type) {
    case TFieldType::ftInteger: return static_cast<int64_t>(rtl::StrToInt(s));
    case TFieldType::ftLargeint: return rtl::StrToInt64(s);
    case TFieldType::ftFloat: return TextToDouble(s, rtl::DefaultFormatSettings());
    case TFieldType::ftBCD: return CanonicalDecimal(s, rtl::DefaultFormatSettings());
    case TFieldType::ftDate: return rtl::StrToDate(s);
    case TFieldType::ftTime: return rtl::StrToTime(s);
    case TFieldType::ftDateTime: return rtl::StrToDateTime(s);
    case TFieldType::ftBoolean: {
      const int word = BooleanWord(s);
      if (word < 0) throw rtl::EConvertError("'" + s + "' is not a valid boolean value");
      return int64_t{word};
    }
    default: AccessError(name, "String");
  }
}

TFieldValue ValueFromLargeInt(TFieldType type, int64_t v, const std::string& name) {
  switch (type) {
    case TFieldType::ftInteger: return static_cast<int64_t>(CheckedInt(v));
    case TFieldType::ftLargeint: return v;
    case TFieldType::ftBoolean: return int64_t{v != 0};
    case TFieldType::ftFloat: return static_cast<double>(v);
    case TFieldType::ftBCD:
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown: return rtl::IntToStr(v);
    default: AccessError(name, "Integer");
  }
}

TFieldValue ValueFromFloat(TFieldType type, double v, const std::string& name) {
  switch (type) {
    case TFieldType::ftFloat: return v;
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: return ValueFromLargeInt(type, rtl::Round(v), name);
    case TFieldType::ftBCD: return CanonicalDecimal(rtl::FloatToStr(v, Invariant()), Invariant());
    case TFieldType::ftDate: return rtl::DateOf(v);
    case TFieldType::ftTime: return rtl::TimeOf(v);
    case TFieldType::ftDateTime: return v;
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown: return rtl::FloatToStr(v);
    default: AccessError(name, "Float");
  }
}

TFieldValue ValueFromCurrency(TFieldType type, rtl::Currency v, const std::string& name) {
  switch (type) {
    case TFieldType::ftBCD: return rtl::CurrToStr(v, Invariant());
    case TFieldType::ftFloat: return v.ToDouble();
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: return ValueFromLargeInt(type, rtl::Round(v.ToExtended()), name);
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown: return rtl::CurrToStr(v);
    default: AccessError(name, "Currency");
  }
}

TFieldValue ValueFromDateTime(TFieldType type, rtl::TDateTime v, const std::string& name) {
  switch (type) {
    case TFieldType::ftDate: return rtl::DateOf(v);
    case TFieldType::ftTime: return rtl::TimeOf(v);
    case TFieldType::ftDateTime:
    case TFieldType::ftFloat: return v;
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown: return rtl::DateTimeToStr(v);
    default: AccessError(name, "DateTime");
  }
}

TFieldValue ValueFromBoolean(TFieldType type, bool v, const std::string& name) {
  switch (type) {
    case TFieldType::ftBoolean:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint: return int64_t{v};
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftUnknown: return std::string(v ? "T" : "F");
    default: AccessError(name, "Boolean");
  }
}

TFieldValue ValueFromBytes(TFieldType type, const std::string& bytes, const std::string& name) {
  if (IsTextType(type)) return bytes;
  AccessError(name, "Bytes");
}

int CompareValues(TFieldType type, const TFieldValue& a, const TFieldValue& b) {
  const bool an = std::holds_alternative<std::monostate>(a);
  const bool bn = std::holds_alternative<std::monostate>(b);
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
  if (const auto* i = std::get_if<int64_t>(&a)) {
    const int64_t j = std::get<int64_t>(b);
    return *i < j ? -1 : (*i > j ? 1 : 0);
  }
  if (const auto* d = std::get_if<double>(&a)) return Sign(*d - std::get<double>(b));
  const std::string& s = std::get<std::string>(a);
  const std::string& t = std::get<std::string>(b);
  if (type == TFieldType::ftBCD) {
    return Sign(rtl::StrToFloat(s, Invariant()) - rtl::StrToFloat(t, Invariant()));
  }
  if (type == TFieldType::ftBlob) return s.compare(t) < 0 ? -1 : (s == t ? 0 : 1);
  return rtl::AnsiCompareText(s, t);
}

}  // namespace db::detail
