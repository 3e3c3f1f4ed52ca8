// The HTTP back ends of the SSL facade: one HTTP(S) exchange (body, URL, method, SOAP action,
// MIME type and extra headers in; status, response headers and body out) with the client
// certificate, proxy, TLS version and time-out taken from the facade. TDFeSSLHttpClass is
// the inert base and holds the sending routine of all of them. Every choice (WinHTTP,
// WinINet, OpenSSL, Indy) runs here on platform/net and keeps its own user agent and request
// headers; failure codes are the WinINet numbers, described by the error-text table. A back
// end belongs to its facade's thread and serves one exchange at a time; only Abortar may be
// called from another thread. Where the original read the user's Internet proxy setting, an
// empty ProxyHost means the environment's proxy variables.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "platform/rtl/streams.h"

namespace net {
class THttpClient;
}

namespace dfe {

// The request object's failures ("Falha ao Receber Resposta. Erro: 12002 - ...",
// "Conexão foi abortada").
class ERUViWinReqResp : public ERUViDFeException {
public:
  using ERUViDFeException::ERUViDFeException;
};

// Header lines "Name: value", in order.
class THTTPHeader {
public:
  void Clear() { lines_.clear(); }
  int Count() const { return static_cast<int>(lines_.size()); }
  // Index outside 0..Count()-1: rtl::EArgumentOutOfRangeException.
  const std::string& Strings(int index) const;
  // Replaces the value of a header of that name (case-insensitive), else appends it.
  void AddHeader(const std::string& name, const std::string& value);
  // Value of the first header of that name, trimmed; "" when absent.
  std::string GetHeaderValue(const std::string& name) const;
  // The lines joined by CRLF.
  std::string Text() const;

private:
  std::vector<std::string> lines_;
};

// "Erro: <code> - <text>" for a failure code: the text of the WinINet error-text table, or
// `systemText` for a code outside it. Code 0 gives "Erro: <text>", or "" without a text.
std::string GetWinInetError(int errorCode, const std::string& systemText = "");

// The inert back end: Execute only prepares, so nothing is sent and nothing comes back.
class TDFeSSLHttpClass {
public:
  explicit TDFeSSLHttpClass(TDFeSSL& ssl);
  virtual ~TDFeSSLHttpClass();
  TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
  TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

  virtual std::string ClassName() const { return "TDFeSSLHttpClass"; }

  // Sends the body (POST; GET when it is empty) as its bytes, with "Authorization" =
  // authorizationHeader when given, and returns the response body. With validateReturnCode
  // a status other than 200-202 fails. Every failure raises ERUViDFeException
  // "Erro Interno: <code>\nErro HTTP: <status>\nURL: <url>\n<LastErrorDesc>\n<body so far>".
  std::string Enviar(const std::string& conteudoXML, const std::string& url,
                     const std::string& soapAction, const std::string& mimeType,
                     const std::string& authorizationHeader, bool validateReturnCode);
  // Sets Method and URL, then runs the exchange with DataReq and HeaderReq as they are;
  // the answer is in DataResp and HeaderResp. Failures raise the back end's own text.
  void HTTPMethod(const std::string& method, const std::string& url);
  // Empties both streams and both header lists, zeroes the codes and empties URL, Method,
  // SoapAction and MimeType.
  void Clear();
  // Makes the exchange in progress fail at its next step; safe from any thread.
  virtual void Abortar() {}

  rtl::TMemoryStream& DataResp() { return dataResp_; }
  rtl::TMemoryStream& DataReq() { return dataReq_; }
  THTTPHeader& HeaderReq() { return headerReq_; }
  const THTTPHeader& HeaderReq() const { return headerReq_; }
  THTTPHeader& HeaderResp() { return headerResp_; }
  const std::string& URL() const { return url_; }
  void SetURL(const std::string& v) { url_ = v; }
  const std::string& Method() const { return method_; }
  void SetMethod(const std::string& v) { method_ = v; }
  const std::string& MimeType() const { return mimeType_; }
  void SetMimeType(const std::string& v) { mimeType_ = v; }
  const std::string& SoapAction() const { return soapAction_; }
  void SetSoapAction(const std::string& v) { soapAction_ = v; }
  // PEM file of the CAs trusted for the server's certificate; empty (the default) trusts
  // the system's store. Debian's store lacks the ICP-Brasil roots that some authorities'
  // servers chain to. The facade sets it from its own ArquivoCA.
  const std::string& ArquivoCA() const { return arquivoCA_; }
  void SetArquivoCA(const std::string& v) { arquivoCA_ = v; }

