#include "fiscal/nfse_legacy/codigos_municipio_nome.h"

#include "fiscal/nfse_legacy/codigos_municipio_internal.h"

namespace nfse_legacy {

std::string CodIBGEToCidade(int32_t codigo) {
  const detail::TNomeIBGE* linha =
      detail::LinhaDoCodigo(detail::kNomesIBGE, detail::kQuantidadeNomesIBGE, codigo);
  return linha != nullptr ? linha->Texto : "";
}

}  // namespace nfse_legacy
