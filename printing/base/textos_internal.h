// The text forms every printout of this module writes: Brazilian numbers and dates whatever
// the process's settings. Only for printing/.
#pragma once

#include <string>

#include "fiscal/core/dfe_report.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"

namespace printing {

const rtl::TFormatSettings& Brasil();

// ",0.00" with "," for decimals and "." for thousands.
inline std::string Moeda(double v) { return dfe::FormatarNumero(",0.00", v); }
inline std::string Moeda(rtl::Currency v) { return Moeda(v.ToDouble()); }
// n decimal places with grouping (",0.000" for 3).
inline std::string Decimais(double v, int n) { return dfe::FormatarNumero(dfe::MascaraPadrao(n), v); }
// "dd/mm/yyyy" and "dd/mm/yyyy hh:nn:ss".
std::string Data(rtl::TDateTime dt);
std::string DataHora(rtl::TDateTime dt);
// The short date and long time of the regional settings (Brazilian), the time left out at
// midnight.
std::string DataHoraRegional(rtl::TDateTime dt);

}  // namespace printing
