// GovDigital's ABRASF 2.00 provider, a member of the ABRASF 2 family (the standard request
// wrapper for the ten services): its Servico ends with the place and country of the service,
// the NBS code, the operation indicator and the tax-reform classification codes, its Valores
// with the PIS/COFINS situation and retention type when either value is set, and its
// cancellation names the code "CMotivo" and the motive "XMotivo".
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/providers/abrasf2_familia.h"

namespace nfse {

class TNFSeW_GovDigital200 : public TNFSeW_ABRASF2Familia {
public:
  using TNFSeW_ABRASF2Familia::TNFSeW_ABRASF2Familia;
  TNoXml GerarServico() override;
  TNoXml GerarValores() override;
};

class TRUViNFSeProviderGovDigital200 : public TRUViNFSeProviderABRASF2Familia {
public:
  explicit TRUViNFSeProviderGovDigital200(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF2Familia(owner, "GovDigital200") {}
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
};

}  // namespace nfse
