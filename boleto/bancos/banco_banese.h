// Banese (047): own number with one module-11 digit over agency and number, the ASBACE key of
// agency, account, own number and bank as the barcode's free field, the occurrence, motive and
// liquidation-channel tables, and the CNAB 240 (one batch of P, Q and R per title) and CNAB
// 400 records and readers.
#pragma once

#include <span>
#include <string>

#include "boleto/bancos/banco_asbace.h"

namespace boleto {

class TRUViBancoBanese : public TRUViBancoASBACE {
public:
  explicit TRUViBancoBanese(TRUViBanco& owner);

  // Module 11 (weights 2 to 9) over the agency (3 digits) and the own number's last 8 digits;
  // 11 − remainder, 0 for a remainder of 0 or 1. An own number of more than 8 significant
  // digits raises ERUViBoleto: the digit and the key hold 8.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Own number and digit as one number of 9 digits: 42 and 7 print "000000427".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "/" account (8 digits) and its digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // Agency, account and digit (9), printed own number (9), "047" and the two ASBACE digits.
  std::string CalcularCampoASBACE(TRUViTitulo& titulo) override;
  // The own number's digits, every other character dropped.
  std::string NossoNumeroSemFormatacao(TRUViTitulo& titulo) const;
  // The text of a liquidation channel (2 to 8), empty for another code.
  std::string CodigoLiquidacao_Descricao(int codigo) const;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The header also starts the batch counters again, so a remittance that failed leaves
  // nothing in the next one.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // P, Q and R, numbered by the title's place in the batch. Only registrations have a
  // movement code; another occurrence, or a day count that does not fit, raises ERUViBoleto.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // Another bank's file raises rtl::Exception; the header's agency, account and the batch
  // header's document are checked against the issuer unless LeCedenteRetorno.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  // The account as an 8-digit number (more raises ERUViBoleto) followed by its digit.
  std::string ContaComDigito() const;
  // The own number's last 8 digits; more significant digits raise ERUViBoleto.
  std::string NossoNumero8(TRUViTitulo& titulo) const;
  // Columns 27-37 of the header and 18-28 of the detail.
  std::string Conta400() const;

  double fValorTotalDocs = 0;
  int fQtRegLote = 0;
  int fRegLote = 0;
};

}  // namespace boleto
