// Cresol (133) under its own bank code: the Cresol SC/RS rules with Cresol's constants, the
// own number printed without the carteira, its fine code, and its CNAB 240 records on the
// FEBRABAN headers and trailers of the base.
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
  // The base's headers under the bank name "CRESOL CONFEDERAÇÃO"; Nome is "Cresol" again
  // afterwards, also when they fail.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // P and Q, and R with a second or third discount or a fine; each segment counts in the
  // batch. Sets the payer's Pessoa from the length of its document and, for a title with
  // interest and no code, its CodigoMora from CodigoMoraJuros (rtl::Exception for a kind
  // other than a daily value or a monthly rate).
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

protected:
  // Cresol's U: its amounts as the base's, but the amount paid (78-92) is what it received.
  void LerSegmentoU240(const TLinhasRetorno& retorno, std::string_view linha, TRUViTitulo& titulo) override;
};

}  // namespace boleto
