// TTcpSink: a local TCP listener for tests that stands in for a receipt printer's raw port
// (9100): it accepts connection after connection on 127.0.0.1 at a port the kernel picks,
// on its own thread, and keeps every byte received, one entry per connection. Linked only
// into test programs.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qvtest {

class TTcpSink {
public:
  // Listening when the constructor returns; std::runtime_error when it cannot listen.
  TTcpSink();
  // Stops and joins the thread.
  ~TTcpSink();
  TTcpSink(const TTcpSink&) = delete;
  TTcpSink& operator=(const TTcpSink&) = delete;

  int Port() const;
  // "127.0.0.1:<port>".
  std::string Address() const;
  // The bytes of each connection closed so far, in order; waits up to timeoutMs for at least
  // `count` connections to have closed.
  std::vector<std::string> Received(std::size_t count = 1, int timeoutMs = 5000) const;
  // Stops accepting: later connections are refused.
  void Stop();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
