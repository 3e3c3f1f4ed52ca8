// Fisco's ABRASF 2.03 provider: SOAP 1.2 with the action in the content type, each message in
// CDATA inside "nfse:<op>"/"nfse:xml", answer dates as day/month/year, and the ABRASF default
// namespace taken out of the message after it was validated (the service takes it bare).
// The service address (production ".../wsnfseabrasf/ServicosNFSEAbrasf.asmx/", homologation
// ".../ServicosNFSEAbrasfHomologacao.asmx/") is the member's ProNameSpace / HomNameSpace in the
// services INI: the action is that address followed by the operation, the envelope's "nfse"
// the address without its final "/".
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Fisco203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

// The five dates of the answers in the "DD/MM/YYYY" form; an empty element gives zero.
class TNFSeR_Fisco203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  rtl::TDateTime LerDataHoraConfirmacao(const dfe::TRUViXmlNode* no) override;
  rtl::TDateTime LerDataHoraInfConfirmacao(const dfe::TRUViXmlNode* no) override;
  rtl::TDateTime LerDataEmissao(const dfe::TRUViXmlNode* no) override;
  rtl::TDateTime LerDataEmissaoRps(const dfe::TRUViXmlNode* no) override;
  rtl::TDateTime LerCompetencia(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderFisco203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The base validation, then every " xmlns=<ABRASF namespace>" removed from the message.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
};

}  // namespace nfse
