// XTRTecnologia: a REST API with JSON bodies. One flat JSON document per RPS (the user id and
// access token inside it) is POSTed; the queries are GETs with one percent-encoded query value;
// the cancellation is a small "DadosNota" document. Every request carries the authorisation
// key as its Authorization header; answers are JSON whose "DadosNfse" object holds the note.
//
// In homologation the document's "token" is the municipality's parameter "TokenHomologacao"
// (the word the vendor's test environment expects); without it, the access key.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace rtl {
class TJson;
}

namespace nfse {

class TNFSeW_XTRTecnologia : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  // The token of the document: set by the provider for the environment.
  std::string Token;
};

// A "DadosNfse" object is an issued NFS-e, a "DadosNota" one an RPS; neither reads nothing.
class TNFSeR_XTRTecnologia : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  void LerJsonNfse(const rtl::TJson& o);
  void LerJsonRps(const rtl::TJson& o);

private:
  void LerComum(const rtl::TJson& o);
  void LerEndereco(const rtl::TJson& o, TEndereco& e);
};

class TRUViNFSeXWebserviceXTRTecnologia : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // "Authorization" with the authorisation key, nothing else.
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  // The whole text without declaration; the vendor's doubled "\"}\"}" ending repaired.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& aMSG);
};

class TRUViNFSeProviderXTRTecnologia : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  std::string PrepararRpsParaLote(const std::string& xml) override { return xml; }
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;

  std::string TipoTributacaoRPSToStr(TTipoTributacaoRPS t) override;
  TTipoTributacaoRPS StrToTipoTributacaoRPS(bool& ok, const std::string& s) override;

  // An answer without "DadosNfse" whose "message" is not blank is one error: code "message",
  // description "dados".
  void LerMensagemErro(const rtl::TJson& o, TNFSeWebserviceResponse& r);
  // The document's token for the configured environment.
  std::string TokenDoAmbiente() const;

private:
  // X201 for an empty answer; else the parsed object to `ler` when no message came; X999 for
  // an unreadable one.
  void LerResposta(TNFSeWebserviceResponse& r, const std::function<void(const rtl::TJson&)>& ler);
  // The returned note's summary into `r` and the answer loaded into its note.
  void LerNotaConsultada(TNFSeWebserviceResponse& r, const rtl::TJson& dados);

  std::string fpPath_;
  std::string fpMethod_ = "POST";
};

}  // namespace nfse
