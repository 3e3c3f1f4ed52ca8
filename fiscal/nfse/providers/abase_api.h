// ABase's own API on the national layout: the signed DPS and the signed event request sent as
// plain XML bodies (POST "/recepcionardps", "/CancelarNfse") with the issuer's key in the
// "ApiKey" header, the lot and DPS queries as GET paths, and XML answers whose errors are
// filed both as errors and as alerts. The other services go to the national API.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_ABaseAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
};

class TNFSeR_ABaseAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceABaseAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  // `comApiKey`: the address is the vendor's, so the issuer's key may go with the request.
  TRUViNFSeXWebserviceABaseAPIPropria(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                      const std::string& method, const std::string& mimeType,
                                      bool comApiKey);

  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  // A PDF untouched; otherwise line breaks, entities, blanks, declaration and prefixes
  // cleaned, and a bare <Erro> rebuilt as one item of the Erros list.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  bool comApiKey_;
};

class TRUViNFSeProviderABaseAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  // "Erros"/"Erro": every message once by its code, and once more as an alert.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  // The service runs at the national API (the vendor's parameters send it there).
  bool NoPadraoNacional(TMetodo metodo);
};

}  // namespace nfse
