// The Tinus system's providers. 1.00 and 1.01 speak ABRASF 1 in Tinus's own namespace (the
// services INI's ProNameSpace, its homologation twin on the "www2" host the HomNameSpace),
// each message raw inside "tin:<operation>" of one endpoint per service; 1.00 renames each
// message's root to "Arg" after signing, and in homologation the production host inside a
// message becomes the homologation host. 1.02 is the same form on the ABRASF namespace.
// 2.03 sends the ABRASF 2.03 messages bare as the SOAP body, and answers with notes in the
// national layout (Nfse/infNFSe with the DPS inside) in the ABRASF envelope (ListaNfse,
// CompNfse); its notes are read, and their INI forms read, as national documents.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

// ---- 1.00, 1.01 and 1.02 ---------------------------------------------------------------------

class TNFSeW_Tinus : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  // The aliquot divided by 100 unless "NaoDividir100"; ValorIss always.
  void DefinirOpcoes() override;
  // A Simples Nacional issuer sends the aliquot always and never ValorIss.
  bool GerarXml() override;
};

class TNFSeR_Tinus : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TRUViNFSeProviderTinus : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // After the schema check: the homologation host in place of the production one in
  // homologation; for 1.00 the message's root named "Arg".
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
};

class TRUViNFSeProviderTinus102 : public TRUViNFSeProviderTinus {
public:
  using TRUViNFSeProviderTinus::TRUViNFSeProviderTinus;
  // Tinus's, on the ABRASF namespace and its schema.
  void DefinirConfiguracao() override;
};

// ---- 2.03 ------------------------------------------------------------------------------------

class TNFSeW_Tinus203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  // Discriminacao and CodigoMunicipio after CodigoServicoNacional; CodigoNbs always.
  void DefinirOpcoes() override;
  // The base's, then the note's IBS/CBS group when it names a place of incidence.
  bool GerarXml() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarValores() override;
};

// The national reader; the INI's RPS form also reads the note's IBS/CBS data.
class TNFSeR_Tinus203 : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
  bool LerIni() override;
};

class TRUViNFSeProviderTinus203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS

  // The ABRASF 2 request with the national fields ADNChave, ADNCodMotivo and ADNMotivo.
  void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r, TNFSeParamsResponse& p) override;
  // The answers' notes in the national layout; a CompNfse missing a wrapping element is an
  // error naming it, the other notes still load and save.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // One summary per note.
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
};

}  // namespace nfse
