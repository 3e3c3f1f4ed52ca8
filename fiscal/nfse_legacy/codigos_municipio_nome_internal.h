// The name table, generated at build time (fiscal/nfse/data/gerar_tabelas_municipio.cmake)
// and read only by codigos_municipio_nome.cpp.
#pragma once

#include <cstdint>

namespace nfse_legacy::detail {

struct TNomeIBGE {
  int32_t IBGE;
  const char* Texto;  // UTF-8
};

// In ascending order of code.
extern const TNomeIBGE kNomesIBGE[];
extern const int kQuantidadeNomesIBGE;

}  // namespace nfse_legacy::detail
