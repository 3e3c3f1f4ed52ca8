// Coplan's ABRASF 2.01 provider: the ten ABRASF 2 services in the Coplan wrapper form,
// "trib:nfse_web_service.<OP>" holding "trib:<R>" with the header and the message as CDATA
// sections in "trib1:nfseCabecMsg" and "trib1:nfseDadosMsg"; the action
// "Tributarioaction/ANFSE_WEB_SERVICE.<OP>". "trib1" names the environment's service
// ("Tributario_PRODUCAO_FULL" in production, "TributarioGx16New" otherwise).
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Coplan201 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  // ResponsavelRetencao left out when the ISS is not retained.
  bool GerarXml() override;
};

class TNFSeR_Coplan201 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceCoplan201 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceCoplan201(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                bool producao);
  // The declaration of "trib1".
  std::string Namespace() const;
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;
  // Body; the first declaration removed; every CDATA marker removed; line breaks.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  bool producao_;
};

class TRUViNFSeProviderCoplan201 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
