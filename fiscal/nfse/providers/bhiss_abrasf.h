// The BHISS system's ABRASF 1.00 provider: the ABRASF 1 messages in the ABRASF 2 data
// namespace; besides the asynchronous lot, up to three RPS in one signed LoteRps of
// GerarNfseEnvio (unit mode) whose answer carries the notes; the NFS-e query by number range;
// line breaks as "|"; header and message in CDATA sections of "ws:<operation>Request".
//
// The BHISS service namespace is the provider's ProNameSpace / HomNameSpace in the services
// INI.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/ciga_abrasf.h"

namespace nfse {

class TNFSeW_BHISS : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
};

class TNFSeR_BHISS : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  // The base's, then every "&>" read as a blank.
  std::string NormatizarXml(const std::string& xml) override;
};

class TRUViNFSeXWebserviceBHISS : public TRUViNFSeXWebserviceCDATA {
public:
  TRUViNFSeXWebserviceBHISS(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                            const std::string& nameSpace);
};

class TRUViNFSeProviderBHISS : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // Unit mode: X002, X003 (at most NumMaxRpsGerar), then the GerarNfseEnvio lot; the other
  // modes as the base.
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  // Unit mode: the messages, date, protocol, code; X202 without ListaNfse, X203 without
  // CompNfse; each note loaded into the note of its RPS (or a new one) and saved.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // By number or range only (X001 otherwise); X105 without the initial number.
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
};

}  // namespace nfse
