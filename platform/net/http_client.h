// HTTP(S) client: one request in, one answer out, over TLS with a client certificate taken
// from memory, a proxy, time-outs and redirects under the caller's control. A THttpClient
// keeps its connections and TLS sessions between calls; it may be moved to another thread
// but used by one thread at a time. Options and requests are plain values owned by the
// caller. Where the original read the user's Internet settings, proxies come only from the
// options (the environment's proxy variables only when asked for).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace net {

using THttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The oldest TLS version accepted. tlsDefault is TLS 1.2 or newer; 1.0 and 1.1 only when
// chosen explicitly.
enum class TTlsVersion { tlsDefault, tls10, tls11, tls12, tls13 };

struct THttpOptions {
  // Milliseconds to establish the TCP connection and the TLS handshake; default 10000.
  int ConnectTimeoutMs = 10000;
  // Milliseconds for the whole exchange, connect, redirects and body included; default 30000.
  // For both, 0 or less means no limit.
  int TotalTimeoutMs = 30000;

  TTlsVersion TlsMinimum = TTlsVersion::tlsDefault;
  // Check the server's certificate chain and that it names the host; both default true.
  bool VerifyPeer = true;
  bool VerifyHost = true;
  // Trusted CAs: a PEM file and/or PEM bytes (both are trusted when both are given); both
  // empty (the default) trusts the system's store.
  std::string CaFile;
  std::string CaPem;

  // Client certificate, from memory. Either PKCS#12 bytes (ClientPfx), or a PEM certificate
  // with its PEM private key (ClientCertPem + ClientKeyPem). ClientPassword opens the PFX or
  // an encrypted PEM key. All empty (the default): no client certificate.
  std::string ClientPfx;
  std::string ClientCertPem;
  std::string ClientKeyPem;
  std::string ClientPassword;

  // HTTP proxy; an empty host (the default) means none. Port 0 means the proxy's default
  // (1080). With UseEnvironmentProxy (default false) and no host, the environment's
  // http_proxy/https_proxy/no_proxy variables apply; otherwise they are ignored.
  std::string ProxyHost;
  int ProxyPort = 0;
  std::string ProxyUser;
  std::string ProxyPassword;
  bool UseEnvironmentProxy = false;

  // Sent as the User-Agent header when not empty (default: no such header).
  std::string UserAgent;

  // Follow 301, 302, 303, 307 and 308 answers; default false. Only https targets are
  // followed (so an https exchange never continues over http), at most MaxRedirects hops
  // (default 10); a redirect that is not followed is returned as the answer it is.
  bool FollowRedirects = false;
  int MaxRedirects = 10;

  // Largest response body accepted, in bytes; default 256 MiB (0 or less: no limit). A
  // larger one fails with neTooLarge.
  int64_t MaxResponseBytes = int64_t(256) << 20;

  // Checked before the exchange and during it (at least once a second, and on every block
  // received); once true the call fails with neAborted. Not owned; may be set from any thread.
  const std::atomic<bool>* Abort = nullptr;
  // Called on the calling thread as the response body arrives: bytes received so far, and
  // the announced total or -1 when the server did not announce one.
  std::function<void(int64_t done, int64_t total)> OnProgress;
};

struct THttpRequest {
  std::string Method = "GET";  // "GET", "POST", "PUT", "HEAD"...
  std::string Url;             // http:// or https://
  // Sent as given, in this order. Besides them the request carries only Host, the user
  // agent when set and Content-Length when there is a body.
  THttpHeaders Headers;
  std::string Body;
};

struct THttpResponse {
  int Status = 0;          // of the last answer (after redirects), e.g. 200, 404
  std::string StatusLine;  // "HTTP/1.1 200 OK"
  THttpHeaders Headers;    // of the last answer, in the order received
  std::string RawHeaders;  // status line and header lines, each ending in CRLF, then CRLF
  std::string Body;        // empty for Download, whose body went to the file
  std::string EffectiveUrl;
  int Redirects = 0;       // redirects followed

  // Value of the first header of that name (case-insensitive); empty when absent.
  std::string Header(const std::string& name) const;
};

enum class TNetErrorKind {
  neDns,       // the host name did not resolve
  neConnect,   // no TCP connection to the server
  neTls,       // handshake, certificate or key failure
  neTimeout,   // a time-out of the options ran out
  neAborted,   // the abort flag was set
  neProxy,     // the proxy could not be reached or refused the tunnel
  neSend,      // the request could not be sent
  neReceive,   // the connection failed or closed before a whole answer came
  neTooLarge,  // the body is larger than MaxResponseBytes
  neOther,     // anything else, bad input included (malformed URL, header with a line break)
};

// Nothing usable came back. Message is English and may hold the URL without its user
// information and query; it never holds a password. Code is the transfer library's numeric
// result (0 when the failure was found before any transfer).
class ENetError : public rtl::Exception {
public:
  ENetError(TNetErrorKind kind, int code, std::string message)
      : rtl::Exception(std::move(message)), Kind(kind), Code(code) {}

  TNetErrorKind Kind;
  int Code;
};

class THttpClient {
public:
  THttpClient();
  ~THttpClient();
  THttpClient(THttpClient&&) noexcept;
  THttpClient& operator=(THttpClient&&) noexcept;
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  // One exchange. Any answer the server gave, 4xx and 5xx included, is returned with its
  // status; ENetError when none came back (see TNetErrorKind).
  THttpResponse Send(const THttpRequest& request, const THttpOptions& options = {});
  THttpResponse Get(const std::string& url, const THttpOptions& options = {});
  // POST of a JSON text with "Content-Type: application/json" (unless `headers` has one)
  // followed by `headers`.
  THttpResponse PostJson(const std::string& url, const std::string& jsonText,
                         const THttpHeaders& headers = {}, const THttpOptions& options = {});
  // GET into `path`: the body goes to a temporary file in the same folder, which replaces
  // `path` only when a 2xx answer arrived whole; otherwise `path` is left as it was and the
  // temporary removed. Returns the answer (Body empty) also when it is not 2xx. An https
  // URL never falls back to http. ENetError as Send; rtl::EFCreateError or EInOutError when
  // the file cannot be created or written.
  THttpResponse Download(const std::string& url, const std::string& path,
                         const THttpOptions& options = {});

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace net
