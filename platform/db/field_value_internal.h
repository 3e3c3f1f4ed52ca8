// Conversions between the canonical stored values and the typed getters and setters, shared
// by TField, TParam and TMemTable. Only for this module's .cpp files and tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/dataset.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"

namespace db::detail {

// "." for decimals, for the canonical texts.
const rtl::TFormatSettings& Invariant();

// `name` names the field in "Cannot access field '<name>' as type <type>".
std::string ValueToString(TFieldType type, const TFieldValue& v);
int64_t ValueToLargeInt(TFieldType type, const TFieldValue& v, const std::string& name);
int ValueToInteger(TFieldType type, const TFieldValue& v, const std::string& name);
double ValueToFloat(TFieldType type, const TFieldValue& v, const std::string& name);
long double ValueToExtended(TFieldType type, const TFieldValue& v, const std::string& name);
rtl::Currency ValueToCurrency(TFieldType type, const TFieldValue& v, const std::string& name);
rtl::TDateTime ValueToDateTime(TFieldType type, const TFieldValue& v, const std::string& name);
bool ValueToBoolean(TFieldType type, const TFieldValue& v, const std::string& name);
std::string ValueToBytes(TFieldType type, const TFieldValue& v, const std::string& name);

TFieldValue ValueFromString(TFieldType type, const std::string& s, const std::string& name);
TFieldValue ValueFromLargeInt(TFieldType type, int64_t v, const std::string& name);
TFieldValue ValueFromFloat(TFieldType type, double v, const std::string& name);
TFieldValue ValueFromCurrency(TFieldType type, rtl::Currency v, const std::string& name);
TFieldValue ValueFromDateTime(TFieldType type, rtl::TDateTime v, const std::string& name);
TFieldValue ValueFromBoolean(TFieldType type, bool v, const std::string& name);
TFieldValue ValueFromBytes(TFieldType type, const std::string& bytes, const std::string& name);

// The canonical decimal text of a number written with fs.DecimalSeparator as the point
// ("-10,50" -> "-10.50", digits kept as written); other forms (exponents) go through
// Currency. EConvertError "'<s>' is not a valid floating point value" when not a number.
std::string CanonicalDecimal(const std::string& s, const rtl::TFormatSettings& fs);

// Sort order: NULL first, then by value (texts with AnsiCompareText, blobs by bytes).
int CompareValues(TFieldType type, const TFieldValue& a, const TFieldValue& b);

}  // namespace db::detail
