// Asaas (461): the boleto's barcode and printed fields only; every CNAB remittance and return is
// refused with ERUViBoletoAsaasException.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoAsaas : public TRUViBancoClass {
public:
  explicit TRUViBancoAsaas(TRUViBanco& owner);

  // "111", eleven zeros, the own number (9) and the carteira (2).
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The agency digit may be empty here.
  void EhObrigatorioAgenciaDV() override {}
  // The own number as stored.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia " / " the account without leading zeros "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
};

}  // namespace boleto
