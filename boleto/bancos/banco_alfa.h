// Banco Alfa (025): the base's barcode, own-number digit (module 11, weights 2 to 7, over the
// carteira and number, "00" for the carteiras 11, 21, 31 and 41), CNAB 400 header, trailer and
// return reader, with a detail and message record of its own. Numbers are handled as digit
// strings: an own number past the range of a 32-bit integer keeps its digits.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoAlfa : public TRUViBancoClass {
public:
  explicit TRUViBancoAlfa(TRUViBanco& owner);

  // "Pagável em qualquer Banco, mesmo após o vencimento."
  std::string GetLocalPagamento() override;
  std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo) override;
  // Agency (4), carteira (2), own number (10) and its digit, the account's last seven and its
  // digit cut to 7, "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The own number in 10 digits, "-" and its digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // The agency in 4 digits "/" the account in 7 and its digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // "DM" 01, "NP" 02, "RC" 03, "NS" 04, "CH" 05, any other 99.
  std::string DefineEspecieDoc(TRUViTitulo& titulo) override;
  // Columns 157-160: protest instruction and days, "9999" for other data, write-off instruction
  // and days, or the two instructions.
  std::string DefineCodigoMovimentoRemessa(TRUViTitulo& titulo) override;
  // Lines 2 to 5 of the message with the title's keys, or empty with fewer than two lines.
  std::string MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) override;
  // The code's description; a kind without a row of its own is described empty.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // A protest or write-off more than 99 days after the due date raises ERUViBoleto.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // The base reader with the agency read in 4 columns; the agency's width is given back on
  // every way out.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
