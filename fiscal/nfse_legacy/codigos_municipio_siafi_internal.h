// The SIAFI code table, generated at build time
// (fiscal/nfse/data/gerar_tabelas_municipio.cmake) and read only by
// codigos_municipio_siafi.cpp.
#pragma once

#include <cstdint>

namespace nfse_legacy::detail {

struct TParSIAFI {
  int32_t IBGE;
  int16_t SIAFI;  // 1..9997
};

// Every municipality, in ascending order of IBGE code.
extern const TParSIAFI kParesSIAFI[];
extern const int kQuantidadeParesSIAFI;

// The IBGE code of each SIAFI code 0..9997, -1 where none has a row.
inline constexpr int kChavesSIAFI = 9998;
extern const int32_t kIBGEPorSIAFI[kChavesSIAFI];

}  // namespace nfse_legacy::detail
