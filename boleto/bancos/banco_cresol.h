// Cresol (133) under its own bank code: the Cresol SC/RS rules with Cresol's constants, the
// own number printed without the carteira, and its fine code.
#pragma once

#include <string>

#include "boleto/bancos/banco_cresol_scrs.h"

namespace boleto {

class TRUViBancoCresol : public TRUViBancoCresolSCRS {
public:
  explicit TRUViBancoCresol(TRUViBanco& owner);

  // "2" with a fine percentage above zero, else "1".
  std::string DefineCodigoMulta(TRUViTitulo& titulo) override;
  // 38 for CNAB 240, 71 for CNAB 400.
  int DefinePosicaoNossoNumeroRetorno() override;
  // Own number "-" digit: "00000000001-1".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Cresol's CNAB 240 records are its own, not the Cresol SC/RS refusal.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
};

}  // namespace boleto
