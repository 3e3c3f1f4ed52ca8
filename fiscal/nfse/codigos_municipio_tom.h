// Municipality codes of the NFS-e layouts that carry TOM codes (the four-digit codes of the
// federal revenue service's table of bodies and municipalities, also called SIAFI codes)
// where the rest of the system keeps the seven-digit IBGE code. Both directions read one
// table of 5,571 municipalities compiled into the program (generated from
// data/municipios_siafi.csv); the table is one-to-one, so over its rows each conversion is
// the other's inverse. Pure functions over constant data: any thread, no set-up, nothing
// raised.
#pragma once

#include <cstdint>
#include <string>

namespace nfse {

// The TOM code of an IBGE municipality code, four digits with its leading zeros ("0033";
// "0000" is the code of 5101837, an answer like any other). A code without a row gives "",
// except that 1 to 9999 come back as their own decimal text ("7107", "33"): a TOM code
// handed where an IBGE code is expected passes through.
std::string CodIBGEToCodTOM(int32_t codigo);

// The IBGE code, seven digits, of a TOM code given as text: decimal digits with any leading
// zeros ("0830", "830"), or hexadecimal after "$", "x", "X", "0x" or "0X"; blanks may lead,
// then one sign, and nothing may follow. "-1" when the text is no such number (empty text
// included), when the number lies outside 0..9997, and when no municipality has that code.
std::string CodTOMToCodIBGE(const std::string& codigo);

}  // namespace nfse
