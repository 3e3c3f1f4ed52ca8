// Banrisul (041): own number of 8 digits with the two check digits of the ASBACE key, the
// free field built on that key, the issuer field of the two layout versions (below 103 and
// from 103 on), and the occurrence and motive tables.
#pragma once

#include <string>

#include "boleto/banco_class.h"
#include "platform/rtl/currency.h"

namespace boleto {

class TRUViBanrisul : public TRUViBancoClass {
public:
  explicit TRUViBanrisul(TRUViBanco& owner);

  // The agency check digit is not required.
  void EhObrigatorioAgenciaDV() override {}
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Own number (8), ".", its two ASBACE check digits: "00000001.83".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                           const std::string& codMotivo) override;

  // The two ASBACE check digits of a text of digits (DigitosASBACE). A non-digit raises
  // rtl::EConvertError.
  std::string CalculaDigitosChaveASBACE(const std::string& chaveASBACESemDigito);

  // "DM" 02, "DMI" 03, "DS" 04, "DSI" 05, "LC" 07, "NP" 12, "PC" 22, "CC" 31, "BDP" 32,
  // "OUTROS" 99, any other "02".
  std::string DefineEspecieDoc(TRUViTitulo& titulo) override;
  // The header starts the batch: the segment counters go back to zero.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // P and Q, then R with a fine, Y with the issuer's PIX key and Y with the title's NF-e
  // (from layout 103). The batch sequence is left as "*****" for the trailer to number.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  // Numbers every record of the remittance list in order and totals the P segments.
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // Completes the title's CodigoMora, Instrucao1 and Instrucao2 before writing it.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A file of another bank raises rtl::Exception; a failure once the file is known to be
  // Banrisul's says which lines could not be read and why.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // Reads own numbers with their two check digits (10 characters) and restores the bank's
  // own-number size afterwards.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  bool FormaNova() const { return fpLayoutVersaoArquivo >= 103; }

  // R and Y segments written since the last header, and the value of the CNAB 400
  // remittance being written.
  int FiQtdSegmentoR = 0;
  int FiQtdSegmentoY = 0;
  rtl::Currency TotalTitulosCNAB400;
};

}  // namespace boleto
