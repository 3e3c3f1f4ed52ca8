// Municipality names of the older NFS-e component by IBGE code: "Name/UF" as its layouts,
// readers and printed forms write them ("Porto Velho/RO"), from a table of 5,570 rows
// compiled into the program (generated from fiscal/nfse/data/municipios_siafi.csv). Names
// are written without accents, an apostrophe as a blank, every word capitalised ("Sao Joao
// Del Rei/MG", "Alta Floresta D Oeste/RO"); a few rows keep the component's own spelling,
// and four codes below the states' ranges (25300, 28800, 33800, 530020) are its own. Pure
// function over constant data: any thread, no set-up, nothing raised.
#pragma once

#include <cstdint>
#include <string>

namespace nfse_legacy {

// The row's text (one "/" followed by the state's two capitals), or "" when the table has
// no row for the code.
std::string CodIBGEToCidade(int32_t codigo);

}  // namespace nfse_legacy
