// The WebFisco system and the four that differ from it only in where their SOAP actions live,
// Facundo, FGMaiss, PriMax and Sam: one RPS per call as the flat list of string parameters "EnvNfe" of an
// RPC-encoded SOAP 1.1 operation (layouts 1.00 and 1.01), the query of a note by RPS or NFS-e
// number ("ConsultaNfe") and the cancellation ("CancelaNfe"). Nothing is signed and no client
// certificate is sent; the issuer's web-service user and password travel in every request.
//
// The action base of each system (scheme, host and "/issqn/wservice/") is the provider's
// ProSoapAction / HomSoapAction in the services INI; PriMax falls back to, and Sam always
// takes, its own base: the BaseSoapAction key of its provider section. Without the base the
// exchange stops naming the key. Saved copies and the note's kept RPS carry the password blanked.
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

// ---- Writers -------------------------------------------------------------------------------

// EnvNfe 1.00: usuario, pass, prf, usr (production) or prf "00.000.000/0000-00", usr
// (homologation), then the body fields, each typed xsd:string; an empty field is an empty
// element without type and an alert. A note without service items writes its item fields
// empty, each with its alert.
class TNFSeW_WebFisco : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};
class TNFSeW_Facundo : public TNFSeW_WebFisco {
public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
};
class TNFSeW_FGMaiss : public TNFSeW_WebFisco {
public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
};
class TNFSeW_PriMax : public TNFSeW_WebFisco {
public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
};
class TNFSeW_Sam : public TNFSeW_WebFisco {
public:
  using TNFSeW_WebFisco::TNFSeW_WebFisco;
};

// EnvNfe 1.01: another order, one service item, no instalments, the reform and foreign
// trade fields only when they carry a value.
class TNFSeW_WebFisco101 : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};
class TNFSeW_Facundo101 : public TNFSeW_WebFisco101 {
public:
  using TNFSeW_WebFisco101::TNFSeW_WebFisco101;
};
class TNFSeW_FGMaiss101 : public TNFSeW_WebFisco101 {
public:
  using TNFSeW_WebFisco101::TNFSeW_WebFisco101;
};
class TNFSeW_PriMax101 : public TNFSeW_WebFisco101 {
public:
  using TNFSeW_WebFisco101::TNFSeW_WebFisco101;
};
class TNFSeW_Sam101 : public TNFSeW_WebFisco101 {
public:
  using TNFSeW_WebFisco101::TNFSeW_WebFisco101;
};

// ---- Reader --------------------------------------------------------------------------------

// A query answer (nfenumero, nfedata, destinatario...) as an NFS-e, an EnvNfe of either
// layout as an RPS; missing elements leave empty texts and zeros. "Arquivo xml não
// carregado." without text, "Arquivo xml vazio." without root.
class TNFSeR_WebFisco : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // A query answer holds nfenumero; an EnvNfe never does.
  bool XmlEhNFSe(const std::string& xml) override;

private:
  bool LerXmlNfse(const dfe::TRUViXmlNode& no);
  bool LerXmlRps(const dfe::TRUViXmlNode& no);
};
class TNFSeR_WebFisco101 : public TNFSeR_WebFisco {
public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
};
class TNFSeR_Facundo : public TNFSeR_WebFisco {
public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
};
class TNFSeR_Facundo101 : public TNFSeR_WebFisco101 {
public:
  using TNFSeR_WebFisco101::TNFSeR_WebFisco101;
};
class TNFSeR_FGMaiss : public TNFSeR_WebFisco {
public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
};
class TNFSeR_FGMaiss101 : public TNFSeR_WebFisco101 {
public:
  using TNFSeR_WebFisco101::TNFSeR_WebFisco101;
};
class TNFSeR_PriMax : public TNFSeR_WebFisco {
public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
};
class TNFSeR_PriMax101 : public TNFSeR_WebFisco101 {
public:
  using TNFSeR_WebFisco101::TNFSeR_WebFisco101;
};
class TNFSeR_Sam : public TNFSeR_WebFisco {
public:
  using TNFSeR_WebFisco::TNFSeR_WebFisco;
};
class TNFSeR_Sam101 : public TNFSeR_WebFisco101 {
public:
  using TNFSeR_WebFisco101::TNFSeR_WebFisco101;
};

// ---- Clients -------------------------------------------------------------------------------

// The message unchanged inside a SOAP 1.1 envelope declaring xsi and xsd, the action the
// system's base followed by the operation's path, the answer's "return" (or its "item").
class TRUViNFSeXWebserviceWebFisco : public TRUViNFSeXWebserviceSoap11 {
public:
  // `acaoBase`: the system's action base as the services INI gives it.
  TRUViNFSeXWebserviceWebFisco(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                               std::string acaoBase);

  std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;

