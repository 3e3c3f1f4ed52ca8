// The Bauhaus system's provider: JSON over HTTP with the issuer's authorization key in the
// "Authorization" header; one RPS per emission ({"DadosNota": ...}), queries by RPS and by
// NFS-e number (GET), cancellation and substitution (POST). Returned NFS-e are JSON
// ("DadosNfse", read by the reader shared with Aspec); a query answer may also carry the
// NFS-e XML gzipped and in Base64, which is saved beside the JSON one.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/providers/aspec_proprio.h"

namespace nfse {

class TNFSeW_Bauhaus : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  void DefinirOpcoes() override;

private:
  std::string GerarJson();
};

class TNFSeR_Bauhaus : public TNFSeR_DadosNfseJson {
public:
  explicit TNFSeR_Bauhaus(IRUViNFSeXProvider& provider) : TNFSeR_DadosNfseJson(provider, true) {}
};

class TRUViNFSeXWebserviceBauhaus : public TRUViNFSeXWebserviceRest {
public:
  using TRUViNFSeXWebserviceRest::TRUViNFSeXWebserviceRest;
  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;
  // A GET carries no body: its query text is in the address.
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& msg);
};

class TRUViNFSeProviderBauhaus : public TRUViNFSeProviderAspec {
public:
  using TRUViNFSeProviderAspec::TRUViNFSeProviderAspec;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;

private:
  // The answer parsed as an object (false, with X201 or X999, when it is empty or not JSON)
  // and its messages read.
  bool Analisar(TNFSeWebserviceResponse& r, rtl::TJson& objeto);
  void LerCancelamento(TNFSeWebserviceResponse& r);
  void LerConsulta(TNFSeWebserviceResponse& r);
  std::string CorpoCancelamento(const TNFSeCancelaNFSeResponse& r, bool substituicao) const;
};

}  // namespace nfse
