// ISSPortoVelho's ABRASF 2.00 provider, a member of the ABRASF 2 family (the standard request
// wrapper for the ten services, answers decoded and without their declaration): each RPS, the
// batch, the cancellation and the RPS of the single note and of the substitution are signed;
// RegimeEspecialTributacao is always written, in the municipality's own codes (no "5").
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/providers/abrasf2_familia.h"

namespace nfse {

class TNFSeW_ISSPortoVelho200 : public TNFSeW_ABRASF2Familia {
public:
  using TNFSeW_ABRASF2Familia::TNFSeW_ABRASF2Familia;
  void DefinirOpcoes() override;
};

class TRUViNFSeProviderISSPortoVelho200 : public TRUViNFSeProviderABRASF2Familia {
public:
  explicit TRUViNFSeProviderISSPortoVelho200(TRUViNFSeX* owner)
      : TRUViNFSeProviderABRASF2Familia(owner, "ISSPortoVelho200") {}
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao t) override;
  // A code not in the table is retNenhum with `ok` false.
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok,
                                                              const std::string& s) override;
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao t) override;
};

}  // namespace nfse
