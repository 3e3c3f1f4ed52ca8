// Desenvolve's ABRASF 2.03 provider: six ABRASF 2 services, each request "tns:<op>" holding
// the escaped message in "xml" (no header, no SOAP action); no client certificate.
//
// The Desenvolve service namespace (prefix "tns") is the provider's ProNameSpace /
// HomNameSpace in the services INI; without it no request is sent.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Desenvolve203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Desenvolve203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceDesenvolve203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceDesenvolve203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                    const std::string& nameSpace);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;

private:
  std::string nameSpace_;
};

class TRUViNFSeProviderDesenvolve203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
