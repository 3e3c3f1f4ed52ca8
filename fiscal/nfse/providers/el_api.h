// EL's own REST API on the national layout: the national DPS writer, reader and requests,
// every address carrying "?token=" and the issuer's access key (percent-encoded); the event
// as an "evento"/"infEvento" wrapper around the national pedRegEvento, always signed on
// infEvento, numbered 001; XML answers cleaned and passed on, plain text made the national
// "E9999" error, a PDF left untouched. A successful event answer marks the note cancelled
// only for the cancellation events.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_ELAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
};

class TNFSeR_ELAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceELAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  using TRUViNFSeXWebservicePadraoNacional::TRUViNFSeXWebservicePadraoNacional;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderELAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void AssinarEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
};

}  // namespace nfse
