// The ABase system's ABRASF 2.01 provider (own-API switch off): an asynchronous lot, the lot
// and RPS queries and the cancellation, each "nfs:<operation>" of ABase's service holding
// nfs:nfseCabecMsg and nfs:nfseDadosMsg escaped; no client certificate. The RPS query answer
// reads a cancelled note's date from its own confirmation.
//
// ABase's service namespace is the provider's ProNameSpace / HomNameSpace and its data
// namespace ProXMLNameSpace / HomXMLNameSpace in the services INI.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_ABase201 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_ABase201 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceABase201 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceABase201(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               const std::string& nameSpace);
  TListaTextos Tags(const TOperacaoMembro& o) override;
  QV_NFSE_MEMBRO_FORMA

private:
  std::string nameSpace_;
};

class TRUViNFSeProviderABase201 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // X201, the messages, X203 without CompNfse or Nfse; a cancellation's own confirmation
  // (DataCanc, "Nota Cancelada"), the note of the NFS-e number or of the RPS directly under
  // InfNfse loaded and saved.
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
};

}  // namespace nfse
