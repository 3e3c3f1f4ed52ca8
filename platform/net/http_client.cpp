#include "platform/net/http_client.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <mutex>
#include <random>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"

namespace net {
namespace {

using Clock = std::chrono::steady_clock;

void GlobalInitHttpClient() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // RC2-40 PFX files (older Windows exports) open only with the legacy provider, and
    // loading any provider explicitly disables the implicit default one, so both are loaded.
    // A missing legacy module only makes such files fail later with a TLS error.
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
  });
}

bool IsTokenChar(unsigned char c) {
  return c > 32 && c < 127 && !std::strchr("\"(),/:;<=>?@[\\]{}", c);
}

bool IsToken(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!IsTokenChar(c)) return false;
  return true;
}

[[noreturn]] void Fail(TNetErrorKind kind, int code, const std::string& message) {
  throw ENetError(kind, code, message);
}

// The parts of an absolute http(s) URL that the exchange needs.
struct TUrlParts {
  std::string Scheme, Host, Port, Password;
  std::string Shown;  // scheme://host[:port]/path: what messages may show
};

std::string UrlPart(CURLU* u, CURLUPart part) {
  char* v = nullptr;
  std::string s;
  if (curl_url_get(u, part, &v, 0) == CURLUE_OK && v) s = v;
  curl_free(v);
  return s;
}

TUrlParts ParseUrl(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  if (!u) Fail(TNetErrorKind::neOther, CURLE_OUT_OF_MEMORY, "Out of memory parsing a URL");
  if (url.find_first_of("\r\n") != std::string::npos ||
      curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    Fail(TNetErrorKind::neOther, CURLE_URL_MALFORMAT, "Malformed URL");
  TUrlParts p;
  p.Scheme = rtl::LowerCase(UrlPart(u.get(), CURLUPART_SCHEME));
  p.Host = rtl::LowerCase(UrlPart(u.get(), CURLUPART_HOST));
  p.Port = UrlPart(u.get(), CURLUPART_PORT);
  p.Password = UrlPart(u.get(), CURLUPART_PASSWORD);
  std::string port = p.Port.empty() ? "" : ":" + p.Port;
  p.Shown = p.Scheme + "://" + p.Host + port + UrlPart(u.get(), CURLUPART_PATH);
  if (p.Scheme != "http" && p.Scheme != "https")
    Fail(TNetErrorKind::neOther, CURLE_UNSUPPORTED_PROTOCOL,
         "Only http and https are supported: " + p.Shown);
  return p;
}

bool SameOrigin(const TUrlParts& a, const TUrlParts& b) {
  auto port = [](const TUrlParts& p) {
    return !p.Port.empty() ? p.Port : p.Scheme == "https" ? "443" : "80";
  };
  return a.Scheme == b.Scheme && a.Host == b.Host && port(a) == port(b);
}

bool HasHeader(const THttpHeaders& headers, const char* name) {
  for (const auto& h : headers)
    if (rtl::SameText(h.first, name)) return true;
  return false;
}

void DropHeaders(THttpHeaders& headers, std::initializer_list<const char*> names) {
  std::erase_if(headers, [&](const auto& h) {
    for (const char* n : names)
      if (rtl::SameText(h.first, n)) return true;
    return false;
  });
}

// Replaces every occurrence of a secret in a message, so that no library text can leak one.
std::string Scrub(std::string text, std::initializer_list<const std::string*> secrets) {
  for (const std::string* s : secrets)
    if (!s->empty()) text = rtl::StringReplace(text, *s, "****", rtl::rfReplaceAll);
  return text;
}

std::string Sha256(const std::string& bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr);
  return std::string(reinterpret_cast<char*>(md), len);
}

