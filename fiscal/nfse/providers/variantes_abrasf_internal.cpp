#include "fiscal/nfse/providers/variantes_abrasf_internal.h"

#include <algorithm>

namespace nfse {

namespace {

// The members' table (constant-initialised, so ready before this copy) with the range
// query renamed.
std::array<TOperacaoMembro, 10> OperacoesComFaixa() {
  std::array<TOperacaoMembro, 10> t{};
  std::copy(std::begin(kOperacoesABRASFv2), std::end(kOperacoesABRASFv2), t.begin());
  for (TOperacaoMembro& o : t)
    if (o.metodo == tmConsultarNFSePorFaixa) o.op = "ConsultarNfseFaixa";
  return t;
}

}  // namespace

const std::array<TOperacaoMembro, 10> kOperacoesABRASFv2Faixa = OperacoesComFaixa();

}  // namespace nfse
