// Uniprime (099): the own number of carteira and 11 digits with Bradesco's digit ("P" for a
// remainder of 1), the barcode of agency, carteira, own number and account, the CNAB 400
// remittance with its message records, CNAB 400 and CNAB 240 returns, and Bradesco's reason
// texts with Uniprime's own rows. CNAB 240 remittances are the base's generic ones.
#pragma once

#include <span>
#include <string>

#include "boleto/banco_class.h"

namespace boleto {

class TRUViBancoUniprime : public TRUViBancoClass {
public:
  explicit TRUViBancoUniprime(TRUViBanco& owner);

  // Weights 2 to 7 over carteira and own number: "P" for a remainder of 1, "0" for 0.
  std::string CalcularDigitoVerificador(TRUViTitulo& titulo) override;
  // "09/00000012345-8".
  std::string MontarCampoNossoNumero(TRUViTitulo& titulo) override;
  // Agencia "-" AgenciaDigito "/" Conta "-" ContaDigito.
  std::string MontarCampoCodigoCedente(TRUViTitulo& titulo) override;
  // Agency (4), carteira, own number, the account's last 7 and "0".
  std::string DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) override;

  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) override;
  using TRUViBancoClass::CodMotivoRejeicaoToDescricao;
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) override;

  void GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) override;
  // The detail and, for a message of two lines or more, its message record. A movement without a
  // Uniprime code, protest days that do not fit, an account digit of more than one character
  // raise ERUViBoleto naming the title.
  void GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) override;
  void GerarRegistroTrailler400(rtl::TStringList& remessa) override;
  // Without LeCedenteRetorno the agency and account (rtl::Exception) and the company code
  // ("Código da Empresa do arquivo inválido") must be the issuer's; with it the issuer takes them.
  void LerRetorno400(const TLinhasRetorno& retorno) override;
  // Without LeCedenteRetorno the document must be the issuer's ("CNPJ\CPF do arquivo inválido");
  // with it the issuer takes name, document and agreement. One title per segment T, the other
  // segments of its record filling it. The own-number size is the layout's again afterwards.
  void LerRetorno240(const TLinhasRetorno& retorno) override;
  std::span<const TRegistroCnab> RegistrosCnab() const override;

private:
  std::string DigitoRemessa(TRUViTitulo& titulo);
};

}  // namespace boleto
