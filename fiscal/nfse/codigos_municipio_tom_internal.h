// The TOM code table, generated at build time (data/gerar_tabelas_municipio.cmake) and read
// only by codigos_municipio_tom.cpp.
#pragma once

#include <cstdint>

namespace nfse::detail {

struct TParTOM {
  int32_t IBGE;
  int16_t TOM;  // 0..9997
};

// Every municipality, in ascending order of IBGE code.
extern const TParTOM kParesTOM[];
extern const int kQuantidadeParesTOM;

// The IBGE code of each TOM code 0..9997, -1 where none has a row.
inline constexpr int kChavesTOM = 9998;
extern const int32_t kIBGEPorTOM[kChavesTOM];

}  // namespace nfse::detail
