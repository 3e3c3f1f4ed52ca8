// Etherium's ABRASF 2.03 and 2.04 providers. 2.03: the operation element in the .NET default
// namespace holding nfseCabecMsg and nfseDadosMsg escaped, answers under "<Op>Result", dates
// of the answers month first. 2.04: "ws:<Op>" holding "xml" escaped, the namespace and SOAP
// action base being the environment's NameSpace of the services INI ("#" + operation);
// TomadorServico, no taker CodigoPais nor CodigoNbs, a final cNBS in Servico and the IBS/CBS
// group at the end of the declaration. Both escape "&" before "<" and ">".
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_Etherium203 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
};

class TNFSeW_Etherium204 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  TNoXml GerarInfDeclaracaoPrestacaoServico() override;
  TNoXml GerarServico() override;
};

class TNFSeR_Etherium203 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TNFSeR_Etherium204 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TRUViNFSeXWebserviceEtherium203 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceEtherium203(TRUViNFSeX& owner, TMetodo metodo, const std::string& url);
  QV_NFSE_MEMBRO_FORMA
  // "<Op>Result", then the answer element of the table.
  TListaTextos Tags(const TOperacaoMembro& o) override;
  // The base clean-up, then the synchronous answer renamed after its second tag.
  std::string TratarXmlRetornado(const std::string& aXML) override;
};

class TRUViNFSeXWebserviceEtherium204 : public TRUViNFSeXWebserviceMembro {
public:
  TRUViNFSeXWebserviceEtherium204(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                  const std::string& nameSpace);
  const std::string& MontarURL() const { return url_; }
  std::string MontarNameSpace() const { return "xmlns:ws=\"" + url_ + "\""; }
  std::string MontarSoapAction() const { return url_ + "#"; }
  QV_NFSE_MEMBRO_FORMA
  TListaTextos Tags(const TOperacaoMembro& o) override;

private:
  std::string url_;
};

class TRUViNFSeProviderEtherium203 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

class TRUViNFSeProviderEtherium204 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
};

}  // namespace nfse
