// C6 Bank (336) and Pefisa (174), on one record, and Banco Fibra (224) on its tables. C6 Bank: the own number of 10 digits with Bradesco's digit over carteira and own number,
// the barcode of issuer code, own number, carteira and emission, CNAB 400 files whose detail has
// 710 columns (the issuer, the payer's e-mail, second and third discounts and the rules of
// divergent and partial payments) with an optional message record, and their return; no CNAB 240.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoC6 : public TRUViBancoClass {
public:
  explicit TRUViBancoC6(TRUViBanco& owner);

  std::string MontarCarteiraNossoNumero(TRUViTitulo& titulo) override;
  // Module 11 with weights 2 to 7: "P" for a remainder of 1.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Issuer code (12), own number (10), carteira (2) and "4" when the client emits, else "3". A
  // carteira of another width raises ERUViBoleto: the field would not have 25 digits.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The message beyond the detail's 30 characters as a record of four lines of 80, or empty.
  std::string MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  // The own number alone.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency " / " issuer code as a number.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The bank's reason of a return line (four characters, 0 when not a number): the occurrence's
  // own list, then the general one, else "NNNN - Outros Motivos". Only this layout's reader asks
  // it; the base's lookups stay empty.
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, std::string_view codMotivo);

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // This bank has no CNAB 240: rtl::Exception.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // The detail of 710 columns and the message record after it. The title keeps its Mensagem.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // A file of another bank or issuer code, or without a detail line, raises rtl::Exception.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

protected:
  TRUViBancoC6(TRUViBanco& owner, const TDadosBanco& dados);
  // What the banks on this record write in their own way.
  struct TDetalhe710 {
    std::string Conta;         // 18-29
    std::string Banco;         // 83-85
    std::string Especie;       // 148-149
    std::string Aceite;        // 150
    std::string DataDesconto;  // 174-179
    std::string Cep;           // 327-334
    std::string Mensagem;      // 352-381
    std::string Multa;         // 383-384
    std::string Parcelas;      // 709-710
  };
  // The 710-column detail of the title, numbered `sequencia`.
  std::string MontarDetalhe710(TRUViTitulo& titulo, int sequencia, const TDetalhe710& proprio);
  // The header with `conta` at 109-120.
  std::string MontarHeader400(int numeroRemessa, const std::string& conta);
  // A message record of `texto` (four lines of 80) after record `registros`.
  std::string MontarMensagem400(TRUViTitulo& titulo, int registros, const std::string& linha1,
                                const std::string& linha2, const std::string& linha3, const std::string& linha4);
};

// Pefisa (174): C6 Bank's own number, barcode and detail with the transmission code, its own
// especie codes and message record of lines 2 to 5, and a CNAB 400 return of the Bradesco shape;
// its CNAB 240 returns are read by the base's reader.
class TRUViBancoPefisa : public TRUViBancoC6 {
public:
  explicit TRUViBancoPefisa(TRUViBanco& owner);

  std::string GetLocalPagamento() override;
  // The agency digit is never asked.
  void EhObrigatorioAgenciaDV() override;
  std::string DefineEspecieDoc(TRUViTitulo& titulo) override;
  // "0", carteira, own number, a blank and the digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency "/" issuer code.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // The bank's reason text, empty for a reason none of its lists has.
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  // Lines 2 to 5 of the message, when it has more than one.
  std::string MontaInstrucoesCNAB400(TRUViTitulo& titulo, int registros) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // This layout writes no CNAB 240: rtl::Exception.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // A file of another bank or account, or without a detail line, raises rtl::Exception.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  void LerRetorno240(const TLinhasRetorno& retorno) override;
};

// Banco Fibra (224): the own number of 10 digits with its module-10 digit over agency, carteira
// and own number, CNAB 400 remittances of 400-column records with their NF-e and guarantor
// records, and CNAB 400 returns; its CNAB 240 returns are read by the base's reader. Occurrence
// codes are Pefisa's, described by the bank's own list.
class TRUViBancoFibra : public TRUViBancoClass {
public:
  explicit TRUViBancoFibra(TRUViBanco& owner);

  std::string GetLocalPagamento() override;
  // Agency (4), carteira (3) and own number (10), weighed 2 and 1 from the right, a product
  // above 9 as the sum of its digits; 10 minus the sum modulo 10, 0 for 10. Never "P".
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira (3), operation (7), own number (10) and its digit.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The bank's especie code, compared without case; any other especie as it stands.
  std::string DefineEspecieDoc(TRUViTitulo& titulo) override;
  int DefinePosicaoNossoNumeroRetorno() override;
  // Neither digit is ever asked.
  void EhObrigatorioAgenciaDV() override;
  void EhObrigatorioContaDV() override;
  // The description of the code Pefisa's table gives the kind, from this bank's list; empty for
  // a kind the table does not hold.
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  // Carteira "/" own number "-" digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency "/" account.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // This layout writes no CNAB 240: rtl::Exception.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // The detail, then its NF-e records (three to a record) and, for a guarantor with a
  // document, the guarantor record. The remittance carries no message record.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  // A file of another bank or convênio, or without a detail line, raises rtl::Exception.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

  // "0" without a fine, "2" for a fixed one, else "1".
  std::string DefineTipoMulta(TRUViTitulo& titulo);

private:
  // "110" for carteira "D", "121" for "6", else the carteira.
  std::string DefineCarteiraBoleto(TRUViTitulo& titulo);
  // "D" for carteira 110, "6" for 121, else the carteira.
  std::string DefineCodigoCarteira(TRUViTitulo& titulo);
  void GerarRegistrosNFe(TRUViTitulo& titulo, rtl::TStringList& remessa);
};

}  // namespace boleto
