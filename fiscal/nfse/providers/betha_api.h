// Betha's own API on the national layout: the signed DPS, every element prefixed "dps",
// re-wrapped in the vendor's SOAP 1.1 operation "RecepcionarDpsEnvio"; the event inside an
// "evt:evento" document sent to the cancellation or substitution operation; a status query
// of a received DPS or event. The vendor's namespaces come from the services INI
// (ProNameSpace/HomNameSpace: the vendor's address, to which "/e-nota-dps" and
// "/e-nota-dps-service/" are appended). The queries go to the national API.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"
#include "fiscal/nfse/providers/api_propria_internal.h"

namespace nfse {

// The national DPS with the prefix "dps", no indFinal, and tribMun in the vendor's order.
class TNFSeW_BethaAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  void DefinirOpcoes() override;
  TNoXml GerarTributacaoMunicipal() override;
  // The vendor's DPS namespace, so that the DPS is signed in the namespace it travels in;
  // the national one while it is not known.
  std::string NameSpaceDPS() override;
  std::string NameSpaceBetha;
};

class TNFSeR_BethaAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceBethaAPIPropria : public TRUViNFSeXWebserviceSoap11APIPropria {
public:
  TRUViNFSeXWebserviceBethaAPIPropria(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                      const std::string& method, const std::string& mimeType,
                                      std::string nsDps, std::string nsServico);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string EnviarEvento(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string nsDps_, nsServico_;
};

class TRUViNFSeProviderBethaAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::string GetSchemaPath() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;

  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void AssinarEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;
};

}  // namespace nfse
