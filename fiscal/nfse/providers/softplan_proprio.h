// SoftPlan: a REST service that takes one signed XML document per RPS. An OAuth2 password
// grant (Basic of the client id and secret) gives the bearer token every later call carries;
// the RPS ("xmlProcessamentoNfpse", or its substitute form) and the signed cancellation go by
// POST, the query by number and the document by NSU by GET. Answers are XML documents, or
// JSON objects for the token, the query by number and the refusals.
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
namespace rtl {
class TJson;
}

namespace nfse {

// "xmlProcessamentoNfpse", or "xmlProcessamentoNfpseSubstituta" when the note replaces
// another; item rates as fractions.
class TNFSeW_SoftPlan : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;

private:
  void GerarItens(dfe::TRUViXmlNode& raiz, bool substituta);
};

// A root "xmlNfpse" is an issued NFS-e, any other an RPS.
class TNFSeR_SoftPlan : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;

private:
  void LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  void LerXmlRps(const dfe::TRUViXmlNode& raiz);
  void LerTomador(const dfe::TRUViXmlNode& raiz);
  void LerItens(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceSoftPlan : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarToken(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarDFe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // Basic of the client id and secret on the grant, the bearer token on every other call.
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  // The grant's form is saved with its values blanked.
  void SalvarEnvio(const std::string& aEnvio, const std::string& aMsg) override;

private:
  std::string Chamar(TMetodo metodo, const std::string& aMSG);
  TMetodo fpMetodo_ = tmGerar;
};

class TRUViNFSeProviderSoftPlan : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  // The service URL with the prepared path, method and content type.
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  void PrepararEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r) override;
  void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) override;
  void PrepararConsultarDFe(TNFSeConsultarDFeResponse& r) override;
  void GerarMsgDadosConsultarDFe(TNFSeConsultarDFeResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;

  // The first child named `elementoMensagem`, an error with its text.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;
  // Always one error: "error" as its code, "error_description" as its text.
  static void LerErroJson(const rtl::TJson& o, TNFSeWebserviceResponse& r);

private:
  // The answer of an emission, substitution or cancellation; `numeroNota` the element that
  // names the note in NumeroNota.
  void LerRetornoNota(TNFSeWebserviceResponse& r, const char* numeroNota);
  // The signed RPS of one note under `e`.
  std::string RpsAssinado(TNotaFiscal& nota, const TDocElement& e);
  void Pedido(const std::string& path, const std::string& method, const std::string& mime);

  std::string fpPath_;
  std::string fpMethod_ = "POST";
  std::string fpMimeType_ = "application/xml";
};

}  // namespace nfse
