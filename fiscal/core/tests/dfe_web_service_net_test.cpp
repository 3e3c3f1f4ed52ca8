#include "fiscal/core/dfe_web_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_http.h"
#include "fiscal/core/dfe_ssl.h"
#include "tests/peers/peers.h"
#include "tests/peers/tls_peer.h"
#include "tests/support/test_support.h"

namespace {

using dfe::ERUViDFeException;
using qvtest::PkiFile;
using qvtest::TPeerRequest;
using qvtest::TPeerResponse;

constexpr const char* kSoap = "application/soap+xml; charset=utf-8";
constexpr const char* kServico = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4";
constexpr const char* kAcao =
    "http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4/nfeInutilizacaoNF";
// From `openssl x509 -in client.pem -noout -subject -nameopt RFC2253`.
constexpr const char* kClientSubject =
    "CN=EMPRESA TESTE LTDA:12345678000195,OU=Certificado PJ A1,O=ICP-Brasil,C=BR";
constexpr const char* kInut =
    "<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
    "<infInut Id=\"ID35241234567800019555001000000001000000010\"><tpAmb>2</tpAmb>"
    "<xServ>INUTILIZAR</xServ><xJust>Numeração pulada por falha no sistema</xJust></infInut>"
    "</inutNFe>";
constexpr const char* kRetorno =
    "<retInutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut>"
    "<cStat>102</cStat><xMotivo>Inutilização de número homologado</xMotivo></infInut>"
    "</retInutNFe>";

// A signed request whose answer is the content of the SOAP body.
class TInutilizacaoTeste : public dfe::TDFeWebService {
public:
  TInutilizacaoTeste(dfe::TRUViDFe& owner, std::string url)
      : TDFeWebService(owner), url_(std::move(url)) {
    SetArqEnv("ped-inu");
    SetArqResp("inu");
  }
  std::string ClassName() const override { return "TInutilizacaoTeste"; }

  std::string lida;

protected:
  void DefinirURL() override { SetURL(url_); }
  void DefinirServicoEAction() override {
    SetServico(kServico);
    SetSoapAction(kAcao);
  }
  void DefinirDadosMsg() override { AssinarDadosMsg(kInut, "inutNFe", "infInut"); }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>4.00</versaoDados>"; }
  bool TratarResposta() override {
    lida = RetornoWS();
    const size_t inicio = lida.find("<retInutNFe");
    const size_t fim = lida.find("</retInutNFe>");
    if (inicio == std::string::npos || fim == std::string::npos) return false;
    SetRetWS(lida.substr(inicio, fim + 13 - inicio));
    return true;
  }

private:
  std::string url_;
};

TPeerResponse Resposta(int status, const std::string& corpo) {
  TPeerResponse r;
  r.Status = status;
  r.Headers = {{"Content-Type", kSoap}};
  r.Body = corpo;
  return r;
}

std::string EnvelopeDeResposta() {
  return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
         "<nfeResultMsg xmlns=\"" + std::string(kServico) + "\">" + kRetorno +
         "</nfeResultMsg></soap:Body></soap:Envelope>";
}

// A component with the test company's certificate, its exchanges and files in a temporary
// folder, and the log lines kept.
class ServicoSoapTls : public ::testing::Test {
protected:
  void SetUp() override {
    dfe::TConfiguracoes& c = dfe_.Configuracoes();
    c.Geral().SetSSLCryptLib(dfe::cryOpenSSL);
    c.Geral().SetSSLHttpLib(dfe::httpWinHttp);
    c.Geral().SetSSLXmlSignLib(dfe::xsLibXml2);
    c.Certificados().SetDadosPFX(qvtest::ReadFile(PkiFile("client.pfx")));
    c.Certificados().SetSenha(qvtest::kPkiPassword);
    c.WebServices().SetTimeOut(10000);
    c.Arquivos().SetPathSalvar(pasta_.Path());
    dfe_.SSL().SetArquivoCA(PkiFile("ca.pem"));
    dfe_.SetOnGerarLog([this](const std::string& linha, bool&) { log_.push_back(linha); });
  }

  std::string Erro(const std::function<void()>& chamada) {
    try {
      chamada();
    } catch (const ERUViDFeException& e) {
      return e.Message;
    }
    return "(no ERUViDFeException)";
  }

