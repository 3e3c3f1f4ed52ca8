#include "fiscal/core/dfe_http.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "fiscal/core/dfe_ssl.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace {

using dfe::ERUViDFeException;
using qvtest::PkiFile;
using qvtest::TPeerRequest;
using qvtest::TPeerResponse;
using qvtest::TPeerTls;
using qvtest::TTlsPeer;

constexpr const char* kSoapHttp = "application/soap+xml; charset=utf-8";
// From `openssl x509 -in client.pem -noout -subject -nameopt RFC2253`.
constexpr const char* kClientSubjectHttp =
    "CN=EMPRESA TESTE LTDA:12345678000195,OU=Certificado PJ A1,O=ICP-Brasil,C=BR";
const std::string kEnvelope =
    "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
    "<nfeDadosMsg>São Paulo – ação</nfeDadosMsg></soap12:Body></soap12:Envelope>";
const std::string kFault =
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
    "<soap:Fault><soap:Reason><soap:Text>Erro no servidor</soap:Text></soap:Reason></soap:Fault>"
    "</soap:Body></soap:Envelope>";

TPeerResponse RespostaHttp(int status, std::string body) {
  TPeerResponse r;
  r.Status = status;
  r.Headers = {{"Content-Type", kSoapHttp}};
  r.Body = std::move(body);
  return r;
}

// A facade holding the company certificate (PFX bytes + password) and a time-out.
void Configurar(dfe::TDFeSSL& ssl, const std::string& pfx = "client.pfx") {
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetDadosPFX(qvtest::ReadFile(PkiFile(pfx)));
  ssl.SetSenha(qvtest::kPkiPassword);
  ssl.SetTimeOut(10000);
}

std::string MensagemDe(const std::function<void()>& chamada) {
  try {
    chamada();
  } catch (const ERUViDFeException& e) {
    return e.Message;
  }
  ADD_FAILURE() << "no ERUViDFeException";
  return {};
}

TEST(DFeHttp, SoapPostOfEachChoice) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaHttp(200, "<retorno>ok</retorno>"); });
  peer.Start();
  struct Caso {
    dfe::TSSLHttpLib lib;
    const char *classe, *userAgent, *acceptCharset;
  };
  const Caso casos[] = {
      {dfe::httpWinHttp, "TDFeHttpWinHttp", "WinHTTP RUVi/1.0", "utf-8"},
      {dfe::httpWinINet, "TDFeHttpWinHttp", "WinINet RUVi/1.0", "utf-8"},
      {dfe::httpOpenSSL, "TDFeHttpOpenSSL", "Synapse OpenSSL RUVi/1.0", ""},
      {dfe::httpIndy, "TDFeHttpIndy", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.classe + std::string(" ") + c.userAgent);
    dfe::TDFeSSL ssl;
    Configurar(ssl);
    auto http = dfe::NovoDFeSSLHttpClass(c.lib, ssl);
    EXPECT_EQ(http->ClassName(), c.classe);
    http->SetArquivoCA(PkiFile("ca.pem"));
    const std::string resposta =
        http->Enviar(kEnvelope, peer.Url("/ws/NFeAutorizacao4.asmx"),
                     "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4", kSoapHttp, "", true);
    EXPECT_EQ(resposta, "<retorno>ok</retorno>");
    EXPECT_EQ(http->HTTPResultCode(), 200);
    EXPECT_EQ(http->InternalErrorCode(), 0);
    EXPECT_EQ(http->HeaderResp().GetHeaderValue("content-type"), kSoapHttp);

    const TPeerRequest got = peer.Requests().back();
    EXPECT_EQ(got.Method, "POST");
    EXPECT_EQ(got.Path, "/ws/NFeAutorizacao4.asmx");
    EXPECT_EQ(got.Body, kEnvelope);  // the UTF-8 bytes as they are
    EXPECT_EQ(got.Header("Content-Type"), kSoapHttp);
    EXPECT_EQ(got.Header("SOAPAction"),
              "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\"");
    EXPECT_EQ(got.Header("User-Agent"), c.userAgent);
    EXPECT_EQ(got.Header("Accept-Charset"), c.acceptCharset);
    EXPECT_EQ(got.Header("Authorization"), "");
    EXPECT_EQ(got.ClientSubject, kClientSubjectHttp);
  }
}

