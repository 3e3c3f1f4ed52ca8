// TTcpSink: a local TCP listener for tests that stands in for a receipt printer's raw port
// (9100) or a service spoken by hand over plain TCP: it accepts connection after connection
// on 127.0.0.1 at a port the kernel picks, on its own thread, and keeps every byte received,
// one entry per connection. With a responder it answers each request once the responder
// finds it complete, then closes. Linked only into test programs.
#pragma once

#include <functional>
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
  // Called with the bytes of the connection so far after each read; true when the request
  // is complete, with `reply` to write back before closing. Set before the first client.
  using TResponder = std::function<bool(const std::string& received, std::string& reply)>;
  void SetResponder(TResponder responder);
  // Stops accepting: later connections are refused.
  void Stop();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
