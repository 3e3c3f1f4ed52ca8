// TDFeWebService, the base of every SOAP request a fiscal component sends: a document
// component derives one class per service, which says where the service lives and what it is
// called (DefinirURL, DefinirServicoEAction), builds the message (DefinirDadosMsg) and reads
// the answer (TratarResposta); the base runs the one sequence of Executar: prepare, wrap the
// message in a SOAP 1.2 envelope, save the request, hand the message to the owner's
// OnAntesDeTransmitir (the send journal's write-ahead), transmit (through the owner's
// OnTransmit, the owner's Integrador bridge or the SSL facade's Enviar), read the answer,
// save it, log.
//
// Saved exchange files, through the owner's Gravar into Arquivos().PathSalvar(), each name
// GerarPrefixoArquivo() (by default the local time "yyyymmddhhnnss") + "-" + ArqEnv/ArqResp:
//   <prefix>-<ArqEnv>.xml        DadosMsg      with Geral().Salvar()
//   <prefix>-<ArqEnv>-soap.xml   EnvelopeSoap  with WebServices().Salvar()
//   <prefix>-<ArqResp>.xml       RetWS         with Geral().Salvar()
//   <prefix>-<ArqResp>-soap.xml  RetornoWS     with WebServices().Salvar()
//
// An instance belongs to its component (which outlives it) and to that component's thread;
// it is reused for every call of its service, and keeps the last exchange until the next.
#pragma once

#include <exception>
#include <string>

namespace dfe {

class TConfiguracoes;
class TGerador;
class TRUViDFe;
class TRUViXmlWriter;

class TDFeWebService {
public:
  // SoapVersion "soap12", the three envelope namespace declarations, HeaderElement
  // "nfeCabecMsg", BodyElement "nfeDadosMsg", ValidateReturnCode true, the rest empty.
  explicit TDFeWebService(TRUViDFe& owner);
  virtual ~TDFeWebService();
  TDFeWebService(const TDFeWebService&) = delete;
  TDFeWebService& operator=(const TDFeWebService&) = delete;

  // The subclass's name, used in the base's messages ("DefinirURL não implementado para: ").
  virtual std::string ClassName() const { return "TDFeWebService"; }

  // Empties DadosMsg, RetornoWS, RetWS and Msg, and clears the owner's Integrador.
  virtual void Clear();
  // The whole exchange; true when TratarResposta accepted the answer. Errors of the
  // preparation (URL, service, action) go through GerarException at once; errors of the
  // message, envelope and saved request leave after EncerrarServico. A fiscal error of the
  // transmission or of reading the answer (ERUViDFeException, ERUViDFeExceptionTimeOut
  // "Connection Time Out" for a socket time-out) is logged "ERRO: " + message and raised
  // again unless the log handler marked it handled; any other error gives false and is
  // reported by GerarException with MontarMensagemErro.
  virtual bool Executar();

  // --- The request ---
  const std::string& SoapVersion() const { return soapVersion_; }
  void SetSoapVersion(const std::string& v) { soapVersion_ = v; }
  const std::string& SoapEnvelopeAtributtes() const { return soapEnvelopeAtributtes_; }
  void SetSoapEnvelopeAtributtes(const std::string& v) { soapEnvelopeAtributtes_ = v; }
  // The element inside the SOAP header; no header when empty.
  const std::string& HeaderElement() const { return headerElement_; }
  void SetHeaderElement(const std::string& v) { headerElement_ = v; }
  const std::string& BodyElement() const { return bodyElement_; }
  void SetBodyElement(const std::string& v) { bodyElement_ = v; }
  // Free text for subclasses.
  const std::string& CabMsg() const { return cabMsg_; }
  void SetCabMsg(const std::string& v) { cabMsg_ = v; }
  // The request XML placed in the body.
  const std::string& DadosMsg() const { return dadosMsg_; }
  void SetDadosMsg(const std::string& v) { dadosMsg_ = v; }
  // The whole envelope as sent.
  const std::string& EnvelopeSoap() const { return envelopeSoap_; }
  const std::string& URL() const { return url_; }
  void SetURL(const std::string& v) { url_ = v; }
  // Version of the service's layout ("4.00").
  const std::string& VersaoServico() const { return versaoServico_; }
  void SetVersaoServico(const std::string& v) { versaoServico_ = v; }
  // Namespace of the header and body elements.
  const std::string& Servico() const { return servico_; }
  void SetServico(const std::string& v) { servico_ = v; }
  // "*" means none: the request goes without a SOAP action.
  const std::string& SoapAction() const { return soapAction_; }
  void SetSoapAction(const std::string& v) { soapAction_ = v; }
  // Empty: the facade's default ("application/soap+xml; charset=utf-8").
  const std::string& MimeType() const { return mimeType_; }
  void SetMimeType(const std::string& v) { mimeType_ = v; }
  // Value of an Authorization header; none when empty.
  const std::string& AuthorizationHeader() const { return authorizationHeader_; }
  void SetAuthorizationHeader(const std::string& v) { authorizationHeader_ = v; }
  // Require an HTTP status of 200 to 202; default true.
  bool ValidateReturnCode() const { return validateReturnCode_; }
  void SetValidateReturnCode(bool v) { validateReturnCode_ = v; }
  // Suffixes of the saved request and answer files; nothing is saved when empty.
  const std::string& ArqEnv() const { return arqEnv_; }
  void SetArqEnv(const std::string& v) { arqEnv_ = v; }
  const std::string& ArqResp() const { return arqResp_; }
  void SetArqResp(const std::string& v) { arqResp_ = v; }

