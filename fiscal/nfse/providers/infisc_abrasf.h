// Infisc's ABRASF 2.01 and 2.03 providers: the operation element holding nfseCabecMsg and
// nfseDadosMsg as they are, on an envelope whose default namespace is the ABRASF service
// namespace, with an empty SOAP action; every query and the cancellation signed. 2.01 writes
// no namespace, a fixed 2.01 header and RPS identifiers "rps" + number + series; 2.03 the
// ABRASF service namespace and two-place aliquots. Both put CodigoPais in every taker address
// and mend the answers' known faults (a second opening tag standing for the closing one).
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Infisc201 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  void DefinirIDDeclaracao() override;
};

class TNFSeW_Infisc203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeR_Infisc201 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Infisc203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceInfisc201 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceInfisc201(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeXWebserviceInfisc203 : public TRUViNFSeXWebserviceInfisc201 {
public:
  using TRUViNFSeXWebserviceInfisc201::TRUViNFSeXWebserviceInfisc201;
};

class TRUViNFSeProviderInfisc201 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

class TRUViNFSeProviderInfisc203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
