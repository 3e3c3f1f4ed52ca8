// Banco Safra (422): own number of 9 digits, the free field with agency, account and own
// number, the occurrence, movement and rejection tables (one form for both layouts), and the
// CNAB 240 and 400 records and readers.
#pragma once

#include <string>

#include "boleto/banco_class.h"
#include "platform/rtl/currency.h"

namespace boleto {

class TRUViBancoSafra : public TRUViBancoClass {
public:
  explicit TRUViBancoSafra(TRUViBanco& owner);

  // Module 11 (weights 2 to 9) of the own number: remainder 0 gives "1", 1 gives "0".
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;
  // The own number of 9 digits, without a check digit.
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agency (5), " / ", account (8) and its digit (1).
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  // The header starts the batch: the sequence, counts and sums go back to zero.
  std::string GerarRegistroHeader240(int numeroRemessa) override;
  // P for every title, Q and R for a registration. Applies the protest rule to the title's
  // Instrucao1 first; an especie outside the bank's codes raises rtl::Exception.
  std::string GerarRegistroTransacao240(TRUViTitulo& titulo) override;
  // The batch trailer with the count and sum of each portfolio, and the file trailer.
  std::string GerarRegistroTrailler240(rtl::TStringList& remessa) override;
  // The header starts the CNAB 400 count and total of this object.
  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // A file of another bank, an issuer document other than the issuer's or (CNAB 400) another
  // company code raise rtl::Exception, unless LeCedenteRetorno takes the file's issuer.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  std::string Agencia();
  std::string Conta();
  std::string ContaDigito();
  std::string NossoNumero(TRUViTitulo& titulo);
  // The issuer's agency filled with zeros on the right to 5, as the CNAB 240 records write it.
  std::string AgenciaCnab240();
  // The remittance number as the CNAB 400 records hold it: its last three digits.
  std::string NumeroRemessa400() const;

  int FNumeroRemessa = 0;
  // CNAB 240: title records since the header, and the titles and their value by portfolio.
  int FSequencia = 0;
  int FQuantidadeCobrancaSimples = 0;
  int FQuantidadeCobrancaVinculada = 0;
  int FQuantidadeCobrancaCaucionada = 0;
  int FQuantidadeCobrancaDescontada = 0;
  rtl::Currency FValorCobrancaSimples;
  rtl::Currency FValorCobrancaVinculada;
  rtl::Currency FValorCobrancaCaucionada;
  rtl::Currency FValorCobrancaDescontada;
  // CNAB 400: the titles and their value since the header, kept per object so that two
  // remittances do not share them.
  rtl::Currency ValorTotalRemessa400;
  int QuantidadeTitulosRemessa400 = 0;
};

}  // namespace boleto
