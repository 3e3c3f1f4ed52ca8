// What the IBPT table and its web API share: the lenient reading of the numbers and dates
// that both the CSV file and the API's answers carry.
#pragma once

#include <string>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace tables::ibpt {

// "," and "." both mark the decimals; when several remain only the last one counts
// ("1.234,5" is 1234.5). Blank or unreadable: 0.
double LerNumero(const std::string& texto);
rtl::Currency LerMoeda(const std::string& texto);
// dd/mm/yyyy; blank or not a date: 0.
rtl::TDateTime LerData(const std::string& texto);

}  // namespace tables::ibpt
