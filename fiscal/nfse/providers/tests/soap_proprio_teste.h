// What the tests of the SOAP own-layout providers (EL, Equiplano, Infisc, GeisWeb, Governa)
// share: a local peer that answers from a queue of recorded replies, a component of the test
// company whose municipality names the provider, permissive stand-ins for the vendors'
// schemas (which are not at hand), and the payload that a request carries escaped.
// Header-only.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/tests/proprio_teste.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste {

// Answers each request with the next reply of the queue; the last one is repeated.
class TPeerFila {
public:
  explicit TPeerFila(qvtest::TPeerTls tls)
      : peer_(
            [this](const qvtest::TPeerRequest&) {
              std::lock_guard<std::mutex> l(m_);
              qvtest::TPeerResponse r;
              r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
              if (!fila_.empty()) {
                r.Body = fila_.front();
                if (fila_.size() > 1) fila_.erase(fila_.begin());
              }
              return r;
            },
            tls) {
    peer_.Start();
  }
  void Responder(std::vector<std::string> respostas) {
    std::lock_guard<std::mutex> l(m_);
    fila_ = std::move(respostas);
  }
  void Responder(const std::string& resposta) { Responder(std::vector<std::string>{resposta}); }
  std::string Url() const { return peer_.Url("/ws"); }
  std::vector<qvtest::TPeerRequest> Pedidos() const { return peer_.Requests(); }
  qvtest::TPeerRequest Ultimo() const { return peer_.Requests().back(); }

private:
  std::mutex m_;
  std::vector<std::string> fila_;
  qvtest::TTlsPeer peer_;
};

// Municipality `municipio` (São Paulo by default) served by `provedor` at `versao`, every
// service at the peer; `secao` holds the provider section's keys (hosts, namespaces) as an
// installer gives them. Schemas are read from the test's own folder (see StandIn).
struct TCenarioSoap {
  TCenarioSoap(const std::string& provedor, const std::string& versao, const std::string& secao,
               const std::string& params = "",
               qvtest::TPeerTls tls = qvtest::TPeerTls::RequireClientCert,
               int municipio = 3550308)
      : peer(tls) {
    t.ServicosIni("[" + provedor + "]\r\n" + secao + "[" + std::to_string(municipio) +
                      "]\r\nNome=Municipio\r\nUF=SP\r\nProvedor=" + provedor + "\r\nVersao=" +
                      versao + "\r\nProRecepcionar=" + peer.Url() + "\r\nHomRecepcionar=" +
                      peer.Url() + "\r\n" + (params.empty() ? "" : "Params=" + params + "\r\n"),
                  municipio);
    TConfiguracoesNFSe& c = t.nfse.Configuracoes();
    c.Geral().SetConsultaAposCancelar(false);
    c.Geral().SetConsultaLoteAposEnvio(false);
    c.WebServices().SetAmbiente(dfe::taProducao);
    std::filesystem::create_directories(t.pasta.File("xsd"));
    c.Arquivos().SetPathSchemas(t.pasta.File("xsd") + "/");
  }

  // A schema file that takes any content under the root `raiz` of namespace `ns` ("" for
  // none): the vendors' schemas are not at hand, the reviewed goldens pin the bytes.
  void StandIn(const std::string& arquivo, const std::string& raiz, const std::string& ns = "") {
    qvtest::WriteFile(
        t.pasta.File("xsd/" + arquivo),
        "<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"" +
            (ns.empty() ? std::string() : " targetNamespace=\"" + ns + "\"") +
            " elementFormDefault=\"qualified\"><xs:element name=\"" + raiz +
            "\"><xs:complexType><xs:sequence><xs:any processContents=\"skip\" minOccurs=\"0\" "
            "maxOccurs=\"unbounded\" namespace=\"##any\"/></xs:sequence><xs:anyAttribute "
            "processContents=\"skip\"/></xs:complexType></xs:element></xs:schema>");
  }

  TNFSe& Nota(int i) { return t.nfse.NotasFiscais().Items(i).NFSe(); }

  TPeerFila peer;
  TCenarioPipeline t;
};

// The text between the first bare start tag `<elemento>` and its end tag, entities decoded:
// the document a request carries escaped.
inline std::string PayloadEscapado(const std::string& corpo, const std::string& elemento) {
  const size_t a = corpo.find("<" + elemento + ">");
  if (a == std::string::npos) return "";
  const size_t i = a + elemento.size() + 2;
  const size_t f = corpo.find("</" + elemento + ">", i);
  return f == std::string::npos ? "" : DecodificarEntidadesXml(corpo.substr(i, f - i));
}

inline std::string ErrosDe(const TNFSeWebserviceResponse& r) {
  std::string s;
  for (int i = 0; i < r.Erros.Count(); ++i)
    s += r.Erros.Items(i).Codigo + " " + r.Erros.Items(i).Descricao + "\n";
  return s;
}

}  // namespace nfse::teste
