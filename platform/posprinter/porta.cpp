// The ports of the receipt printer: a CUPS queue taking raw data, a TCP socket, a file or a
// device.
#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/posprinter/pos_printer.h"
#include "platform/posprinter/pos_printer_internal.h"
#include "platform/rtl/strings.h"

namespace posprinter {

namespace {

std::string Erro() { return std::strerror(errno); }

class TPortaArquivo : public TRUViPosPrinter::IPorta {
public:
  TPortaArquivo(const std::string& caminho, int velocidade) : caminho_(caminho) {
    fd_ = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0) throw EPosPrinter("Erro ao abrir a porta " + caminho + ": " + Erro());
    if (isatty(fd_)) Serial(velocidade);
  }
  ~TPortaArquivo() override { ::close(fd_); }
  void Gravar(const std::string& bytes) override {
    std::size_t feito = 0;
    while (feito < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + feito, bytes.size() - feito);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw EPosPrinter("Erro ao gravar na porta " + caminho_ + ": " + Erro());
      feito += static_cast<std::size_t>(n);
    }
  }

private:
  void Serial(int velocidade) {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return;
    cfmakeraw(&t);
    speed_t s = B9600;
    switch (velocidade) {
      case 19200: s = B19200; break;
      case 38400: s = B38400; break;
      case 57600: s = B57600; break;
      case 115200: s = B115200; break;
      default: break;
    }
    cfsetispeed(&t, s);
    cfsetospeed(&t, s);
    tcsetattr(fd_, TCSANOW, &t);
  }
  std::string caminho_;
  int fd_ = -1;
};

class TPortaTcp : public TRUViPosPrinter::IPorta {
public:
  TPortaTcp(const std::string& host, const std::string& porta, int timeout)
      : nome_(host + ":" + porta), timeout_(timeout > 0 ? timeout : 5000) {
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    const int rc = getaddrinfo(host.c_str(), porta.c_str(), &dica, &lista);
    if (rc != 0) throw EPosPrinter("Erro ao abrir a porta " + nome_ + ": " + gai_strerror(rc));
    std::unique_ptr<addrinfo, void (*)(addrinfo*)> guarda(lista, freeaddrinfo);
    std::string motivo = "sem endereço";
    for (addrinfo* a = lista; a != nullptr; a = a->ai_next) {
      const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) {
        motivo = Erro();
        continue;
      }
      if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 || (errno == EINPROGRESS && Espera(fd, POLLOUT))) {
        int erro = 0;
        socklen_t n = sizeof erro;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &n);
        if (erro == 0) {
          fd_ = fd;
          return;
        }
        motivo = std::strerror(erro);
      } else {
        motivo = errno == EINPROGRESS ? "tempo esgotado" : Erro();
      }
      ::close(fd);
    }
    throw EPosPrinter("Erro ao abrir a porta " + nome_ + ": " + motivo);
  }
  ~TPortaTcp() override {
    ::shutdown(fd_, SHUT_WR);
    ::close(fd_);
  }
  void Gravar(const std::string& bytes) override {
    std::size_t feito = 0;
    while (feito < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + feito, bytes.size() - feito, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (!Espera(fd_, POLLOUT))
          throw EPosPrinter("Erro ao gravar na porta " + nome_ + ": tempo esgotado");
        continue;
      }
      if (n <= 0) throw EPosPrinter("Erro ao gravar na porta " + nome_ + ": " + Erro());
      feito += static_cast<std::size_t>(n);
    }
  }

private:
  bool Espera(int fd, short eventos) const {
    pollfd p{fd, eventos, 0};
    int rc;
    do rc = ::poll(&p, 1, timeout_);
    while (rc < 0 && errno == EINTR);
    return rc > 0;
  }
  std::string nome_;
  int timeout_;
  int fd_ = -1;
};

class TPortaCups : public TRUViPosPrinter::IPorta {
public:
  explicit TPortaCups(const std::string& fila) : fila_(fila) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, fila.c_str(), nullptr);
    if (dest == nullptr) throw EPosPrinter("Impressora " + fila + " não encontrada");
    cupsFreeDests(1, dest);
  }
  void Gravar(const std::string& bytes) override {
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, fila_.c_str(), "Cupom", 0, nullptr);
    if (job == 0)
      throw EPosPrinter("Impressora " + fila_ + " recusou o trabalho: " + cupsLastErrorString());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, fila_.c_str(), job, "cupom", CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE ||
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE ||
        cupsFinishDocument(CUPS_HTTP_DEFAULT, fila_.c_str()) != IPP_STATUS_OK) {
      const std::string motivo = cupsLastErrorString();
      cupsCancelJob2(CUPS_HTTP_DEFAULT, fila_.c_str(), job, 0);
      throw EPosPrinter("Falha ao imprimir em " + fila_ + ": " + motivo);
    }
  }

private:
  std::string fila_;
};

bool PortaWindows(const std::string& p) {
  const std::string u = rtl::UpperCase(p);
  for (const char* prefixo : {"COM", "LPT", "USB"}) {
    if (u.rfind(prefixo, 0) == 0) {
      const std::string resto = u.substr(3);
      if (!resto.empty() && rtl::StrIsNumber(resto.back() == ':' ? resto.substr(0, resto.size() - 1) : resto))
        return true;
    }
  }
  return false;
}

}  // namespace

std::unique_ptr<TRUViPosPrinter::IPorta> AbrirPorta(const std::string& porta, int velocidade,
                                                    int timeout) {
  const std::string p = rtl::Trim(porta);
  if (p.empty()) throw EPosPrinter("Porta da impressora não informada");
  if (rtl::StartsText("RAW:", p)) {
    const std::string fila = rtl::Trim(p.substr(4));
    if (fila.empty()) throw EPosPrinter("Fila de impressão não informada em " + p);
    return std::make_unique<TPortaCups>(fila);
  }
  const std::size_t doisPontos = p.rfind(':');
  if (p[0] != '/' && doisPontos != std::string::npos && doisPontos > 0 &&
      rtl::StrIsNumber(p.substr(doisPontos + 1)))
    return std::make_unique<TPortaTcp>(p.substr(0, doisPontos), p.substr(doisPontos + 1), timeout);
  if (PortaWindows(p))
    throw EPosPrinter("Porta " + p +
                      " não existe no Linux: informe um dispositivo (/dev/usb/lp0, /dev/ttyUSB0), "
                      "um arquivo, host:9100 ou RAW:<fila>");
  return std::make_unique<TPortaArquivo>(p, velocidade);
}

}  // namespace posprinter
