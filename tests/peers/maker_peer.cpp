#include "tests/peers/maker_peer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "tests/peers/peers.h"

namespace qvtest {

namespace {

const char* const kEnvironment[] = {
    "QUORVANTIX_SERVICOS_API_URL",       "QUORVANTIX_SERVICOS_WEBHOOK_WHATSAPP",
    "QUORVANTIX_SERVICOS_WEBHOOK_RELATORIO", "QUORVANTIX_SERVICOS_ATUALIZACAO",
    "QUORVANTIX_REDE_CA_ARQUIVO"};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TPeerResponse NotFound(const TPeerRequest& r) {
  TPeerResponse none;
  none.Status = 404;
  none.Body = "nothing at " + r.Path;
  return none;
}

}  // namespace

struct TMakerPeer::Impl {
  std::string FilesDir;
  mutable std::mutex Lock;
  std::map<std::string, TPeerResponse> Replies;
  std::map<std::string, std::function<TPeerResponse(const TPeerRequest&)>> Handlers;
  bool SettingsSet = false;
  std::unique_ptr<TTlsPeer> Peer;

  TPeerResponse Answer(const TPeerRequest& r) {
    std::function<TPeerResponse(const TPeerRequest&)> handler;
    {
      std::lock_guard<std::mutex> g(Lock);
      if (auto it = Replies.find(r.Path); it != Replies.end()) return it->second;
      if (auto it = Handlers.find(r.Path); it != Handlers.end()) handler = it->second;
    }
    if (handler) return handler(r);
    if (r.Method == "GET" && !FilesDir.empty() &&
        (StartsWith(r.Path, "/versoes/") || StartsWith(r.Path, "/arquivos/")) &&
        r.Path.find("..") == std::string::npos) {
      std::ifstream in(FilesDir + r.Path, std::ios::binary);
      if (in) {
        TPeerResponse file;
        file.Headers.emplace_back("Content-Type", "application/octet-stream");
        file.Body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return file;
      }
    }
    return NotFound(r);
  }
};

TMakerPeer::TMakerPeer(std::string filesDir) : impl_(std::make_unique<Impl>()) {
  impl_->FilesDir = std::move(filesDir);
  Impl* m = impl_.get();
  impl_->Peer = std::make_unique<TTlsPeer>(
      [m](const TPeerRequest& r) { return m->Answer(r); }, TPeerTls::OptionalClientCert);
  impl_->Peer->Start();
}

TMakerPeer::~TMakerPeer() {
  impl_->Peer->Stop();
  if (impl_->SettingsSet)
    for (const char* name : kEnvironment) ::unsetenv(name);
}

void TMakerPeer::Reply(const std::string& path, TPeerResponse reply) {
  std::lock_guard<std::mutex> g(impl_->Lock);
  impl_->Handlers.erase(path);
  impl_->Replies[path] = std::move(reply);
}

void TMakerPeer::Handle(const std::string& path,
                        std::function<TPeerResponse(const TPeerRequest&)> handler) {
  std::lock_guard<std::mutex> g(impl_->Lock);
  impl_->Replies.erase(path);
  impl_->Handlers[path] = std::move(handler);
}

void TMakerPeer::ReplyJson(const std::string& path, const std::string& json, int status) {
  TPeerResponse r;
  r.Status = status;
  r.Headers.emplace_back("Content-Type", "application/json");
  r.Body = json;
  Reply(path, std::move(r));
}

std::string TMakerPeer::Host() const { return "127.0.0.1:" + std::to_string(impl_->Peer->Port()); }

std::string TMakerPeer::Url(const std::string& path) const { return "https://" + Host() + path; }

void TMakerPeer::UseForSettings() {
  ::setenv("QUORVANTIX_SERVICOS_API_URL", Url().c_str(), 1);
  for (const char* name : {"QUORVANTIX_SERVICOS_WEBHOOK_WHATSAPP",
                           "QUORVANTIX_SERVICOS_WEBHOOK_RELATORIO",
                           "QUORVANTIX_SERVICOS_ATUALIZACAO"})
    ::setenv(name, Host().c_str(), 1);
  ::setenv("QUORVANTIX_REDE_CA_ARQUIVO", PkiFile("ca.pem").c_str(), 1);
  impl_->SettingsSet = true;
}

std::vector<TPeerRequest> TMakerPeer::Requests() const { return impl_->Peer->Requests(); }

std::vector<TPeerRequest> TMakerPeer::RequestsTo(const std::string& path) const {
  std::vector<TPeerRequest> all = Requests(), some;
  for (TPeerRequest& r : all)
    if (r.Path == path) some.push_back(std::move(r));
  return some;
}

}  // namespace qvtest
