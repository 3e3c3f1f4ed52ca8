// A plain TCP (or TLS) exchange for services that take a request written by hand on the
// connection: connect, write the bytes, read the answer until the peer closes, until an
// HTTP-style answer has its Content-Length of body, or until the read time-out passes.
// Pure function of its arguments; any thread.
#pragma once

#include <string>

#include "platform/net/http_client.h"

namespace net {

struct TTcpOptions {
  int ConnectTimeoutMs = 10000;
  // Milliseconds without a byte before the reading stops with what came.
  int ReadTimeoutMs = 5000;
  // TLS on the connection, the server's certificate checked against the system's store (or
  // CaFile) and its name against the host.
  bool Tls = false;
  std::string CaFile;
  // The answer is cut here (neTooLarge).
  std::size_t MaxResponseBytes = 16u << 20;
};

// The bytes that came back (empty when the peer closed without a word, or the time-out
// passed before the first byte). A failed name lookup, connection, handshake or write raises
// ENetError; a read that fails after some bytes keeps them.
std::string TcpTrocar(const std::string& host, int port, const std::string& request,
                      const TTcpOptions& options = {});

}  // namespace net
