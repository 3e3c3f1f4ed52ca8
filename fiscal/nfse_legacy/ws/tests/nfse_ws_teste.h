// What the web-service tests share: a municipality on a local TLS peer (the settings files of
// tests/fixtures/nfse_legacy/ws/ copied into a temporary folder with a Cidades.ini naming
// the peer), the component configured for it with the test certificate, the facade's
// pauses recorded instead of slept, and the answers of the national model wrapped as that
// peer's SOAP answers. Header-only: each test program compiles only its own _test.cpp.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "fiscal/nfse_legacy/ws/nfse_web_services.h"
#include "tests/peers/tls_peer.h"

namespace nfse_legacy::teste {

inline constexpr int kMunicipioV2 = 5208707;  // Goiania, Desenvolve.ini
inline constexpr int kMunicipioV1 = 3106200;  // Belo Horizonte, CIGA.ini

// The answer text escaped into outputXML of a SOAP 1.2 body, as the 2.02 services answer.
inline std::string Soap12(const std::string& resposta) {
  std::string esc;
  for (char c : resposta) {
    if (c == '<') esc += "&lt;";
    else if (c == '>') esc += "&gt;";
    else if (c == '&') esc += "&amp;";
    else esc += c;
  }
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><Resposta "
         "xmlns=\"http://nfse.abrasf.org.br\"><outputXML>" +
         esc + "</outputXML></Resposta></soap:Body></soap:Envelope>";
}

// The answer as the body of a SOAP 1.1 envelope, as the 1.00 services answer.
inline std::string Soap11(const std::string& resposta) {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soapenv:Body>" + resposta + "</soapenv:Body></soapenv:Envelope>";
}

inline qvtest::TPeerResponse Xml(const std::string& corpo, const std::string& tipo =
                                                               "application/soap+xml") {
  qvtest::TPeerResponse r;
  r.Headers = {{"Content-Type", tipo + "; charset=utf-8"}};
  r.Body = corpo;
  return r;
}

// The CompNfse of the fixtures (RPS 12 A, NFS-e 456) inside an answer group.
inline std::string CompNfseV2() { return qvtest::ReadFile(Fixture("compnfse_abrasf_v2.xml")); }

class TMunicipioTeste {
public:
  // `versaoSoap` replaces the provider file's VersaoSoap when given.
  explicit TMunicipioTeste(int municipio = kMunicipioV2, const char* versaoSoap = nullptr)
      : peer_([this](const qvtest::TPeerRequest& r) { return Responder(r); }) {
    peer_.Start();
    const std::string hostPorta = "127.0.0.1:" + std::to_string(peer_.Port());
    qvtest::WriteFile(dir_.File("Cidades.ini"),
                      "[5208707]\nNome=Goiania\nUF=GO\nProvedor=Desenvolve\nNomeURL_H=" + hostPorta +
                          "\n\n[3106200]\nNome=Belo Horizonte\nUF=MG\nProvedor=CIGA\n"
                          "NomeURL_H=" + hostPorta + "\n");
    for (const char* nome : {"Desenvolve.ini", "CIGA.ini"}) {
      std::string texto = qvtest::ReadFile(Fixture(std::string("ws/") + nome));
      if (versaoSoap) {
        const std::size_t p = texto.find("VersaoSoap=");
        texto.replace(p, texto.find('\n', p) - p, std::string("VersaoSoap=") + versaoSoap);
      }
      qvtest::WriteFile(dir_.File(nome), texto);
    }
    Configurar(nfse, dir_.Path());
    nfse.SSL().SetArquivoCA(qvtest::PkiFile("ca.pem"));
    TConfiguracoesNFSe& c = nfse.Configuracoes();
    c.Geral().SetPathIniCidades(dir_.Path());
    c.Geral().SetPathIniProvedor(dir_.Path());
    TEmitenteConfNFSe& e = c.Geral().Emitente();
    e.CNPJ = kCNPJCertificado;
    e.InscMun = "1234";
    e.RazSocial = "PRESTADOR EXEMPLO LTDA";
    e.WebUser = "usuario";
    e.WebSenha = "s3gr3d0&x";
    c.Geral().SetCodigoMunicipio(municipio);
    nfse.WebServices().SetPausa([this](uint32_t ms) { pausas.push_back(ms); });
    nfse.SetOnGerarLog([this](const std::string& linha, bool&) { log.push_back(linha); });
  }

  // The next answers, in order; the last one repeats.
  void Responder(std::vector<qvtest::TPeerResponse> r) {
    respostas_ = std::move(r);
    atendidas_ = 0;
  }
  std::vector<qvtest::TPeerRequest> Pedidos() const { return peer_.Requests(); }
  const qvtest::TTempDir& Dir() const { return dir_; }

  // One note filled in every group, RPS 12 A of type 1.
  NotaFiscal& NovaNota() {
    NotaFiscal& n = nfse.NotasFiscais().Add();
    NotaCompleta(n.NFSe());
    return n;
  }

  TRUViNFSe nfse;
  std::vector<uint32_t> pausas;
  std::vector<std::string> log;

private:
  qvtest::TPeerResponse Responder(const qvtest::TPeerRequest&) {
    if (respostas_.empty()) {
      qvtest::TPeerResponse vazio;
      vazio.Status = 404;
      return vazio;
    }
    const std::size_t i = std::min(atendidas_++, respostas_.size() - 1);
    return respostas_[i];
  }

  qvtest::TTempDir dir_;
  std::vector<qvtest::TPeerResponse> respostas_;
  std::size_t atendidas_ = 0;
  qvtest::TTlsPeer peer_;
};

// The element `nome` of the text whole, from its start tag to the end of its end tag.
inline std::string Elemento(const std::string& texto, const std::string& nome) {
  const std::size_t i = texto.find("<" + nome);
  const std::size_t f = texto.find("</" + nome + ">", i);
  if (i == std::string::npos || f == std::string::npos) return "";
  return texto.substr(i, f + nome.size() + 3 - i);
}

}  // namespace nfse_legacy::teste
