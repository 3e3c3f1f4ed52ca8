// TaxTecnologia's 2.04 provider: VersaTecnologia's 2.04 writer groups, client, cancellation and
// retention codes (versatecnologia_abrasf.h), its messages in the environment's message
// namespace (ProXMLNameSpace / HomXMLNameSpace) and its schemas under the municipality's
// "Producao" or "Homologacao" folder.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/providers/versatecnologia_abrasf.h"

namespace nfse {

class TNFSeW_TaxTecnologia204 : public TNFSeW_TaxVersa204<TNFSeW_ABRASFv2> {
public:
  using TNFSeW_TaxVersa204<TNFSeW_ABRASFv2>::TNFSeW_TaxVersa204;
};

class TNFSeR_TaxTecnologia204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceTaxTecnologia204 : public TRUViNFSeXWebserviceVersaTecnologia200 {
public:
  using TRUViNFSeXWebserviceVersaTecnologia200::TRUViNFSeXWebserviceVersaTecnologia200;
};

class TRUViNFSeProviderTaxTecnologia204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // Bare InfPedidoCancelamento in the component's municipality, unsigned.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  std::string GetSchemaPath() override;
  QV_NFSE_RETENCAO_TAXVERSA
};

}  // namespace nfse
