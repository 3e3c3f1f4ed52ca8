// RLZ's ABRASF 2.03 provider: the ABRASF 2 messages, RPS and batch signed, each service in
// "nfse:<Operation>Request" holding nfseCabecMsg and nfseDadosMsg escaped ("&" first), the
// ABRASF SOAP action, the answer escaped under "outputXML". No client certificate on the
// connection. Rates with two decimals, four with the parameter Aliquota4Casas.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_RLZ203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_RLZ203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceRLZ203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceRLZ203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  QV_NFSE_MEMBRO_FORMA
};

class TRUViNFSeProviderRLZ203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