// Everything that decides which server and which identity a connection stands for. A change
// starts a fresh handle, so that no open connection or TLS session made with another
// certificate, CA or proxy is reused.
std::string ConnectionFingerprint(const THttpOptions& o) {
  std::string s;
  auto add = [&s](const std::string& v) { s += std::to_string(v.size()) + ':' + v; };
  add(o.CaFile);
  add(o.CaPem);
  add(o.ClientPfx);
  add(o.ClientCertPem);
  add(o.ClientKeyPem);
  add(o.ClientPassword);
  add(o.ProxyHost);
  add(o.ProxyUser);
  add(o.ProxyPassword);
  s += std::to_string(o.ProxyPort) + ',' + std::to_string(int(o.TlsMinimum)) + ',' +
       char('0' + o.VerifyPeer) + char('0' + o.VerifyHost) + char('0' + o.UseEnvironmentProxy);
  return Sha256(s);
}

struct TSlist {
  curl_slist* List = nullptr;
  ~TSlist() { curl_slist_free_all(List); }
  void Add(const std::string& line) {
    curl_slist* n = curl_slist_append(List, line.c_str());
    if (!n) Fail(TNetErrorKind::neOther, CURLE_OUT_OF_MEMORY, "Out of memory");
    List = n;
  }
};

// Where a response body goes: memory, or an open file descriptor.
struct TSink {
  std::string* Memory = nullptr;
  int Fd = -1;

  bool Restart() {
    if (Memory) Memory->clear();
    return Fd < 0 || (ftruncate(Fd, 0) == 0 && lseek(Fd, 0, SEEK_SET) == 0);
  }
  bool Write(const char* p, size_t n) {
    if (Memory) {
      Memory->append(p, n);
      return true;
    }
    while (n > 0) {
      ssize_t w = ::write(Fd, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      p += w;
      n -= size_t(w);
    }
    return true;
  }
};

// State shared with the transfer callbacks of one hop.
struct TTransfer {
  CURL* Handle = nullptr;
  const THttpOptions* Options = nullptr;
  TSink Sink;
  int64_t Received = 0;
  bool TooLarge = false;
  bool Aborted = false;
  int WriteErrno = 0;
  std::exception_ptr Error;  // thrown by the caller's progress callback

  std::string StatusLine;
  THttpHeaders Headers;
  std::string RawHeaders;

  bool AbortRequested() const {
    return Options->Abort && Options->Abort->load(std::memory_order_relaxed);
  }
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  const size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    // A new answer (after a 100 Continue): only the last one is kept.
    t->StatusLine = line;
    t->Headers.clear();
    t->RawHeaders = line + "\r\n";
    return n;
  }
  t->RawHeaders += line + "\r\n";
  if (line.empty()) return n;
  if ((line[0] == ' ' || line[0] == '\t') && !t->Headers.empty()) {
    t->Headers.back().second += ' ' + rtl::Trim(line);
    return n;
  }
  size_t colon = line.find(':');
  if (colon == std::string::npos) return n;
  t->Headers.emplace_back(rtl::Trim(line.substr(0, colon)), rtl::Trim(line.substr(colon + 1)));
  return n;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<TTransfer*>(user);
  const size_t n = size * count;
  if (t->AbortRequested()) {
    t->Aborted = true;
    return 0;
  }
  const int64_t limit = t->Options->MaxResponseBytes;
  if (limit > 0 && int64_t(n) > limit - t->Received) {
    t->TooLarge = true;
    return 0;
  }
  if (!t->Sink.Write(data, n)) {
    t->WriteErrno = errno ? errno : EIO;
    return 0;
  }
  t->Received += int64_t(n);
  if (t->Options->OnProgress) {
    curl_off_t total = -1;
    curl_easy_getinfo(t->Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    try {
      t->Options->OnProgress(t->Received, total >= 0 ? int64_t(total) : -1);
    } catch (...) {
      t->Error = std::current_exception();
      return 0;
    }
  }
  return n;
}

int OnXferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<TTransfer*>(user);
  if (t->AbortRequested()) {
    t->Aborted = true;
    return 1;
  }
  return 0;
}

