// The Integrador bridge, the MF-e driver and the payment-validator messages against a
// stand-in Integrador: a thread that takes command files from a temporary input folder and
// writes the answers its handler gives into the output folder.
#include "fiscal/sat/integrador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "fiscal/sat/sat.h"
#include "fiscal/sat/sat_mfe.h"
#include "fiscal/sat/vfpe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace {

using namespace sat;

std::string Entre(const std::string& s, const std::string& a, const std::string& b) {
  const std::size_t i = s.find(a);
  if (i == std::string::npos) return "";
  const std::size_t j = s.find(b, i + a.size());
  return j == std::string::npos ? "" : s.substr(i + a.size(), j - i - a.size());
}

// The value of a command's parameter, "" when absent.
std::string Parametro(const std::string& comando, const std::string& nome) {
  return Entre(comando, "<Nome>" + nome + "</Nome><Valor>", "</Valor>");
}

std::string Resposta(int sessao, const std::string& retorno, const std::string& codigo = "AP") {
  return "<Integrador><Identificador><Valor>" + std::to_string(sessao) +
         "</Valor></Identificador><IntegradorResposta><Codigo>" + codigo +
         "</Codigo><Valor>x</Valor></IntegradorResposta><Resposta><retorno>" + retorno +
         "</retorno></Resposta></Integrador>";
}

class TIntegradorSubstituto {
public:
  // The handler gets a command's text and gives the answer file's text ("" answers nothing).
  using THandler = std::function<std::string(const std::string& comando)>;

