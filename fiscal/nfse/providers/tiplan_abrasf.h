// The Tiplan system's ABRASF providers. 1.00 sends the ABRASF 1 messages escaped in the
// "inputXML" of a request element in Tiplan's namespace (the services INI's ProNameSpace /
// HomNameSpace, ending in "/"), the action that namespace followed by the operation. 2.03
// sends the ABRASF 2.03 messages in the standard nfseCabecMsg / nfseDadosMsg form, up to three
// RPS per GerarNfse, with the PIS/COFINS situation in Valores and its own IBSCBS group in
// Servico. The own API is tiplan_api.h.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// ---- 1.00 ------------------------------------------------------------------------------------

class TNFSeW_Tiplan : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  // The service item unformatted, whatever the parameters say.
  void DefinirOpcoes() override;
};

class TNFSeR_Tiplan : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TRUViNFSeProviderTiplan : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
};

// ---- 2.03 ------------------------------------------------------------------------------------

class TNFSeW_Tiplan203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  std::string ObterNameSpace() override;
  // The ABRASF 2 group, then the PIS/COFINS situation and aliquots unless the federal CST is
  // none, 00, 08 or 09.
  TNoXml GerarValores() override;
  // The ABRASF 2 group with CodigoNbs in digits, no TpImunidade and the IBSCBS group.
  TNoXml GerarServico() override;

private:
  TNoXml GerarIBSCBSTiplan();
};

class TNFSeR_Tiplan203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeProviderTiplan203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
