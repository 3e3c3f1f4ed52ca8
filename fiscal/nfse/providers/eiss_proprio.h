// The eISS system's provider: REST with JSON. A token request trades the issuer's access key
// for a bearer token ({"AccessKey","Documento","CodigoCidade"} to /Api/Integracao/Token, no
// authorization); the batch import sends the Base64 of {"Notas":[...]} of the RPS documents
// to /Api/Importacao/NotaFiscal/Prestador with "Authorization: Bearer <token>". Answers are
// read for their "message" items; nothing is signed and no certificate is sent. The access
// key and the token are masked in saved copies.
//
// The RPS document ({"NotaFiscal":{...}}, accents removed) is written here; stored notes and
// answers are read by the "DadosNfse"/"DadosNota" JSON reader shared with Aspec.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/providers/aspec_proprio.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"

namespace nfse {

class TNFSeW_eISS : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  // The JSON document as the writer's text content; always true.
  bool GerarXml() override;
};

class TNFSeR_eISS : public TNFSeR_DadosNfseJson {
public:
  explicit TNFSeR_eISS(IRUViNFSeXProvider& provider) : TNFSeR_DadosNfseJson(provider, false) {}
};

class TRUViNFSeXWebserviceeISS : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;
  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarToken(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // Bearer token, "Connection: keep-alive" and "Accept: */*" on every request but the token's.
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  // UTF-8, no declaration, line breaks normalised, "\"}\"}" repaired to "\"}}".
  std::string TratarXmlRetornado(const std::string& aXML) override;
  // The token answer saved with the token masked.
  void SalvarRetorno(const std::string& aRetorno) override;
  void SalvarRetornoSoap(const std::string& aRetorno) override;

private:
  std::string Chamar(TMetodo metodo, const std::string& aMSG);
  std::string Mascarar(const std::string& resposta) const;
  TMetodo metodo_ = tmRecepcionar;
};

class TRUViNFSeProvidereISS : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // X201 empty; the "message" items of an object or array answer are X999; any other answer
  // is X999 too.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r) override;
  // A bare text is the token; an object's "message" is X999; no token at all is X999.
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) override;

private:
  std::string path_;
  std::string mimeType_ = "application/json";
  std::string method_ = "POST";
};

}  // namespace nfse
