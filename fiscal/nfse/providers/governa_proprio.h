// Governa: flat documents whose names carry their type (tc groups, ts fields): the RPS
// "tcRps" (layouts 1.00 and 1.01, comma decimals), sent in an asynchronous lot "tcLoteRps",
// the query by RPS number and verification code and the cancellation, each headed by the
// taxpayer's registration digits, the file version (Params "VersaoArquivo") and the access
// key. No certificate and no signature. Each request travels escaped as the pArquivoXML of
// an operation of a .NET-style SOAP 1.1 service.
//
// The service namespace is the provider section's ProNameSpace / HomNameSpace when the
// services INI gives one, else the .NET default "http://tempuri.org/". The access key is
// blanked in every saved copy.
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

// With a receipt regime (RegRec) the RPS carries tsRegRec, tsFrmRec, the competence and
// issue date of its version and the place of service; without one the fixed tsFrmTrb "11"
// and tsTipRec.
class TNFSeW_Governa : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

// A text holding "tcRps" is an RPS (its items give the amounts), any other an NFS-e.
class TNFSeR_Governa : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
  bool LerXmlRps(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebserviceGoverna : public TRUViNFSeXWebserviceSoap11 {
public:
  TRUViNFSeXWebserviceGoverna(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                              std::string nameSpace);

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The SOAP body with the escaped answer decoded.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& operacao, const std::string& retorno,
                     const std::string& aMSG);
  std::string ns_;
};

class TRUViNFSeProviderGoverna : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // "<tcRps>" + the generated tcRps's content + "</tcRps>": the writer's namespace dropped.
  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // A tcInfRetRps flagged other than "V" is an error; Sucesso follows the errors, X203 too.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // A tcInfRetNotCan flagged other than "V" is an error: nothing says the note was cancelled.
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // Each `elementoMensagem` of the root's `elementoLista` (or of the root) whose tsFlgEtt is
  // not "V": an error with the flag as code and tsDesOco (or the element's text) as text.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

private:
  // tsCodCadBic, tsVrsArq and tsChvAcs, escaped.
  std::string Cabecalho() const;
  std::string NameSpace() const;

  std::string versaoArquivo_;
};

}  // namespace nfse
