// Vortx (310): the own number of 11 digits with a module-11 digit (weights 9 to 2), the
// barcode's free field and general digit, the printed fields, the CNAB 400 remittance (header,
// detail 1, trailer) named "<PrefixArqRemessa or CVX><ddmmyy><account><nn>.REM" (".TST" in
// homologation), and the CNAB 400 return; the occurrence tables are Inter's. The bank takes no
// CNAB 240 file. Agency, account and own number are kept as digit strings: an account of 10
// digits and an own number above 2147483647 are written as they are.
#pragma once

#include <string>
#include <string_view>

#include "boleto/banco_class.h"

namespace boleto {

// The fine as a record's percentage × 100, for banks that take only a percentage: a fixed fine
// (MultaValorFixo, an amount) goes as its share of the title's value; without a value,
// ERUViBoleto naming `banco`.
std::string PercentualMultaDoValor(const TRUViTitulo& titulo, std::string_view banco);

class TRUViBancoVortx : public TRUViBancoClass {
public:
  explicit TRUViBancoVortx(TRUViBanco& owner);

  // Module 11 from the right with the weights 9, 8 ... 2 and again 9: the remainder is the
  // digit, "0" for 0 and 10.
  static std::string CalcularModulo11(const std::string& texto);
  // CalcularModulo11, "1" where it gives "0".
  std::string CalcularDigitoModulo(const std::string& codigo) override;
  // CalcularModulo11 of the own number in 11 digits.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), account and its digit (10) and own number (11).
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // With the bank emitting and no own number, 11 zeros and "0"; else the own number and digit.
  void MontarNossoNumeroRemessa(TRUViTitulo& titulo, std::string& nossoNumero, std::string& digito) override;
  // The own number "-" its digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency (4) "/" the issuer code but its last character "-" its last character.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The bank takes no CNAB 240 file: rtl::Exception "CNAB240 não permitido para o layout deste banco.".
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // rtl::Exception for a document number with a letter, interest other than cjValorDia, a
  // discount without its date and a payer neither person nor company (the bank's messages); a
  // movement other than an entry, ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // Without LeCedenteRetorno a detail of another agency or account raises rtl::Exception; with
  // it the issuer takes the file's code, name, agency and account.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  // NomeArqRemessa inside DirArqRemessa when it is set; else the first of counters 01 to 99 that
  // no file has. With all taken, ERUViBoleto.
  std::string CalcularNomeArquivoRemessa() override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;
};

}  // namespace boleto
