// Value and date routines shared by the finance routines and the ERP screens: money
// rounding, display formats, ages and durations, and null values. Pure functions, safe
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace common {

// A value that may be null, as the database hands a field over; std::monostate is null.
using TVariante = std::variant<std::monostate, bool, int64_t, double, rtl::Currency, std::string>;

// `valor` rounded by ABNT NBR 5891 at the power of ten `casas` (-2: two decimals): on its
// decimal of 15 significant digits, a dropped part above half rounds away from zero, below
// half is cut, and exactly half leaves the last kept digit even; negatives round by their
// magnitude. A value whose text in the Brazilian general format has no decimal comma
// (whole numbers, "1E20", "1E-5", NaN, infinities) is returned unchanged.
double ArredondaValor(int casas, double valor);

// Decimal places of a numeric display format: 3 for ""; otherwise the number of digit
// characters minus 1 ("#,##0.00" gives 2, "#,##0" gives 0, "0.000" gives 3).
int CasasDecimaisFormato(const std::string& formato);

// The time from `inicio` to `fim` by calendar: "4 ano(s) 2 mês(es) e 5 dia(s)."; with
// `soAnos` the whole years ("4"), or "0," + months under a year ("0,7"). An `inicio` of 0
// (no date) gives "0 ano(s) ". A `fim` before `inicio` counts as no time elapsed.
// Raises rtl::EConvertError for dates outside years 1..9999.
std::string TempoDecorrido(rtl::TDateTime inicio, rtl::TDateTime fim, bool soAnos);

// dataA - dataB in whole days, the fraction dropped toward zero (10/03 18:00 minus
// 09/03 20:00 is 0).
int DiasEntre(rtl::TDateTime dataA, rtl::TDateTime dataB);

// `valor`, or `substituto` when `valor` is null.
TVariante SeNulo(const TVariante& valor, const TVariante& substituto);

}  // namespace common
