// The AEG system's ABRASF 2.02 provider: nothing signed and no client certificate; each
// message's root rewritten with the access and authorisation keys in a Seguranca block of
// MetodoInfo, sent escaped alone (no header) inside "urn:<operation>"; every Resultado of an
// answer is an error.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_AEG202 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_AEG202 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceAEG202 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceAEG202(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  TListaTextos Tags(const TOperacaoMembro& o) override;
  QV_NFSE_MEMBRO_FORMA
};

class TRUViNFSeProviderAEG202 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The base's validation, then the message's root rewritten for the service (the range
  // query's ConsultarNfseFaixaEnvio as ConsultarNfsePorFaixaEnvio) holding its content and
  // MetodoInfo with the keys (escaped) and the version.
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  // Every "Resultado" child: an error of its ResultadoCodigo and ResultadoErro.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;
};

}  // namespace nfse
