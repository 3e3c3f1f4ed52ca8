// Digifred's ABRASF 2.00 provider: the ten ABRASF 2 services in the ADPM form with the prefix
// "ns2" (element "ns2:<Op>Request", the ABRASF service namespace, the action that namespace,
// "/" and the operation); emission date and competence written with the time.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Digifred200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Digifred200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceDigifred200 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceDigifred200(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  QV_NFSE_MEMBRO_FORMA
};

class TRUViNFSeProviderDigifred200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
