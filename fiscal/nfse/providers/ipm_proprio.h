// The IPM system, layouts 1.00 and 1.01: one note at a time as the document "nfse" (lower-case
// groups rps, nf, prestador, tomador, itens), posted as a multipart form; the queries by
// verification code, by RPS and of notes, the cancellation and the DANFSE download as PDF.
//
// 1.00 carries the issuer's user and password as the form parts "login" and "senha"; 1.01 as
// a Basic authorization header. Neither reaches a saved copy or a log. Every query gets the
// suffix "?formato_saida=2", emission and cancellation "?eletron=1" (the parameter
// "ParametroExtra" changes that); a URL with "?pg=rest" never gets one.
//
// Answers come as XML, JSON, plain text or a PDF; the client turns each into a "retorno"
// document whose "mensagem" items the provider files by code: 00000 and 00001 are alerts,
// every other code an error.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/nfse/provider/nfsex_provider_proprio.h"
#include "fiscal/nfse/provider/nfsex_web_service.h"
#include "fiscal/nfse/xml/nfsex_gravar_xml.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"

namespace dfe {
class TRUViXmlNode;
class TRUViXmlWriter;
}

namespace nfse {

// ---- Writers -------------------------------------------------------------------------------

// Every decimal with a comma ("1500,00"); an RPS number and series become "identificador"
// "nfse_12.A" ("nfseh_" and "nfse_teste" 1 in homologation); the parameter
// "NaoGerarGrupoRps" drops "identificador" and "rps".
class TNFSeW_IPM : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
  void DefinirOpcoes() override;

protected:
  bool gerarID_ = false;
  int nrOcorrTagsTomador_ = 1;
  int nrOcorrCodigoAtividade_ = -1;

private:
  void GerarRps(dfe::TRUViXmlNode& raiz);
  // With the note's computed IBS/CBS group when its declared CST and class are given.
  void GerarNF(dfe::TRUViXmlNode& raiz);
  void GerarPrestador(dfe::TRUViXmlNode& raiz);
  void GerarTomador(dfe::TRUViXmlNode& raiz);
  void GerarItens(dfe::TRUViXmlNode& raiz);
  void GerarGenericos(dfe::TRUViXmlNode& raiz);
  void GerarFormaPagamento(dfe::TRUViXmlNode& raiz);

  bool naoGerarGrupoRps_ = false;
};

// 1.01: the root carries the Id; "codigo_atividade" when "GerarTag" names it; the payment
// form of a normal note.
class TNFSeW_IPM101 : public TNFSeW_IPM {
public:
  using TNFSeW_IPM::TNFSeW_IPM;
  void DefinirOpcoes() override;
};

// The note's computed IBS/CBS group "IBSCBS" as IPM's writers lay it out (reducer and
// incidence locality, the rates of state, municipality and union, the totals), every
// element required and written by `w` in its own decimal format; the group is appended to
// `pai`.
void GerarIBSCBSNFSeIPM(dfe::TRUViXmlWriter& w, dfe::TRUViXmlNode& pai, const TIBSCBSNfse& g);

// ---- Readers -------------------------------------------------------------------------------

// The "nfse" document of either layout, an RPS as written or a note as the system returns
// it (with its number, verification code and link in "nf").
class TNFSeR_IPM : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // Any text holding "nfse" is read as an NFS-e: the RPS and the note share the layout.
  bool XmlEhNFSe(const std::string& xml) override;
  // The answers may end with an HTML copy of the note: cut before it.
  std::string NormatizarXml(const std::string& xml) override;

private:
  bool LerXmlNfse(const dfe::TRUViXmlNode& no);
};
class TNFSeR_IPM101 : public TNFSeR_IPM {
public:
  using TNFSeR_IPM::TNFSeR_IPM;
};

// ---- Clients -------------------------------------------------------------------------------

