// The Citta system's ABRASF 2.03 provider (own-API switch off): nothing signed, the RPS
// identified on its Rps element, the message itself as the SOAP body without the ABRASF
// default namespace, its root renamed into the service's "nfse:" operation and each RPS of a
// lot as "rps"; the cleaned body is the answer. The ISS-retained indicator reads "0" as normal.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Citta203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Citta203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceCitta203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceCitta203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  TListaTextos Tags(const TOperacaoMembro& o) override;
  QV_NFSE_MEMBRO_FORMA
};

class TRUViNFSeProviderCitta203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // After the base's validation: the ABRASF default namespace removed and the root renamed.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  // "1" retained, "0" normal, "2" substitution, "" none; another: retained, ok false.
  TnfseSituacaoTributaria StrToSituacaoTributaria(bool& ok, const std::string& s) override;
};

}  // namespace nfse
