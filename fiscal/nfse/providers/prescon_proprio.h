// Prescon: each note is a JSON array of one object (46 members, the NFS-e number obtained from
// the vendor beforehand), sent XML-escaped as the strJsonInvoice parameter of an RPC-encoded
// SOAP 1.1 setInvoice, notes separated by "&#10;". getToken gives the token the user keeps in
// Emitente.WSChaveAutoriz; getNextInvoice (the query by range) the next NFS-e number;
// setCancelNfeOnly cancels; the issued NFS-e comes back as XML from a plain GET by
// verification code. Every answer is a bare "retorno" text: a code of the vendor's table is
// an error, the others are data.
//
// The support address quoted by the L002 message is the municipality's parameter
// "EmailSuporte" in the services INI.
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
}

namespace nfse {

// The note's JSON, followed by one line break, as the note's text content.
class TNFSeW_Prescon : public TNFSeWClass {
public:
  using TNFSeWClass::TNFSeWClass;
  void DefinirOpcoes() override;
  bool GerarXml() override;
  // The compact array of one object with the 46 members in the layout's order.
  std::string GerarJsonNota();
};

// The vendor's NFS-e document: header NfeCabecario (or NfeCabecalho) and its groups.
class TNFSeR_Prescon : public TNFSeRClass {
public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  bool LerXmlNfse(const dfe::TRUViXmlNode& raiz);
};

class TRUViNFSeXWebservicePrescon : public TRUViNFSeXWebserviceSoap11 {
public:
  // The query by RPS is made "GET" at its whole address (the code in its query); the other
  // calls "POST" their RPC operation.
  TRUViNFSeXWebservicePrescon(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                              const std::string& method = "POST");

  std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string ConsultarNFSePorFaixa(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG) override;
  std::string GerarToken(const std::string& aCabecalho, const std::string& aMSG) override;
  // The GET of the NFS-e document, no body.
  std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG) override;

protected:
  // The SOAP body unless the answer is the NFS-e document itself; blanks between tags and
  // line breaks normalised, entities decoded, the first declaration removed.
  std::string TratarXmlRetornado(const std::string& aXML) override;

private:
  std::string Chamar(const std::string& aMSG);
};

class TRUViNFSeProviderPrescon : public TRUViNFSeProviderProprio {
public:
  using TRUViNFSeProviderProprio::TRUViNFSeProviderProprio;

  void DefinirConfiguracao() override;
  std::unique_ptr<TNFSeWClass> CriarGravadorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& aNFSe) override;
  std::unique_ptr<TRUViNFSeXWebservice> CriarClienteWebService(TMetodo metodo) override;

  // The note's JSON XML-escaped, its line-break reference kept.
  std::string PrepararRpsParaLote(const std::string& xml) override;
  // Line breaks become "&#10;" whatever the separator; "&amp;#10;" back to "&#10;".
  std::string SubstituirQuebraDeLinha(const std::string& texto,
                                      const std::string& separador) override;

  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararGerarToken(TNFSeGerarTokenResponse& r) override;
  void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
  void TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) override;

  // Every `elementoMensagem` child of the root: its "retorno" is an error (code: the whole
  // text) unless it is empty, a success text, JSON, a token (getTokenResponse: 32 characters
  // without blanks) or a positive number (getNextInvoiceResponse).
  void LerMensagensRetorno(const dfe::TRUViXmlNode* raiz, TNFSeWebserviceResponse& r,
                           const std::string& elementoLista,
                           const std::string& elementoMensagem) override;
  // The vendor's description of an answer code; "" for an unknown one.
  std::string DescricaoCodigoRetorno(const std::string& codigo);

private:
  // X201 for an empty answer; else the answer inside a "grupo" element, the messages of the
  // `elemento` children read, and `ler` given the trimmed "retorno" when no error came; the
  // answer element missing is `codigoFalta`/`textoFalta`.
  void LerResposta(TNFSeWebserviceResponse& r, const std::string& elemento,
                   const std::string& codigoFalta, const std::string& textoFalta,
                   const std::function<void(const std::string&)>& ler);
  std::string Token() const;
};

}  // namespace nfse