  // --- The answer ---
  // The whole response body.
  const std::string& RetornoWS() const { return retornoWS_; }
  // The answer's message as the subclass extracted it.
  const std::string& RetWS() const { return retWS_; }
  void SetRetWS(const std::string& v) { retWS_ = v; }
  // Text for the user, set by subclasses.
  const std::string& Msg() const { return msg_; }
  void SetMsg(const std::string& v) { msg_ = v; }

  TRUViDFe& Owner() const { return owner_; }
  TConfiguracoes& Configuracoes() const;

protected:
  // A non-empty message goes to the owner's log; when the handler did not mark it handled,
  // `exibir` is set and WebServices().Visualizar() is on, it is also shown in a box.
  virtual void FazerLog(const std::string& msg, bool exibir);
  // The owner's GerarException.
  virtual void GerarException(const std::string& msg, const std::exception* e = nullptr);
  // Clear, DefinirURL ("URL não definida para: <class>" when empty), DefinirServicoEAction
  // ("Servico não definido para: <class>", "SoapAction não definido para: <class>"); a
  // SoapAction of "*" becomes empty.
  virtual void PrepararServico();
  // What a subclass must supply; the base reports "<name> não implementado para: <class>".
  virtual void DefinirServicoEAction();
  virtual void DefinirURL();
  virtual void DefinirDadosMsg();
  // Only with an Integrador: clears it and sets "versaoDados" and "cUF".
  virtual void PrepararIntegrador();
  // EnvelopeSoap from SoapVersion, the attributes, the header (HeaderElement with xmlns
  // Servico holding MontarCabecMsg) and the body (BodyElement with xmlns Servico holding
  // DadosMsg); no declaration and no blanks between elements.
  virtual void MontarEnvelopeSoap();
  virtual void GravarEnvio();
  // Transmits EnvelopeSoap into RetornoWS (RetWS emptied). Before anything is sent: a
  // configured certificate past its validity, with Certificados().VerificarValidade(), fails
  // with "Data de Validade do Certificado já expirou: dd/mm/yyyy"; an XML envelope without a
  // signature is given a UTF-8 declaration. A failed transmission goes to the owner's
  // OnTransmitError, which may retry it or mark it handled (an empty answer).
  virtual void EnviarEnvelope();
  // Reads RetornoWS into RetWS and the subclass's fields; true when accepted.
  virtual bool TratarResposta();
  virtual void GravarResposta();
  // Runs at the end of every Executar that got past the preparation; subclasses restore
  // what they changed for the request.
  virtual void EncerrarServico() {}
  // For subclasses: an empty RetWS fails with "Erro ao obter resposta do webservice."
  // followed by a line break and RetornoWS when there is one.
  virtual void VerificarRetorno();
  // The owner's namespace + "/wsdl/".
  virtual std::string ObterNamespaceWsdl();
  // DadosMsg := the facade's signature of conteudoXML; a failure goes to GerarException as
  // msgErro, a line break when msgErro is not empty, and the failure's message.
  virtual void AssinarDadosMsg(const std::string& conteudoXML, const std::string& docElement,
                               const std::string& infElement, const std::string& msgErro = "",
                               const std::string& signatureNode = "",
                               const std::string& selectionNamespaces = "",
                               const std::string& idSignature = "");
  // The log text of an answer (empty in the base).
  virtual std::string MontarMensagemLog();
  virtual std::string MontarMensagemErro(const std::exception& e);
  // MontarCUF followed by GerarVersaoDadosSoap.
  virtual std::string MontarCabecMsg();
  virtual std::string GerarVersaoDadosSoap();
  // "<cUF>" + the configured state's IBGE code + "</cUF>".
  virtual std::string MontarCUF();
  virtual std::string GerarPrefixoArquivo();

  // The configuration's alert pattern, accent and blank removal, indentation and line-break
  // text into a writer's options. The time zone stays with the configuration
  // (WebServices().TimeZoneConf()), which the writers are given directly: there is no
  // process-wide time-zone setting.
  void AplicarOpcoesGerador(TGerador& gerador) const;
  void AplicarOpcoesWriter(TRUViXmlWriter& writer) const;

  void SetEnvelopeSoap(const std::string& v) { envelopeSoap_ = v; }
  void SetRetornoWS(const std::string& v) { retornoWS_ = v; }

private:
  // One transmission by OnTransmit, the Integrador or the facade; the codes it saw are left
  // in httpResultCode_ and internalErrorCode_.
  std::string Transmitir();

  TRUViDFe& owner_;
  std::string soapVersion_, soapEnvelopeAtributtes_, headerElement_, bodyElement_, cabMsg_;
  std::string dadosMsg_, envelopeSoap_, retornoWS_, retWS_, msg_, url_, versaoServico_;
  std::string arqEnv_, arqResp_, servico_, soapAction_, mimeType_, authorizationHeader_;
  bool validateReturnCode_ = true;
  int httpResultCode_ = 0;
  int internalErrorCode_ = 0;
};

}  // namespace dfe
