// Ailos (085, formerly Cecred), a system of credit cooperatives: the own number of 17 digits
// (account and digit, 8, and the number, 9) with a module-11 digit of weights 9 to 2 that no field
// prints, the free field of convênio, account, number and carteira, protest and negativation
// codes, CNAB 240 (segments P, Q and, with a fine or a message, R and S) and CNAB 400 (type 7 and
// fine records) remittances and their returns, and the code tables of each layout.
#pragma once

#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoAilos : public TRUViBancoClass {
public:
  explicit TRUViBancoAilos(TRUViBanco& owner);

  std::string GetLocalPagamento() override;
  // The account's check digit is optional for this bank.
  void EhObrigatorioContaDV() override {}
  // 17; without the issuer's account rtl::Exception "Banco Cecred requer que a Conta seja
  // informada.", so no own number is read or written before the account is given.
  int CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string& nossoNumero = "",
                                   const std::string& convenio = "") override;
  // The account with its digit (8) and the number (9), each as a number: "00060932000000003". A
  // part without digits raises rtl::EConvertError; one of more digits than its place, ERUViBoleto.
  std::string FormatarNossoNumero(TRUViTitulo& titulo);
  // Module 11 over FormatarNossoNumero with weights 9 down to 2 from the right: the remainder
  // itself, "1" for 10.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Convênio (6), account and digit (8), number (9) and carteira (2); a value of more digits than
  // its place raises ERUViBoleto.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // FormatarNossoNumero, without the digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency "-" agency digit "/" account without leading zeros "-" account digit.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // "1" protest (either kind of days), "2" negativation, "3" neither.
  std::string DefineCodigoProtestoNegativacao(TRUViTitulo& titulo);

  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The counters of the batch start again at zero.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // P and Q, R with a fine, S with a message. A bank-pre-emitted boleto, and protest or
  // negativation days of more than two digits, raise ERUViBoleto.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The type 7 record and, with a fine, the type 5. A carteira that is not a number raises
  // rtl::EConvertError, one that is not two characters ERUViBoleto.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // Without LeCedenteRetorno the file's issuer document must be the issuer's
  // (ValidarDadosRetorno); with it the issuer takes the file's.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  // Without LeCedenteRetorno the file's agency and account must be the issuer's; either way the
  // issuer takes the header's name, agency, account and code.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  // The batch of the CNAB 240 remittance being written.
  double fValorTotalDocs = 0;
  int fCountRegR = 0;
  int fCountRegS = 0;
};

}  // namespace boleto