TEST(DFeHttp, ClientCertificateIsRequired) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaHttp(200, "<ok/>"); });
  peer.Start();
  struct Caso {
    const char* nome;
    const char* pfx;
    bool useCertificate, aceito;
  };
  const Caso casos[] = {
      {"without the certificate", "client.pfx", false, false},
      {"pfx from memory", "client.pfx", true, true},
      {"legacy rc2 pfx", "client-legacy.pfx", true, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    dfe::TDFeSSL ssl;
    Configurar(ssl, c.pfx);
    ssl.SetUseCertificateHTTP(c.useCertificate);
    dfe::TDFeHttpWinHttp http(ssl);
    http.SetArquivoCA(PkiFile("ca.pem"));
    if (c.aceito) {
      EXPECT_EQ(http.Enviar(kEnvelope, peer.Url("/ws"), "", kSoapHttp, "", true), "<ok/>");
      EXPECT_EQ(peer.Requests().back().ClientSubject, kClientSubjectHttp);
      continue;
    }
    const std::string msg =
        MensagemDe([&] { http.Enviar(kEnvelope, peer.Url("/ws"), "", kSoapHttp, "", true); });
    EXPECT_EQ(msg.rfind("Erro Interno: 12", 0), 0u) << msg;
    EXPECT_NE(msg.find("\nErro HTTP: 0\nURL: " + peer.Url("/ws") + "\nErro: 12"), std::string::npos)
        << msg;
    EXPECT_EQ(http.HTTPResultCode(), 0);
  }
  EXPECT_EQ(peer.Requests().size(), 2u);
}

TEST(DFeHttp, ServerErrorGivesTheCompositeText) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaHttp(500, kFault); });
  peer.Start();
  dfe::TDFeSSL ssl;
  Configurar(ssl);
  dfe::TDFeHttpWinHttp http(ssl);
  http.SetArquivoCA(PkiFile("ca.pem"));
  const std::string url = peer.Url("/ws");

  // "Erro Interno: %d", "Erro HTTP: %d", "URL: %s", the error description (none: the
  // exchange itself worked) and the answer, one per line.
  EXPECT_EQ(MensagemDe([&] { http.Enviar(kEnvelope, url, "acao", kSoapHttp, "Bearer x", true); }),
            "Erro Interno: 0\nErro HTTP: 500\nURL: " + url + "\n\n" + kFault);
  EXPECT_EQ(peer.Requests().back().Header("Authorization"), "Bearer x");
  EXPECT_EQ(http.Enviar(kEnvelope, url, "acao", kSoapHttp, "", false), kFault);
  EXPECT_EQ(http.HTTPResultCode(), 500);
}

TEST(DFeHttp, TimeOutGivesUpInTime) {
  TTlsPeer peer([](const TPeerRequest&) {
    TPeerResponse r = RespostaHttp(200, "<tarde/>");
    r.DelayMs = 6000;
    return r;
  });
  peer.Start();
  dfe::TDFeSSL ssl;
  Configurar(ssl);
  ssl.SetTimeOut(1500);
  dfe::TDFeHttpWinHttp http(ssl);
  http.SetArquivoCA(PkiFile("ca.pem"));
  const auto inicio = std::chrono::steady_clock::now();
  const std::string msg =
      MensagemDe([&] { http.Enviar(kEnvelope, peer.Url("/ws"), "", kSoapHttp, "", true); });
  const auto duracao = std::chrono::steady_clock::now() - inicio;
  EXPECT_GE(duracao, std::chrono::milliseconds(1400));
  EXPECT_LT(duracao, std::chrono::milliseconds(4500));
  EXPECT_EQ(msg.rfind("Erro Interno: 12002\nErro HTTP: 0\n", 0), 0u) << msg;
  EXPECT_NE(msg.find("\nErro: 12002 - TimeOut de Requisição\n"), std::string::npos) << msg;
}

