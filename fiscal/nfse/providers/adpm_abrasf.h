// The ADPM system's ABRASF 2.03 provider, the plain form of an ABRASF 2 member: every RPS
// signed, the header and message escaped inside "nfse:<operation>Request" of the ABRASF
// service, the issuer's authorisation key in the "Authorization" header, and the answer
// document found escaped inside outputXML.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_ADPM203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_ADPM203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// The wrapper form: "<nfse:" + Op + "Request>" holding nfseCabecMsg and nfseDadosMsg with
// their angle brackets escaped; action ABRASF service + "/" + Op.
class TRUViNFSeXWebserviceADPM203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceADPM203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  QV_NFSE_MEMBRO_FORMA
};

class TRUViNFSeProviderADPM203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
