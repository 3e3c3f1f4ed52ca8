// Infisc's own REST API on the national layout: the national provider, except that a DPS of
// a Simples Nacional optant without ISS retention always carries pAliq (also 0), and that the
// DANFSE is fetched by GET from "/nfse/pdf/" + key.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_InfiscAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
  TNoXml GerarTributacaoMunicipal() override;
};

class TNFSeR_InfiscAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceInfiscAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  using TRUViNFSeXWebservicePadraoNacional::TRUViNFSeXWebservicePadraoNacional;
};

class TRUViNFSeProviderInfiscAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) override;
};

}  // namespace nfse
