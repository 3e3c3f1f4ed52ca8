#include "fiscal/core/dfe_web_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "fiscal/core/dfe.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/core/dfe_exception.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "tests/support/test_support.h"

namespace {

using dfe::ERUViDFeException;

constexpr const char* kServicoWebService = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
constexpr const char* kAcaoWebService =
    "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
constexpr const char* kDados =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";

// A status-like service whose every step the test can steer.
class TServicoTeste : public dfe::TDFeWebService {
public:
  using TDFeWebService::TDFeWebService;
  std::string ClassName() const override { return "TServicoTeste"; }

  bool semDefinirURL = false;
  std::string dados = kDados;
  std::string acao = kAcaoWebService;
  std::string respostaLida = "(não lida)";
  int encerrado = 0;

protected:
  void DefinirURL() override {
    if (semDefinirURL) return TDFeWebService::DefinirURL();
    SetURL("https://homologacao.exemplo.gov.br/ws/NFeStatusServico4.asmx");
  }
  void DefinirServicoEAction() override {
    SetServico(kServicoWebService);
    SetSoapAction(acao);
  }
  void DefinirDadosMsg() override { SetDadosMsg(dados); }
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>4.00</versaoDados>"; }
  bool TratarResposta() override {
    respostaLida = RetornoWS();
    SetRetWS(RetornoWS());
    return !RetornoWS().empty();
  }
  std::string MontarMensagemLog() override { return "Resposta: " + RetWS(); }
  void EncerrarServico() override { ++encerrado; }
};

struct TTransmissao {
  std::string dados, url, soapAction, mimeType;
};

// A component whose exchanges go to OnTransmit, with the log lines kept.
class ServicoSoap : public ::testing::Test {
protected:
  void SetUp() override {
    dfe_.Configuracoes().Arquivos().SetPathSalvar(pasta_.Path());
    dfe_.Configuracoes().Geral().SetSalvar(false);
    dfe_.SetOnGerarLog([this](const std::string& linha, bool& tratado) {
      log_.push_back(linha);
      tratado = marcarTratado_;
    });
    Responder("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
  }

  // Every transmission answers `resposta`, or fails with `erroInterno` while it is not 0.
  void Responder(const std::string& resposta, int erroInterno = 0) {
    dfe_.SetOnTransmit([this, resposta, erroInterno](
                           const std::string& dados, const std::string& url,
                           const std::string& soapAction, const std::string& mimeType,
                           std::string& retorno, int& http, int& interno) {
      enviadas_.push_back({dados, url, soapAction, mimeType});
      retorno = resposta;
      http = erroInterno == 0 ? 200 : 0;
      interno = erroInterno;
    });
  }

  qvtest::TTempDir pasta_;
  dfe::TRUViDFe dfe_;
  std::vector<std::string> log_;
  bool marcarTratado_ = false;
  std::vector<TTransmissao> enviadas_;
};

std::string ErroWebService(const std::function<void()>& chamada) {
  try {
    chamada();
  } catch (const ERUViDFeException& e) {
    return e.Message;
  }
  return "(no ERUViDFeException)";
}

TEST_F(ServicoSoap, EnvelopeSoap12) {
  // The envelope's form: prefix soap12, the three namespace declarations, the header element
  // with cUF and versaoDados, the body element holding the message, nothing in between.
  const std::string envelope =
      "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header>"
      "<nfeCabecMsg xmlns=\"" + std::string(kServicoWebService) + "\"><cUF>35</cUF><versaoDados>4.00"
      "</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body><nfeDadosMsg xmlns=\"" +
      kServicoWebService + "\">%s</nfeDadosMsg></soap12:Body></soap12:Envelope>";
  const std::string assinado =
      "<inutNFe><infInut Id=\"ID1\"/><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/>"
      "</inutNFe>";
  struct Caso {
    const char* nome;
    std::string dados, acao, declaracao, acaoEnviada;
  };
  const Caso casos[] = {
      {"unsigned", kDados, kAcaoWebService, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", kAcaoWebService},
      {"signed, no action", assinado, "*", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    enviadas_.clear();
    TServicoTeste servico(dfe_);
    servico.dados = c.dados;
    servico.acao = c.acao;
    EXPECT_TRUE(servico.Executar());
    ASSERT_EQ(enviadas_.size(), 1u);
    std::string esperado = c.declaracao + envelope;
    esperado.replace(esperado.find("%s"), 2, c.dados);
    EXPECT_EQ(enviadas_[0].dados, esperado);
    EXPECT_EQ(servico.EnvelopeSoap(), esperado);
    EXPECT_EQ(enviadas_[0].url, "https://homologacao.exemplo.gov.br/ws/NFeStatusServico4.asmx");
    EXPECT_EQ(enviadas_[0].soapAction, c.acaoEnviada);
    EXPECT_EQ(enviadas_[0].mimeType, "");
    EXPECT_EQ(servico.respostaLida, "<retConsStatServ><cStat>107</cStat></retConsStatServ>");
    EXPECT_EQ(servico.encerrado, 1);
  }
  EXPECT_EQ(log_.front(), "Inicio TServicoTeste");
}

TEST_F(ServicoSoap, SemDefinirURLNadaEEnviado) {
  TServicoTeste servico(dfe_);
  servico.semDefinirURL = true;
  EXPECT_EQ(ErroWebService([&] { servico.Executar(); }), "DefinirURL não implementado para: TServicoTeste");
  EXPECT_TRUE(enviadas_.empty());
  EXPECT_EQ(servico.encerrado, 0);

  // A log handler that takes the errors lets the sequence go on with what it has.
  log_.clear();
  marcarTratado_ = true;
  servico.Executar();
  const std::vector<std::string> inicio(log_.begin(), log_.begin() + 3);
  EXPECT_EQ(inicio, (std::vector<std::string>{
                        "Inicio TServicoTeste",
                        "ERRO: DefinirURL não implementado para: TServicoTeste",
                        "ERRO: URL não definida para: TServicoTeste"}));
}

TEST_F(ServicoSoap, FalhaDeTransmissao) {
  struct Caso {
    const char* nome;
    int erroInterno;
    int retentativas;
    bool tratado;
    int transmissoes;
    std::string erro;  // "" when Executar returns
  };
  const Caso casos[] = {
      {"two retries, then raised", 12002, 2, false, 3, "Erro ao Transmitir"},
      {"socket time-out", 10060, 0, false, 1, "Connection Time Out"},
      {"handled: an empty answer", 12002, 0, true, 1, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    enviadas_.clear();
    log_.clear();
    Responder("<naoUsada/>", c.erroInterno);
    int pedidos = 0;
    std::vector<int> codigos;
    dfe_.SetOnTransmitError([&](int http, int interno, const std::string&, const std::string& dados,
                                const std::string&, bool& retentar, bool& tratado) {
      codigos.push_back(interno);
      EXPECT_EQ(http, 0);
      EXPECT_EQ(dados, enviadas_.back().dados);
      retentar = pedidos++ < c.retentativas;
      tratado = c.tratado;
    });
    TServicoTeste servico(dfe_);
    if (c.erro.empty()) {
      EXPECT_FALSE(servico.Executar());
      EXPECT_EQ(servico.respostaLida, "");
    } else {
      EXPECT_EQ(ErroWebService([&] { servico.Executar(); }), c.erro);
      EXPECT_EQ(log_.back(), "ERRO: " + c.erro);
    }
    EXPECT_EQ(static_cast<int>(enviadas_.size()), c.transmissoes);
    EXPECT_EQ(codigos, std::vector<int>(static_cast<size_t>(c.transmissoes), c.erroInterno));
    EXPECT_EQ(servico.encerrado, 1);
  }
  // A time-out keeps its own class for the callers that switch to contingency.
  dfe_.SetOnTransmitError(nullptr);
  Responder("", 10060);
  TServicoTeste servico(dfe_);
  EXPECT_THROW(servico.Executar(), dfe::ERUViDFeExceptionTimeOut);
}

TEST_F(ServicoSoap, ArquivosSalvos) {
  struct Caso {
    bool geral, webServices;
    std::set<std::string> sufixos;
  };
  const Caso casos[] = {
      {true, false, {"-ped-sta.xml", "-sta.xml"}},
      {false, true, {"-ped-sta-soap.xml", "-sta-soap.xml"}},
      {false, false, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.geral) + std::to_string(c.webServices));
    qvtest::TTempDir pasta;
    dfe_.Configuracoes().Arquivos().SetPathSalvar(pasta.Path());
    dfe_.Configuracoes().Geral().SetSalvar(c.geral);
    dfe_.Configuracoes().WebServices().SetSalvar(c.webServices);
    TServicoTeste servico(dfe_);
    servico.SetArqEnv("ped-sta");
    servico.SetArqResp("sta");
    ASSERT_TRUE(servico.Executar());
    std::set<std::string> sufixos;
    for (const auto& f : std::filesystem::directory_iterator(pasta.Path())) {
      const std::string nome = f.path().filename().string();
      std::smatch m;
      ASSERT_TRUE(std::regex_match(nome, m, std::regex("[0-9]{14}(-.*)"))) << nome;
      sufixos.insert(m[1]);
    }
    EXPECT_EQ(sufixos, c.sufixos);
  }
}

TEST_F(ServicoSoap, VisualizarMostraAMensagemDoLog) {
  ui::TScriptedUi tela;
  ui::SetUi(&tela);
  dfe_.SetOnGerarLog(nullptr);
  dfe_.Configuracoes().WebServices().SetVisualizar(true);
  TServicoTeste servico(dfe_);
  EXPECT_TRUE(servico.Executar());
  ui::SetUi(nullptr);
  ASSERT_EQ(tela.Shown().size(), 1u);
  EXPECT_EQ(tela.Shown()[0].Text,
            "Resposta: <retConsStatServ><cStat>107</cStat></retConsStatServ>");
}

// The state Integrador bridge as the base sees it: parameters in, "|"-separated fields out.
class TIntegradorTeste : public dfe::TRUViIntegrador {
public:
  void Clear() override {
    ++limpezas;
    parametros_.Clear();
  }
  rtl::TStringList& Parametros() override { return parametros_; }
  std::string Enviar(bool) override {
    enviados = parametros_;
    respostas_.Clear();
    for (const std::string& campo : rtl::SplitString(resposta, "|")) respostas_.Add(campo);
    return resposta;
  }
  const rtl::TStringList& Respostas() const override { return respostas_; }

  std::string resposta;
  rtl::TStringList enviados;
  int limpezas = 0;

private:
  rtl::TStringList parametros_, respostas_;
};

TEST_F(ServicoSoap, EnvioPeloIntegrador) {
  dfe_.SetOnTransmit(nullptr);
  TIntegradorTeste integrador;
  dfe_.SetIntegrador(&integrador);
  const std::string retorno = "<retConsStatServ><cStat>107</cStat></retConsStatServ>";
  struct Caso {
    const char* nome;
    std::string resposta, lida, erro;
  };
  const Caso casos[] = {
      {"Base64 answer", "1|2|3|4|5|6|" + rtl::EncodeBase64(retorno), retorno, ""},
      {"plain answer", "1|2|3|4|5|6|" + retorno, retorno, ""},
      {"error field", "1|2|SAT sem comunicação", "", "SAT sem comunicação"},
      // Six fields hold no answer: the seventh is missing, not empty.
      {"six fields", "1|2|Sessão encerrada|4|5|6", "", "Sessão encerrada"},
      {"too short", "1", "", "Resposta do Integrador inválida"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    integrador.resposta = c.resposta;
    TServicoTeste servico(dfe_);
    servico.dados = "<consStatServ><xServ>Situação</xServ></consStatServ>";
    servico.SetVersaoServico("4.00");
    if (c.erro.empty()) {
      EXPECT_TRUE(servico.Executar());
      EXPECT_EQ(servico.respostaLida, c.lida);
    } else {
      EXPECT_EQ(ErroWebService([&] { servico.Executar(); }), c.erro);
    }
    EXPECT_EQ(integrador.enviados.Values("versaoDados"), "4.00");
    EXPECT_EQ(integrador.enviados.Values("cUF"), "35");
    // The envelope goes as Windows-1252 bytes: "ç" is the one byte E7, "ã" E3.
    const std::string enviado = rtl::DecodeBase64(integrador.enviados.Values("dados"));
    EXPECT_EQ(enviado, rtl::Utf8ToCp1252(servico.EnvelopeSoap()));
    EXPECT_NE(enviado.find("Situa\xE7\xE3o"), std::string::npos);
  }
  dfe_.SetIntegrador(nullptr);
}

}  // namespace
