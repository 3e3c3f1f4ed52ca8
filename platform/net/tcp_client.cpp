#include "platform/net/tcp_client.h"

#include <netdb.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

namespace net {

namespace {

[[noreturn]] void Falha(TNetErrorKind kind, const std::string& texto) {
  throw ENetError(kind, 0, texto);
}

std::string ErroSsl() {
  const unsigned long e = ERR_get_error();
  if (e == 0) return "TLS failure";
  char buf[256];
  ERR_error_string_n(e, buf, sizeof buf);
  return buf;
}

class TSocket {
public:
  ~TSocket() {
    if (ssl_ != nullptr) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    if (ctx_ != nullptr) SSL_CTX_free(ctx_);
    if (fd_ >= 0) ::close(fd_);
  }

  void Conectar(const std::string& host, int port, int timeoutMs) {
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    const std::string porta = std::to_string(port);
    if (getaddrinfo(host.c_str(), porta.c_str(), &dica, &lista) != 0 || lista == nullptr)
      Falha(TNetErrorKind::neDns, "Could not resolve host " + host);
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> guarda(lista, freeaddrinfo);
    std::string erro = "no address";
    for (addrinfo* a = lista; a != nullptr; a = a->ai_next) {
      const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                              a->ai_protocol);
      if (fd < 0) continue;
      if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ||
          (errno == EINPROGRESS && Esperar(fd, POLLOUT, timeoutMs) && SemErro(fd))) {
        fd_ = fd;
        return;
      }
      erro = std::strerror(errno);
      ::close(fd);
    }
    Falha(TNetErrorKind::neConnect, "Could not connect to " + host + ":" + porta + ": " + erro);
  }

  void IniciarTls(const std::string& host, const std::string& caFile, int timeoutMs) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (ctx_ == nullptr) Falha(TNetErrorKind::neTls, ErroSsl());
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    const bool confianca = caFile.empty() ? SSL_CTX_set_default_verify_paths(ctx_) == 1
                                          : SSL_CTX_load_verify_locations(ctx_, caFile.c_str(),
                                                                          nullptr) == 1;
    if (!confianca) Falha(TNetErrorKind::neTls, "Trusted certificates not loaded: " + ErroSsl());
    ssl_ = SSL_new(ctx_);
    if (ssl_ == nullptr || SSL_set_fd(ssl_, fd_) != 1 ||
        SSL_set_tlsext_host_name(ssl_, host.c_str()) != 1 || SSL_set1_host(ssl_, host.c_str()) != 1)
      Falha(TNetErrorKind::neTls, ErroSsl());
    for (;;) {
      const int rc = SSL_connect(ssl_);
      if (rc == 1) return;
      const int e = SSL_get_error(ssl_, rc);
      if ((e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) &&
          Esperar(fd_, e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, timeoutMs))
        continue;
      const long verificacao = SSL_get_verify_result(ssl_);
      Falha(TNetErrorKind::neTls,
            "TLS handshake with " + host + " failed: " +
                (verificacao != X509_V_OK ? X509_verify_cert_error_string(verificacao) : ErroSsl()));
    }
  }

  void Escrever(const std::string& dados, int timeoutMs) {
    std::size_t feito = 0;
    while (feito < dados.size()) {
      const std::size_t falta = dados.size() - feito;
      long n;
      int evento = POLLOUT;
      if (ssl_ != nullptr) {
        n = SSL_write(ssl_, dados.data() + feito, static_cast<int>(falta));
        if (n <= 0) {
          const int e = SSL_get_error(ssl_, static_cast<int>(n));
          if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE)
            Falha(TNetErrorKind::neSend, "Could not send the request: " + ErroSsl());
          evento = e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
        }
      } else {
        n = ::send(fd_, dados.data() + feito, falta, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
          Falha(TNetErrorKind::neSend, std::string("Could not send the request: ") +
                                           std::strerror(errno));
      }
      if (n > 0) {
        feito += static_cast<std::size_t>(n);
      } else if (!Esperar(fd_, evento, timeoutMs)) {
        Falha(TNetErrorKind::neTimeout, "Time-out sending the request");
      }
    }
  }

  // Appends what is readable within the time-out; false at the end of the stream, a failure
  // or the time-out.
  bool Ler(std::string& destino, int timeoutMs) {
    char buf[16384];
    for (;;) {
      long n;
      int evento = POLLIN;
      if (ssl_ != nullptr) {
        n = SSL_read(ssl_, buf, sizeof buf);
        if (n <= 0) {
          const int e = SSL_get_error(ssl_, static_cast<int>(n));
          if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return false;
          evento = e == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT;
        }
      } else {
        n = ::recv(fd_, buf, sizeof buf, 0);
        if (n == 0) return false;
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
      }
      if (n > 0) {
        destino.append(buf, static_cast<std::size_t>(n));
        return true;
      }
      if (!Esperar(fd_, evento, timeoutMs)) return false;
    }
  }

