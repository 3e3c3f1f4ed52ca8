// The item tax engine: every tax of one invoice item, computed from a filled
// TDadosCalculoItem into a TResultadoCalculoItem. Pure functions without state, database
// or screen; safe from any thread, each call touching only its own records.
//
// Arithmetic is Extended (long double) throughout, evaluated left to right as the rules
// are written, since the order decides the last digit. Money results are rounded to cents
// by Arredonda(-2, x), ties to even on the binary value. Left unrounded: BaseICMS (except
// under deferral), BaseIPI, BaseICMSST under a fixed base (Pauta), the PIS/COFINS bases,
// VICMSMonoRet and the monophasic totals ValorTotIBS_Mono and ValorTotCBS_Mono.
#pragma once

#include "emission/item_tax_records.h"

namespace emission {

// Computes the item. `resultado` is cleared first, then filled; nothing is read from it.
// Raises nothing of its own: the only divisions are by 100 and by (1 - AliqICMSST/100)
// with AliqICMSST below 100.
void CalculaItem(const TDadosCalculoItem& dados, TResultadoCalculoItem& resultado);

// `valor` rounded at the power of ten `casas` (-2 hundredths, -4 ten-thousandths, 2
// hundreds): valor × 10^-casas rounded to the nearest integer, ties to even, times the
// stored constant 10^casas (0.01 for -2; a product, not a division). The value is taken
// as it is in binary, not as its decimal text: 0.125 gives 0.12 and 0.375 gives 0.38, but
// the double 0.015 (0.01499999...) gives 0.01. The x87 unit runs at 64-bit precision with
// round-to-nearest for the operation whatever the caller set, and is restored after.
// `casas` outside -20..20 raises rtl::EArgumentOutOfRangeException("Range check error").
long double Arredonda(int casas, long double valor);

// `aliquota` reduced by `percReducao` and then by `percRedutor` (each applied only when
// positive: r × (1 - p/100)), rounded to four decimals by Arredonda(-4, ...):
// (0.9, 60, 0) gives 0.36.
long double AliquotaEfetiva(long double aliquota, long double percReducao,
                            long double percRedutor);

}  // namespace emission
