// The ISSIntel system's ABRASF 1.00 provider: the messages in the ABRASF namespace's short
// form with the batch's versao attribute, the national service code, the NBS code and the
// PIS/COFINS data in the RPS, the message bare inside "urn:<operation>", messages of answers
// in lower-case items too, and an HTML error page turned into one error.
//
// The service namespace and the SOAP action base are the provider's ProNameSpace /
// HomNameSpace and ProSoapAction / HomSoapAction in the services INI.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v1_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v1_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_ISSIntel : public TNFSeW_ABRASFv1 {
public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  void DefinirOpcoes() override;
  // Aliquota always written for a Simples Nacional optant or natureza 4.
  bool GerarXml() override;
  // The base's Servico with CodigoServicoNacional and CodigoNbs after ItemListaServico.
  TNoXml GerarServico() override;
  // The base's Valores with the PIS/COFINS data at its end.
  TNoXml GerarValores() override;
};

class TNFSeR_ISSIntel : public TNFSeR_ABRASFv1 {
public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  void LerServico(const dfe::TRUViXmlNode* no) override;
  void LerValores(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeXWebserviceISSIntel : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceISSIntel(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               const std::string& nameSpace, const std::string& soapAction);
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;
  // An HTML page (its root "html"): the text of its first h1 as one error of empty code;
  // otherwise the Body decoded, blanks between tags and standard prefixes removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string nameSpace_;
  std::string soapAction_;
};

class TRUViNFSeProviderISSIntel : public TRUViNFSeProviderABRASFv1 {
public:
  using TRUViNFSeProviderABRASFv1::TRUViNFSeProviderABRASFv1;
  QV_NFSE_MEMBRO_PASSOS
  // The base's messages, then the items written with lower-case children.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* e, TNFSeWebserviceResponse& r,
                           const std::string& lista, const std::string& mensagem) override;
};

}  // namespace nfse
