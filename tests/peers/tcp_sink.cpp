#include "tests/peers/tcp_sink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qvtest {

struct TTcpSink::Impl {
  int fd = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  mutable std::mutex lock;
  mutable std::condition_variable changed;
  std::vector<std::string> received;
  std::thread thread;
  TResponder responder;

  void Run() {
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int c = accept(fd, nullptr, nullptr);
      if (c < 0) continue;
      std::string bytes;
      char buf[4096];
      for (;;) {
        pollfd q{c, POLLIN, 0};
        if (poll(&q, 1, 50) == 0) {
          if (stop) break;
          continue;
        }
        const ssize_t n = read(c, buf, sizeof buf);
        if (n <= 0) break;
        bytes.append(buf, static_cast<std::size_t>(n));
        std::string reply;
        if (responder && responder(bytes, reply)) {
          for (std::size_t sent = 0; sent < reply.size();) {
            const ssize_t w = send(c, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (w <= 0) break;
            sent += static_cast<std::size_t>(w);
          }
          break;
        }
      }
      close(c);
      std::lock_guard<std::mutex> g(lock);
      received.push_back(std::move(bytes));
      changed.notify_all();
    }
  }
};

TTcpSink::TTcpSink() : impl_(std::make_unique<Impl>()) {
  impl_->fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  if (impl_->fd < 0 || bind(impl_->fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(impl_->fd, 8) != 0 ||
      getsockname(impl_->fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
    throw std::runtime_error("TTcpSink: cannot listen on 127.0.0.1");
  impl_->port = ntohs(a.sin_port);
  impl_->thread = std::thread([this] { impl_->Run(); });
}

TTcpSink::~TTcpSink() {
  impl_->stop = true;
  if (impl_->thread.joinable()) impl_->thread.join();
  if (impl_->fd >= 0) close(impl_->fd);
}

void TTcpSink::SetResponder(TResponder responder) {
  std::lock_guard<std::mutex> g(impl_->lock);
  impl_->responder = std::move(responder);
}

int TTcpSink::Port() const { return impl_->port; }
std::string TTcpSink::Address() const { return "127.0.0.1:" + std::to_string(impl_->port); }

std::vector<std::string> TTcpSink::Received(std::size_t count, int timeoutMs) const {
  std::unique_lock<std::mutex> g(impl_->lock);
  impl_->changed.wait_for(g, std::chrono::milliseconds(timeoutMs),
                          [&] { return impl_->received.size() >= count; });
  return impl_->received;
}

void TTcpSink::Stop() {
  impl_->stop = true;
  if (impl_->thread.joinable()) impl_->thread.join();
  if (impl_->fd >= 0) close(impl_->fd);
  impl_->fd = -1;
}

}  // namespace qvtest
