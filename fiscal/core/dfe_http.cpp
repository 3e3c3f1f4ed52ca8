#include "fiscal/core/dfe_http.h"

#include <openssl/crypto.h>

#include <exception>

#include "platform/net/http_client.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace dfe {
namespace {

// WinINet failure codes, which the system's messages, logs and support staff know.
constexpr int kTimeout = 12002;
constexpr int kInternalError = 12004;
constexpr int kInvalidUrl = 12005;
constexpr int kNameNotResolved = 12007;
constexpr int kOperationCancelled = 12017;
constexpr int kCannotConnect = 12029;
constexpr int kConnectionAborted = 12030;
constexpr int kConnectionReset = 12031;
constexpr int kInvalidCa = 12045;
constexpr int kSecureChannelError = 12157;
constexpr int kSecureFailure = 12175;
constexpr int kNoAccessPrivateKey = 12186;

struct TErroTexto {
  int Codigo;
  const char* Texto;
};
constexpr TErroTexto kErros[] = {
    {12002, "TimeOut de Requisição"},
    {12007, "O nome do servidor não pode ser resolvido"},
    {12029, "Conexão com o Servidor falhou"},
    {12030, "A conexão com o servidor foi redefinida ou encerrada, ou um protocolo SSL "
            "incompatível foi encontrado"},
    {12031, "A conexão com o servidor foi redefinida"},
    {12045, "Certificado raiz não é confiável pelo provedor de confiança"},
    {12057, "Revogação do Certificado não pode ser verificada porque o servidor de revogação "
            "está offline"},
    {12157, "Erro relacionado ao Canal Seguro"},
    {12175, "Um ou mais erros foram encontrados no certificado Secure Sockets Layer (SSL) "
            "enviado pelo servidor"},
    {12185, "O contexto para o certificado de cliente SSL não tem uma chave privada associada "
            "a ele. O certificado de cliente pode ter sido importado para o computador sem a "
            "chave privada"},
    {12186, "Falha ao obter a Chave Privada do Certificado para comunicação segura"},
};

// Step texts of the request object.
constexpr const char* kEtapaRequisicao = "Falha abrindo Requisição HTTP. ";
constexpr const char* kEtapaCertificado = "Falha ajustando certificado na Conexão. ";
constexpr const char* kEtapaEnvio = "Falha Enviando a Requisição. ";
constexpr const char* kEtapaRecepcao = "Falha ao Receber Resposta. ";
constexpr const char* kEtapaLeitura = "Falha ao Ler Dados da Resposta. ";
constexpr const char* kAbortada = "Conexão foi abortada";

// The WinINet code and the request object's step of a transport failure.
struct TFalha {
  int Codigo;
  const char* Etapa;  // nullptr: aborted
};

TFalha Classificar(const net::ENetError& e) {
  using K = net::TNetErrorKind;
  constexpr int kCurlResolveProxy = 5, kCurlCertProblem = 58, kCurlPeerVerification = 60;
  switch (e.Kind) {
    case K::neDns: return {kNameNotResolved, kEtapaEnvio};
    case K::neConnect: return {kCannotConnect, kEtapaEnvio};
    case K::neProxy:
      return {e.Code == kCurlResolveProxy ? kNameNotResolved : kCannotConnect, kEtapaEnvio};
    case K::neTls:
      if (e.Code == kCurlCertProblem) return {kNoAccessPrivateKey, kEtapaCertificado};
      if (e.Code == kCurlPeerVerification) {
        const bool untrusted = rtl::ContainsText(e.Message, "local issuer") ||
                               rtl::ContainsText(e.Message, "self-signed") ||
                               rtl::ContainsText(e.Message, "self signed");
        return {untrusted ? kInvalidCa : kSecureFailure, kEtapaEnvio};
      }
      return {kSecureChannelError, kEtapaEnvio};
    case K::neTimeout: return {kTimeout, kEtapaRecepcao};
    case K::neAborted: return {kOperationCancelled, nullptr};
    case K::neSend: return {kConnectionAborted, kEtapaEnvio};
    case K::neReceive:
      return {rtl::ContainsText(e.Message, "reset") ? kConnectionReset : kConnectionAborted,
              kEtapaRecepcao};
    case K::neTooLarge: return {kInternalError, kEtapaLeitura};
    case K::neOther: break;
  }
  return {kInvalidUrl, kEtapaRequisicao};
}

net::TTlsVersion VersaoTls(TSSLType tipo) {
  switch (tipo) {
    case LT_TLSv1: return net::TTlsVersion::tls10;
    case LT_TLSv1_1: return net::TTlsVersion::tls11;
    case LT_TLSv1_2: return net::TTlsVersion::tls12;
    case LT_TLSv1_3: return net::TTlsVersion::tls13;
    default: return net::TTlsVersion::tlsDefault;
  }
}

// `"action"` with inner double quotes doubled.
std::string AspasDuplas(const std::string& s, bool dobrar) {
  return "\"" + (dobrar ? rtl::StringReplace(s, "\"", "\"\"", rtl::rfReplaceAll) : s) + "\"";
}

bool TemHeader(const std::vector<std::pair<std::string, std::string>>& headers,
               const std::string& name) {
  for (const auto& h : headers)
    if (rtl::SameText(h.first, name)) return true;
  return false;
}

// Clears the abort request when an exchange ends, however it ends.
struct TFimDaTroca {
  std::atomic<bool>& Flag;
  ~TFimDaTroca() { Flag = false; }
};

}  // namespace

