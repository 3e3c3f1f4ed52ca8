#include "tests/support/tcp_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qvtest {

struct TTcpProxy::Impl {
  int escuta = -1;
  int destino = 0;
  int porta = 0;
  std::atomic<bool> congelado{false};
  std::atomic<bool> fim{false};
  std::mutex lock;
  std::vector<int> sockets;
  std::vector<std::thread> threads;

  void Guarda(int fd) {
    std::lock_guard<std::mutex> g(lock);
    sockets.push_back(fd);
  }

  // Copies a to b until either side closes or the proxy ends.
  void Repassa(int a, int b) {
    char bloco[16384];
    for (;;) {
      pollfd p{a, POLLIN, 0};
      const int r = ::poll(&p, 1, 100);
      if (fim) return;
      if (r <= 0) continue;
      const ssize_t n = ::recv(a, bloco, sizeof bloco, 0);
      if (n <= 0) {
        ::shutdown(b, SHUT_WR);
        return;
      }
      if (congelado) continue;
      for (ssize_t feito = 0; feito < n;) {
        const ssize_t w = ::send(b, bloco + feito, static_cast<size_t>(n - feito), MSG_NOSIGNAL);
        if (w <= 0) return;
        feito += w;
      }
    }
  }

  void Aceita() {
    for (;;) {
      pollfd p{escuta, POLLIN, 0};
      const int r = ::poll(&p, 1, 100);
      if (fim) return;
      if (r <= 0) continue;
      const int cliente = ::accept(escuta, nullptr, nullptr);
      if (cliente < 0) continue;
      const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      a.sin_port = htons(static_cast<uint16_t>(destino));
      if (servidor < 0 || ::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(cliente);
        if (servidor >= 0) ::close(servidor);
        continue;
      }
      Guarda(cliente);
      Guarda(servidor);
      std::lock_guard<std::mutex> g(lock);
      threads.emplace_back([this, cliente, servidor] { Repassa(cliente, servidor); });
      threads.emplace_back([this, cliente, servidor] { Repassa(servidor, cliente); });
    }
  }
};

TTcpProxy::TTcpProxy(int portaDestino) : impl_(std::make_unique<Impl>()) {
  impl_->destino = portaDestino;
  impl_->escuta = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (impl_->escuta < 0 || ::bind(impl_->escuta, reinterpret_cast<sockaddr*>(&a), n) != 0 ||
      ::listen(impl_->escuta, 16) != 0 ||
      ::getsockname(impl_->escuta, reinterpret_cast<sockaddr*>(&a), &n) != 0)
    throw std::runtime_error("TTcpProxy: porta de teste indisponível");
  impl_->porta = ntohs(a.sin_port);
  impl_->threads.emplace_back([this] { impl_->Aceita(); });
}

TTcpProxy::~TTcpProxy() {
  impl_->fim = true;
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> g(impl_->lock);
    threads.swap(impl_->threads);
  }
  for (std::thread& t : threads) t.join();
  // Accept may have started two more before it saw the end.
  for (std::thread& t : impl_->threads) t.join();
  for (int fd : impl_->sockets) ::close(fd);
  ::close(impl_->escuta);
}

int TTcpProxy::Porta() const { return impl_->porta; }
void TTcpProxy::Congela() { impl_->congelado = true; }
void TTcpProxy::Solta() { impl_->congelado = false; }

}  // namespace qvtest
