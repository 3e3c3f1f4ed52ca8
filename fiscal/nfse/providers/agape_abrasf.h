// The Agape system's ABRASF 2.00 provider: no asynchronous lot; the lot, RPS, cancellation
// and substitution signed; Discriminacao and CodigoMunicipio of the service in their second
// places; each message sent unescaped and without header inside "web:<operation>" of
// Agape's service, whose namespace is the provider's ProNameSpace / HomNameSpace.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Agape200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Agape200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceAgape200 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceAgape200(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               const std::string& nameSpace);
  TListaTextos Tags(const TOperacaoMembro& o) override;
  QV_NFSE_MEMBRO_FORMA

private:
  std::string nameSpace_;
};

class TRUViNFSeProviderAgape200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
