// TTcpProxy: a loopback TCP relay for fault tests. It passes every byte between its clients
// and a target port until Congela() is called; from then on it keeps every connection open
// and silently drops what arrives, as a server that stopped answering without closing the
// link (a frozen process, a dead route). Started on construction, stopped (connections
// closed) on destruction. Congela and Solta may be called from any thread.
#pragma once

#include <memory>

namespace qvtest {

class TTcpProxy {
public:
  // std::runtime_error when no loopback port can be opened.
  explicit TTcpProxy(int portaDestino);
  ~TTcpProxy();
  TTcpProxy(const TTcpProxy&) = delete;
  TTcpProxy& operator=(const TTcpProxy&) = delete;

  int Porta() const;
  void Congela();  // stop relaying; connections stay open
  void Solta();    // relay again (bytes dropped meanwhile are lost)

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
