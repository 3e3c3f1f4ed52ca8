// Tiplan's own API: the national DPS and event request, gzipped and Base64-encoded in JSON,
// posted to the municipality's own addresses exactly as configured; the query by RPS goes to
// its address followed by the RPS number; an answer {"Message": ...} is the national error
// E9999 with that text. The services the "ServicosPadraoNacional" parameter lists go to the
// national environment.
#pragma once

#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TRUViNFSeXWebserviceTiplanAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  using TRUViNFSeXWebservicePadraoNacional::TRUViNFSeXWebservicePadraoNacional;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderTiplanAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // The national body, sent to the configured address with no path of its own.
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  // GET on the address followed by "/" and the RPS number (percent-encoded); X102 without one.
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
};

}  // namespace nfse
