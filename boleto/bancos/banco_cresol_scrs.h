// Cresol SC/RS: Cresol cooperatives registered through Bradesco (237, correspondent 133).
// Own number of carteira and 11 digits with a module-11 digit that may be "P", the free
// field of agency, carteira, own number and account, and the occurrence and motive tables
// that the Cresol layout inherits.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoCresolSCRS : public TRUViBancoClass {
public:
  explicit TRUViBancoCresolSCRS(TRUViBanco& owner);

  // Module 11 with weights 2 to 7 over carteira and own number: remainder 1 gives "P",
  // 0 gives "0".
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Carteira "/" own number "-" digit: "09/00000000001-1".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency (4) "-" agency digit "/" account "-" account digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                           const std::string& codMotivo) override;
  // This layout writes no CNAB 240 remittance: raises rtl::Exception.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;

  // The layout's constants, which the Cresol layout starts from.
  static const TDadosBanco& Dados();

protected:
  TRUViBancoCresolSCRS(TRUViBanco& owner, const TDadosBanco& dados);
};

}  // namespace boleto