long CurlTlsVersion(TTlsVersion v) {
  switch (v) {
    case TTlsVersion::tls10: return CURL_SSLVERSION_TLSv1_0;
    case TTlsVersion::tls11: return CURL_SSLVERSION_TLSv1_1;
    case TTlsVersion::tls13: return CURL_SSLVERSION_TLSv1_3;
    case TTlsVersion::tls12:
    case TTlsVersion::tlsDefault: break;
  }
  return CURL_SSLVERSION_TLSv1_2;
}

bool IsTlsCode(CURLcode rc) {
  switch (rc) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
      return true;
    default:
      return false;
  }
}

const char* KindText(TNetErrorKind k) {
  switch (k) {
    case TNetErrorKind::neDns: return "Host name not resolved";
    case TNetErrorKind::neConnect: return "Could not connect";
    case TNetErrorKind::neTls: return "TLS failure";
    case TNetErrorKind::neTimeout: return "Timed out";
    case TNetErrorKind::neAborted: return "Aborted";
    case TNetErrorKind::neProxy: return "Proxy failure";
    case TNetErrorKind::neSend: return "Could not send the request";
    case TNetErrorKind::neReceive: return "Could not receive the answer";
    case TNetErrorKind::neTooLarge: return "Answer too large";
    case TNetErrorKind::neOther: break;
  }
  return "HTTP failure";
}

}  // namespace

std::string THttpResponse::Header(const std::string& name) const {
  for (const auto& h : Headers)
    if (rtl::SameText(h.first, name)) return h.second;
  return {};
}

struct THttpClient::Impl {
  CURL* Handle = nullptr;
  std::string Fingerprint;

  ~Impl() {
    if (Handle) curl_easy_cleanup(Handle);
  }

  void PrepareHandle(const THttpOptions& o) {
    std::string fp = ConnectionFingerprint(o);
    if (Handle && fp != Fingerprint) {
      curl_easy_cleanup(Handle);
      Handle = nullptr;
    }
    if (!Handle) {
      Handle = curl_easy_init();
      if (!Handle) Fail(TNetErrorKind::neOther, CURLE_FAILED_INIT, "Could not start a transfer");
    } else {
      curl_easy_reset(Handle);  // keeps the open connections and TLS sessions
    }
    Fingerprint = std::move(fp);
  }

  THttpResponse Exchange(const THttpRequest& request, const THttpOptions& o, TSink sink);
};

namespace {

template <typename T>
void Set(CURL* h, CURLoption opt, T value) {
  if (curl_easy_setopt(h, opt, value) != CURLE_OK)
    Fail(TNetErrorKind::neOther, CURLE_BAD_FUNCTION_ARGUMENT, "Transfer option refused");
}

void SetBlob(CURL* h, CURLoption opt, const std::string& bytes) {
  curl_blob blob{const_cast<char*>(bytes.data()), bytes.size(), CURL_BLOB_COPY};
  Set(h, opt, &blob);
}

}  // namespace

