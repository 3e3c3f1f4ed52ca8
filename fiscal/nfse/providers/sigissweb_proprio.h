// SigISSWeb: a REST service. "rest/login" takes {"login","senha"} and answers the bearer
// token, which every later request carries unchanged as its Authorization header; one RPS
// (a flat "notafiscal" document, decimals with a comma) is POSTed to "rest/nfes"; the query by
// RPS and the cancellation are GETs whose values are percent-encoded path segments. Answers
// are small XML documents whose "erros" list holds the refusals; a plain-text answer is read
// as one message.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace dfe {
class TRUViXmlNode;
}

namespace nfse {

class TNFSeW_SigISSWeb : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  void DefinirOpcoes() override;
  bool GerarXml() override;
};

// A "notafiscal" root holding "numero_nf" is an issued NFS-e (its amounts in cents), any other
// an RPS.
class TNFSeR_SigISSWeb : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
  void LerConstrucaoCivil(const dfe::TRUViXmlNode& raiz);
  void LerIntermediario(const dfe::TRUViXmlNode& raiz);

  // The digits of the text with the last two as cents: "1.234,56" and "150" give 1234.56 and
  // 1.50.
  static double ValorEmCentavos(const std::string& texto);

private:
  void LerTomador(const dfe::TRUViXmlNode& raiz);
  void LerComum(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceSigISSWeb : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;

  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarToken(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The token of the component's GerarToken answer, as received, on every call but the login.
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  // UTF-8 without declaration; a text that is not XML becomes one "erro" whose description is
  // the text; XML is decoded, blanks between tags, line breaks and standard prefixes
  // normalised, every "&" escaped again.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& aMSG, bool comToken);
  bool ajustaSetHeader_ = false;
};

class TRUViNFSeProviderSigISSWeb : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // The service URL with the prepared path, method and content type.
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  std::string PrepararRpsParaLote(const std::string& xml) override;
  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r) override;
  void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) override;

  std::string TributacaoToStr(TTributacao t) override;
  TTributacao StrToTributacao(bool& ok, const std::string& s) override;
  std::string TributacaoDescricao(TTributacao t) override;

  // Every "erro" of the root's "erros" (or of the root) whose "descricao" is not the
  // success text, an error with its "codigo".
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  // The returned NFS-e's numbers into `r`, the messages, and on success the document loaded
  // into the note of its RPS and saved.
  void LerNotaRetornada(TNFSeWebserviceResponse& r, const dfe::TRUViXmlNode& raiz);
  void Pedido(const std::string& path, const std::string& method, const std::string& mime);

  std::string fpPath_;
  std::string fpMethod_ = "POST";
  std::string fpMimeType_ = "text/xml";
};

}  // namespace nfse
