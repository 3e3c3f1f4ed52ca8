// Cora (403): the boleto's barcode and printed fields only; every CNAB remittance and return is
// refused with ERUViBoletoCoraException.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoCora : public TRUViBancoClass {
public:
  explicit TRUViBancoCora(TRUViBanco& owner);

  // "00000", the first 8 letters and digits of the issuer's document, the own number (10) and
  // the carteira (2).
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The document root and the own number.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // The agency as entered.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
};

}  // namespace boleto