// --- THTTPHeader ---

const std::string& THTTPHeader::Strings(int index) const {
  if (index < 0 || index >= Count()) throw rtl::EArgumentOutOfRangeException();
  return lines_[size_t(index)];
}

void THTTPHeader::AddHeader(const std::string& name, const std::string& value) {
  const std::string line = name + ": " + value;
  for (std::string& l : lines_) {
    const size_t colon = l.find(':');
    if (colon != std::string::npos && rtl::SameText(rtl::Trim(l.substr(0, colon)), name)) {
      l = line;
      return;
    }
  }
  lines_.push_back(line);
}

std::string THTTPHeader::GetHeaderValue(const std::string& name) const {
  for (const std::string& l : lines_) {
    const size_t colon = l.find(':');
    if (colon != std::string::npos && rtl::SameText(rtl::Trim(l.substr(0, colon)), name))
      return rtl::Trim(l.substr(colon + 1));
  }
  return {};
}

std::string THTTPHeader::Text() const {
  std::string text;
  for (size_t i = 0; i < lines_.size(); ++i) text += (i ? "\r\n" : "") + lines_[i];
  return text;
}

std::string GetWinInetError(int errorCode, const std::string& systemText) {
  std::string texto = systemText;
  for (const TErroTexto& e : kErros)
    if (e.Codigo == errorCode) texto = e.Texto;
  texto = rtl::Trim(texto);
  if (errorCode != 0) texto = std::to_string(errorCode) + " - " + texto;
  return texto.empty() ? texto : "Erro: " + texto;
}

// --- TDFeSSLHttpClass ---

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ssl) : ssl_(ssl) { Clear(); }

TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

void TDFeSSLHttpClass::Clear() {
  dataResp_.Clear();
  dataReq_.Clear();
  headerReq_.Clear();
  headerResp_.Clear();
  httpResultCode_ = internalErrorCode_ = 0;
  url_.clear();
  method_.clear();
  soapAction_.clear();
  mimeType_.clear();
}

void TDFeSSLHttpClass::ConfigurarConexao() {
  dataResp_.Clear();
  httpResultCode_ = internalErrorCode_ = 0;
}

void TDFeSSLHttpClass::Execute() { ConfigurarConexao(); }

void TDFeSSLHttpClass::HTTPMethod(const std::string& method, const std::string& url) {
  method_ = method;
  url_ = url;
  Execute();
}

