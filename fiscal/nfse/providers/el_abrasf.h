// EL's ABRASF 2.04 provider: the ten ABRASF 2 services in "nfse:<Op>" holding
// "nfse:<Op>Request" with nfseCabecMsg and nfseDadosMsg in CDATA sections, the SOAP action
// the ABRASF service namespace + "/" + operation; RPS and lot signed, TomadorServico, two-place
// aliquots, and a Servico group of EL's order (each element once; CodigoMunicipio as given).
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_EL204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  TNoXml GerarServico() override;
};

class TNFSeR_EL204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceEL204 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceEL204(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  QV_NFSE_MEMBRO_FORMA
};

class TRUViNFSeProviderEL204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
