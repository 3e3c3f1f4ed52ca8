// What the ABRASF 2 variants of DSF, Infisc and Etherium share: the ten ABRASF 2 operations
// with the range query named "ConsultarNfseFaixa", as those vendors' services name it.
#pragma once

#include <array>

#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

extern const std::array<TOperacaoMembro, 10> kOperacoesABRASFv2Faixa;

}  // namespace nfse
