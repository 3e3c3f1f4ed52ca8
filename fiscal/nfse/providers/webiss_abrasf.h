// WebISS 1.00 on the ABRASF 1 base: the messages in the vendor's "http://www.abrasf.org.br/nfse"
// namespace, each service one .NET operation (under the vendor's service namespace, the
// member's ProNameSpace / HomNameSpace in the services INI, "http://tempuri.org/" when none)
// holding the header in "cabec" and the message in "msg", both escaped. WebISS 2.02 is a row
// of the ABRASF 2 envelopes (abrasf_envelopes.h).
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// The ABRASF 1 options with aliquots divided by 100 (kept without "NaoDividir100:"), item
// codes unformatted and Aliquota always written.
class TNFSeW_WebISS : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
};

class TNFSeR_WebISS : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TRUViNFSeProviderWebISS : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
};

// The .NET default namespace WebISS 1.00 takes when the services INI names none.
inline constexpr const char* kNsWebISSPadrao = "http://tempuri.org/";

}  // namespace nfse