std::string TDFeSSLHttpClass::Enviar(const std::string& conteudoXML, const std::string& url,
                                     const std::string& soapAction, const std::string& mimeType,
                                     const std::string& authorizationHeader,
                                     bool validateReturnCode) {
  // Text in memory is UTF-8 already: the body goes and comes back as its bytes.
  dataReq_.Clear();
  std::string method = "GET";
  if (!conteudoXML.empty()) {
    method = "POST";
    dataReq_.WriteString(conteudoXML);
  }
  headerReq_.Clear();
  if (!authorizationHeader.empty()) headerReq_.AddHeader("Authorization", authorizationHeader);
  soapAction_ = soapAction;
  mimeType_ = mimeType;
  try {
    HTTPMethod(method, url);
    if (validateReturnCode && (httpResultCode_ < 200 || httpResultCode_ > 202))
      throw ERUViDFeException("Retorno diferente de 200-202");
  } catch (const std::exception&) {
    throw ERUViDFeException("Erro Interno: " + std::to_string(internalErrorCode_) + "\n" +
                            "Erro HTTP: " + std::to_string(httpResultCode_) + "\n" +
                            "URL: " + url_ + "\n" + LastErrorDesc() + "\n" + dataResp_.Bytes());
  }
  return dataResp_.Bytes();
}

// --- TDFeHttpNet ---

TDFeHttpNet::TDFeHttpNet(TDFeSSL& ssl)
    : TDFeSSLHttpClass(ssl), http_(std::make_unique<net::THttpClient>()) {}

TDFeHttpNet::~TDFeHttpNet() = default;

void TDFeHttpNet::Abortar() { abortar_ = true; }

void TDFeHttpNet::ConfigurarConexao() {
  TDFeSSLHttpClass::ConfigurarConexao();
  lastErrorMsg_.clear();
  textoSistema_.clear();
  // OpenSSL 3 has no SSL 2.0 or 3.0 method.
  const TSSLType tipo = ssl_.SSLType();
  if (tipo == LT_SSLv2 || tipo == LT_SSLv3) {
    lastErrorMsg_ = std::string(OpenSSL_version(OPENSSL_VERSION)) + ", não suporta " +
                    (tipo == LT_SSLv2 ? "LT_SSLv2" : "LT_SSLv3");
    throw ERUViDFeException(lastErrorMsg_);
  }
}

std::string TDFeHttpNet::ObterLastErrorDesc() const {
  if (!lastErrorMsg_.empty()) return lastErrorMsg_;
  return GetWinInetError(internalErrorCode_, textoSistema_);
}

void TDFeHttpNet::Falhar(const std::string&) const {
  throw ERUViDFeException("Erro Interno: " + std::to_string(internalErrorCode_) + "\n" +
                          "Erro HTTP: " + std::to_string(httpResultCode_) + "\n" + "URL: " +
                          URL() + "\n" + LastErrorDesc());
}

void TDFeHttpNet::Execute() {
  TFimDaTroca fim{abortar_};
  TDFeSSLHttpClass::Execute();

  net::THttpOptions o;
  if (ssl_.TimeOut() > 0) o.ConnectTimeoutMs = o.TotalTimeoutMs = ssl_.TimeOut();
  o.TlsMinimum = VersaoTls(ssl_.SSLType());
  o.CaFile = ArquivoCA();
  if (ssl_.UseCertificateHTTP()) {
    try {
      ssl_.CarregarCertificadoSeNecessario();
      o.ClientPfx = ssl_.SSLCryptClass().CertPFXData();
    } catch (const rtl::Exception& e) {
      lastErrorMsg_ = e.Message;  // so that Enviar's text still tells the cause
      throw;
    }
    if (!o.ClientPfx.empty()) o.ClientPassword = ssl_.Senha();
  }
  if (!ssl_.ProxyHost().empty()) {
    o.ProxyHost = ssl_.ProxyHost();
    const std::string port = rtl::Trim(ssl_.ProxyPort());
    if (rtl::StrIsNumber(port) && port.size() <= 5) o.ProxyPort = std::stoi(port);
    o.ProxyUser = rtl::Trim(ssl_.ProxyUser());
    if (!o.ProxyUser.empty()) o.ProxyPassword = ssl_.ProxyPass();
  } else {
    o.UseEnvironmentProxy = true;
  }
  o.Abort = &abortar_;

  const TPedido pedido = MontarPedido();
  o.UserAgent = pedido.UserAgent;
  o.FollowRedirects = pedido.FollowRedirects;
  o.MaxRedirects = 10;

  net::THttpRequest req;
  req.Method = Method().empty() ? "GET" : rtl::UpperCase(Method());
  req.Url = URL();
  req.Headers = pedido.Headers;
  for (int i = 0; i < HeaderReq().Count(); ++i) {
    const std::string& line = HeaderReq().Strings(i);
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = rtl::Trim(line.substr(0, colon));
    if (!TemHeader(pedido.Headers, name))
      req.Headers.emplace_back(std::move(name), rtl::Trim(line.substr(colon + 1)));
  }
  req.Body = DataReq().Bytes();

  net::THttpResponse resp;
  try {
    resp = http_->Send(req, o);
  } catch (const net::ENetError& e) {
    const TFalha falha = Classificar(e);
    internalErrorCode_ = falha.Codigo;
    httpResultCode_ = 0;
    textoSistema_ = e.Message;
    Falhar(falha.Etapa ? falha.Etapa + GetWinInetError(falha.Codigo, textoSistema_) : kAbortada);
  }
  httpResultCode_ = resp.Status;
  DataResp().Bytes() = std::move(resp.Body);
  DataResp().SetPosition(0);
  HeaderResp().Clear();
  for (const auto& [name, value] : resp.Headers) HeaderResp().AddHeader(name, value);
}

