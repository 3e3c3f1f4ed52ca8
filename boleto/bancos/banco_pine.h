// Banco Pine (643): own number with a module-10 digit over agency, carteira and number, a free
// field that carries the last seven characters of the issuer's operation, and CNAB 400 files
// of up to four record kinds per title (detail, message, guarantor, NF-e). Pine's titles
// collected through Bradesco (TRUViBancoPineBradesco) print a Bradesco boleto (237) and keep
// Pine's files, replacing the own-number fields through the three slots of this class.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoPine : public TRUViBancoClass {
public:
  explicit TRUViBancoPine(TRUViBanco& owner);

  // "Canais eletrônicos, agências ou correspondentes bancários de todo o BRASIL"; through
  // Bradesco, "Pagável preferencialmente na Rede Bradesco ou Bradesco Expresso".
  std::string GetLocalPagamento() override;
  // Module 10 (weights 2 and 1 from the right, products above 9 summed by digit) over agency,
  // carteira and own number; 10 gives "0".
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira (3), the operation's last 7, own number (10) and its digit.
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // NossoNumero "-" digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "/" CodigoCedente.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  // The reasons of a refused entry, instruction or write-off ("05-..."); any other the code in
  // two digits and " - Outros Motivos".
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // A fine or protest more than 99 days after the due date, or a species without a code of two
  // characters, raise ERUViBoleto naming the title and the field.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A Pine (643) file; without LeCedenteRetorno its document and company code must be the
  // issuer's ("Código da Empresa do arquivo inválido <code> c:<issuer's code>").
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

  // Columns 63-89 of the detail: the own number and its digit when the client emits (else 11
  // zeros), then 16 blanks.
  virtual std::string MontarCampoNossoNumeroRemessa(TRUViTitulo& titulo);
  // Column 108 of the detail: "D" when the client emits, else "1".
  virtual std::string DefineCodigoCarteira(TRUViTitulo& titulo);
  // The own number (columns 63-72) of a return detail.
  virtual void LerNossoNumeroRetorno(std::string_view linha, TRUViTitulo& titulo);

protected:
  TRUViBancoPine(TRUViBanco& owner, const TDadosBanco& dados, bool correspondente);

private:
  bool fCorrespondente;
};

class TRUViBancoPineBradesco : public TRUViBancoPine {
public:
  explicit TRUViBancoPineBradesco(TRUViBanco& owner);

  // Module 11, weights 2 to 7 from the right, over carteira and own number: "P" for remainder
  // 1, "0" for 0, else 11 − remainder.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // Agency (4), carteira (2), own number (11), the account's last 7 and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // Carteira "/" NossoNumero "-" digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" Conta "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // 11 zeros, the own number and digit in 13 (zeros when the bank emits) and 3 blanks.
  std::string MontarCampoNossoNumeroRemessa(TRUViTitulo& titulo) override;
  // "4" when the client emits, else "7".
  std::string DefineCodigoCarteira(TRUViTitulo& titulo) override;
  // Pine's own number, then Bradesco's from columns 95-105.
  void LerNossoNumeroRetorno(std::string_view linha, TRUViTitulo& titulo) override;
};

// The Bradesco-shaped fields that Pine on Bradesco and Rendimento share: the free field of the
// agency (4), carteira, own number, the account's last 7 and "0"; "carteira/own number-digit";
// "agency-digit/account-digit".
std::string CampoLivreBradesco(const TRUViCedente& cedente, TRUViTitulo& titulo);
std::string NossoNumeroBradesco(TRUViTitulo& titulo, const std::string& digito);
std::string CodigoCedenteBradesco(const TRUViCedente& cedente);

}  // namespace boleto
