#include "tests/peers/tls_peer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tests/peers/peers.h"

namespace qvtest {
namespace {

using Clock = std::chrono::steady_clock;

// A client that stalls cannot hold the peer longer than this.
constexpr auto kConnectionLimit = std::chrono::seconds(20);
constexpr size_t kMaxHeaderBytes = 64 * 1024;
constexpr size_t kMaxBodyBytes = size_t(64) << 20;

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string OpenSslError() {
  std::string text;
  unsigned long e;
  while ((e = ERR_get_error()) != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    text += buf;
  }
  return text;
}

const char* ReasonOf(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// One accepted connection, plain or TLS, on a non-blocking socket. Every wait gives up when
// the peer stops or the connection's time runs out.
class TConnection {
public:
  TConnection(int fd, SSL_CTX* ctx, const std::atomic<bool>& stop)
      : fd_(fd), stop_(stop), deadline_(Clock::now() + kConnectionLimit) {
    if (ctx) {
      ssl_ = SSL_new(ctx);
      if (ssl_) SSL_set_fd(ssl_, fd_);
    }
  }
  ~TConnection() {
    if (ssl_) {
      if (handshaken_) SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    ::close(fd_);
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  bool IsTls() const { return ssl_ != nullptr; }

  // After a refused handshake: the alert is on its way; close our side and read what the
  // client still sends for a moment, so that it reads the alert instead of a reset.
  void Linger() {
    ::shutdown(fd_, SHUT_WR);
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    char buf[4096];
    while (!stop_ && Clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0 && ::recv(fd_, buf, sizeof buf, 0) <= 0) break;
    }
  }

  // The client hung up (it gave up waiting, for instance).
  bool Closed() const {
    pollfd p{fd_, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
  }

  bool Handshake() {
    if (!ssl_) return false;
    for (;;) {
      int r = SSL_accept(ssl_);
      if (r == 1) return handshaken_ = true;
      if (!WaitFor(SSL_get_error(ssl_, r))) {
        ERR_clear_error();
        return false;
      }
    }
  }

  std::string ClientSubject() const {
    if (!ssl_ || SSL_get_verify_result(ssl_) != X509_V_OK) return {};
    X509* cert = SSL_get0_peer_certificate(ssl_);
    if (!cert) return {};
    BIO* bio = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(bio, X509_get_subject_name(cert), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string subject(data, size_t(n));
    BIO_free(bio);
    return subject;
  }

  // Appends what arrives; false at the end of the stream, on an error or a time-out.
  bool ReadSome(std::string& into) {
    char buf[16384];
    for (;;) {
      if (ssl_) {
        int r = SSL_read(ssl_, buf, sizeof buf);
        if (r > 0) {
          into.append(buf, size_t(r));
          return true;
        }
        if (!WaitFor(SSL_get_error(ssl_, r))) return false;
      } else {
        ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
        if (r > 0) {
          into.append(buf, size_t(r));
          return true;
        }
        if (r == 0 || (errno != EAGAIN && errno != EINTR) || !Wait(POLLIN)) return false;
      }
    }
  }

  bool WriteAll(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      if (ssl_) {
        int r = SSL_write(ssl_, bytes.data() + done, int(bytes.size() - done));
        if (r > 0) {
          done += size_t(r);
          continue;
        }
        if (!WaitFor(SSL_get_error(ssl_, r))) return false;
      } else {
        ssize_t r = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (r > 0) {
          done += size_t(r);
          continue;
        }
        if (r < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (!Wait(POLLOUT)) return false;
      }
    }
    return true;
  }

private:
  bool WaitFor(int sslError) {
    if (sslError == SSL_ERROR_WANT_READ) return Wait(POLLIN);
    if (sslError == SSL_ERROR_WANT_WRITE) return Wait(POLLOUT);
    return false;
  }
  bool Wait(short events) {
    while (!stop_ && Clock::now() < deadline_) {
      pollfd p{fd_, events, 0};
      int r = ::poll(&p, 1, 50);
      if (r > 0) return true;
      if (r < 0 && errno != EINTR) return false;
    }
    return false;
  }

  int fd_;
  SSL* ssl_ = nullptr;
  bool handshaken_ = false;
  const std::atomic<bool>& stop_;
  Clock::time_point deadline_;
};

// Reads one request; false when the connection ends before a whole one arrived.
bool ReadRequest(TConnection& c, TPeerRequest& req) {
  std::string buf;
  size_t end;
  while ((end = buf.find("\r\n\r\n")) == std::string::npos) {
    if (buf.size() > kMaxHeaderBytes || !c.ReadSome(buf)) return false;
    // Not a request line (a TLS hello sent to a plain peer, say): hang up at once.
    if (!std::isupper(static_cast<unsigned char>(buf[0]))) return false;
  }
  std::string head = buf.substr(0, end);
  std::string rest = buf.substr(end + 4);

  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  size_t s1 = requestLine.find(' ');
  size_t s2 = requestLine.rfind(' ');
  if (s1 == std::string::npos || s2 == s1) return false;
  req.Method = requestLine.substr(0, s1);
  req.Target = requestLine.substr(s1 + 1, s2 - s1 - 1);
  req.Version = requestLine.substr(s2 + 1);
  req.Path = req.Target.substr(0, req.Target.find('?'));
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t e = head.find("\r\n", pos);
    if (e == std::string::npos) e = head.size();
    std::string line = head.substr(pos, e - pos);
    pos = e + 2;
    size_t colon = line.find(':');
    if (colon != std::string::npos)
      req.Headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  }

  if (SameText(req.Header("Expect"), "100-continue") && !c.WriteAll("HTTP/1.1 100 Continue\r\n\r\n"))
    return false;

  auto need = [&](size_t n) {
    while (rest.size() < n) {
      if (rest.size() > kMaxBodyBytes + 1024 || !c.ReadSome(rest)) return false;
    }
    return true;
  };
  if (req.Header("Transfer-Encoding").find("chunked") != std::string::npos) {
    size_t at = 0;
    for (;;) {
      size_t crlf;
      while ((crlf = rest.find("\r\n", at)) == std::string::npos)
        if (!need(rest.size() + 1)) return false;
      size_t size = 0;
      try {
        size = std::stoul(rest.substr(at, crlf - at), nullptr, 16);
      } catch (const std::exception&) {
        return false;
      }
      if (size > kMaxBodyBytes || req.Body.size() + size > kMaxBodyBytes) return false;
      at = crlf + 2;
      if (size == 0) break;  // trailers, if any, are not read
      if (!need(at + size + 2)) return false;
      req.Body.append(rest, at, size);
      at += size + 2;
    }
  } else if (!req.Header("Content-Length").empty()) {
    size_t length = 0;
    try {
      length = std::stoul(req.Header("Content-Length"));
    } catch (const std::exception&) {
      return false;
    }
    if (length > kMaxBodyBytes || !need(length)) return false;
    req.Body = rest.substr(0, length);
  }
  return true;
}

std::string Compose(const TPeerResponse& r) {
  if (!r.Raw.empty()) return r.Raw;
  std::string out = "HTTP/1.1 " + std::to_string(r.Status) + " " +
                    (r.Reason.empty() ? ReasonOf(r.Status) : r.Reason) + "\r\n";
  bool hasLength = false;
  for (const auto& [name, value] : r.Headers) {
    out += name + ": " + value + "\r\n";
    hasLength = hasLength || SameText(name, "Content-Length");
  }
  if (!hasLength)
    out += "Content-Length: " +
           std::to_string(r.ContentLength >= 0 ? uint64_t(r.ContentLength) : r.Body.size()) +
           "\r\n";
  out += "Connection: close\r\n\r\n";
  return out + r.Body;
}

}  // namespace

std::string TPeerRequest::Header(const std::string& name) const {
  for (const auto& h : Headers)
    if (SameText(h.first, name)) return h.second;
  return {};
}

struct TTlsPeer::Impl {
  TPeerHandler Handler;
  TPeerOptions Options;
  SSL_CTX* Ctx = nullptr;
  int Listen = -1;
  int Port = 0;
  std::thread Thread;
  std::atomic<bool> Stopping{false};
  std::mutex Mutex;  // guards Log; with Wake, cuts a reply's delay short
  std::condition_variable Wake;
  std::vector<TPeerRequest> Log;

  ~Impl() {
    if (Listen >= 0) ::close(Listen);
    if (Ctx) SSL_CTX_free(Ctx);
  }

  void SetUpTls() {
    Ctx = SSL_CTX_new(TLS_server_method());
    if (!Ctx) throw std::runtime_error("TTlsPeer: " + OpenSslError());
    const std::string cert = Options.CertFile.empty() ? PkiFile("server.pem") : Options.CertFile;
    const std::string key = Options.KeyFile.empty() ? PkiFile("server.key") : Options.KeyFile;
    const std::string ca = Options.ClientCaFile.empty() ? PkiFile("ca.pem") : Options.ClientCaFile;
    if (SSL_CTX_use_certificate_chain_file(Ctx, cert.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(Ctx, key.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_load_verify_locations(Ctx, ca.c_str(), nullptr) != 1)
      throw std::runtime_error("TTlsPeer: cannot load " + cert + ", " + key + " or " + ca + ": " +
                               OpenSslError());
    STACK_OF(X509_NAME)* names = SSL_load_client_CA_file(ca.c_str());
    if (names) SSL_CTX_set_client_CA_list(Ctx, names);
    // Without a session id context a client that resumes its session is refused.
    static const unsigned char kContext[] = "qv-peer";
    SSL_CTX_set_session_id_context(Ctx, kContext, sizeof kContext - 1);
    if (Options.OnlyTls11) {
      SSL_CTX_set_security_level(Ctx, 0);
      if (SSL_CTX_set_min_proto_version(Ctx, TLS1_1_VERSION) != 1 ||
          SSL_CTX_set_max_proto_version(Ctx, TLS1_1_VERSION) != 1 ||
          SSL_CTX_set_cipher_list(Ctx, "DEFAULT:@SECLEVEL=0") != 1)
        throw std::runtime_error("TTlsPeer: TLS 1.1 not available: " + OpenSslError());
    }
    int mode = SSL_VERIFY_PEER;
    if (Options.Tls == TPeerTls::RequireClientCert) mode |= SSL_VERIFY_FAIL_IF_NO_PEER_CERT;
    SSL_CTX_set_verify(Ctx, mode, nullptr);
  }

  void Serve() {
    // A client that hangs up early must not kill the test program with SIGPIPE.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    while (!Stopping) {
      pollfd p{Listen, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept4(Listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) continue;
      TConnection c(fd, Ctx, Stopping);
      if (c.IsTls() && !c.Handshake()) {
        c.Linger();
        continue;
      }
      if (Ctx && !c.IsTls()) continue;  // SSL_new failed
      TPeerRequest req;
      if (!ReadRequest(c, req)) continue;
      req.ClientSubject = c.ClientSubject();
      {
        std::lock_guard lock(Mutex);
        Log.push_back(req);
      }
      TPeerResponse resp;
      try {
        resp = Handler(req);
      } catch (const std::exception& e) {
        resp = TPeerResponse{};
        resp.Status = 500;
        resp.Body = std::string("peer handler failed: ") + e.what();
      }
      // The delay ends early when the client hangs up, so that the next connection is
      // served at once.
      const auto until = Clock::now() + std::chrono::milliseconds(resp.DelayMs);
      bool gone = false;
      while (!Stopping && !gone && Clock::now() < until) {
        std::unique_lock lock(Mutex);
        Wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return Stopping.load(); });
        gone = c.Closed();
      }
      if (Stopping) break;
      if (!gone) c.WriteAll(Compose(resp));
    }
  }
};

TTlsPeer::TTlsPeer(TPeerHandler handler, TPeerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->Handler = std::move(handler);
  impl_->Options = std::move(options);
}

TTlsPeer::TTlsPeer(TPeerHandler handler, TPeerTls tls)
    : TTlsPeer(std::move(handler), TPeerOptions{tls, {}, {}, {}}) {}

TTlsPeer::~TTlsPeer() { Stop(); }

void TTlsPeer::Start() {
  Impl& m = *impl_;
  if (m.Thread.joinable()) return;
  if (m.Options.Tls != TPeerTls::Plain && !m.Ctx) m.SetUpTls();
  m.Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m.Listen < 0) throw std::runtime_error(std::string("TTlsPeer: socket: ") + std::strerror(errno));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(m.Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(m.Listen, 16) != 0 ||
      ::getsockname(m.Listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    throw std::runtime_error(std::string("TTlsPeer: listen: ") + std::strerror(errno));
  m.Port = ntohs(addr.sin_port);
  m.Stopping = false;
  m.Thread = std::thread([&m] { m.Serve(); });
}

void TTlsPeer::Stop() {
  Impl& m = *impl_;
  {
    std::lock_guard lock(m.Mutex);
    m.Stopping = true;
  }
  m.Wake.notify_all();
  if (m.Thread.joinable()) m.Thread.join();
  if (m.Listen >= 0) {
    ::close(m.Listen);
    m.Listen = -1;
  }
}

int TTlsPeer::Port() const { return impl_->Port; }

std::string TTlsPeer::Url(const std::string& path) const {
  return std::string(impl_->Options.Tls == TPeerTls::Plain ? "http" : "https") +
         "://127.0.0.1:" + std::to_string(impl_->Port) + path;
}

std::vector<TPeerRequest> TTlsPeer::Requests() const {
  std::lock_guard lock(impl_->Mutex);
  return impl_->Log;
}

TRecordedReplies& TRecordedReplies::OnPath(std::string path, TPeerResponse reply) {
  rules_.push_back({[p = std::move(path)](const TPeerRequest& r) { return r.Path == p; },
                    std::move(reply)});
  return *this;
}

TRecordedReplies& TRecordedReplies::OnBody(std::function<bool(const std::string&)> match,
                                           TPeerResponse reply) {
  rules_.push_back({[m = std::move(match)](const TPeerRequest& r) { return m(r.Body); },
                    std::move(reply)});
  return *this;
}

TPeerResponse TRecordedReplies::operator()(const TPeerRequest& request) const {
  for (const TRule& rule : rules_)
    if (rule.Match(request)) return rule.Reply;
  TPeerResponse none;
  none.Status = 404;
  none.Body = "no recorded reply for " + request.Method + " " + request.Target;
  return none;
}

TPeerResponse ReplyFromFile(int status, const std::string& contentType, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("ReplyFromFile: cannot open " + path);
  TPeerResponse r;
  r.Status = status;
  r.Headers.emplace_back("Content-Type", contentType);
  r.Body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return r;
}

}  // namespace qvtest
