// ModernizacaoPublica's own API: of its services only the query of a note by RPS is served,
// as an ABRASF 3.02 SOAP message, every request with basic authorization from the issuer's
// web-service login. The emission prepares and signs the national DPS and is then refused by
// the client, as the vendor's service takes none.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TRUViNFSeXWebserviceModernizacaoPublicaAPIPropria : public TRUViNFSeXWebserviceMisto1 {
public:
  using TRUViNFSeXWebserviceMisto1::TRUViNFSeXWebserviceMisto1;

  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderModernizacaoPublicaAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                       TNFSeParamsResponse& p) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;
  void LerMensagensRetornoJson(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                               const std::string& lista) override;
};

}  // namespace nfse
