// Cresol SC/RS: Cresol cooperatives registered through Bradesco (237, correspondent 133).
// Own number of carteira and 11 digits with a module-11 digit that may be "P", the free
// field of agency, carteira, own number and account, the occurrence and motive tables and the
// CNAB 400 records and reader that the Cresol layout inherits.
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
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The type-1 record, and a type-2 record with message lines 2 to 5 when there are two or
  // more lines.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A file of another bank, or (without LeCedenteRetorno) another agency, account or company
  // code raise rtl::Exception.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  // The CNAB 400 records: the only complete file this layout writes.
  std::span<const TRegistroCnab> RegistrosCnab() const override;

  // The layout's constants, which the Cresol layout starts from.
  static const TDadosBanco& Dados();

protected:
  TRUViBancoCresolSCRS(TRUViBanco& owner, const TDadosBanco& dados);
  static std::span<const TRegistroCnab> Registros400();
};

}  // namespace boleto
