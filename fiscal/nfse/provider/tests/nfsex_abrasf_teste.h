// What the ABRASF provider tests share: a local peer that answers with the envelope set last,
// the services INI of one municipality served by a named provider, the reviewed golden files
// (nfsex_golden_teste.h) and the outside judges. Header-only.
#pragma once

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/tests/nfsex_golden_teste.h"
#include "fiscal/nfse/provider/tests/nfsex_pipeline_teste.h"
#include "tests/peers/tls_peer.h"

namespace nfse::teste {

// Placeholder for the vendors' own service namespaces, which the services INI supplies.
inline constexpr const char* kNsFornecedor = "https://ns.exemplo.invalid/servico/";

inline std::string Envelope(const std::string& corpo) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
         corpo + "</soap:Body></soap:Envelope>";
}

// Answers every request with the envelope set last.
class TPeerABRASF {
public:
  // `tls` Plain for the systems whose hosts speak plain HTTP.
  explicit TPeerABRASF(qvtest::TPeerTls tls = qvtest::TPeerTls::OptionalClientCert)
      : peer_(
            [this](const qvtest::TPeerRequest&) {
              std::lock_guard<std::mutex> l(m_);
              qvtest::TPeerResponse r;
              r.Headers = {{"Content-Type", "text/xml; charset=utf-8"}};
              r.Body = resposta_;
              return r;
            },
            tls) {
    peer_.Start();
  }
  void Responder(const std::string& envelope) {
    std::lock_guard<std::mutex> l(m_);
    resposta_ = envelope;
  }
  std::string Url() const { return peer_.Url("/ws"); }
  std::vector<qvtest::TPeerRequest> Pedidos() const { return peer_.Requests(); }
  qvtest::TPeerRequest Ultimo() const { return peer_.Requests().back(); }

private:
  std::mutex m_;
  std::string resposta_;
  qvtest::TTlsPeer peer_;
};

// Municipality 3106200 served by `provedor` at `versao`, every service at `url`; the
// provider section holds the placeholder namespace.
inline void MunicipioABRASF(TCenarioPipeline& t, const std::string& provedor,
                            const std::string& versao, const std::string& url,
                            const std::string& params = "") {
  t.ServicosIni(
      "[" + provedor + "]\r\nProNameSpace=" + kNsFornecedor + "\r\nHomNameSpace=" + kNsFornecedor +
          "\r\n[3106200]\r\nNome=Belo Horizonte\r\nUF=MG\r\nProvedor=" + provedor +
          "\r\nVersao=" + versao + "\r\nProRecepcionar=" + url + "\r\nHomRecepcionar=" + url +
          "\r\n" + (params.empty() ? "" : "Params=" + params + "\r\n"),
      3106200);
}

inline std::string Fixture(const std::string& nome) {
  return qvtest::ReadFile(qvtest::FixturePath("nfse/abrasf-providers/" + nome));
}

// xmlsec1 over every signature of a signed message (only the last with `soUltima`), its Id
// attributes named by `ids` ("LoteRps", ...).
inline TResultado VerificarAssinaturaIds(const std::string& xml, const std::vector<std::string>& ids,
                                      bool soUltima = false) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("assinado.xml");
  qvtest::WriteFile(arquivo, xml);
  std::string comando = "xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") + "'";
  for (const std::string& id : ids) comando += " --id-attr:Id " + id + " --id-attr:id " + id;
  size_t n = 0;
  for (size_t p = xml.find("<Signature"); p != std::string::npos; p = xml.find("<Signature", p + 1))
    if (p + 10 < xml.size() && (xml[p + 10] == ' ' || xml[p + 10] == '>')) ++n;
  TResultado total{n > 0, n == 0 ? "sem assinatura" : ""};
  for (size_t i = soUltima ? n : 1; i <= n; ++i) {
    const TResultado r = Executar(comando + " --node-xpath \"(//*[local-name()='Signature'])[" +
                                  std::to_string(i) + "]\" '" + arquivo + "'");
    total.ok = total.ok && r.ok;
    if (!r.ok) total.saida += "assinatura " + std::to_string(i) + ": " + r.saida;
  }
  return total;
}

// The message carried as text inside `elemento` of a request body: a CDATA section's
// content, else the text with its entities decoded.
inline std::string CargaDoElemento(const std::string& corpo, const std::string& elemento) {
  const std::string abre = "<" + elemento + ">";
  const size_t ini = corpo.find(abre);
  const size_t fim = corpo.find("</" + elemento + ">");
  if (ini == std::string::npos || fim == std::string::npos) return "";
  std::string texto = corpo.substr(ini + abre.size(), fim - ini - abre.size());
  if (texto.rfind("<![CDATA[", 0) == 0) return texto.substr(9, texto.size() - 12);
  return DecodificarEntidadesXml(texto);
}

inline std::vector<std::string> CodigosDe(const TNFSeEventoCollection& lista) {
  std::vector<std::string> c;
  for (int i = 0; i < lista.Count(); ++i) c.push_back(lista.Items(i).Codigo);
  return c;
}

}  // namespace nfse::teste