  qvtest::TTempDir pasta_;
  dfe::TRUViDFe dfe_;
  std::vector<std::string> log_;
};

TEST_F(ServicoSoapTls, RequisicaoAssinadaComCertificadoDoCliente) {
  qvtest::TTlsPeer peer([](const TPeerRequest&) { return Resposta(200, EnvelopeDeResposta()); });
  peer.Start();
  dfe_.Configuracoes().Geral().SetSalvar(true);
  dfe_.Configuracoes().WebServices().SetSalvar(true);

  TInutilizacaoTeste servico(dfe_, peer.Url("/ws/NFeInutilizacao4.asmx"));
  ASSERT_TRUE(servico.Executar());

  ASSERT_EQ(peer.Requests().size(), 1u);
  const TPeerRequest pedido = peer.Requests()[0];
  EXPECT_EQ(pedido.Method, "POST");
  EXPECT_EQ(pedido.Path, "/ws/NFeInutilizacao4.asmx");
  EXPECT_EQ(pedido.Header("Content-Type"), kSoap);
  EXPECT_EQ(pedido.Header("SOAPAction"), "\"" + std::string(kAcao) + "\"");
  EXPECT_EQ(pedido.ClientSubject, kClientSubject);
  // A signed message goes without an XML declaration in front of the envelope.
  EXPECT_EQ(pedido.Body, servico.EnvelopeSoap());
  EXPECT_EQ(pedido.Body.rfind("<soap12:Envelope ", 0), 0u);
  EXPECT_NE(pedido.Body.find("<nfeDadosMsg xmlns=\"" + std::string(kServico) + "\">" +
                             servico.DadosMsg() + "</nfeDadosMsg>"),
            std::string::npos);
  EXPECT_EQ(servico.lida, EnvelopeDeResposta());
  EXPECT_EQ(servico.RetWS(), kRetorno);

  // Request, envelope and answer files, each named by its own prefix.
  std::map<std::string, std::string> arquivos;
  for (const auto& f : std::filesystem::directory_iterator(pasta_.Path())) {
    const std::string nome = f.path().filename().string();
    std::smatch m;
    ASSERT_TRUE(std::regex_match(nome, m, std::regex("[0-9]{14}(-.*)"))) << nome;
    arquivos[m[1]] = qvtest::ReadFile(f.path().string());
  }
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  const std::map<std::string, std::string> esperados = {
      {"-ped-inu.xml", declaracao + servico.DadosMsg()},
      {"-ped-inu-soap.xml", declaracao + servico.EnvelopeSoap()},
      {"-inu.xml", declaracao + kRetorno},
      {"-inu-soap.xml", declaracao + EnvelopeDeResposta()},
  };
  EXPECT_EQ(arquivos, esperados);
}

TEST_F(ServicoSoapTls, RecusasDoServidor) {
  qvtest::TTlsPeer peer([](const TPeerRequest& r) {
    if (r.Path == "/falha")
      return Resposta(500, "<soap:Envelope><soap:Body><soap:Fault>Erro</soap:Fault></soap:Body>"
                           "</soap:Envelope>");
    return Resposta(200, EnvelopeDeResposta());
  });
  peer.Start();

  // An HTTP 500: the transport's text, one part per line, the answer last.
  TInutilizacaoTeste falha(dfe_, peer.Url("/falha"));
  const std::string msg = Erro([&] { falha.Executar(); });
  EXPECT_EQ(msg.substr(0, msg.find("\nURL: ")), "Erro Interno: 0\nErro HTTP: 500") << msg;
  EXPECT_EQ(msg.substr(msg.find("\nURL: ")),
            "\nURL: " + peer.Url("/falha") + "\n\n<soap:Envelope><soap:Body><soap:Fault>Erro"
            "</soap:Fault></soap:Body></soap:Envelope>");
  EXPECT_EQ(log_.back(), "ERRO: " + msg);
  EXPECT_EQ(peer.Requests().size(), 1u);

  // Without the client certificate the server refuses the connection: nothing arrives.
  dfe_.SSL().SetUseCertificateHTTP(false);
  TInutilizacaoTeste semCertificado(dfe_, peer.Url("/ws"));
  const std::string recusa = Erro([&] { semCertificado.Executar(); });
  EXPECT_EQ(recusa.rfind("Erro Interno: 12", 0), 0u) << recusa;
  EXPECT_NE(recusa.find("\nErro HTTP: 0\n"), std::string::npos) << recusa;
  EXPECT_EQ(peer.Requests().size(), 1u);
}

TEST_F(ServicoSoapTls, AutoridadesConfiaveisDaFachada) {
  qvtest::TTlsPeer peer([](const TPeerRequest&) { return Resposta(200, EnvelopeDeResposta()); });
  peer.Start();
  struct Caso {
    const char* nome;
    bool comCA, porThread;
    std::string erro;  // the start of the failure; "" when accepted
  };
  const Caso casos[] = {
      {"test CA", true, false, ""},
      {"test CA, send worker", true, true, ""},
      // The system's store does not hold the test CA: 12045, an untrusted root.
      {"system store", false, false, "Erro Interno: 12045\n"},
      {"system store, send worker", false, true, "Erro na thread de envio: Erro Interno: 12045\n"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    dfe_.SSL().SetArquivoCA(c.comCA ? PkiFile("ca.pem") : "");
    dfe_.Configuracoes().WebServices().SetTimeOutPorThread(c.porThread);
    TInutilizacaoTeste servico(dfe_, peer.Url("/ws"));
    if (c.erro.empty()) {
      EXPECT_TRUE(servico.Executar());
    } else {
      const std::string msg = Erro([&] { servico.Executar(); });
      EXPECT_EQ(msg.rfind(c.erro, 0), 0u) << msg;
      EXPECT_NE(msg.find("Certificado raiz não é confiável pelo provedor de confiança"),
                std::string::npos)
          << msg;
    }
  }
  // Changing the HTTP back end keeps the setting.
  dfe_.SSL().SetArquivoCA(PkiFile("ca.pem"));
  dfe_.Configuracoes().Geral().SetSSLHttpLib(dfe::httpOpenSSL);
  EXPECT_EQ(dfe_.SSL().SSLHttpClass().ArquivoCA(), PkiFile("ca.pem"));
  TInutilizacaoTeste servico(dfe_, peer.Url("/ws"));
  EXPECT_TRUE(servico.Executar());
  EXPECT_EQ(peer.Requests().size(), 3u);
}

}  // namespace
