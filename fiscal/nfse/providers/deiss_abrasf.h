// DeISS's ABRASF 2.03 provider: the ten ABRASF 2 services in "tns:<Op>Request" with
// nfseCabecMsg and nfseDadosMsg escaped; the service namespace (prefix "tns") and the base of
// the SOAP action are the municipality's NameSpace and SoapAction of the services INI for the
// environment. ValorIss is left out when the ISS is not retained and is due where the
// provider is established.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_DeISS203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // The ValorIss occurrence, then the ABRASF 2 document.
  bool GerarXml() override;
};

class TNFSeR_DeISS203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceDeISS203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceDeISS203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               const std::string& nameSpace, const std::string& soapAction);
  // The declaration of "tns" and the action base.
  std::string Namespace() const { return "xmlns:tns=\"" + nameSpace_ + "\""; }
  const std::string& SoapAction() const { return soapAction_; }
  QV_NFSE_MEMBRO_FORMA

private:
  std::string nameSpace_;
  std::string soapAction_;
};

class TRUViNFSeProviderDeISS203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
