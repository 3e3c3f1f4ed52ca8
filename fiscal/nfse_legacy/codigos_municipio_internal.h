// The older component's municipality tables, generated at build time
// (fiscal/nfse/data/gerar_tabelas_municipio.cmake), and their exact-match lookup; read only
// by codigos_municipio_nome.cpp and codigos_municipio_siafi.cpp.
#pragma once

#include <algorithm>
#include <cstdint>

namespace nfse_legacy::detail {

struct TNomeIBGE {
  int32_t IBGE;
  const char* Texto;  // UTF-8
};

struct TParSIAFI {
  int32_t IBGE;
  int16_t SIAFI;  // 1..9997
};

// Each in ascending order of code.
extern const TNomeIBGE kNomesIBGE[];
extern const int kQuantidadeNomesIBGE;
extern const TParSIAFI kParesSIAFI[];
extern const int kQuantidadeParesSIAFI;

// The IBGE code of each SIAFI code 0..9997, -1 where none has a row.
inline constexpr int kChavesSIAFI = 9998;
extern const int32_t kIBGEPorSIAFI[kChavesSIAFI];

// The row of that IBGE code in a table sorted by it, or null.
template <class T>
const T* LinhaDoCodigo(const T* tabela, int quantidade, int32_t codigo) {
  const T* fim = tabela + quantidade;
  const T* linha =
      std::lower_bound(tabela, fim, codigo, [](const T& l, int32_t c) { return l.IBGE < c; });
  return linha != fim && linha->IBGE == codigo ? linha : nullptr;
}

}  // namespace nfse_legacy::detail
