// eReceita's ABRASF 2.02 provider: eight ABRASF 2 services in "nfs:<Op>Request" with
// nfs:nfseCabecMsg and nfs:nfseDadosMsg escaped ("&" first, so a text holding "&amp;" arrives
// whole); the service namespace (prefix "nfs") and the base of the SOAP action are the
// environment's NameSpace and SoapAction of the services INI, since production and
// homologation live on different hosts of the vendor. No client certificate.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_eReceita202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_eReceita202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceeReceita202 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceeReceita202(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                  const std::string& nameSpace, const std::string& soapAction);
  // The declaration of "nfs" and the action base of the environment.
  std::string MontarNameSpace() const { return "xmlns:nfs=\"" + nameSpace_ + "\""; }
  const std::string& MontarSoapAction() const { return soapAction_; }
  QV_NFSE_MEMBRO_FORMA

private:
  std::string nameSpace_;
  std::string soapAction_;
};

class TRUViNFSeProvidereReceita202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
