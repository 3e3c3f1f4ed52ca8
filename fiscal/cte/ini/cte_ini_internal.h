// Helpers shared by the CT-e INI reader and writer: section names of repeated groups and the
// value texts in the process's locale. Not for use outside fiscal/cte/ini.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace cte::ini {

// prefixo followed by each index zero-padded to `digitos` (an index that needs more digits
// takes them): Secao("lacUnidTransp", {3, 1, 2}) is "lacUnidTransp003001002".
std::string Secao(const std::string& prefixo, std::initializer_list<int> indices, int digitos = 3);

// "." or "," as the decimal mark; with several marks the last one is the decimal point and
// the others are dropped; an empty or unparsable text is 0.
double LerDecimal(const std::string& texto);
// The decimal rounded to the four places of a money field.
rtl::Currency LerMoeda(const std::string& texto);
// "0" or an empty text is no date; "/", "-" and "." stand for the locale's date separator,
// ":" for its time separator, in the locale's order of day, month and year, with an optional
// time after a blank. A text that does not convert raises rtl::EConvertError.
rtl::TDateTime LerData(const std::string& texto);
// A time of day in the locale's form; "0" or empty is midnight.
rtl::TDateTime LerHora(const std::string& texto);

// The locale's general number form: no thousands separator, only the decimals needed.
std::string Decimal(double v);
std::string Moeda(rtl::Currency v);
std::string Data(rtl::TDateTime v);      // short date
std::string DataHora(rtl::TDateTime v);  // short date and long time; no time at midnight
std::string Hora(rtl::TDateTime v);      // long time

}  // namespace cte::ini