TEST(DFeHttp, SecretsNeverAppearInErrors) {
  TTlsPeer proxy([](const TPeerRequest&) {
    TPeerResponse r = RespostaHttp(407, "");
    r.Headers.emplace_back("Proxy-Authenticate", "Basic realm=\"empresa\"");
    return r;
  }, TPeerTls::Plain);
  proxy.Start();
  int portaFechada;
  {
    TTlsPeer fechado([](const TPeerRequest&) { return RespostaHttp(200, ""); }, TPeerTls::Plain);
    fechado.Start();
    portaFechada = fechado.Port();
  }
  for (int porta : {proxy.Port(), portaFechada}) {
    SCOPED_TRACE(porta);
    dfe::TDFeSSL ssl;
    Configurar(ssl);
    ssl.SetProxyHost("127.0.0.1");
    ssl.SetProxyPort(std::to_string(porta));
    ssl.SetProxyUser("usuario");
    ssl.SetProxyPass("segredo-do-proxy");
    dfe::TDFeHttpWinHttp http(ssl);
    const std::string url = "https://127.0.0.1:9/ws";
    const std::string viaEnviar = MensagemDe([&] { http.Enviar(kEnvelope, url, "", kSoapHttp, "", true); });
    const std::string viaMetodo = MensagemDe([&] { http.HTTPMethod("GET", url); });
    for (const std::string* msg : {&viaEnviar, &viaMetodo}) {
      EXPECT_FALSE(msg->empty());
      EXPECT_EQ(msg->find("segredo-do-proxy"), std::string::npos) << *msg;
      EXPECT_EQ(msg->find(qvtest::kPkiPassword), std::string::npos) << *msg;
    }
    EXPECT_EQ(viaMetodo.rfind("Falha Enviando a Requisição. Erro: 12029 - ", 0), 0u) << viaMetodo;
  }
  ASSERT_FALSE(proxy.Requests().empty());
  EXPECT_EQ(proxy.Requests()[0].Method, "CONNECT");
}

TEST(DFeHttp, AbortFromAnotherThread) {
  // Aborted once the peer holds the request, while the client waits for its reply.
  std::promise<void> recebido;
  std::atomic<bool> primeiro{true};
  TTlsPeer peer([&](const TPeerRequest&) {
    if (primeiro.exchange(false)) recebido.set_value();
    TPeerResponse r = RespostaHttp(200, "<tarde/>");
    r.DelayMs = 8000;
    return r;
  });
  peer.Start();
  dfe::TDFeSSL ssl;
  Configurar(ssl);
  dfe::TDFeHttpWinHttp http(ssl);
  http.SetArquivoCA(PkiFile("ca.pem"));
  std::thread abortar([&] {
    recebido.get_future().wait_for(std::chrono::seconds(30));
    http.Abortar();
  });
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_EQ(MensagemDe([&] { http.HTTPMethod("GET", peer.Url("/ws")); }), "Conexão foi abortada");
  abortar.join();
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
}

TEST(DFeHttp, SslVersionsOpenSslLacksAreRefusedBeforeSending) {
  TTlsPeer peer([](const TPeerRequest&) { return RespostaHttp(200, "<ok/>"); });
  peer.Start();
  for (dfe::TSSLType tipo : {dfe::LT_SSLv2, dfe::LT_SSLv3}) {
    dfe::TDFeSSL ssl;
    Configurar(ssl);
    ssl.SetSSLType(tipo);
    dfe::TDFeHttpOpenSSL http(ssl);
    const std::string nome = tipo == dfe::LT_SSLv2 ? "LT_SSLv2" : "LT_SSLv3";
    SCOPED_TRACE(nome);
    const std::string msg = MensagemDe([&] { http.HTTPMethod("GET", peer.Url("/ws")); });
    EXPECT_EQ(msg.rfind("OpenSSL 3.", 0), 0u) << msg;
    const std::string fim = ", não suporta " + nome;
    EXPECT_TRUE(msg.size() > fim.size() && msg.compare(msg.size() - fim.size(), fim.size(), fim) == 0)
        << msg;
  }
  EXPECT_TRUE(peer.Requests().empty());
}

TEST(DFeHttp, ErrorTextTable) {
  struct Caso {
    int codigo;
    const char* textoSistema;
    const char* esperado;
  };
  const Caso casos[] = {
      {12002, "", "Erro: 12002 - TimeOut de Requisição"},
      {12007, "", "Erro: 12007 - O nome do servidor não pode ser resolvido"},
      {12186, "", "Erro: 12186 - Falha ao obter a Chave Privada do Certificado para comunicação "
                  "segura"},
      {12345, "", "Erro: 12345 - "},
      {12345, " descrito ", "Erro: 12345 - descrito"},
      {0, "", ""},
      {0, "texto", "Erro: texto"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(dfe::GetWinInetError(c.codigo, c.textoSistema), c.esperado);
  }
}

}  // namespace
