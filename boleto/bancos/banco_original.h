// Banco Original (212): ABC Brasil's own-number digit and printed fields, a barcode built whole
// around a free field of agency, carteira, operation, own number and digit, the CNAB 400
// remittance (header, detail 1, the Informativo's message record 2, trailer) with the issuer
// code "090" + agency, its digit and operation, and the CNAB 400 return; the occurrence and
// motive tables are Banco Industrial do Brasil's. CNAB 240 files are the base's.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoOriginal : public TRUViBancoClass {
public:
  explicit TRUViBancoOriginal(TRUViBanco& owner);

  // "Pagavel em qualquer banco até o vencimento."
  std::string GetLocalPagamento() override;
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // A free field of agency (4), carteira (3), operation (7), own number (10) and digit; an own
  // number of zeros raises rtl::Exception, a part that does not fit its width ERUViBoleto.
  std::string MontarCodigoBarras(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Agency, its digit "/" carteira "/" own number "-" digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency, its digit "/" issuer code.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Every title goes as an entry: another movement raises ERUViBoleto naming the title, as do
  // protest days of more than two digits. A fixed fine goes as its percentage of the value.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The issuer takes the file's name, document and operation only with LeCedenteRetorno.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  // "090", agency (4), its digit (1) and operation (7).
  std::string DefineCodigoBeneficiario();
};

}  // namespace boleto
