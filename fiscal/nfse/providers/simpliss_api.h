// SimplISS's own API on the national layout: the DPS (its series zero-padded to five digits)
// and the event request of the national base posted to the vendor's REST service, the
// services the services INI names going to the national API. Answers: a PDF as it came, JSON
// as JSON, XML kept as XML, and any other text the national error object "E9999". An event
// answer marks the note cancelled only for a cancellation event.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_SimplISSAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  void DefinirOpcoes() override;
};

class TRUViNFSeXWebserviceSimplISSAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  using TRUViNFSeXWebservicePadraoNacional::TRUViNFSeXWebservicePadraoNacional;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeProviderSimplISSAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  // X004 without the NFS-e key; the rejections' cMotivo and xMotivo inside infRej.
  void PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) override;
  // Sucesso without errors; SucessoCanc and "Nota Cancelada" only for a cancellation.
  void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) override;
};

}  // namespace nfse
