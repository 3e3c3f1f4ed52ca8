// TRUViNFSeXWebservice, the client of one NFS-e exchange, and the ten transports that fix its
// wire form. A provider's CriarClienteWebService makes one client per service call (always a
// transport or a class derived from one); the pipeline sets Prefixo, calls one service method
// and reads Envio, Retorno and HtmlRetorno before it frees the client.
//
// Executar wraps the message (DefinirMsgEnvio of the transport), saves the request files,
// checks the certificate's validity, hands the request to the component's
// OnAntesDeTransmitir (named by the service's MetodoDescricao), sends through the
// component's OnTransmit or its single HTTP client (with the OnTransmitError retry loop),
// saves the raw answer, raises its SOAP
// fault and returns the element of the answer named by the tag path. Every failure is an
// ERUViDFeException. Saved files never hold the web-service credentials: the password,
// phrase and token elements, JSON members and multipart parts are blanked in the copy.
//
// Runs on the component's thread; all clients of a component share its HTTP client, so one
// exchange runs at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"

namespace dfe {
class TDFeSSLHttpClass;
class THTTPHeader;
class TRUViXmlDocument;
}  // namespace dfe

namespace nfse {

class TRUViNFSeX;

using TListaTextos = std::vector<std::string>;

class TRUViNFSeXWebservice {
public:
  TRUViNFSeXWebservice(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                       const std::string& method);
  virtual ~TRUViNFSeXWebservice();
  TRUViNFSeXWebservice(const TRUViNFSeXWebservice&) = delete;
  TRUViNFSeXWebservice& operator=(const TRUViNFSeXWebservice&) = delete;

  const std::string& Prefixo() const { return prefixo_; }
  void SetPrefixo(const std::string& v) { prefixo_ = v; }
  const std::string& Path() const { return path_; }
  void SetPath(const std::string& v) { path_ = v; }
  const std::string& HtmlRetorno() const { return htmlRetorno_; }
  const std::string& URL() const { return url_; }
  // The address up to the first "/" after the scheme's "//"; all of it when there is none.
  std::string BaseURL() const;
  const std::string& MimeType() const { return mimeType_; }
  const std::string& Envio() const { return envio_; }
  const std::string& Retorno() const { return retorno_; }
  const std::string& Method() const { return method_; }
  const std::string& ArqEnv() const { return arqEnv_; }
  const std::string& ArqResp() const { return arqResp_; }

  // One request and its answer. `tags` is the path of local names to the answer's element;
  // `namespaces` are whole attribute texts put on a SOAP envelope's root.
  std::string Executar(const std::string& soapAction, const std::string& message,
                       const TListaTextos& tags, const TListaTextos& namespaces);
  std::string Executar(const std::string& soapAction, const std::string& message,
                       const std::string& soapHeader, const TListaTextos& tags,
                       const TListaTextos& namespaces);

