// CTAConsult: one note per request as a flat "nfse" document, sent inside a "nfseLote"
// through the SOAP 1.1 operation "executar" (arg0 the escaped header, arg1 the escaped
// document), authenticated by the token of WSChaveAutoriz; municipalities travel as TOM
// codes. Emission and cancellation only.
//
// Both namespaces are the vendor's and come from the services INI: the data namespace from
// ProXMLNameSpace / HomXMLNameSpace, the service namespace bound to "wsn" from ProNameSpace /
// HomNameSpace; a service run without them refuses, naming the key.
#pragma once

#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace nfse {

class TNFSeW_CTAConsult : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;

  bool GerarXml() override;

private:
  // prestador or intermediador: the same elements of one party.
  TNoXml GerarPessoa(const char* nome, const TIdentificacao& id, const std::string& razao,
                     const TEndereco& endereco, const TContato& contato);
  TNoXml GerarTomador();
  TNoXml GerarEndereco(const TEndereco& e);
  TNoXml GerarAtividade();
  TNoXml GerarDetalhamento();
  // TOM code of an IBGE code text ("0" when it is not a number).
  static std::string CodigoTOM(const std::string& ibge);
};

// Recovers the kind and, for an NFS-e, the link; the layout's fields are not read back.
class TNFSeR_CTAConsult : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;

  bool LerXml() override;

protected:
  bool XmlEhNFSe(const std::string& xml) override;
};

class TRUViNFSeXWebserviceCTAConsult : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceCTAConsult(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                                 const std::string& nameSpace);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The body's content with its entities decoded (the escaped answer becomes XML), without
  // declaration or standard prefixes.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Executar(const std::string& cabecalho, const std::string& msg,
                       const char* resposta);
  std::string nameSpace_;
};

class TRUViNFSeProviderCTAConsult : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // The children of the document's "nfse".
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Each "erro" of "erros" (else of the root): codigo and descricao.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

  std::string TributacaoToStr(TTributacao t) override;
  TTributacao StrToTributacao(bool& ok, const std::string& s) override;
  std::string TributacaoDescricao(TTributacao t) override;

private:
  // The vendor's namespace of the environment: the data one (XMLNameSpace) or the service
  // one (NameSpace); none raises naming the key.
  std::string NameSpaceConfigurado(bool dados);
  // cabecalhoNfseLote with versao 1.00 and the environment.
  std::string Cabecalho();
  // codigoMunicipio (TOM of the configured municipality) and dtEmissao.
  std::string Identificacao(rtl::TDateTime emissao);
};

}  // namespace nfse
