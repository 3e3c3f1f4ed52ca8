#include "fiscal/nfse_legacy/codigos_municipio_nome.h"

#include <algorithm>

#include "fiscal/nfse_legacy/codigos_municipio_nome_internal.h"

namespace nfse_legacy {

std::string CodIBGEToCidade(int32_t codigo) {
  using detail::TNomeIBGE;
  const TNomeIBGE* fim = detail::kNomesIBGE + detail::kQuantidadeNomesIBGE;
  const TNomeIBGE* linha = std::lower_bound(
      detail::kNomesIBGE, fim, codigo, [](const TNomeIBGE& n, int32_t c) { return n.IBGE < c; });
  return linha != fim && linha->IBGE == codigo ? linha->Texto : "";
}

}  // namespace nfse_legacy