  // Each refuses here with "Serviço <name> não implementado para este provedor."; a
  // provider's client overrides those its municipality offers.
  virtual std::string Recepcionar(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarLote(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarSituacao(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarNFSePorRps(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarNFSe(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarNFSePorChave(const std::string& aCabecalho,
                                            const std::string& aMSG);
  virtual std::string ConsultarNFSePorFaixa(const std::string& aCabecalho,
                                            const std::string& aMSG);
  virtual std::string ConsultarNFSeServicoPrestado(const std::string& aCabecalho,
                                                   const std::string& aMSG);
  virtual std::string ConsultarNFSeServicoTomado(const std::string& aCabecalho,
                                                 const std::string& aMSG);
  virtual std::string ConsultarLinkNFSe(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string Cancelar(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string GerarNFSe(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string RecepcionarSincrono(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string SubstituirNFSe(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string GerarToken(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string AbrirSessao(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string FecharSessao(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string TesteEnvio(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string EnviarEvento(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarEvento(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarDFe(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarParam(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ConsultarSeqRps(const std::string& aCabecalho, const std::string& aMSG);
  virtual std::string ObterDANFSE(const std::string& aCabecalho, const std::string& aMSG);

  // Writes one exchange file as 8-bit text (Windows-1252), "<-><->" removed, in the name's
  // folder, else `pasta`, else PathSalvar, created when missing. "Nome de arquivo não
  // informado" for a name without a file part; other failures through GerarException.
  bool SalvarArquivo(const std::string& nomeArquivo, const std::string& conteudo,
                     const std::string& pasta = "");
  // The <codigo_html> element of the answer with "&lt;", "&gt;", "&quot;" decoded; "" when
  // absent.
  static std::string ExtrairHtmlRetorno(const std::string& aRetorno);
  // Decodes the character entities (and then escapes every "&" again), or encodes them.
  static std::string DecodificarEntidades(const std::string& texto, bool decodificar = true);

protected:
  TRUViNFSeX& Owner() const { return owner_; }
  // The message before its envelope; a service method sets it before Executar.
  void SetMsgOrig(const std::string& v) { msgOrig_ = v; }
  const std::string& MsgOrig() const { return msgOrig_; }
  void SetUseOuterXml(bool v) { useOuterXml_ = v; }
  void SetMimeType(const std::string& v) { mimeType_ = v; }
  void SetMethod(const std::string& v) { method_ = v; }
  void SetEnvio(const std::string& v) { envio_ = v; }
  void SetRetorno(const std::string& v) { retorno_ = v; }
  dfe::TDFeSSLHttpClass* HttpClient() const { return httpClient_; }
  // The component's HTTP client, cleared: what every transport does before its body.
  dfe::TDFeSSLHttpClass& PrepararHttpClient();
  // The "<name> não implementado" refusal.
  [[noreturn]] void NaoImplementado(const std::string& servico) const;

  // Logs through the component; an unhandled line with `exibir` and Visualizar goes to the
  // message box hook, which never blocks a run without a screen.
  virtual void FazerLog(const std::string& msg, bool exibir);
  virtual void GerarException(const std::string& msg, const std::exception* e = nullptr);
  virtual std::string ExtrairBody(const std::string& aXML);
  virtual std::string GerarPrefixoArquivo();
  virtual void SalvarEnvio(const std::string& aEnvio, const std::string& aMsg);
  virtual void SalvarRetornoSoap(const std::string& aRetorno);
  virtual void SalvarRetorno(const std::string& aRetorno);
  virtual void DefinirCabecalhosHttp(dfe::THTTPHeader& headers);
  virtual std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                                      const std::string& soapHeader,
                                      const TListaTextos& namespaces) = 0;
  virtual std::string ExtrairRetorno(const std::string& aRetorno, const TListaTextos& tags);
  virtual std::string TratarXmlRetornado(const std::string& aXML);
  virtual void VerificarFalhaSoap(const dfe::TRUViXmlDocument& documento);
  virtual void VerificarValidadeCertificado();
  virtual void EnviarDados(const std::string& soapAction);
  virtual void ExecutarHttp(int& httpResultCode, int& internalErrorCode);
  virtual void ConfigurarHttp();
  virtual void LevantarExcecaoHttp();

private:
  void Gravar(const std::string& nome, const std::string& conteudo, bool comoXml);

  TRUViNFSeX& owner_;
  TMetodo metodo_;
  std::string prefixo_;
  std::string path_;
  std::string htmlRetorno_;
  dfe::TDFeSSLHttpClass* httpClient_ = nullptr;
  std::string method_;
  std::string faultNode_ = "Fault";
  std::string faultCodeNode_ = "faultcode";
  std::string faultMsgNode_ = "faultstring";
  std::string url_;
  std::string mimeType_;
  std::string envio_;
  std::string retorno_;
  bool useOuterXml_ = true;
  std::string arqEnv_;
  std::string arqResp_;
  std::string msgOrig_;
  int httpResultCode_ = 0;
};

// The text with every credential blanked where it stands: the content of the elements
// senha, password, Senha, FraseSecreta and Token and of those named in `outros` (the
// provider's ConfigGeral().ElementosSecretos), any prefix, also where a message travels
// escaped as text; the JSON members "senha", "password" and "Token" and those of `outros`;
// and the multipart part named "senha".
std::string OcultarCredenciais(const std::string& texto,
                               const std::vector<std::string>& outros = {});

// ---- Transports ----------------------------------------------------------------------------

// SOAP 1.1 envelope in UTF-8, "SOAPAction" header with the action as given.
class TRUViNFSeXWebserviceSoap11 : public TRUViNFSeXWebservice {
public:
  TRUViNFSeXWebserviceSoap11(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method = "POST",
                             const std::string& mimeType = "text/xml");

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
};

// SOAP 1.2 envelope in UTF-8; the action travels in the content type.
class TRUViNFSeXWebserviceSoap12 : public TRUViNFSeXWebservice {
public:
  TRUViNFSeXWebserviceSoap12(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method = "POST",
                             const std::string& mimeType = "application/soap+xml");

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
};

// The bare message in UTF-8 with a "SOAPAction" header; the answer is taken whole.
class TRUViNFSeXWebserviceNoSoap : public TRUViNFSeXWebservice {
public:
  TRUViNFSeXWebserviceNoSoap(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method, const std::string& mimeType);

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
  std::string ExtrairBody(const std::string& aXML) override;
};

// The message as Windows-1252 bytes, no header.
class TRUViNFSeXWebserviceRest : public TRUViNFSeXWebserviceNoSoap {
public:
  TRUViNFSeXWebserviceRest(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                           const std::string& method, const std::string& mimeType);

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
};

// {"xml": "...", "usuario": "...", "senha": "..."} in Windows-1252; user and password
// required.
class TRUViNFSeXWebserviceRest2 : public TRUViNFSeXWebserviceNoSoap {
public:
  TRUViNFSeXWebserviceRest2(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                            const std::string& method, const std::string& mimeType);

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
};

// Multipart form of login, senha and the file f1; user and password required, and refused
// when they hold a line break, which would end their part.
class TRUViNFSeXWebserviceMulti1 : public TRUViNFSeXWebserviceNoSoap {
public:
  TRUViNFSeXWebserviceMulti1(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method, const std::string& mimeType = "");
  const std::string& Bound() const { return bound_; }

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
  std::string bound_;
  // The file part's name and its content-type line, which some vendors want otherwise.
  std::string parteArquivo_ = "f1";
  std::string linhaTipoArquivo_ = "Content-Type: text/xml";
};

// Multipart form of one file part declared "Cp1252", no credentials.
class TRUViNFSeXWebserviceMulti2 : public TRUViNFSeXWebserviceNoSoap {
public:
  TRUViNFSeXWebserviceMulti2(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method, const std::string& mimeType = "");
  const std::string& Bound() const { return bound_; }

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
  std::string bound_;
};

// "application/json": the message in Windows-1252; otherwise as SOAP 1.1.
class TRUViNFSeXWebserviceMisto1 : public TRUViNFSeXWebservice {
public:
  TRUViNFSeXWebserviceMisto1(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method, const std::string& mimeType);

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
};

// "application/json": the message in Windows-1252; otherwise as Multi1.
class TRUViNFSeXWebserviceMisto3 : public TRUViNFSeXWebserviceMulti1 {
public:
  TRUViNFSeXWebserviceMisto3(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method, const std::string& mimeType);

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
};

// "application/json": the message in Windows-1252; otherwise as Multi2.
class TRUViNFSeXWebserviceMisto4 : public TRUViNFSeXWebserviceMulti2 {
public:
  TRUViNFSeXWebserviceMisto4(TRUViNFSeX& owner, TMetodo metodo, const std::string& url,
                             const std::string& method, const std::string& mimeType);

protected:
  std::string DefinirMsgEnvio(const std::string& message, const std::string& soapAction,
                              const std::string& soapHeader,
                              const TListaTextos& namespaces) override;
};

}  // namespace nfse
