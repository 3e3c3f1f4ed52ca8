// SpeedGov's own REST API on the national layout: the signed DPS goes as plain XML (no gzip,
// no Base64, no JSON) to the municipality's endpoint + "/v101", the event request to the event
// URL itself; one service of its own, the situation of a submitted DPS by protocol; error
// answers as "codigo_erro" objects or arrays, or a {"Message": ...} object. The services named
// in the provider's ServicosPadraoNacional go to the national environment's URLs.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_SpeedGovAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
};

class TNFSeR_SpeedGovAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceSpeedGovAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  using TRUViNFSeXWebservicePadraoNacional::TRUViNFSeXWebservicePadraoNacional;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The national treatment; a {"Message": ...} object then becomes the national error object
  // with that text as its E9999 description.
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderSpeedGovAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // "application/xml; charset=utf-8" for the DPS, "application/json" for everything else.
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // X101 without protocol; else a GET of "/v101/protocolo/<protocol, percent-encoded>".
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  // Each message a "codigo_erro" object (mensagem, detalhes) or a "codigo" one (descricao,
  // complemento).
  void LerMensagensRetornoJson(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                               const std::string& lista) override;
};

}  // namespace nfse
