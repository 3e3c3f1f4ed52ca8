// Caixa Econômica Federal (104): own number of modality code and 15 digits with its check
// digit, issuer code of 6 digits and check digit (7 digits from layout 107/67), the free
// field, and the occurrence, movement, motive and channel tables of CNAB 240 and 400.
#pragma once

#include <string>

#include "boleto/banco_class.h"
#include "platform/rtl/currency.h"

namespace boleto {

class TRUViCaixaEconomica : public TRUViBancoClass {
public:
  explicit TRUViCaixaEconomica(TRUViBanco& owner);

  std::string GetLocalPagamento() override;
  // "A" for atSim, "N" otherwise.
  std::string DefineAceiteSN(TRUViTitulo& titulo) override;
  // Caixa needs no agency check digit.
  void EhObrigatorioAgenciaDV() override {}
  // The check digit of the 17-digit composed own number.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Composed own number, "-", check digit: "14000000000000123-1".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Last four characters of the agency, "/", the issuer code as stored, "-", its digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The check digit of the padded issuer code.
  std::string CalcularDVCedente(TRUViTitulo& titulo);
  // The liquidation channel ("Casa Lotérica"...); "" for an unknown code.
  std::string CodigoLiquidacao_Descricao(int codigo);
  // 11, 14, 21 or 24 from "RG"/"SR" and who emits; another carteira raises rtl::Exception
  // "Carteira Inválida." CR LF "Utilize "RG" ou "SR"".
  int CarteiraToCodigoModalidade(const std::string& carteira, const TRUViTitulo& titulo) const;
  // "RG" for 11 and 14, "SR" for 21 and 24; any other code raises rtl::Exception.
  static std::string CodigoModalidadeToCarteira(int codigo);

  // CNAB 240: species of the FEBRABAN table, compared without case; CNAB 400: "DM" 01,
  // "NP" 02, "DS" 03, "NS" 05, "LC" 06, "OU" 09 compared exactly, else "00".
  std::string DefineEspecieDoc(TRUViTitulo& titulo) override;
  // The header also starts the batch: its counters go back to zero.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // Segments P, Q and R, and S when the title has messages.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The detail record, a message record with messages and an e-mail record with the payer's
  // address. Sets the title's Instrucao1 ("01" protest, else "02") and Instrucao2 ("00").
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A file of another bank raises rtl::Exception NomeArqRetorno + "não é um arquivo de
  // retorno do " + the bank's name.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

  // Message lines 1 and 2 (80 characters) and 3 to 7 (200) of the CNAB 240 segments R and S.
  std::string MontarMensagemSegmentoR(TRUViTitulo& titulo);
  std::string MontarMensagemSegmentoS(TRUViTitulo& titulo);

private:
  // Details and value of the CNAB 240 batch being written.
  int fQtRegLote = 0;
  rtl::Currency fValorTotalDocs;

  std::string MontarModalidade(TRUViTitulo& titulo);
  std::string MontarNossoNumeroCompleto(TRUViTitulo& titulo);
  std::string DefineCodigoCedente();
  std::string DigitoCaixa(const std::string& digitos);
};

}  // namespace boleto
