// Banestes (021): own number of 8 digits with two module-11 check digits, the ASBACE key of
// own number, account, modality and bank as the barcode's free field, the movement codes of
// each layout, the occurrence and motive tables, and the CNAB 240 (one batch of P, Q, R and S
// per title) and CNAB 400 records and readers.
#pragma once

#include <span>
#include <string>

#include "boleto/bancos/banco_asbace.h"

namespace boleto {

class TRUViBancoBanestes : public TRUViBancoASBACE {
public:
  explicit TRUViBancoBanestes(TRUViBanco& owner);

  // Two digits: module 11 (weights 2 to 13 from the right) over the own number, then over the
  // own number and the first digit; 11 − remainder, 0 for a remainder of 0 or 1.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Own number (8), "-", its two digits: "00000001-91".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "/" Conta, as stored.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // Own number (8), account (11), modality ("4" when empty), "021" and the two ASBACE digits.
  std::string CalcularCampoASBACE(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The header starts the batch: its counters and totals go back to zero.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // P, Q, R and S; the title counts in the desconto (carteira 01), caucionada (13 or 3) or
  // simples totals. An occurrence without a movement code, or day counts that do not fit,
  // raise ERUViBoleto naming the title.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  // The batch's records and totals by carteira; the file trailer's counts are zeros.
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // tbBancoPreEmite has no emission code, and a protest that does not fit two digits of days
  // is refused: ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // A file of another bank, or (without LeCedenteRetorno) another issuer document or account,
  // raise rtl::Exception; the header's issuer is taken in every case.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  // Columns 27-37 of the header and 18-28 of the detail: the account without its first digit,
  // and its check digit.
  std::string ContaBanestes400() const;

  int fSequencialRegistro = 0;
  int fQuantidadeDesconto = 0;
  int fQuantidadeSimples = 0;
  int fQuantidadeCaucionada = 0;
  double fTotalCobrancaDesconto = 0;
  double fTotalCobrancaSimples = 0;
  double fTotalCobrancaCaucionada = 0;
};

}  // namespace boleto