// Each service posts the message unchanged (no SOAP) and returns the treated answer whole.
// The answer becomes XML: a PDF as it came, a JSON "retorno" as a "mensagem" item, plain text
// as message 999.
class TRUViNFSeXWebserviceIPM : public TRUViNFSeXWebserviceMisto3 {
public:
  using TRUViNFSeXWebserviceMisto3::TRUViNFSeXWebserviceMisto3;

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

  // A text without markup as "<retorno><mensagem><codigo>999</codigo>..."; the part before
  // "<codigo_html>" closed with "</retorno>".
  static std::string AjustarRetorno(const std::string& texto);
  // The whole answer treatment, shared by both layouts' clients.
  static std::string TratarRetornoIPM(const std::string& aXML);

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& aMSG);
};

// 1.01: one part "Cp1252" holding the message, the credentials as "Authorization: Basic".
class TRUViNFSeXWebserviceIPM101 : public TRUViNFSeXWebserviceMisto4 {
public:
  using TRUViNFSeXWebserviceMisto4::TRUViNFSeXWebserviceMisto4;

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  std::string TratarXmlRetornado(const std::string& aXML) override;
  void DefinirCabecalhosHttp(dfe::THTTPHeader& headers) override;

private:
  std::string Chamar(const std::string& aMSG);
};

// "Basic " + the Base64 of user:password taken as 8-bit characters, as IPM's services read it.
std::string AutorizacaoBasicIPM(const std::string& usuario, const std::string& senha);

// ---- Providers -----------------------------------------------------------------------------

// The DANFSE answer of the IPM services: the server's not-found text is X214; a PDF goes to
// `salvarPdf` (X999 when saving fails); anything else is filed as errors (the JSON "Erros",
// else the answer's text) and saves nothing.
void LerRespostaDanfseIPM(TNFSeObterDANFSEResponse& r,
                          const std::function<void(const std::string&)>& salvarPdf);

class TRUViNFSeProviderIPM : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  std::string PrepararRpsParaLote(const std::string& xml) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  // The protocol is the verification code the emission answer returned.
  void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  // A query by verification code is not signed.
  void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) override;
  void GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse&, TNFSeParamsResponse&) override {}
  // Only a PDF is saved; a JSON answer's errors are filed, any other text is an error.
  void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) override;

  std::string SimNaoToStr(TnfseSimNao t) override;
  TnfseSimNao StrToSimNao(bool& ok, const std::string& s) override;
  std::string SimNaoOpcToStr(TnfseSimNaoOpc t) override;
  TnfseSimNaoOpc StrToSimNaoOpc(bool& ok, const std::string& s) override;
  std::string CondicaoPagToStr(TnfseCondicaoPagamento t) override;
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, const std::string& s) override;

  // Each `elementoLista` item of the group `elementoMensagem` (else the node): "Mensagem" and
  // "codigo", the code split from its text when the text is empty.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

protected:
  virtual std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo,
                                                            const std::string& mime,
                                                            const std::string& url);
  // The query-string suffix of a service: `padrao`, "?eletron=1" or none as ParametroExtra
  // says.
  std::string SufixoIPM(const std::string& padrao);
  // The summary of an answer group into the response and a new summary item.
  void LerResumo(const dfe::TRUViXmlNode* grupo, TNFSeWebserviceResponse& r);
  // The returned "nfse" element stored into its note (by RPS number, else NFS-e number).
  void GuardarNota(const dfe::TRUViXmlNode& nfse, TNFSeWebserviceResponse& r, bool soPorRps);
  // An answer without a note: its number, link and code merged into the note's kept RPS.
  void AtualizarNota(const dfe::TRUViXmlNode* grupo, TNFSeWebserviceResponse& r);
  // The query of layout 1.01 reads like the lot query.
  void TratarRetornoConsultaComoLote(TNFSeWebserviceResponse& r, bool soPorRps);

  std::string parametro_;
  std::string path_;
  std::string method_ = "POST";
};

class TRUViNFSeProviderIPM101 : public TRUViNFSeProviderIPM {
public:
  using TRUViNFSeProviderIPM::TRUViNFSeProviderIPM;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;

protected:
  std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& mime,
                                                    const std::string& url) override;
};

}  // namespace nfse
