// Digifred's own API on the national layout: each note sent unsigned as a whole NFS-e
// document without tpAmb and with empty identifiers, in a CDATA section inside the vendor's
// SOAP operations of one parameter ("tns:param"); the event inside an "evento" document to
// the cancellation or substitution operation; XML answers that may carry the NFS-e and the
// national environment's JSON answer. The queries go bare to the national API.
#pragma once

#include "fiscal/nfse/providers/api_propria_internal.h"
#include "fiscal/nfse/providers/dbseller_api.h"

namespace nfse {

class TNFSeW_DigifredAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  bool GerarXml() override;
};

class TNFSeR_DigifredAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceDigifredAPIPropria : public TRUViNFSeXWebserviceSoap11APIPropria {
public:
  using TRUViNFSeXWebserviceSoap11APIPropria::TRUViNFSeXWebserviceSoap11APIPropria;

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string EnviarEvento(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Operacao(const std::string& operacao, const std::string& aMSG);
};

class TRUViNFSeProviderDigifredAPIPropria : public TRUViNFSeProviderDBSellerAPIPropria {
public:
  using TRUViNFSeProviderDBSellerAPIPropria::TRUViNFSeProviderDBSellerAPIPropria;

  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;

protected:
  bool SoErroWebServiceSemLista() const override { return false; }
};

}  // namespace nfse
