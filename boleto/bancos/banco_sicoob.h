// Sicoob (756): own number of 7 digits (8 with the long form, layout 810; 9 in carteira 9)
// whose check digit weighs agency, issuer code and own number with 3, 1, 9, 7, the free
// field by carteira, the occurrence, movement and motive tables (one form for both layouts),
// and the CNAB 240 and 400 records and readers.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoSicoob : public TRUViBancoClass {
public:
  explicit TRUViBancoSicoob(TRUViBanco& owner);

  // One digit; empty with layout 810. A non-digit in agency, issuer code or own number
  // raises rtl::EConvertError.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // 7 for carteiras 1 to 5 (8 with layout 810), 9 for carteira 9, 7 otherwise; the bank's
  // own-number size follows.
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero = "",
                                   const std::string& convenio = "") override;
  // Carteira "1", "3" or "9", agency, and the tail of the carteira; another carteira raises
  // rtl::Exception "Carteira Inválida." CR LF "Utilize "1" ou "3" ou "9".".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The own number without leading zeros, zero-filled to the own-number size, "-", the
  // check digit; with layout 810 the own number as stored.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "/" the issuer code without its last character "-" that character.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The header starts the batch: its record count and value go back to zero.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // P, Q, R and S for every title. Sets the payer's Pessoa from the length of its document
  // and completes the title's CodigoMora first.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  // Counts four segments per title of the remittance list; the batch value goes back to zero.
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // An empty carteira raises rtl::Exception "Carteira Inválida." CR LF.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A file of another bank, or (without LeCedenteRetorno) another issuer document, agency or
  // account raise rtl::Exception; a non-numeric agency or W motive rtl::EConvertError.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // The issuer is read from the file with LeCedenteRetorno and left alone without it.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  // The own number of a return line: 8 characters with the long form (LerNossoNumeroCompleto
  // or layout 810), else 7, set while the layout version says which.
  void LerNossoNumero(TRUViTitulo& titulo, std::string_view linha, int coluna);

  // Records of the CNAB 240 batch written since the header, and the value of its titles.
  int FNumeroSequencialRegistroNoLote = 0;
  double fpValorTotalDocs = 0;
};

}  // namespace boleto
