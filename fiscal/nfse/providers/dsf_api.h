// DSF's own REST API on the national layout: the national DPS gzipped in Base64 as
// {"dpsXmlGZipB64":...} to "/dps" (as the UTF-8 bytes its declaration names), events as the
// national provider sends them; answer messages under the caller's list, "erros" and "erro"
// (errors) and "Alertas"/"alertas", an item with "Codigo"/"Descricao"/"Complemento" or
// "codigo"/"mensagem"/"complemento".
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_provider.h"

namespace nfse {

class TNFSeW_DSFAPIPropria : public TNFSeW_PadraoNacional {
public:
  using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;
};

class TNFSeR_DSFAPIPropria : public TNFSeR_PadraoNacional {
public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;
};

class TRUViNFSeXWebserviceDSFAPIPropria : public TRUViNFSeXWebservicePadraoNacional {
public:
  using TRUViNFSeXWebservicePadraoNacional::TRUViNFSeXWebservicePadraoNacional;
};

class TRUViNFSeProviderDSFAPIPropria : public TRUViNFSeProviderPadraoNacional {
public:
  using TRUViNFSeProviderPadraoNacional::TRUViNFSeProviderPadraoNacional;

  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string TratarMsgEnvio(const std::string& msg, TMetodo metodo) override;
  void LerMensagensRetornoJson(const rtl::TJson& json, TNFSeWebserviceResponse& r,
                               const std::string& lista) override;
};

}  // namespace nfse
