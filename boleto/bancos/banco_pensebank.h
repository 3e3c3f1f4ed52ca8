// Pense Bank: titles under bank number 001 with the Banco do Brasil own number (size, shape and
// digit by convênio and carteira); its own barcode free field and printed own number, issuer and
// carteira. Its CNAB files are Banco do Brasil's, not built yet: they raise ERUViBoleto.
#pragma once

#include <string>

#include "boleto/bancos/banco_brasil.h"

namespace boleto {

class TRUViBancoPenseBank : public TRUViBancoBrasil {
public:
  explicit TRUViBancoPenseBank(TRUViBanco& owner);

  // "000" and the Banco do Brasil own number.
  std::string FormatarNossoNumero(TRUViTitulo& titulo);
  // Convênio (6), own number (17) and "21" for carteira "16" or "18" with a 6-character convênio
  // and the 17-digit own number; else "000000" for a convênio of 7, the Banco do Brasil own
  // number, agency (4) and account (8) for a convênio below 7, and the carteira. A convênio of
  // more than 7 characters has no free field of 25 digits and raises ERUViBoleto.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "000" and the Banco do Brasil printed own number.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency "/" the account as a number without leading zeros (0 when it is not one).
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The carteira alone.
  std::string MontarCampoCarteira(TRUViTitulo& titulo) override;
};

}  // namespace boleto
