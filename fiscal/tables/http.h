// TRUViHTTP, the HTTP client component that the tax-table components (TRUViIBPTax,
// TRUViNCMs) derive from: proxy, time-out, offered compression, client certificate, trusted
// CAs and log settings, one GET at a time over platform/net, and the last answer kept with
// its status and headers and decoded as text. Query strings never reach the log or an error
// message, since they carry API tokens. One component, one thread.
#pragma once

#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "platform/rtl/exceptions.h"

namespace tables {

// The server answered with a status outside 200..299. Message: "Erro HTTP: <status line>"
// and a line "URL: " with the address up to its query.
class ERUViHTTPError : public rtl::Exception {
public:
  ERUViHTTPError(int resultCode, std::string message)
      : rtl::Exception(std::move(message)), ResultCode(resultCode) {}
  int ResultCode;
};

class TRUViHTTP {
public:
  TRUViHTTP();
  virtual ~TRUViHTTP();
  TRUViHTTP(const TRUViHTTP&) = delete;
  TRUViHTTP& operator=(const TRUViHTTP&) = delete;

  // --- Settings (all empty, 0 or false by default unless stated) ---
  // HTTP proxy; an empty host means none. The port is a decimal text ("" is the default).
  const std::string& ProxyHost() const { return proxyHost_; }
  void SetProxyHost(const std::string& v) { proxyHost_ = v; }
  const std::string& ProxyPort() const { return proxyPort_; }
  void SetProxyPort(const std::string& v) { proxyPort_ = v; }
  const std::string& ProxyUser() const { return proxyUser_; }
  void SetProxyUser(const std::string& v) { proxyUser_ = v; }
  const std::string& ProxyPass() const { return proxyPass_; }
  void SetProxyPass(const std::string& v) { proxyPass_ = v; }
  // Milliseconds for the whole exchange, connection included; default 90000 (0: no limit).
  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int ms) { timeOut_ = ms; }
  // Offer "Accept-Encoding: gzip, deflate" (unless a request header already names one)
  // and inflate an answer sent with such a Content-Encoding.
  bool ContentsEncodingCompress() const { return compress_; }
  void SetContentsEncodingCompress(bool v) { compress_ = v; }
  // Client certificate: a PKCS#12 file and its password; none when the file name is empty.
  const std::string& ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const std::string& v) { arquivoPFX_ = v; }
  const std::string& SenhaPFX() const { return senhaPFX_; }
  void SetSenhaPFX(const std::string& v) { senhaPFX_ = v; }
  // PEM file of the CAs trusted for the server; empty trusts the system's store.
  const std::string& ArquivoCA() const { return arquivoCA_; }
  void SetArquivoCA(const std::string& v) { arquivoCA_ = v; }
  // Log file: with a name and NivelLog above 0 each request line ("GET <address up to its
  // query>") and each answer's status line are appended, behind the local time.
  const std::string& ArqLOG() const { return arqLOG_; }
  void SetArqLOG(const std::string& v) { arqLOG_ = v; }
  int NivelLog() const { return nivelLog_; }
  void SetNivelLog(int v) { nivelLog_ = v; }
  // Decode every answer as UTF-8 whatever it declares.
  bool RespIsUTF8() const { return respIsUTF8_; }
  void SetRespIsUTF8(bool v) { respIsUTF8_ = v; }

  // --- One exchange ---
  // Headers of the next request, sent as they stand (cleared by nobody but the caller).
  net::THttpHeaders& HeadersRequisicao() { return headers_; }
  // GET of `url`: the answer is kept (ResultCode, RespostaHeaders, RespostaBytes). An answer
  // outside 200..299 raises ERUViHTTPError (and is still kept); nothing coming back raises
  // net::ENetError, whose message holds no query either; a client certificate file that
  // cannot be read raises rtl::EFOpenError.
  void HTTPGet(const std::string& url);
  int ResultCode() const { return resposta_.Status; }
  const net::THttpHeaders& RespostaHeaders() const { return resposta_.Headers; }
  // The body as received, inflated when ContentsEncodingCompress applied.
  const std::string& RespostaBytes() const { return resposta_.Body; }
  // The body as text: UTF-8 when RespIsUTF8 or the answer's Content-Type declares
  // charset=utf-8; otherwise the 8-bit code page (valid UTF-8 kept as it is).
  std::string DecodificarRespostaHTTP() const;

  // `url` without its query and fragment: what logs and messages may show.
  static std::string URLSemConsulta(const std::string& url);

private:
  void Log(const std::string& linha) const;

  std::string proxyHost_, proxyPort_, proxyUser_, proxyPass_;
  int timeOut_ = 90000;
  bool compress_ = false;
  std::string arquivoPFX_, senhaPFX_, arquivoCA_, arqLOG_;
  int nivelLog_ = 0;
  bool respIsUTF8_ = false;
  net::THttpHeaders headers_;
  net::THttpResponse resposta_;
  std::unique_ptr<net::THttpClient> http_;
};

}  // namespace tables
