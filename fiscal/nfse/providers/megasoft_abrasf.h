// MegaSoft's provider on the ABRASF 2 base with its 1.00 messages: single notes (GerarNfse,
// header and message in CDATA) and the query by RPS (escaped, Numero only), each in the
// standard request wrapper with prefix "ws"; dates written as date-time and a Servico group
// of its own. Its message namespace (the schema location ".../xsd/nfse_v01.xsd") is the
// member's ProXMLNameSpace / HomXMLNameSpace in the services INI, its service namespace (the
// action base and "ws") ProNameSpace / HomNameSpace.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_MegaSoft200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // Values, IssRetido, CodigoMunicipio, CodigoTributacaoMunicipio (when filled), Exigibilidade,
  // NumeroNbs, Discriminacao and InfAdicional (when filled).
  TNoXml GerarServico() override;
  // Neither the taker's contact nor the RPS status.
  TNoXml GerarContatoTomador() override;
  TNoXml GerarStatusRps() override;
};

class TNFSeR_MegaSoft200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeProviderMegaSoft200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The query by RPS is cut down to Numero inside IdentificacaoRps, then validated.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
};

}  // namespace nfse
