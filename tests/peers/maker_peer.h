// TMakerPeer: the maker's services on one local TLS peer (test PKI server certificate, no
// client certificate): the REST API under "/v1/", the webhooks "/webhook/whatsap_mensagens"
// and "/webhook-test/trataErroNota", and the update service's downloads under "/versoes/"
// and "/arquivos/", served from a folder. Every request is recorded. Started on
// construction, stopped on destruction. Replies may be changed while it serves; linked only
// into test programs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/peers/tls_peer.h"

namespace qvtest {

class TMakerPeer {
public:
  // `filesDir`: the folder whose "versoes/..." and "arquivos/..." files GET answers (200 with
  // the bytes, 404 when missing or when the path holds ".."); empty serves none.
  explicit TMakerPeer(std::string filesDir = "");
  ~TMakerPeer();
  TMakerPeer(const TMakerPeer&) = delete;
  TMakerPeer& operator=(const TMakerPeer&) = delete;

  // The answer to every later request whose path is exactly `path` ("/v1/gravaChamado.php"),
  // replacing an earlier one. A path without an answer gets 404.
  void Reply(const std::string& path, TPeerResponse reply);
  // The same with `json` as an "application/json" body.
  void ReplyJson(const std::string& path, const std::string& json, int status = 200);
  // Every later request to `path` is answered by `handler`, run on the peer's thread, in
  // place of a fixed reply (a later Reply to the path replaces it).
  void Handle(const std::string& path, std::function<TPeerResponse(const TPeerRequest&)> handler);

  // "127.0.0.1:<port>": what the settings take as a service host.
  std::string Host() const;
  // "https://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "") const;

  // Points the process's settings at this peer through their environment overrides, until
  // destruction: the API address, both webhook hosts, the update-service host and the test
  // CA as the trusted CA file. The API key is left to the test.
  void UseForSettings();

  // Oldest first; RequestsTo keeps those whose path is exactly `path`.
  std::vector<TPeerRequest> Requests() const;
  std::vector<TPeerRequest> RequestsTo(const std::string& path) const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace qvtest
