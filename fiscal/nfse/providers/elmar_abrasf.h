// Elmar's ABRASF 2.02 provider over REST. The emission posts a bare <LoteRps> of the signed
// RPS as XML to URL + "/" + WSUser + "/api/Rps/Xml/" + the CNPJ's digits +
// "?tipoRetorno=abrasf" (segments percent-encoded), with the AppKey and Bearer headers; its
// answer is read as ABRASF 2. The other services post "nfse:<Op>Request" (the prefix declared
// on it) holding the escaped header and message to the service's own URL. Bodies go as UTF-8.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"

namespace nfse {

class TNFSeW_Elmar202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_Elmar202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceElmar202 : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                    const std::string& aMSG) override;
  std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                           const std::string& aMSG) override;
  std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                         const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // "AppKey", "Authorization: Bearer ..." and "Accept: */*" only.
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  // The message as it is (UTF-8): the lot carries no declaration naming another encoding.
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
  // Entities decoded (every "&" escaped again); the declaration stays.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Lote(const std::string& aMSG);
  std::string Consulta(const char* operacao, const char* resposta, const std::string& aCabecalho,
                       const std::string& aMSG);
};

class TRUViNFSeProviderElmar202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // X002, X003; the signed RPS in a bare LoteRps, and the emission's path.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
};

}  // namespace nfse