  TIntegradorSubstituto(const std::string& entrada, const std::string& saida, THandler handler,
                        bool intocado = false)
      : entrada_(entrada), saida_(saida), handler_(std::move(handler)), intocado_(intocado) {
    rtl::ForceDirectories(entrada_);
    rtl::ForceDirectories(saida_);
    thread_ = std::thread([this] { Rodar(); });
  }
  ~TIntegradorSubstituto() {
    fim_ = true;
    thread_.join();
  }
  std::vector<std::string> Comandos() {
    std::lock_guard<std::mutex> l(m_);
    return comandos_;
  }
  std::set<std::string> Nomes() {
    std::lock_guard<std::mutex> l(m_);
    return nomes_;
  }

private:
  void Rodar() {
    int n = 0;
    while (!fim_) {
      for (const std::string& arquivo : rtl::FindFiles(entrada_, "*.*", false)) {
        std::lock_guard<std::mutex> l(m_);
        nomes_.insert(rtl::ExtractFileName(arquivo));
        if (intocado_ || rtl::ExtractFileExt(arquivo) != ".xml") continue;
        std::string comando;
        try {
          comando = rtl::ReadFileBytes(arquivo);
        } catch (const rtl::Exception&) {
          continue;
        }
        rtl::DeleteFile(arquivo);
        comandos_.push_back(comando);
        const std::string resposta = handler_(comando);
        if (!resposta.empty()) {
          const std::string tmp = saida_ + "/r" + std::to_string(++n) + ".tmp";
          rtl::WriteFileBytes(tmp, resposta);
          rtl::RenameFile(tmp, saida_ + "/r" + std::to_string(n) + ".xml");
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::string entrada_, saida_;
  THandler handler_;
  bool intocado_;
  std::atomic<bool> fim_{false};
  std::mutex m_;
  std::vector<std::string> comandos_;
  std::set<std::string> nomes_;
  std::thread thread_;
};

int Sessao(const std::string& comando) {
  return rtl::StrToIntDef(Entre(comando, "<Identificador><Valor>", "</Valor>"), -1);
}

class IntegradorArquivos : public ::testing::Test {
protected:
  void SetUp() override {
    integrador_.SetPastaInput(dir_.File("Input"));
    integrador_.SetPastaOutput(dir_.File("Output"));
    integrador_.ArqLOG = dir_.File("integrador.log");
  }
  std::string Log() { return rtl::FileExists(integrador_.ArqLOG) ? qvtest::ReadFile(integrador_.ArqLOG) : ""; }

  qvtest::TTempDir dir_;
  TRUViIntegrador integrador_;
};

TEST_F(IntegradorArquivos, ComandoRespostaECopias) {
  TIntegradorSubstituto substituto(dir_.File("Input"), dir_.File("Output"), [](const std::string& c) {
    const int s = Sessao(c);
    if (Parametro(c, "modo") == "EE") return Resposta(s, "ignorado", "EE");
    if (Parametro(c, "modo") == "erro")
      return "<Integrador><Identificador><Valor>" + std::to_string(s) +
             "</Valor></Identificador><Erro><Codigo>9</Codigo></Erro></Integrador>";
    if (Parametro(c, "modo") == "aspas") return Resposta(s, "\\\"1|2");
    return Resposta(s, "a|b|c");
  });
  integrador_.SetPastaBackup(dir_.File("Backup"));
  // An answer of another session waits for its own command.
  qvtest::WriteFile(dir_.File("Output/alheia.xml"), Resposta(999999, "de outro"));

  integrador_.OnGetNumeroSessao = [](int& n) { n = 123; };
  integrador_.Clear();
  integrador_.NomeComponente = "MF-e";
  integrador_.SetNomeMetodo("EnviarDadosVenda", true);
  integrador_.SetParametro("vazio", "x");
  integrador_.SetParametro("vazio", "");
  integrador_.SetParametro("brancos", "   ");
  integrador_.SetParametro("cdata", "<![CDATA[<a>R&D</a>]]>");
  integrador_.SetParametro("texto", "Pão  &  \"leite\"");
  EXPECT_EQ(integrador_.Enviar(true), "a|b|c");
  EXPECT_EQ(integrador_.Respostas().Count(), 3);
  EXPECT_EQ(integrador_.NumeroSessao(), 123);
  ASSERT_EQ(substituto.Comandos().size(), 1u);
  const std::string c = substituto.Comandos()[0];
  EXPECT_EQ(c.rfind("<Integrador><Identificador><Valor>123</Valor></Identificador>"
                    "<Componente Nome=\"MF-e\"><Metodo Nome=\"HEnviarDadosVenda\"><Parametros>"
                    "<Parametro><Nome>numeroSessao</Nome><Valor>123</Valor></Parametro>",
                    0),
            0u)
      << c;
  EXPECT_EQ(c.find("vazio"), std::string::npos);
  EXPECT_NE(c.find("<Nome>brancos</Nome><Valor/>"), std::string::npos);
  EXPECT_EQ(Parametro(c, "cdata"), "<![CDATA[<a>R&D</a>]]>");
  EXPECT_EQ(Parametro(c, "texto"), "Pao &amp; &quot;leite&quot;");
  EXPECT_EQ(c.find('\n'), std::string::npos);
  const std::set<std::string> nomes = substituto.Nomes();
  EXPECT_TRUE(std::any_of(nomes.begin(), nomes.end(),
                          [](const std::string& n) { return n.rfind("henviardadosvenda-", 0) == 0; }));
  EXPECT_TRUE(rtl::FileExists(dir_.File("Output/alheia.xml")));
  EXPECT_TRUE(rtl::FindFiles(dir_.File("Input"), "*.*").empty());
  const std::string backup = dir_.File("Backup/" + rtl::FormatDateTime("yyyymmdd", rtl::Now()));
  EXPECT_EQ(rtl::FindFiles(backup, "*-resposta-123.xml").size(), 1u);
  EXPECT_EQ(rtl::FindFiles(backup, "henviardadosvenda-*-123.xml").size(), 2u);  // command and answer

  integrador_.OnGetNumeroSessao = [](int& n) { n = -5; };  // refused: the drawn number stays
  integrador_.Clear();
  integrador_.NomeMetodo = "X";
  integrador_.SetParametro("modo", "EE");
  const std::string ee = integrador_.Enviar(false);
  EXPECT_EQ(ee.rfind("<Integrador>", 0), 0u);
  EXPECT_GE(integrador_.NumeroSessao(), 0);
  EXPECT_EQ(integrador_.ComandoIntegrador().IntegradorResposta().Codigo, "EE");

  integrador_.Clear();
  integrador_.NomeMetodo = "X";
  integrador_.SetParametro("modo", "aspas");
  EXPECT_EQ(integrador_.Enviar(false), "1|2");

  integrador_.Clear();
  integrador_.NomeMetodo = "X";
  integrador_.SetParametro("modo", "erro");
  try {
    integrador_.Enviar(false);
    FAIL();
  } catch (const EIntegradorException& e) {
    EXPECT_STREQ(e.what(), "<Erro><Codigo>9</Codigo></Erro>");
  }
  integrador_.Clear();
  try {
    integrador_.Enviar(false);
    FAIL();
  } catch (const EIntegradorException& e) {
    EXPECT_STREQ(e.what(), "NomeMetodo não definido");
  }
  EXPECT_NE(Log().find("EIntegradorException: NomeMetodo não definido"), std::string::npos);
}

TEST_F(IntegradorArquivos, TempoDeEsperaMinimo) {
  TComandoIntegrador& c = integrador_.ComandoIntegrador();
  for (auto [timeout, comando, espera] : {std::tuple{0, 0, 25}, {10, 0, 25}, {20, 0, 25}, {25, 0, 25},
                                          {30, 0, 30}, {30, 60, 60}}) {
    c.Timeout = timeout;
    EXPECT_EQ(c.TempoEspera(comando), espera) << timeout << " " << comando;
  }
}

// The one slow test: the Integrador never takes the file, which is rewritten under a
// "-HHNNSS" name about every 5 seconds, until the 25 seconds end without an answer.
TEST_F(IntegradorArquivos, SemRespostaReescreveEDesiste) {
  TIntegradorSubstituto substituto(dir_.File("Input"), dir_.File("Output"),
                                   [](const std::string&) { return std::string(); }, true);
  integrador_.SetTimeout(20);
  integrador_.OnGetNumeroSessao = [](int& n) { n = 4242; };
  integrador_.Clear();
  integrador_.NomeMetodo = "ConsultarMFe";
  const auto inicio = std::chrono::steady_clock::now();
  try {
    integrador_.Enviar(true);
    FAIL();
  } catch (const EComandoIntegradorException& e) {
    EXPECT_STREQ(e.what(), "Sem Resposta do Integrador");
  }
  EXPECT_GE(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(25));
  EXPECT_TRUE(integrador_.ErroTimeout());
  const std::set<std::string> nomes = substituto.Nomes();
  int reescritos = 0, primeiro = 0;
  for (const std::string& n : nomes) {
    if (rtl::MatchesMask(n, "consultarmfe-*-4242-*.xml")) ++reescritos;
    if (rtl::MatchesMask(n, "consultarmfe-*-4242.xml")) ++primeiro;
  }
  EXPECT_GE(reescritos, 3) << qvtest::ReadFile(integrador_.ArqLOG);
  EXPECT_EQ(primeiro, 1);
  EXPECT_TRUE(rtl::FindFiles(dir_.File("Input"), "*.*").empty());
}

// The MF-e device behind the Integrador, driven by the SAT component.
class MFeIntegrador : public IntegradorArquivos {
protected:
  void SetUp() override {
    IntegradorArquivos::SetUp();
    sat_.SetIntegrador(&integrador_);
    sat_.SetModelo(mfe_Integrador_XML);
    sat_.ValidarNumeroSessaoResposta = true;
    sat_.ArqLOG = dir_.File("sat.log");
    sat_.OnGetcodigoDeAtivacao = [this](std::string& c) { c = codigo_; };
    sat_.ConfigArquivos().SetPastaCFeVenda(dir_.File("Vendas"));
    sat_.ConfigArquivos().SalvarCFe = true;
  }
  std::string LogSAT() { return rtl::FileExists(sat_.ArqLOG) ? qvtest::ReadFile(sat_.ArqLOG) : ""; }

  std::string codigo_ = "S3GR3D0-AT1V";
  TRUViSAT sat_;
};

TEST_F(MFeIntegrador, ComandosDoDispositivoPeloIntegrador) {
  const std::string cfe = qvtest::ReadFile(qvtest::FixturePath("sat/cfe_completo_008.xml"));
  TIntegradorSubstituto substituto(dir_.File("Input"), dir_.File("Output"), [&](const std::string& c) {
    const int s = Sessao(c);
    const std::string metodo = Entre(c, "<Metodo Nome=\"", "\"");
    if (metodo == "EnviarDadosVenda")
      return Resposta(s, std::to_string(s) + "|06000|0000|Emitido com sucesso|||" + rtl::EncodeBase64(cfe));
    return Resposta(s, std::to_string(s) + "|08000|OK|||");
  });
  sat_.Inicializar();
  sat_.EnviarDadosVenda("<CFe>\r\n   <infCFe versaoDadosEnt=\"0.07\">\n      <ide>  <CNPJ>1</CNPJ>\n"
                        "</ide> <det nItem=\"1\"><prod><xProd>Pão  doce</xProd></prod></det></infCFe></CFe>");
  ASSERT_EQ(sat_.Resposta().codigoDeRetorno, 6000) << sat_.RespostaComando();
  EXPECT_EQ(sat_.CFe().infCFe.ID, "35201211444777000161590001234560000426543217");
  const std::string venda = substituto.Comandos().at(0);
  EXPECT_NE(venda.find("<Componente Nome=\"MF-e\"><Metodo Nome=\"EnviarDadosVenda\">"), std::string::npos);
  EXPECT_EQ(Parametro(venda, "numeroSessao"), std::to_string(Sessao(venda)));
  EXPECT_EQ(Parametro(venda, "nrDocumento"), std::to_string(Sessao(venda)));
  EXPECT_EQ(Parametro(venda, "codigoDeAtivacao"), codigo_);
  EXPECT_EQ(rtl::Cp1252ToUtf8(Parametro(venda, "dadosVenda")),  // the file is in the 8-bit code page
            "<![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versaoDadosEnt=\"0.07\">"
            "<ide><CNPJ>1</CNPJ></ide><det nItem=\"1\"><prod><xProd>Pão doce</xProd></prod></det>"
            "</infCFe></CFe>]]>");

  sat_.ConfigurarInterfaceDeRede("<config>\n  <codigo>segredo-wifi</codigo>\n</config>");
  const std::string rede = substituto.Comandos().at(1);
  EXPECT_NE(rede.find("<Metodo Nome=\"ConfigurarInterfaceDeRedeMFE\">"), std::string::npos);
  EXPECT_EQ(Parametro(rede, "dadosConfiguracao").rfind("<![CDATA[", 0), 0u);
  EXPECT_NE(Parametro(rede, "dadosConfiguracao").find("|||]]>"), std::string::npos);
  EXPECT_EQ(LogSAT().find("segredo-wifi"), std::string::npos);
  EXPECT_EQ(LogSAT().find(codigo_), std::string::npos);

  sat_.CancelarUltimaVenda("CFe35201211444777000161590001234560000426543217", "<CFeCanc/>");
  EXPECT_EQ(Parametro(substituto.Comandos().at(2), "chave"), "35201211444777000161590001234560000426543217");

  codigo_.clear();
  sat_.ConsultarSAT();
  const std::string consulta = substituto.Comandos().at(3);
  EXPECT_NE(consulta.find("<Metodo Nome=\"ConsultarMFe\"><Parametros><Parametro><Nome>numeroSessao</Nome>"),
            std::string::npos);
  EXPECT_EQ(consulta.find("codigoDeAtivacao"), std::string::npos);
  codigo_ = "S3GR3D0-AT1V";
  sat_.TrocarCodigoDeAtivacao("", 2, "NOVO-C0D");
  const std::string troca = substituto.Comandos().at(4);
  EXPECT_EQ(Parametro(troca, "codigoDeAtivacao"), codigo_);
  EXPECT_EQ(Parametro(troca, "novoCodigo"), "NOVO-C0D");
  EXPECT_EQ(Parametro(troca, "confNovoCodigo"), "NOVO-C0D");
  EXPECT_EQ(LogSAT().find("NOVO-C0D"), std::string::npos);

  try {
    sat_.ConsultarUltimaSessaoFiscal();
    FAIL();
  } catch (const ERUViSATErro& e) {
    EXPECT_NE(std::string(e.what()).find("ConsultarUltimaSessaoFiscal \r\n não implementada para o SAT: MFe_Integrador_XML"),
              std::string::npos);
  }
  EXPECT_FALSE(sat_.AguardandoResposta());

  // Without the driver the Integrador logs to its own file again.
  sat_.DesInicializar();
  sat_.SetModelo(satNenhum);
  integrador_.DoLog("linha própria");
  EXPECT_NE(Log().find("linha própria"), std::string::npos);
}

TEST_F(MFeIntegrador, MensagensDoValidadorDePagamento) {
  TIntegradorSubstituto substituto(dir_.File("Input"), dir_.File("Output"), [](const std::string& c) {
    const int s = Sessao(c);
    const std::string metodo = Entre(c, "<Metodo Nome=\"", "\"");
    if (metodo == "EnviarPagamento")
      return "<Integrador><Identificador><Valor>" + std::to_string(s) +
             "</Valor></Identificador><IntegradorResposta><Codigo>AP</Codigo><Valor>ok</Valor>"
             "</IntegradorResposta><Resposta><IDPagamento>77</IDPagamento><Mensagem>Aguardando</Mensagem>"
             "<StatusPagamento>PENDENTE</StatusPagamento></Resposta></Integrador>";
    if (metodo == "RespostaFiscal")
      return "<Ret><Identificador><Valor>" + std::to_string(s) + "</Valor></Identificador>ID-55</Ret>";
    return Resposta(s, "OK");
  });

  TEnviarPagamento pagamento;
  pagamento.ChaveAcessoValidador = "26359854-5698-1365-9856-965478231456";
  pagamento.ChaveRequisicao = "req-1";
  pagamento.CNPJ = "11444777000161";
  pagamento.ValorTotalVenda = 10.5;
  std::unique_ptr<TRespostaPagamento> r = integrador_.EnviarPagamento(pagamento);
  EXPECT_EQ(r->IDPagamento, 77);
  EXPECT_EQ(r->StatusPagamento, "PENDENTE");
  EXPECT_EQ(r->IntegradorResposta.Codigo, "AP");
  EXPECT_EQ(pagamento.Identificador, integrador_.NumeroSessao());
  const std::string c = substituto.Comandos().at(0);
  EXPECT_NE(c.find("<Metodo Nome=\"EnviarPagamento\"><Construtor><Parametros><Parametro>"
                   "<Nome>chaveAcessoValidador</Nome><Valor>26359854-5698-1365-9856-965478231456</Valor>"
                   "</Parametro></Parametros></Construtor><Parametros><Parametro><Nome>ChaveRequisicao</Nome>"),
            std::string::npos)
      << c;
  EXPECT_EQ(Parametro(c, "ValorTotalVenda"), "10.50");
  EXPECT_EQ(Parametro(c, "HabilitarMultiplosPagamentos"), "false");
  EXPECT_EQ(Log().find("26359854-5698"), std::string::npos);

  pagamento.ChaveAcessoValidador = kChaveValidadorValorTexto;
  integrador_.EnviarPagamento(pagamento);
  EXPECT_EQ(Parametro(substituto.Comandos().at(1), "ValorTotalVenda"), "10,5");
  pagamento.ChaveAcessoValidador = rtl::LowerCase(kChaveValidadorValorTexto);
  integrador_.EnviarPagamento(pagamento);
  EXPECT_EQ(Parametro(substituto.Comandos().at(2), "ValorTotalVenda"), "10.50");

  // Inside the SAT command bracket, through the MF-e driver.
  sat_.ValidarNumeroSessaoResposta = false;  // a payment answer is XML, not an answer line
  sat_.Inicializar();
  TStatusPagamento status;
  status.DonoCartao = "MARIA S SOUZA";
  status.UltimosQuatroDigitos = 4321;
  status.ValorPagamento = 7;
  auto& mfe = static_cast<TRUViSATMFe_integrador_XML&>(sat_.SAT());
  mfe.EnviarStatusPagamento(status);
  EXPECT_FALSE(sat_.AguardandoResposta());
  EXPECT_EQ(status.Identificador, sat_.numeroSessao());
  const std::string s = substituto.Comandos().at(3);
  EXPECT_NE(s.find("<Nome>Bin</Nome><Valor/>"), std::string::npos);
  EXPECT_EQ(Parametro(s, "ValorPagamento"), "7.00");
  EXPECT_EQ(Parametro(s, "idFila"), "0");
  for (const char* segredo : {"MARIA S SOUZA", "4321"}) EXPECT_EQ(LogSAT().find(segredo), std::string::npos) << segredo;

  TRespostaFiscal fiscal;
  std::unique_ptr<TRetornoRespostaFiscal> rf = mfe.RespostaFiscal(fiscal);
  EXPECT_EQ(rf->IdRespostaFiscal, "<Ret><Identificador><Valor>" + std::to_string(fiscal.Identificador) +
                                      "</Valor></Identificador>ID-55</Ret>");
  EXPECT_EQ(rf->IntegradorResposta.Codigo, "");
}

}  // namespace