  // What every action begins with; the derived systems' clients may place it elsewhere.
  virtual std::string ObterURLAcaoSoap();
  // "wsnfeenvia.php/EnvNfe" in production, "wsnfe_teste_homologacao.php/EnvNfe" otherwise.
  virtual std::string ObterAcaoEnvio();

protected:
  std::string Chamar(const std::string& acao, const std::string& aMSG);

private:
  std::string acaoBase_;
};
class TRUViNFSeXWebserviceWebFisco101 : public TRUViNFSeXWebserviceWebFisco {
public:
  using TRUViNFSeXWebserviceWebFisco::TRUViNFSeXWebserviceWebFisco;
};
// Facundo's and FGMaiss's action bases are their own provider sections' SoapAction keys.
class TRUViNFSeXWebserviceFacundo : public TRUViNFSeXWebserviceWebFisco {
public:
  using TRUViNFSeXWebserviceWebFisco::TRUViNFSeXWebserviceWebFisco;
};
class TRUViNFSeXWebserviceFacundo101 : public TRUViNFSeXWebserviceFacundo {
public:
  using TRUViNFSeXWebserviceFacundo::TRUViNFSeXWebserviceFacundo;
};
class TRUViNFSeXWebserviceFGMaiss : public TRUViNFSeXWebserviceWebFisco {
public:
  using TRUViNFSeXWebserviceWebFisco::TRUViNFSeXWebserviceWebFisco;
};
class TRUViNFSeXWebserviceFGMaiss101 : public TRUViNFSeXWebserviceFGMaiss {
public:
  using TRUViNFSeXWebserviceFGMaiss::TRUViNFSeXWebserviceFGMaiss;
};
// PriMax: the services INI's SoapAction of the current environment (`acaoBase`), else its own
// base (`basePropria`). Both versions build the same actions.
class TRUViNFSeXWebservicePriMax : public TRUViNFSeXWebserviceWebFisco {
public:
  TRUViNFSeXWebservicePriMax(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             std::string acaoBase, std::string basePropria);
  std::string ObterURLAcaoSoap() override;

protected:
  const std::string& BasePropria() const { return basePropria_; }

private:
  std::string basePropria_;
};
class TRUViNFSeXWebservicePrimax101 : public TRUViNFSeXWebservicePriMax {
public:
  using TRUViNFSeXWebservicePriMax::TRUViNFSeXWebservicePriMax;
};
// Sam: always its own base; the INI's SoapAction is not consulted.
class TRUViNFSeXWebserviceSam : public TRUViNFSeXWebservicePriMax {
public:
  using TRUViNFSeXWebservicePriMax::TRUViNFSeXWebservicePriMax;
  std::string ObterURLAcaoSoap() override;
};
class TRUViNFSeXWebserviceSam101 : public TRUViNFSeXWebserviceSam {
public:
  using TRUViNFSeXWebserviceSam::TRUViNFSeXWebserviceSam;
};

// ---- Providers -----------------------------------------------------------------------------

class TRUViNFSeProviderWebFisco : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // The EnvNfe as written.
  std::string PrepararRpsParaLote(const std::string& xml) override;
  // The EnvNfe is the message; each note keeps its RPS with the password blanked.
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  // Success only when okk is "OK"; a refusal's text becomes an error. An answer without okk
  // is an error too: nothing says the system took the RPS.
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  // A link in okk ("https", "http:", "www.", as written) is the cancellation; any other text
  // is the refusal.
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) override;
  // Each `elementoLista` child of the root: its Codigo and Descricao, or its own text.
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;

protected:
  // The client class of the system and version over the configured action base.
  virtual std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                            const std::string& acaoBase);

private:
  // X130, X119, X120, X133 for the credentials every query and cancellation carries.
  bool ConferirCredenciais(TNFSeWebserviceResponse& r);
  // usuario, pass, prf, usr, ctr, tipo (and obs), XML-escaped, typed xsd:string.
  std::string MontarPedido(const std::string& raiz, const std::string& ctr,
                           const std::string& tipo, const std::string* obs);
  // `numeroRps`, `codigo`: the response's own fields (the RPS query declares its own).
  void TratarRetornoConsulta(TNFSeWebserviceResponse& r, std::string& numeroRps,
                             std::string& codigo);
};

class TRUViNFSeProviderWebFisco101 : public TRUViNFSeProviderWebFisco {
public:
  using TRUViNFSeProviderWebFisco::TRUViNFSeProviderWebFisco;
  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;

protected:
  std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                    const std::string& acaoBase) override;
};

class TRUViNFSeProviderFacundo : public TRUViNFSeProviderWebFisco {
public:
  using TRUViNFSeProviderWebFisco::TRUViNFSeProviderWebFisco;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;

protected:
  std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                    const std::string& acaoBase) override;
};

class TRUViNFSeProviderFacundo101 : public TRUViNFSeProviderWebFisco101 {
public:
  using TRUViNFSeProviderWebFisco101::TRUViNFSeProviderWebFisco101;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;

protected:
  std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                    const std::string& acaoBase) override;
};

class TRUViNFSeProviderFGMaiss : public TRUViNFSeProviderWebFisco {
public:
  using TRUViNFSeProviderWebFisco::TRUViNFSeProviderWebFisco;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;

protected:
  std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                    const std::string& acaoBase) override;
};

class TRUViNFSeProviderFGMaiss101 : public TRUViNFSeProviderWebFisco101 {
public:
  using TRUViNFSeProviderWebFisco101::TRUViNFSeProviderWebFisco101;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;

protected:
  std::unique_ptr<TRUViNFSeXWebservice> NovoCliente(TMetodo metodo, const std::string& url,
                                                    const std::string& acaoBase) override;
};

// PriMax and Sam: WebFisco's and WebFisco 1.01's services over the member's action base.
#define QV_WEBFISCO_MEMBRO_PROPRIO(Provedor, Base)                                          \
  class Provedor : public Base {                                                          \
  public:                                                                                 \
    using Base::Base;                                                                     \
    std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;                 \
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;                   \
    std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override; \
  };
QV_WEBFISCO_MEMBRO_PROPRIO(TRUViNFSeProviderPriMax, TRUViNFSeProviderWebFisco)
QV_WEBFISCO_MEMBRO_PROPRIO(TRUViNFSeProviderPriMax101, TRUViNFSeProviderWebFisco101)
QV_WEBFISCO_MEMBRO_PROPRIO(TRUViNFSeProviderSam, TRUViNFSeProviderWebFisco)
QV_WEBFISCO_MEMBRO_PROPRIO(TRUViNFSeProviderSam101, TRUViNFSeProviderWebFisco101)
#undef QV_WEBFISCO_MEMBRO_PROPRIO

}  // namespace nfse