private:
  static bool Esperar(int fd, int evento, int timeoutMs) {
    pollfd p{fd, static_cast<short>(evento), 0};
    int rc;
    do {
      rc = ::poll(&p, 1, timeoutMs > 0 ? timeoutMs : -1);
    } while (rc < 0 && errno == EINTR);
    return rc > 0;
  }

  static bool SemErro(int fd) {
    int erro = 0;
    socklen_t tamanho = sizeof erro;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0) return false;
    errno = erro;
    return erro == 0;
  }

  int fd_ = -1;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
};

// The body length an HTTP answer announces once its head is complete, else npos.
std::size_t TamanhoEsperado(const std::string& resposta) {
  const std::size_t fimCabecalho = resposta.find("\r\n\r\n");
  if (fimCabecalho == std::string::npos) return std::string::npos;
  std::size_t linha = resposta.find("\r\n");
  while (linha < fimCabecalho) {
    const std::size_t inicio = linha + 2;
    linha = resposta.find("\r\n", inicio);
    static constexpr char kNome[] = "content-length:";
    if (linha - inicio < sizeof kNome - 1) continue;
    bool igual = true;
    for (std::size_t i = 0; i + 1 < sizeof kNome && igual; ++i)
      igual = std::tolower(static_cast<unsigned char>(resposta[inicio + i])) == kNome[i];
    if (!igual) continue;
    std::size_t valor = 0;
    bool digitos = false;
    for (std::size_t i = inicio + sizeof kNome - 1; i < linha; ++i) {
      const char c = resposta[i];
      if (c >= '0' && c <= '9') {
        valor = valor * 10 + static_cast<std::size_t>(c - '0');
        digitos = true;
      } else if (c != ' ' && c != '\t') {
        return std::string::npos;
      }
    }
    return digitos ? fimCabecalho + 4 + valor : std::string::npos;
  }
  return std::string::npos;
}

}  // namespace

std::string TcpTrocar(const std::string& host, int port, const std::string& request,
                      const TTcpOptions& options) {
  if (host.empty()) Falha(TNetErrorKind::neOther, "No host to connect to");
  if (port <= 0 || port > 65535)
    Falha(TNetErrorKind::neOther, "Invalid port " + std::to_string(port));
  TSocket socket;
  socket.Conectar(host, port, options.ConnectTimeoutMs);
  if (options.Tls) socket.IniciarTls(host, options.CaFile, options.ConnectTimeoutMs);
  socket.Escrever(request, options.ConnectTimeoutMs);
  std::string resposta;
  while (socket.Ler(resposta, options.ReadTimeoutMs)) {
    if (resposta.size() > options.MaxResponseBytes)
      Falha(TNetErrorKind::neTooLarge, "The answer is larger than " +
                                           std::to_string(options.MaxResponseBytes) + " bytes");
    if (resposta.size() >= TamanhoEsperado(resposta)) break;
  }
  return resposta;
}

}  // namespace net
