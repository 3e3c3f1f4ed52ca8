// ISSJoinville's ABRASF 2.04 provider: asynchronous batches only (batch, batch query, query by
// RPS, cancellation), each message sent bare as the SOAP body under the municipality's host,
// schema folders per environment, and a batch query answer read by its own rule (the root's
// situation and messages, then the notes of ListaNfse). The production and homologation
// hosts are the member's ProNameSpace / HomNameSpace in the services INI: the messages take
// "http://<host>" as their namespace, the envelope and the action "https://<host>/".
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_ISSJoinville204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_ISSJoinville204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeProviderISSJoinville204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The base folder, then "Homologacao" or "Producao" by ConfigGeral.Ambiente.
  std::string GetSchemaPath() override;
  // X201 empty; the root's situation and lot messages; X202 without ListaNfse; its messages;
  // X203 without CompNfse; each CompNfse into the note of its RPS number, else of its NFS-e
  // number, else a new note (Situacao "4"); X999 for any failure on the way.
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
};

}  // namespace nfse
