// BTG Pactual (208): a Bradesco-shaped own number (module 11, weights 2 to 7, over carteira and
// number, "P" for remainder 1) and free field, and CNAB 240 files only: segments P and Q for every
// title, R for a fine or a message and S for a longer message, read back by the FEBRABAN reader.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoBTGPactual : public TRUViBancoClass {
public:
  explicit TRUViBancoBTGPactual(TRUViBanco& owner);

  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira (2), own number (11), the account's last 7 and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // "001/00000000123-P": the carteira in 3 digits, "/", own number, "-" and digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // The agency's last 4 "/" CodigoCedente.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The agency and account digits are not required.
  void EhObrigatorioAgenciaDV() override;
  void EhObrigatorioContaDV() override;
  // Codes 0 and below read as no occurrence.
  TRUViTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;
  // A reason that is not a number is described empty.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  int DefinePosicaoCarteiraRetorno() override;
  // Columns 59-73 of segment T: the number ends where the due date begins.
  std::string DefineNumeroDocumentoRetorno(std::string_view linha) override;

  // The file and batch headers; the batch counters and total start again at zero.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Protest days over 99 or write-off days over 999 raise ERUViBoleto naming the title.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  // CNAB 400 raises "Não permitido para o layout CNAB400 deste banco.".
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

protected:
  // The occurrence date from columns 158-165 when they hold one, else from 138-145.
  void LerSegmentoU240(const TLinhasRetorno& retorno, std::string_view linha, TRUViTitulo& titulo) override;

private:
  double fValorTotalDocs = 0;
};

}  // namespace boleto
