// The Tecnos system's provider, ABRASF 2.01 in a layout of its own over ASP.NET services: the
// declaration wrapped in tcDeclaracaoPrestacaoServico (signed there on
// InfDeclaracaoPrestacaoServico), the service data in tcDadosServico, the tax burden by
// sphere, the tax-reform values and groups (property, recipient) and foreign trade; each
// request goes escaped inside a "remessa" element of one ASMX operation, with no ABRASF
// header; returned notes sit in tcCompNfse. Data and attribute versions "20.01".
//
// The ASMX namespace is the services INI's ProNameSpace / HomNameSpace, "http://tempuri.org/"
// without one; each municipality has its own hosts, plain HTTP.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Tecnos201 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // "1" + the provider's CPF/CNPJ digits + the RPS number on 16 digits.
  void DefinirIDDeclaracao() override;
  std::string ObterNameSpace() override;
  // tcDeclaracaoPrestacaoServico holding InfDeclaracaoPrestacaoServico.
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  // The base's Rps, RpsSubstituido always in it.
  TNoXml GerarRps() override;
  TNoXml GerarRpsSubstituido() override;
  // tcDadosServico: Valores with the six IBS/CBS values, then the service data.
  TNoXml GerarValores() override;
  TNoXml GerarEnderecoTomador() override;
  TNoXml GerarIntermediarioServico() override;
  TNoXml GerarIdentificacaoIntermediario() override;
  TNoXml GerarConstrucaoCivil() override;

  // IBSCBS.tpEnteGov as its code; "" for the kinds the system has no code for.
  static std::string TipoEnteGovToStr(dfe::TtpEnteGov t);

private:
  TNoXml GerarInfDeclaracaoTecnos();
  TNoXml GerarImovel(const TDadosimovel& imovel);
  TNoXml GerarDestinatario(const TDadosdaPessoa& dest);
  TNoXml GerarEnderecoNacionalDestinatario(const Tender& ender);
  TNoXml GerarEnderecoExteriorDestinatario(const Tender& ender);
  TNoXml GerarComercioExterior();
};

class TNFSeR_Tecnos201 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  // Nfse under tcCompNfse, else under the node, else the node itself; the Simples Nacional
  // flag comes inverted.
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz) override;
  void LerConstrucaoCivil(const dfe::TRUViXmlNode* no) override;
  void LerIniIBSCBSDPS(const rtl::TMemIniFile& ini, TIBSCBSDPS& ibscbs) override;
  void LerIniIBSCBSValores(const rtl::TMemIniFile& ini, Tvalorestrib& valores) override;
  void LerIniConstrucaoCivil(const rtl::TMemIniFile& ini) override;
  void LerIniServico(const rtl::TMemIniFile& ini) override;
};

class TRUViNFSeProviderTecnos201 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS

  // ` Id="1<year><CNPJ><lot on 16 digits>"`, with or without an identifier name.
  std::string MontarIdLote(const std::string& aNumeroLote) override;
  // ` Id="<CNPJ><NFS-e number on 9 digits>"`; the registration takes no part.
  std::string MontarIdCancelamento(const std::string& a, const std::string& b,
                                   const std::string& c) override;
  // Each returned note in tcCompNfse; a note missing a wrapping element is an error naming
  // it, the others still load and save.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The issuer's company name put into the query's Prestador.
  void AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void AssinarConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  // The configured municipality, and no second namespace on InfPedidoCancelamento.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                              TNFSeParamsResponse& p) override;
  // "A0000" is an alert, any other code an error.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;

  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao t) override;
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, const std::string& s) override;
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao t) override;

private:
  std::string ComRazaoSocial(const std::string& mensagem);
};

}  // namespace nfse