// --- The choices ---

TDFeHttpWinHttp::TDFeHttpWinHttp(TDFeSSL& ssl, TSSLHttpLib lib)
    : TDFeHttpNet(ssl), winINet_(lib == httpWinINet) {}

TDFeHttpNet::TPedido TDFeHttpWinHttp::MontarPedido() const {
  TPedido p;
  p.UserAgent = winINet_ ? "WinINet RUVi/1.0" : "WinHTTP RUVi/1.0";
  p.FollowRedirects = true;
  const std::string charsets = "utf-8";
  if (!MimeType().empty()) {
    // The fiscal MIME type already names its charset; naming it twice is invalid.
    const bool temCharset = rtl::ContainsText(MimeType(), "charset=");
    p.Headers.emplace_back("Content-Type",
                           temCharset ? MimeType() : MimeType() + "; charset=" + charsets);
  }
  p.Headers.emplace_back("Accept-Charset", charsets);
  if (!SoapAction().empty()) p.Headers.emplace_back("SOAPAction", AspasDuplas(SoapAction(), true));
  return p;
}

void TDFeHttpWinHttp::Falhar(const std::string& etapa) const { throw ERUViWinReqResp(etapa); }

TDFeHttpNet::TPedido TDFeHttpOpenSSL::MontarPedido() const {
  TPedido p;
  p.UserAgent = "Synapse OpenSSL RUVi/1.0";
  if (!MimeType().empty()) p.Headers.emplace_back("Content-Type", MimeType());
  if (!SoapAction().empty()) p.Headers.emplace_back("SOAPAction", AspasDuplas(SoapAction(), false));
  return p;
}

TDFeHttpNet::TPedido TDFeHttpIndy::MontarPedido() const {
  TPedido p;
  p.FollowRedirects = true;
  if (!MimeType().empty()) p.Headers.emplace_back("Content-Type", MimeType());
  if (!SoapAction().empty()) p.Headers.emplace_back("SOAPAction", AspasDuplas(SoapAction(), false));
  return p;
}

void TDFeHttpIndy::Falhar(const std::string& etapa) const { throw ERUViWinReqResp(etapa); }

std::unique_ptr<TDFeSSLHttpClass> NovoDFeSSLHttpClass(TSSLHttpLib lib, TDFeSSL& ssl) {
  switch (lib) {
    case httpWinINet:
    case httpWinHttp: return std::make_unique<TDFeHttpWinHttp>(ssl, lib);
    case httpOpenSSL: return std::make_unique<TDFeHttpOpenSSL>(ssl);
    case httpIndy: return std::make_unique<TDFeHttpIndy>(ssl);
    case httpNone: break;
  }
  return std::make_unique<TDFeSSLHttpClass>(ssl);
}

}  // namespace dfe