THttpResponse THttpClient::Impl::Exchange(const THttpRequest& request, const THttpOptions& o,
                                          TSink sink) {
  if (!IsToken(request.Method))
    Fail(TNetErrorKind::neOther, 0, "Invalid HTTP method \"" + request.Method + "\"");
  for (const auto& h : request.Headers)
    if (!IsToken(h.first) || h.second.find_first_of("\r\n") != std::string::npos ||
        h.second.find('\0') != std::string::npos)
      Fail(TNetErrorKind::neOther, 0, "Invalid request header \"" + h.first + "\"");

  const bool limited = o.TotalTimeoutMs > 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(o.TotalTimeoutMs);

  std::string method = request.Method;
  std::string body = request.Body;
  std::string url = request.Url;
  THttpHeaders headers = request.Headers;
  TUrlParts parts = ParseUrl(url);
  THttpResponse resp;
  std::string caBlob;
  if (!o.CaPem.empty()) {
    caBlob = o.CaPem;
    if (!o.CaFile.empty()) {
      try {
        caBlob += "\n" + rtl::ReadFileBytes(o.CaFile);
      } catch (const rtl::Exception& e) {
        Fail(TNetErrorKind::neTls, CURLE_SSL_CACERT_BADFILE, "CA file unreadable: " + e.Message);
      }
    }
  }

  for (;;) {
    TTransfer t;
    t.Options = &o;
    t.Sink = sink;
    if (t.AbortRequested())
      Fail(TNetErrorKind::neAborted, CURLE_ABORTED_BY_CALLBACK, "Aborted: " + parts.Shown);
    long remaining = 0;
    if (limited) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0)
        Fail(TNetErrorKind::neTimeout, CURLE_OPERATION_TIMEDOUT, "Timed out: " + parts.Shown);
      remaining = long(left.count());
    }

    PrepareHandle(o);
    CURL* h = Handle;
    t.Handle = h;
    char errbuf[CURL_ERROR_SIZE] = {};
    Set(h, CURLOPT_ERRORBUFFER, errbuf);
    Set(h, CURLOPT_NOSIGNAL, 1L);
    Set(h, CURLOPT_URL, url.c_str());
    Set(h, CURLOPT_PROTOCOLS_STR, "http,https");
    Set(h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    Set(h, CURLOPT_FOLLOWLOCATION, 0L);
    long connectMs = o.ConnectTimeoutMs > 0 ? long(o.ConnectTimeoutMs) : 0L;
    if (limited && (connectMs == 0 || connectMs > remaining)) connectMs = remaining;
    Set(h, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    Set(h, CURLOPT_TIMEOUT_MS, remaining);

    Set(h, CURLOPT_SSLVERSION, CurlTlsVersion(o.TlsMinimum));
    Set(h, CURLOPT_SSL_VERIFYPEER, o.VerifyPeer ? 1L : 0L);
    Set(h, CURLOPT_SSL_VERIFYHOST, o.VerifyHost ? 2L : 0L);
    if (!caBlob.empty())
      SetBlob(h, CURLOPT_CAINFO_BLOB, caBlob);
    else if (!o.CaFile.empty())
      Set(h, CURLOPT_CAINFO, o.CaFile.c_str());
    if (!o.ClientPfx.empty()) {
      SetBlob(h, CURLOPT_SSLCERT_BLOB, o.ClientPfx);
      Set(h, CURLOPT_SSLCERTTYPE, "P12");
    } else if (!o.ClientCertPem.empty()) {
      SetBlob(h, CURLOPT_SSLCERT_BLOB, o.ClientCertPem);
      Set(h, CURLOPT_SSLCERTTYPE, "PEM");
      if (!o.ClientKeyPem.empty()) {
        SetBlob(h, CURLOPT_SSLKEY_BLOB, o.ClientKeyPem);
        Set(h, CURLOPT_SSLKEYTYPE, "PEM");
      }
    }
    if (!o.ClientPassword.empty()) Set(h, CURLOPT_KEYPASSWD, o.ClientPassword.c_str());

    if (!o.ProxyHost.empty()) {
      Set(h, CURLOPT_PROXY, o.ProxyHost.c_str());
      if (o.ProxyPort > 0) Set(h, CURLOPT_PROXYPORT, long(o.ProxyPort));
      Set(h, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
      Set(h, CURLOPT_NOPROXY, "");
      if (!o.ProxyUser.empty()) {
        Set(h, CURLOPT_PROXYUSERNAME, o.ProxyUser.c_str());
        Set(h, CURLOPT_PROXYPASSWORD, o.ProxyPassword.c_str());
        Set(h, CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
      }
      Set(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    } else if (!o.UseEnvironmentProxy) {
      Set(h, CURLOPT_PROXY, "");  // "" also keeps the environment's variables out
    }
    if (!o.UserAgent.empty()) Set(h, CURLOPT_USERAGENT, o.UserAgent.c_str());

    TSlist list;
    for (const auto& [name, value] : headers)
      list.Add(value.empty() ? name + ";" : name + ": " + value);  // "Name;" sends it empty
    // The library's own defaults are left out, so that only what the caller gave goes.
    for (const char* d : {"Accept", "Expect", "Content-Type"})
      if (!HasHeader(headers, d)) list.Add(std::string(d) + ":");
    Set(h, CURLOPT_HTTPHEADER, list.List);

    if (method == "HEAD") {
      Set(h, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && body.empty()) {
      Set(h, CURLOPT_HTTPGET, 1L);
    } else if (method == "POST" || !body.empty()) {
      Set(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
      Set(h, CURLOPT_POSTFIELDS, body.data());
      if (method != "POST") Set(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else {
      Set(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    if (o.MaxResponseBytes > 0) Set(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(o.MaxResponseBytes));
    Set(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    Set(h, CURLOPT_HEADERDATA, &t);
    Set(h, CURLOPT_WRITEFUNCTION, &OnBody);
    Set(h, CURLOPT_WRITEDATA, &t);
    Set(h, CURLOPT_NOPROGRESS, 0L);
    Set(h, CURLOPT_XFERINFOFUNCTION, &OnXferInfo);
    Set(h, CURLOPT_XFERINFODATA, &t);

    if (!t.Sink.Restart()) throw rtl::EInOutError("Cannot write the download file");
    const CURLcode rc = curl_easy_perform(h);
    if (t.Error) std::rethrow_exception(t.Error);

    if (rc != CURLE_OK) {
      long connectCode = 0;
      curl_easy_getinfo(h, CURLINFO_HTTP_CONNECTCODE, &connectCode);
      std::string detail = errbuf[0] ? errbuf : curl_easy_strerror(rc);
      TNetErrorKind kind = TNetErrorKind::neOther;
      if (t.TooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        kind = TNetErrorKind::neTooLarge;
        detail = "larger than " + std::to_string(o.MaxResponseBytes) + " bytes";
      } else if (t.Aborted || rc == CURLE_ABORTED_BY_CALLBACK) {
        kind = TNetErrorKind::neAborted;
      } else if (t.WriteErrno) {
        throw rtl::EInOutError(std::string("Cannot write the download file. ") +
                               std::strerror(t.WriteErrno));
      } else if (rc == CURLE_COULDNT_RESOLVE_PROXY ||
                 (!o.ProxyHost.empty() && (rc == CURLE_COULDNT_CONNECT || connectCode >= 300))) {
        // With a proxy the only connection made is to the proxy; a tunnel it refused has
        // its answer's status as the connect code.
        kind = TNetErrorKind::neProxy;
      } else if (rc == CURLE_COULDNT_RESOLVE_HOST) {
        kind = TNetErrorKind::neDns;
      } else if (rc == CURLE_COULDNT_CONNECT) {
        kind = TNetErrorKind::neConnect;
      } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        kind = TNetErrorKind::neTimeout;
      } else if (IsTlsCode(rc) ||
                 ((rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR) &&
                  detail.find("SSL routines") != std::string::npos)) {
        // A server that refuses the client certificate says so with an alert that arrives
        // on the first read after the handshake.
        kind = TNetErrorKind::neTls;
      } else if (rc == CURLE_SEND_ERROR || rc == CURLE_READ_ERROR) {
        kind = TNetErrorKind::neSend;
      } else if (rc == CURLE_RECV_ERROR || rc == CURLE_GOT_NOTHING || rc == CURLE_PARTIAL_FILE ||
                 // the scheme was checked before, so this is an answer that is not HTTP/1.x
                 rc == CURLE_UNSUPPORTED_PROTOCOL ||
                 rc == CURLE_WEIRD_SERVER_REPLY || rc == CURLE_BAD_CONTENT_ENCODING ||
                 rc == CURLE_HTTP2 || rc == CURLE_HTTP2_STREAM) {
        kind = TNetErrorKind::neReceive;
      }
      std::string message = std::string(KindText(kind)) + " (" + parts.Shown + "): " + detail +
                            " [curl " + std::to_string(int(rc)) + "]";
      Fail(kind, int(rc),
           Scrub(message, {&o.ProxyPassword, &o.ClientPassword, &parts.Password}));
    }

    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    resp.Status = int(status);
    resp.StatusLine = std::move(t.StatusLine);
    resp.Headers = std::move(t.Headers);
    resp.RawHeaders = std::move(t.RawHeaders);
    resp.EffectiveUrl = url;

    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    if (!o.FollowRedirects || !redirect || resp.Redirects >= o.MaxRedirects) break;
    char* next = nullptr;
    curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &next);
    if (!next) break;
    std::string target = next;
    TUrlParts nextParts;
    try {
      nextParts = ParseUrl(target);
    } catch (const ENetError&) {
      break;  // a redirect we cannot follow is the answer
    }
    if (nextParts.Scheme != "https") break;

    if ((status == 303 && method != "HEAD") || ((status == 301 || status == 302) && method == "POST")) {
      method = "GET";
      body.clear();
      DropHeaders(headers, {"Content-Type", "Content-Length"});
    }
    // Credentials given for one server are not handed to another.
    if (!SameOrigin(parts, nextParts)) DropHeaders(headers, {"Authorization", "Cookie"});
    url = std::move(target);
    parts = std::move(nextParts);
    ++resp.Redirects;
  }
  return resp;
}

THttpClient::THttpClient() : impl_(std::make_unique<Impl>()) { GlobalInitHttpClient(); }
THttpClient::~THttpClient() = default;
THttpClient::THttpClient(THttpClient&&) noexcept = default;
THttpClient& THttpClient::operator=(THttpClient&&) noexcept = default;

THttpResponse THttpClient::Send(const THttpRequest& request, const THttpOptions& options) {
  std::string body;
  TSink sink;
  sink.Memory = &body;
  THttpResponse r = impl_->Exchange(request, options, sink);
  r.Body = std::move(body);
  return r;
}

THttpResponse THttpClient::Get(const std::string& url, const THttpOptions& options) {
  THttpRequest r;
  r.Method = "GET";
  r.Url = url;
  return Send(r, options);
}

THttpResponse THttpClient::PostJson(const std::string& url, const std::string& jsonText,
                                    const THttpHeaders& headers, const THttpOptions& options) {
  THttpRequest r;
  r.Method = "POST";
  r.Url = url;
  if (!HasHeader(headers, "Content-Type")) r.Headers.emplace_back("Content-Type", "application/json");
  r.Headers.insert(r.Headers.end(), headers.begin(), headers.end());
  r.Body = jsonText;
  return Send(r, options);
}

namespace {

// A temporary file beside the target, removed unless Commit renamed it over the target.
class TTempFile {
public:
  explicit TTempFile(const std::string& target) : target_(target) {
    std::random_device rd;
    const std::string base = rtl::ExtractFilePath(target) + "." + rtl::ExtractFileName(target);
    for (int i = 0; i < 100 && fd_ < 0; ++i) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%08x.part", unsigned(rd()));
      path_ = base + suffix;
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0)
      throw rtl::EFCreateError("Cannot create file \"" + target + "\". " + std::strerror(errno));
  }
  ~TTempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  int Fd() const { return fd_; }

  void Commit() {
    int err = 0;
    if (::fsync(fd_) != 0) err = errno;
    if (::close(fd_) != 0 && !err) err = errno;
    fd_ = -1;
    if (!err && ::rename(path_.c_str(), target_.c_str()) != 0) err = errno;
    if (err)
      throw rtl::EInOutError("Cannot write file \"" + target_ + "\". " + std::strerror(err));
    committed_ = true;
  }

private:
  std::string target_, path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace

THttpResponse THttpClient::Download(const std::string& url, const std::string& path,
                                    const THttpOptions& options) {
  THttpRequest r;
  r.Method = "GET";
  r.Url = url;
  ParseUrl(url);  // refuses anything but http(s) before a file is made
  TTempFile file(path);
  TSink sink;
  sink.Fd = file.Fd();
  THttpResponse resp = impl_->Exchange(r, options, sink);
  if (resp.Status >= 200 && resp.Status < 300) file.Commit();
  return resp;
}

}  // namespace net