  // Of the last exchange: the server's status (0 when none came back) and the failure code
  // (0 on success).
  int HTTPResultCode() const { return httpResultCode_; }
  int InternalErrorCode() const { return internalErrorCode_; }
  std::string LastErrorDesc() const { return ObterLastErrorDesc(); }

protected:
  // Empties DataResp and zeroes both codes.
  virtual void ConfigurarConexao();
  virtual std::string ObterLastErrorDesc() const { return ""; }
  // Calls ConfigurarConexao.
  virtual void Execute();

  TDFeSSL& ssl_;
  int httpResultCode_ = 0;
  int internalErrorCode_ = 0;

private:
  rtl::TMemoryStream dataResp_, dataReq_;
  THTTPHeader headerReq_, headerResp_;
  std::string url_, method_, mimeType_, soapAction_, arquivoCA_;
};

// The exchange on platform/net shared by every choice below, which only name their user
// agent, their request headers and whether redirects are followed (only ever to https).
class TDFeHttpNet : public TDFeSSLHttpClass {
public:
  explicit TDFeHttpNet(TDFeSSL& ssl);
  ~TDFeHttpNet() override;

  std::string ClassName() const override { return "TDFeHttpNet"; }
  void Abortar() override;

protected:
  struct TPedido {
    std::string UserAgent;
    // Sent before the lines of HeaderReq, which never repeat one of these names.
    std::vector<std::pair<std::string, std::string>> Headers;
    bool FollowRedirects = false;
  };
  // What this choice sends besides HeaderReq.
  virtual TPedido MontarPedido() const = 0;
  // Raises the failure of an exchange that got no answer; `etapa` is the request object's
  // text for it ("Falha ao Receber Resposta. Erro: ..."), and InternalErrorCode,
  // HTTPResultCode and LastErrorDesc are already set. The base raises the composite text.
  [[noreturn]] virtual void Falhar(const std::string& etapa) const;

  void ConfigurarConexao() override;
  void Execute() override;
  std::string ObterLastErrorDesc() const override;

  std::string lastErrorMsg_;  // a refusal before sending (TLS version)
  std::string textoSistema_;  // the transport's own description of the last failure

private:
  std::unique_ptr<net::THttpClient> http_;
  std::atomic<bool> abortar_{false};
};

// httpWinHttp and httpWinINet: user agent "WinHTTP RUVi/1.0" or "WinINet RUVi/1.0";
// Content-Type = MimeType with "; charset=utf-8" unless it
// names a charset, Accept-Charset utf-8, SOAPAction quoted; redirects followed up to 10.
// Failures raise ERUViWinReqResp with the step's text.
class TDFeHttpWinHttp : public TDFeHttpNet {
public:
  explicit TDFeHttpWinHttp(TDFeSSL& ssl, TSSLHttpLib lib = httpWinHttp);
  std::string ClassName() const override { return "TDFeHttpWinHttp"; }

protected:
  TPedido MontarPedido() const override;
  [[noreturn]] void Falhar(const std::string& etapa) const override;

private:
  bool winINet_;
};

// httpOpenSSL: user agent "Synapse OpenSSL RUVi/1.0", Content-Type = MimeType, SOAPAction
// quoted, no redirects. Failures raise "Erro Interno: %d\nErro HTTP: %d\nURL: %s\n" +
// LastErrorDesc.
class TDFeHttpOpenSSL : public TDFeHttpNet {
public:
  using TDFeHttpNet::TDFeHttpNet;
  std::string ClassName() const override { return "TDFeHttpOpenSSL"; }

protected:
  TPedido MontarPedido() const override;
};

// httpIndy: no user agent, Content-Type = MimeType, SOAPAction quoted, redirects followed
// up to 10; failures as TDFeHttpWinHttp. The status is the server's own.
class TDFeHttpIndy : public TDFeHttpNet {
public:
  using TDFeHttpNet::TDFeHttpNet;
  std::string ClassName() const override { return "TDFeHttpIndy"; }

protected:
  TPedido MontarPedido() const override;
  [[noreturn]] void Falhar(const std::string& etapa) const override;
};

// The back end of an SSLHttpLib choice bound to `ssl`: httpWinINet and httpWinHttp make
// TDFeHttpWinHttp, httpOpenSSL TDFeHttpOpenSSL, httpIndy TDFeHttpIndy, httpNone the base.
std::unique_ptr<TDFeSSLHttpClass> NovoDFeSSLHttpClass(TSSLHttpLib lib, TDFeSSL& ssl);

}  // namespace dfe
