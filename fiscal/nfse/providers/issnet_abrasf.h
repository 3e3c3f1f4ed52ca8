// The ISSNet system's ABRASF providers: the 1.00 form (ISSNet's own schema namespaces with the
// types under "tc", a CpfCnpj group around the issuer's Cnpj, the cancellation under
// p1:CancelarNfseEnvio, the message escaped inside an "xml" element) and the 2.04 form (the
// queries inside a "Pedido" group, the link query, raw header and message elements).
//
// The namespace root of the 1.00 form (scheme and host of the ISSNet system) is the
// provider's ProNameSpace / HomNameSpace in the services INI.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace nfse {

// ---- 1.00 ----------------------------------------------------------------------------------

class TNFSeW_ISSNet : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // "Prestador" with the CpfCnpj group.
  TNoXml GerarPrestador() override;
  // "MunicipioPrestacaoServico".
  TNoXml GerarMunicipioPrestacao() override;
  // "Cidade" and "Estado"; never a country.
  std::array<TNoXml, 3> GerarCodigoMunicipioUF() override;
};

class TNFSeR_ISSNet : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  std::string NormatizarXml(const std::string& xml) override;
};

class TRUViNFSeXWebserviceISSNet : public TRUViNFSeXWebserviceSoap11 {
public:
  // `raiz`: the namespace root R of the service.
  TRUViNFSeXWebserviceISSNet(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& raiz);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& msg,
                     const std::string& resposta);
  std::string raiz_;
};

class TRUViNFSeProviderISSNet : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // The cancellation is not judged by its schema; the others by the base.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;

  // The base's messages with the issuer's tc:Cnpj inside a tc:CpfCnpj group, before signing.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& r,
                                     TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) override;
  // The whole p1:CancelarNfseEnvio with its three declarations, so that signing Pedido
  // covers the message as sent.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;

  const std::string& NameSpaceCanc() const { return fpNameSpaceCanc_; }

private:
  std::string fpNameSpaceCanc_;
};

// The first "<tc:Cnpj>" up to the first later "<tc:InscricaoMunicipal>" put inside
// "<tc:CpfCnpj>"; unchanged without both.
std::string AgruparCpfCnpjISSNet(const std::string& xml);

// The link query's checks of ISSNet (issuer CNPJ and registration, a selection, the RPS's
// series and type, the page), shared by the 2.04 and own-API providers; false, with the
// error added, when one fails.
struct TEmitenteConfNFSe;
struct TNFSeConsultaLinkNFSeResponse;
bool VerificarConsultaLinkISSNet(const TEmitenteConfNFSe& e, TNFSeConsultaLinkNFSeResponse& r);
// The link answer of ISSNet: "ListaLinks" with one "Links" per NFS-e, each read by the names
// of its layout (the NFS-e number inside "IdentificacaoNfse", the RPS group and its number
// and series).
struct TNomesLinkISSNet {
  const char* numeroNota;
  const char* grupoRps;
  const char* numeroRps;
  const char* serieRps;
};
void LerLinksISSNet(TNFSeConsultaLinkNFSeResponse& r, const TNomesLinkISSNet& nomes,
                    const std::function<void(const dfe::TRUViXmlNode*)>& lerMensagens);

// ---- 2.04 ----------------------------------------------------------------------------------

class TNFSeW_ISSNet204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  bool GerarXml() override;
  void DefinirOpcoes() override;
};

class TNFSeR_ISSNet204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  std::string NormatizarXml(const std::string& xml) override;
};

class TRUViNFSeXWebserviceISSNet204 : public TRUViNFSeXWebserviceSoap11 {
public:
  using TRUViNFSeXWebserviceSoap11::TRUViNFSeXWebserviceSoap11;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;
  std::string ConsultarLinkNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& cabecalho, const std::string& operacao,
                     const std::string& msg, const std::string& resposta);
};

class TRUViNFSeProviderISSNet204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                    TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                         TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r,
                                                TNFSeParamsResponse& p) override;
  void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                              TNFSeParamsResponse& p) override;
  // X130, X129, X108, X103, X104, X132; then the ConsultarUrlNfseEnvio request.
  void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r,
                                     TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& r) override;
  // In homologation the municipality is always 5002704.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao t) override;

private:
  std::string Identificacao() const;
};

}  // namespace nfse
