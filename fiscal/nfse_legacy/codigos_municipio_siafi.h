// SIAFI municipality codes of the older NFS-e component (the four-digit codes of the federal
// table of bodies and municipalities) and the IBGE codes they stand for, over one table of
// 5,565 municipalities compiled into the program (generated from
// fiscal/nfse/data/municipios_siafi.csv); the table is one-to-one and each direction is the
// exact inverse of the other. The NFS-e component keeps its own TOM table
// (fiscal/nfse/codigos_municipio_tom.h), which holds six more municipalities and gives
// 3125507 another code. Pure functions over constant data: any thread, no set-up.
#pragma once

#include <cstdint>
#include <string>

namespace nfse_legacy {

// The SIAFI code, four digits with its leading zeros ("0758"). A code without a row gives
// "" when above 9999, and its own decimal text otherwise ("758", "0", "-5"). Raises nothing.
std::string CodIBGEToCodSIAFI(int32_t codigo);

// The IBGE code, seven digits, of a SIAFI code given as text: decimal digits with any
// leading zeros, or hexadecimal after "$", "x", "X", "0x" or "0X"; blanks may lead, then
// one sign, and nothing may follow. "-1" for a number outside 1..9997 or without a row.
// A text that is no such number raises rtl::EConvertError "'<text>' is not a valid integer
// value".
std::string CodSIAFIToCodIBGE(const std::string& codigo);

}  // namespace nfse_legacy
