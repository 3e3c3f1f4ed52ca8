#include "tests/peers/ciot_peer.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#ifndef QV_SOURCE_DIR
#define QV_SOURCE_DIR "."
#endif

namespace qvtest {

namespace {

std::string Ler(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string Fixture(const std::string& relativo) {
  return std::string(QV_SOURCE_DIR) + "/tests/fixtures/ciot/" + relativo;
}

// The text between the first <tag> and </tag>; "" when missing.
std::string Entre(const std::string& t, const std::string& tag) {
  const std::size_t a = t.find("<" + tag + ">");
  if (a == std::string::npos) return "";
  const std::size_t de = a + tag.size() + 2;
  const std::size_t b = t.find("</" + tag + ">", de);
  return b == std::string::npos ? "" : t.substr(de, b - de);
}

std::string UltimoSegmento(std::string s) {
  while (!s.empty() && (s.back() == '"' || s.back() == '/')) s.pop_back();
  const std::size_t p = s.find_last_of('/');
  return p == std::string::npos ? s : s.substr(p + 1);
}

}  // namespace

struct TCiotPeer::Impl {
  std::mutex m;
  std::map<std::string, TPeerResponse> trocadas;
  std::unique_ptr<TTlsPeer> peer;

  TPeerResponse Responder(const TPeerRequest& r) {
    std::string chave, arquivo, tipo;
    if (r.Path.rfind("/efrete/", 0) == 0) {
      chave = UltimoSegmento(r.Header("SOAPAction"));
      arquivo = "efrete/" + chave + ".xml";
      tipo = "text/xml; charset=utf-8";
    } else if (r.Path == "/sistemapamcard/services/WSTransacional") {
      chave = Entre(r.Body, "context");
      arquivo = "pamcard/" + chave + ".xml";
      tipo = "text/xml; charset=utf-8";
    } else if (r.Path.rfind("/antt/", 0) == 0) {
      chave = UltimoSegmento(r.Path);
      arquivo = "antt/" + chave + ".json";
      tipo = "application/json";
    }
    {
      std::lock_guard<std::mutex> l(m);
      auto it = trocadas.find(chave);
      if (it != trocadas.end()) return it->second;
    }
    TPeerResponse resposta;
    const std::string corpo = arquivo.empty() ? "" : Ler(Fixture(arquivo));
    if (corpo.empty()) {
      resposta.Status = 404;
      resposta.Body = "sem resposta gravada para " + r.Path + " " + chave;
      return resposta;
    }
    resposta.Headers = {{"Content-Type", tipo}};
    resposta.Body = corpo;
    return resposta;
  }
};

TCiotPeer::TCiotPeer() : impl_(std::make_unique<Impl>()) {
  Impl* i = impl_.get();
  impl_->peer = std::make_unique<TTlsPeer>([i](const TPeerRequest& r) { return i->Responder(r); },
                                           TPeerTls::RequireClientCert);
  impl_->peer->Start();
}

TCiotPeer::~TCiotPeer() { impl_->peer->Stop(); }

std::string TCiotPeer::ServicosIni() const {
  const std::string u = impl_->peer->Url("");
  std::string secao;
  secao += "eFreteLogon_5.00=" + u + "/efrete/Services/LogonService.asmx\n";
  secao += "eFreteProprietarios_5.00=" + u + "/efrete/Services/ProprietariosServiceV2.asmx\n";
  secao += "eFreteVeiculos_5.00=" + u + "/efrete/Services/VeiculosService.asmx\n";
  secao += "eFreteMotoristas_5.00=" + u + "/efrete/Services/MotoristasService.asmx\n";
  secao += "eFreteOperacaoTransporte_5.00=" + u + "/efrete/Services/PefServiceV2.asmx\n";
  secao += "Pamcard_5.00=" + u + "/sistemapamcard/services/WSTransacional\n";
  secao += "ANTT_5.00=" + u + "/antt\n";
  secao += std::string("Namespace-eFrete=") + kRaizEFrete + "\n";
  secao += std::string("Namespace-Pamcard=") + kNamespacePamcard + "\n";
  return "[CIOT_XX_P]\n" + secao + "\n[CIOT_XX_H]\n" + secao;
}

void TCiotPeer::Reply(const std::string& chave, TPeerResponse reply) {
  std::lock_guard<std::mutex> l(impl_->m);
  impl_->trocadas[chave] = std::move(reply);
}

std::vector<TPeerRequest> TCiotPeer::Requests() const { return impl_->peer->Requests(); }

}  // namespace qvtest
