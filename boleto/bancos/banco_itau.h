// Itaú (341): what the layouts built on it take from it, its bank data and its CNAB 400 return
// reader. Its own-number digit, barcode, printed fields and remittance records are not built:
// they raise ERUViBoleto naming the missing Itaú layout, and cobItau stays out of the factory.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoItau : public TRUViBancoClass {
public:
  explicit TRUViBancoItau(TRUViBanco& owner);

  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  // A 341 file (Numero in force): the header's agency (27-30), account (33-37) and its digit,
  // name, file number (109-113), file and credit dates, checked against the issuer unless
  // LeCedenteRetorno; then one title per type-1 line with Itaú's columns, its occurrence read
  // by the layout's CodOcorrenciaToTipo and up to four motives (378-385) described by the
  // layout's tables.
  void LerRetorno400(const TLinhasRetorno& retorno) override;

  // Itaú's bank data, for the layouts that start from it.
  static const TDadosBanco& Dados();

protected:
  // For the layouts that run Itaú's constructor and then change its data.
  TRUViBancoItau(TRUViBanco& owner, const TDadosBanco& dados);
};

}  // namespace boleto
