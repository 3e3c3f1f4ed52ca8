// Libre's ABRASF 2.04 provider: asynchronous batches without version attribute, Id attributes
// or signatures, the messages in the ABRASF 1.00 namespace, escaped inside "nfse:<Op>"/"xml"
// with the environment's ProNameSpace / HomNameSpace of the services INI as "nfse"; its error
// answer (ErroWebServiceResposta with CodigoErro and MensagemErro) read as an ABRASF message,
// and the provider identified from "Prestador" only.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Libre204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

// The name, trade name, address and contact from "PrestadorServico"; the document and the
// municipal registration from "Prestador" (never from IdentificacaoPrestador).
class TNFSeR_Libre204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  void LerPrestadorServico(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderLibre204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // An error answer with an empty message list rebuilt as the ABRASF list of its code and
  // message, then the base's reading.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
};

}  // namespace nfse
