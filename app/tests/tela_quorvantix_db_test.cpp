// The monitor window's logic against a fresh database on the private server: the start-up
// and its two connection modes, the account "monitor", "Salvar", the ticks' exclusion, the
// main cycle's end and hourly gate, the reconnection failure and the WhatsApp tick. The
// server-wide accounts "pelix" and "monitor" are created here and dropped afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/duties.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "fiscal/ciot/ciot.h"
#include "fiscal/ciot/ciot_configuracoes.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/operacao_erp.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "tests/support/test_database.h"
#include "tests/support/test_support.h"

namespace {

using monitor::TForm_TelaQuorvantix;

constexpr const char* kSenhaPelix = "pelix-teste";
// Quotes and a backslash: the account must be created with exactly this password.
constexpr const char* kSenhaMonitor = "m0n'it\\or\"%";
constexpr const char* kCnpjFabricante = "11.222.333/0001-81";

std::string Env(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

// The text of a log line after its "[dd/mm/yyyy hh:nn:ss] " stamp; "<sem carimbo>" when the
// line does not start with one.
std::string SemCarimboTelaQuorvantix(const std::string& linha) {
  static const std::string molde = "[00/00/0000 00:00:00] ";
  if (linha.size() < molde.size()) return "<sem carimbo>";
  for (std::size_t i = 0; i < molde.size(); ++i) {
    const bool digito = linha[i] >= '0' && linha[i] <= '9';
    if (molde[i] == '0' ? !digito : linha[i] != molde[i]) return "<sem carimbo>";
  }
  return linha.substr(molde.size());
}

// A connection file of the maker: a 12-character label and the value scrambled with the
// configured byte (165) from column 13, on lines 4 (host), 5 (user), 6 (password) and 8 (the
// maker's CNPJ).
std::string ArquivoCFG(const std::string& host, const std::string& usuario,
                       const std::string& senha) {
  auto valor = [](const std::string& rotulo, const std::string& texto) {
    std::string linha = rotulo;
    linha.resize(12, ' ');
    for (const char c : texto) linha += static_cast<char>(static_cast<unsigned char>(c) ^ 0xA5);
    return linha + "\r\n";
  };
  return "[CONEXAO]\r\n" + std::string("linha 2\r\n") + "linha 3\r\n" + valor("SERVIDOR=", host) +
         valor("USUARIO=", usuario) + valor("SENHA=", senha) + "linha 7\r\n" +
         valor("CNPJ=", kCnpjFabricante);
}

// Records the duties the cycle calls; `falha` names a duty that raises.
struct TTarefasGravadas : monitor::TTarefasMonitor {
  std::vector<std::string> chamadas;
  std::string falha;
  std::function<void()> dentroDosBoletos;

  bool Registra(const std::string& nome) {
    chamadas.push_back(nome);
    if (nome == falha) throw rtl::Exception("falhou " + nome);
    return true;
  }
  int Vezes(const std::string& nome) const {
    int n = 0;
    for (const std::string& c : chamadas) n += c == nome;
    return n;
  }
  bool CarregaConfiguracaoNFe(TForm_TelaQuorvantix&) override { return Registra("CarregaConfiguracaoNFe"); }
  bool ManifestaCiencia(TForm_TelaQuorvantix&) override { return Registra("ManifestaCiencia"); }
  bool ConsultaNSU(TForm_TelaQuorvantix&) override { return Registra("ConsultaNSU"); }
  bool BaixaNotasManifestadas(TForm_TelaQuorvantix&) override { return Registra("BaixaNotasManifestadas"); }
  bool ImportaNotasEntrada(TForm_TelaQuorvantix&, int) override { return Registra("ImportaNotasEntrada"); }
  bool GeraNFSeAutomatica(TForm_TelaQuorvantix&, int) override { return Registra("GeraNFSeAutomatica"); }
  bool EnviaTotalizadoresNota(TForm_TelaQuorvantix&) override { return Registra("EnviaTotalizadoresNota"); }
  bool ProcessaBoletos(TForm_TelaQuorvantix&) override {
    Registra("ProcessaBoletos");
    if (dentroDosBoletos) dentroDosBoletos();
    return true;
  }
  bool CicloTransporte(TForm_TelaQuorvantix&) override { return Registra("CicloTransporte"); }
};

class TelaQuorvantixDb : public qvtest::TDatabaseTest {
protected:
  std::vector<std::string> SchemaFiles() const override {
    return qvtest::ErpSchemaFiles();
  }

  void SetUp() override {
    TDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [nome, valor] : std::map<std::string, std::string>{
             {"QUORVANTIX_MONITOR_SENHA_PELIX", kSenhaPelix},
             {"QUORVANTIX_MONITOR_SENHA_MONITOR", kSenhaMonitor},
             {"QUORVANTIX_MONITOR_HOST_INTERNO", ""},
             {"QUORVANTIX_ARQUIVOS_CFG_CNPJ_FABRICANTE", kCnpjFabricante},
             {"QUORVANTIX_SENHAS_CHAVE", "165"},
             {"QUORVANTIX_SERVICOS_API_URL", ""}})
      ::setenv(nome.c_str(), valor.c_str(), 1);
    qvtest::LockServerAccounts();
    Sql("DROP USER IF EXISTS 'pelix'@'%', 'monitor'@'%'");
    Sql(std::string("CREATE USER 'pelix'@'%' IDENTIFIED BY '") + kSenhaPelix + "'");
    Sql("GRANT ALL ON *.* TO 'pelix'@'%' WITH GRANT OPTION");
    rtl::DeleteFile(dir_.File("ERP.INI"));
    rtl::DeleteFile(dir_.File("TRAVENQUIST.CFG"));
    ui::SetUi(&ui_);
    cad_ = std::make_unique<common::TCad>();
    form_ = std::make_unique<TForm_TelaQuorvantix>();
    form_->ArquivoIni = dir_.File("ERP.INI");
    form_->PastaCFG = dir_.Path();
    auto tarefas = std::make_unique<TTarefasGravadas>();
    tarefas_ = tarefas.get();
    form_->SetTarefas(std::move(tarefas));
  }

  void TearDown() override {
    form_.reset();
    cad_.reset();
    ui::SetUi(nullptr);
    if (qvtest::TTestDatabase::Configured()) {
      try {
        Sql("DROP USER IF EXISTS 'pelix'@'%', 'monitor'@'%'");
      } catch (const std::exception&) {
      }
      qvtest::UnlockServerAccounts();
    }
    ::setenv("QUORVANTIX_MONITOR_HOST_INTERNO", "", 1);
    TDatabaseTest::TearDown();
  }

  void Sql(const std::string& sql) { Conn().ExecuteDirect(sql); }
  std::string Valor(const std::string& sql) {
    db::TQuery q(&Conn());
    q.SetSQL(sql);
    q.Open();
    return q.IsEmpty() ? "<nenhum>" : q.Fields(0).AsString();
  }

  // ERP.INI pointing at the test database on `host`, plus the extra "SECAO|CHAVE=valor" keys.
  void EscreveIni(const std::string& host, const std::vector<std::string>& extras = {}) {
    rtl::TMemIniFile ini(dir_.File("ERP.INI"));
    ini.WriteString("MONITOR", "HOST", host);
    ini.WriteString("MONITOR", "PORT", Env("QV_DB_PORT"));
    ini.WriteString("MONITOR", "DATABASE", Db().Name());
    for (const std::string& e : extras) {
      const auto barra = e.find('|'), igual = e.find('=');
      ini.WriteString(e.substr(0, barra), e.substr(barra + 1, igual - barra - 1), e.substr(igual + 1));
    }
    ini.UpdateFile();
  }

  // A company with a certificate (so that `parametros` selects it).
  void Empresa(int empresa, const std::string& horaSefaz = "NULL",
               const std::string& instancia = "") {
    const std::string e = std::to_string(empresa);
    Sql("INSERT INTO parametros (empresa, cnpj, fantasia, fone, wa_instancia) VALUES (" + e +
        ", '1234567800019" + e + "', 'Loja " + e + "', '4433221100', '" + instancia + "')");
    Sql("INSERT INTO parametros_nota (empresa, certificado, vencimento_cerficado, hora_sefaz) "
        "VALUES (" + e + ", 'pfx', '2030-06-30', " + horaSefaz + ")");
  }

  // The log without stamps.
  std::vector<std::string> Linhas() const {
    std::vector<std::string> r;
    for (const std::string& l : form_->MemoDados.Lines()) r.push_back(SemCarimboTelaQuorvantix(l));
    return r;
  }
  bool TemLinha(const std::string& texto) const {
    for (const std::string& l : Linhas())
      if (l == texto) return true;
    return false;
  }
  bool TemLinhaComecando(const std::string& inicio) const {
    for (const std::string& l : Linhas())
      if (rtl::StartsStr(inicio, l)) return true;
    return false;
  }

  // Connects the central connection to the test database as the test account, for the
  // ticks that run without a start-up.
  void ConectaDireto() {
    Db().Configure(common::Cad().erp);
    common::Cad().erp.Connect();
  }

  qvtest::TTempDir dir_;
  ui::TScriptedUi ui_;
  std::unique_ptr<common::TCad> cad_;
  std::unique_ptr<TForm_TelaQuorvantix> form_;
  TTarefasGravadas* tarefas_ = nullptr;
};

TEST_F(TelaQuorvantixDb, SemErpIniValemOsPadroes) {
  // No ERP.INI: LOCALHOST:3306, where the test server does not listen; the administrative
  // account then cannot connect.
  form_->FormCreate();
  EXPECT_EQ(form_->host.Text(), "LOCALHOST");
  EXPECT_EQ(form_->port.Text(), "3306");
  EXPECT_EQ(form_->base.Text(), "ERP");
  EXPECT_EQ(form_->TimerTransporte.Interval(), 120000);
  EXPECT_EQ(form_->ciot().Configuracoes().Geral().Integradora(), ciot::ieFrete);
  EXPECT_EQ(form_->ciot().Configuracoes().WebServices().UF(), "SP");
  for (const ui::TCheckBoxModel* ck :
       {&form_->ckcontingencia, &form_->ckcontador, &form_->ckdownloadxml, &form_->cknaomanifesta,
        &form_->ckibpt, &form_->cknfse, &form_->ckdisparos, &form_->ckgeranotaservico,
        &form_->ckImportaNotaAuto, &form_->ckCte, &form_->ckGnre, &form_->ckCiot})
    EXPECT_FALSE(ck->Checked()) << ck->Caption();

  EXPECT_FALSE(form_->Iniciado());
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text,
            "Usuario pelix NÃO foi criado nesse banco de dados. \rEntrar primeiramente com o "
            "retaguarda para criar todas as configurações e depois execute o monitor!");
  EXPECT_TRUE(TemLinha("Usuario pelix NÃO foi criado nesse banco de dados. Entrar primeiramente "
                       "com o retaguarda para criar todas as configurações e depois execute o "
                       "monitor"));
  EXPECT_TRUE(form_->Visivel());
  EXPECT_FALSE(form_->Timer.Enabled() || form_->Timer1.Enabled() ||
               form_->TimerTransporte.Enabled());
}

TEST_F(TelaQuorvantixDb, InicioComSucessoArmaSoOTimerPrincipal) {
  Empresa(1);
  Sql("INSERT INTO sistema_configuracao (codigo_cliente) VALUES (4711)");
  EscreveIni(Env("QV_DB_HOST"));
  form_->FormCreate();

  ASSERT_TRUE(form_->Iniciado()) << rtl::Trim(form_->MemoDados.Lines().Text());
  EXPECT_TRUE(form_->Timer.Enabled());
  EXPECT_FALSE(form_->Timer1.Enabled());
  EXPECT_FALSE(form_->TimerTransporte.Enabled());
  EXPECT_EQ(form_->Timer.Interval(), 600000);
  EXPECT_EQ(form_->Timer1.Interval(), 120000);
  EXPECT_EQ(form_->TimerTransporte.Interval(), 120000);
  EXPECT_TRUE(form_->TrayIcon1Visible());
  EXPECT_FALSE(form_->Visivel());
  EXPECT_EQ(form_->_cod_cliente, 4711);
  EXPECT_TRUE(rtl::StartsStr("Versão ", form_->lversao.Caption()));
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM parametros_nota WHERE hora_sefaz IS NULL"), "0");
  EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(TelaQuorvantixDb, ModoDeConexao) {
  struct Caso {
    const char* nome;
    const char* hostIni;
    const char* hostArquivo;  // nullptr: no connection file
    const char* hostInterno;
    const char* usuarioFinal;  // "" when the start-up stops at the error dialog
  };
  const Caso casos[] = {
      // the file's host in another case: the file's account, kept after the start-up
      {"mesmo host, outra caixa", "LOCALHOST", "localhost", "", "pelix"},
      {"arquivo de outro servidor", "127.0.0.1", "10.9.9.9", "", "monitor"},
      {"host interno com arquivo", "127.0.0.1", "10.9.9.9", "127.0.0.1", "pelix"},
      {"host interno sem arquivo", "127.0.0.1", nullptr, "127.0.0.1", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Empresa(1);
    EscreveIni(c.hostIni);
    ::setenv("QUORVANTIX_MONITOR_HOST_INTERNO", c.hostInterno, 1);
    // The file's account is "pelix" itself, so the two modes differ only in the switch to
    // "monitor".
    if (c.hostArquivo)
      qvtest::WriteFile(dir_.File("TRAVENQUIST.CFG"), ArquivoCFG(c.hostArquivo, "pelix", kSenhaPelix));
    form_->FormCreate();

    if (*c.usuarioFinal) {
      EXPECT_TRUE(form_->Iniciado()) << rtl::Trim(form_->MemoDados.Lines().Text());
      EXPECT_EQ(common::Cad().erp.User, c.usuarioFinal);
      EXPECT_TRUE(ui_.Shown().empty());
    } else {
      EXPECT_FALSE(form_->Iniciado());
      ASSERT_EQ(ui_.Shown().size(), 1u);
      EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
      EXPECT_EQ(ui_.Shown()[0].Text,
                "Não foi encontrado o .CFG da Travenquist (PELIX CLOUD.CFG, TRAVENQUIST.CFG, "
                "_TRAVENQUIST.CFG ou _TRAVENQUIST VPN.CFG) para conectar.");
      EXPECT_FALSE(form_->Timer.Enabled());
    }
  }
}

TEST_F(TelaQuorvantixDb, ContaMonitorCriadaSoComDireitosNoBanco) {
  Empresa(1);
  EscreveIni(Env("QV_DB_HOST"));
  form_->FormCreate();
  ASSERT_TRUE(form_->Iniciado()) << rtl::Trim(form_->MemoDados.Lines().Text());

  // The rest of the start-up and the session run as "monitor", with the password as set.
  db::TQuery atual(&common::Cad().erp);
  atual.SetSQL("SELECT CURRENT_USER()");
  atual.Open();
  EXPECT_EQ(atual.Fields(0).AsString(), "monitor@%");

  db::TQuery grants(&Conn());
  grants.SetSQL("SHOW GRANTS FOR 'monitor'@'%'");
  grants.Open();
  std::string escapado;
  for (const char c : Db().Name()) escapado += c == '_' ? std::string("\\_") : std::string(1, c);
  int noBanco = 0;
  for (grants.First(); !grants.Eof(); grants.Next()) {
    const std::string g = grants.Fields(0).AsString();
    if (g.find(" ON *.* ") != std::string::npos) {
      EXPECT_TRUE(rtl::StartsStr("GRANT USAGE ON *.* ", g)) << g;
    }
    if (g == "GRANT SELECT, INSERT, UPDATE, DELETE ON `" + escapado + "`.* TO `monitor`@`%`")
      ++noBanco;
  }
  EXPECT_EQ(noBanco, 1);

  // Another database of the server stays closed to it.
  Sql("CREATE DATABASE IF NOT EXISTS qvtest_fora_monitor");
  db::TQuery fora(&common::Cad().erp);
  fora.SetSQL("SELECT COUNT(*) FROM qvtest_fora_monitor.tabela_inexistente");
  try {
    fora.Open();
    ADD_FAILURE() << "monitor reached another database";
  } catch (const db::EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode, 1142) << e.Message;  // SELECT command denied
  }
  Sql("DROP DATABASE qvtest_fora_monitor");
}

TEST_F(TelaQuorvantixDb, ContaMonitorExistenteNaoERecriada) {
  // An account made earlier with another password: it is neither recreated nor changed, so
  // the switch to it fails and the start-up stops with the timers off.
  Sql("CREATE USER 'monitor'@'%' IDENTIFIED BY 'antiga'");
  Empresa(1);
  EscreveIni(Env("QV_DB_HOST"));
  form_->FormCreate();

  EXPECT_FALSE(form_->Iniciado());
  EXPECT_TRUE(TemLinhaComecando("Erro na configuração da conexão:  Access denied for user 'monitor'"))
      << rtl::Trim(form_->MemoDados.Lines().Text());
  ASSERT_EQ(ui_.Notifications().size(), 1u);
  EXPECT_EQ(ui_.Notifications()[0].Title, "<< KZ ERRO conexão BANCO >>");
  EXPECT_FALSE(form_->Timer.Enabled());

  db::TConnection antiga;
  Db().Configure(antiga);
  antiga.User = "monitor";
  antiga.Password = "antiga";
  EXPECT_NO_THROW(antiga.Connect());
}

TEST_F(TelaQuorvantixDb, SalvarNaoGravaCnpjNemMexeNosTimersPrincipais) {
  Empresa(1);
  EscreveIni(Env("QV_DB_HOST"));
  form_->FormCreate();
  ASSERT_TRUE(form_->Iniciado()) << rtl::Trim(form_->MemoDados.Lines().Text());
  form_->Button3Click();  // paused: Timer and Timer1 off
  EXPECT_TRUE(form_->_pausa);
  form_->_CNPJ = "12345678000195";
  form_->ckdisparos.SetChecked(true);
  form_->ckCte.SetChecked(true);
  form_->ckibpt.SetChecked(true);

  form_->Button2Click();

  EXPECT_FALSE(form_->Timer.Enabled());
  EXPECT_FALSE(form_->Timer1.Enabled());
  EXPECT_TRUE(form_->TimerTransporte.Enabled());
  EXPECT_EQ(common::Cad().erp.User, "monitor");
  const rtl::TMemIniFile ini(dir_.File("ERP.INI"));
  EXPECT_FALSE(ini.SectionExists("ATUALIZADOR"));
  EXPECT_EQ(ini.ReadString("GERAL", "UTILIZAWHATSAP", ""), "1");
  EXPECT_EQ(ini.ReadString("MONITOR", "CTE", ""), "1");
  EXPECT_EQ(ini.ReadString("MONITOR", "IBPT", ""), "1");
  EXPECT_EQ(ini.ReadString("MONITOR", "GNRE", ""), "0");
  EXPECT_EQ(ini.ReadString("MONITOR", "INTERVALOTRANSPORTE", ""), "120000");
  EXPECT_EQ(ini.ReadString("MONITOR", "DATABASE", ""), Db().Name());
}

TEST_F(TelaQuorvantixDb, TicksNaoSeSobrepoem) {
  Empresa(1, "NULL", "instancia-1");
  ConectaDireto();
  form_->ckdisparos.SetChecked(true);
  form_->ckCte.SetChecked(true);
  int disparos = 0;
  form_->DisparaWhatsapp = [&](int, const std::string&, const std::string&, const std::string&,
                               const std::string&) {
    ++disparos;
    form_->TimerTimer();  // arrives while the WhatsApp tick runs
    return std::string("200");
  };
  // Inside the main cycle: every tick, the main one included, does nothing.
  tarefas_->dentroDosBoletos = [&] {
    form_->Timer1Timer();
    form_->TimerTransporteTimer();
    form_->TimerTimer();
  };
  form_->TimerTimer();
  EXPECT_EQ(tarefas_->Vezes("ProcessaBoletos"), 1);
  EXPECT_EQ(tarefas_->Vezes("CicloTransporte"), 0);
  EXPECT_EQ(disparos, 0);

  // The WhatsApp tick runs once the main cycle re-armed Timer; the main cycle that arrives
  // inside it does nothing.
  form_->Timer1Timer();
  EXPECT_EQ(disparos, 1);
  EXPECT_EQ(tarefas_->Vezes("ProcessaBoletos"), 1);

  // Paused: neither the WhatsApp tick nor the transport tick does anything.
  form_->Button3Click();
  form_->Timer1Timer();
  form_->TimerTransporteTimer();
  EXPECT_EQ(disparos, 1);
  EXPECT_EQ(tarefas_->Vezes("CicloTransporte"), 0);
  EXPECT_FALSE(form_->Timer1.Enabled());
}

TEST_F(TelaQuorvantixDb, FimDoCicloRearmaEGravaMonitorparado) {
  struct Caso {
    const char* nome;
    const char* falha;  // an unguarded duty that raises, or ""
    bool disparos, gnre;
    int configuracoes;  // companies configured before the end
  };
  const Caso casos[] = {
      {"fim normal", "", true, false, 2},
      {"passo sem guarda falha", "EnviaTotalizadoresNota", false, true, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Empresa(1);
    Empresa(2);
    ConectaDireto();
    tarefas_->falha = c.falha;
    form_->ckdisparos.SetChecked(c.disparos);
    form_->ckGnre.SetChecked(c.gnre);

    form_->Evento([&] { form_->TimerTimer(); });

    EXPECT_EQ(tarefas_->Vezes("CarregaConfiguracaoNFe"), c.configuracoes);
    EXPECT_EQ(tarefas_->Vezes("ProcessaBoletos"), *c.falha ? 0 : 1);
    if (*c.falha) {
      EXPECT_TRUE(TemLinha(std::string("Erro: falhou ") + c.falha))
          << rtl::Trim(form_->MemoDados.Lines().Text());
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM parametros_nota WHERE monitorparado IS NOT NULL"), "2");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM parametros_nota WHERE "
                    "monitorparado > NOW() - INTERVAL 1 MINUTE"), "2");
    // The session stays for the next tick.
    EXPECT_TRUE(common::Cad().erp.Connected());
    EXPECT_TRUE(form_->Timer.Enabled());
    EXPECT_EQ(form_->Timer1.Enabled(), c.disparos);
    EXPECT_EQ(form_->TimerTransporte.Enabled(), c.gnre);
  }
}

// Each cycle disconnected and connected again, preparing every statement anew.
TEST_F(TelaQuorvantixDb, OCicloSeguinteUsaASessaoQueAindaResponde) {
  Empresa(1);
  ConectaDireto();
  db::TConnection& erp = common::Cad().erp;
  const auto sessao = [&] {
    db::TQuery q(&erp);
    q.SetSQL("select connection_id()");
    q.Open();
    return q.Fields(0).AsLargeInt();
  };
  form_->Evento([&] { form_->TimerTimer(); });
  const int64_t primeira = sessao();
  const uint64_t conexoes = erp.Counters().Connects;
  form_->Evento([&] { form_->TimerTimer(); });
  EXPECT_EQ(sessao(), primeira);
  EXPECT_EQ(erp.Counters().Connects, conexoes);

  // The server ends the session between two cycles: the next one connects again, and that is
  // no outage to log.
  Sql("KILL " + std::to_string(primeira));
  form_->Evento([&] { form_->TimerTimer(); });
  EXPECT_TRUE(erp.Connected());
  EXPECT_NE(sessao(), primeira);
  EXPECT_FALSE(TemLinhaComecando("Falha na conexão")) << rtl::Trim(form_->MemoDados.Lines().Text());
  EXPECT_EQ(tarefas_->Vezes("CarregaConfiguracaoNFe"), 3);
}

TEST_F(TelaQuorvantixDb, CadaEmpresaUmaVezPorCiclo) {
  // Extra rows of a company in either table (neither has a unique key on empresa): a second
  // note-parameter row of company 1 with a certificate too, a second parametros row of
  // company 2.
  Empresa(1);
  Empresa(2);
  Sql("INSERT INTO parametros_nota (empresa, certificado, vencimento_cerficado) "
      "VALUES (1, 'pfx2', '2031-01-31')");
  Sql("INSERT INTO parametros (empresa, cnpj, fantasia) VALUES (2, '12345678000192', 'Loja 2 bis')");
  ConectaDireto();

  form_->TimerTimer();

  EXPECT_EQ(tarefas_->Vezes("CarregaConfiguracaoNFe"), 2);
  EXPECT_EQ(tarefas_->Vezes("EnviaTotalizadoresNota"), 2);
  for (const char* empresa : {"1", "2"}) {
    SCOPED_TRACE(empresa);
    int vezes = 0;
    for (const std::string& l : Linhas())
      vezes += rtl::StartsStr(std::string("NÃO tentou Download xml EMP ") + empresa + " : ", l);
    EXPECT_EQ(vezes, 1);
  }
}

TEST_F(TelaQuorvantixDb, PortaoDeHora) {
  struct Caso {
    const char* nome;
    const char* horaSefaz;  // SQL
    bool abre;
  };
  const Caso casos[] = {
      {"hora_sefaz NULL le 0 horas", "NULL", false},
      {"uma hora atras", "SUBTIME(CURRENT_TIME, '00:59:00')", false},
      {"duas horas atras", "SUBTIME(CURRENT_TIME, '02:00:30')", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TearDown();
    SetUp();
    Empresa(7, c.horaSefaz);
    Sql("INSERT INTO parametrizacao (campo, valor, empresa) VALUES ('EMITE_NOTA_AUTOMATICO', 'S', 7)");
    ConectaDireto();
    form_->ckdownloadxml.SetChecked(true);
    form_->ckImportaNotaAuto.SetChecked(true);
    form_->ckgeranotaservico.SetChecked(true);

    form_->TimerTimer();

    const int vezes = c.abre ? 1 : 0;
    EXPECT_EQ(tarefas_->Vezes("ManifestaCiencia"), 1);
    EXPECT_EQ(tarefas_->Vezes("ConsultaNSU"), vezes);
    EXPECT_EQ(tarefas_->Vezes("BaixaNotasManifestadas"), vezes);
    EXPECT_EQ(tarefas_->Vezes("ImportaNotasEntrada"), vezes);
    EXPECT_EQ(tarefas_->Vezes("GeraNFSeAutomatica"), vezes);
    const std::string status = form_->horadisparo.Caption();
    if (c.abre) {
      EXPECT_TRUE(TemLinhaComecando("Tentativa Download xml EMP 7 : "));
      EXPECT_TRUE(rtl::EndsStr(" hora  ACIONOU VERIFICAÇÃO SEFAZ", status)) << status;
      EXPECT_TRUE(rtl::StartsStr("Download cabeçalho do XML da empresa 7 realizado ",
                                 form_->ckdownloadxml.Caption()));
      EXPECT_TRUE(rtl::StartsStr("Gerar e enviar NFS-e  ", form_->ckgeranotaservico.Caption()));
      EXPECT_EQ(Valor("SELECT HOUR(TIMEDIFF(CURRENT_TIME, hora_sefaz)) FROM parametros_nota"), "0");
    } else {
      EXPECT_TRUE(rtl::EndsStr(" NÃO ACIONOU VERIFICAÇÃO SEFAZ", status)) << status;
      EXPECT_TRUE(TemLinhaComecando("NÃO tentou Download xml EMP 7 : "));
      EXPECT_TRUE(rtl::EndsStr(" Intervalo(dif. entre último disparo): 0 hora ", Linhas().back()))
          << Linhas().back();
    }
  }
}

// A duty whose module has not landed does not run, so its caption gets no run time; one
// that ran does. The recorded duties have the NFS-e generation and the download of the
// received notes, not the contingency resend, the NFS-e queries, the tax tables or the
// accountant's duties.
TEST_F(TelaQuorvantixDb, SoODeverQueRodouGanhaHoraNaLegenda) {
  for (const bool gravadas : {false, true}) {
    SCOPED_TRACE(gravadas ? "deveres gravados" : "nenhum dever");
    TearDown();
    SetUp();
    Empresa(7, "SUBTIME(CURRENT_TIME, '02:00:30')");
    Sql("INSERT INTO parametrizacao (campo, valor, empresa) VALUES ('EMITE_NOTA_AUTOMATICO', 'S', 7)");
    ConectaDireto();
    if (!gravadas) form_->SetTarefas(nullptr);
    struct Caixa {
      ui::TCheckBoxModel* ck;
      bool rodaComGravadas;
      std::string antes;
    };
    std::vector<Caixa> caixas = {{&form_->ckibpt, false, ""},
                                 {&form_->ckcontador, false, ""},
                                 {&form_->ckcontingencia, false, ""},
                                 {&form_->cknfse, false, ""},
                                 {&form_->ckdownloadxml, true, ""},
                                 {&form_->ckgeranotaservico, true, ""}};
    for (Caixa& c : caixas) {
      c.ck->SetChecked(true);
      c.antes = c.ck->Caption();
    }
    form_->TimerTimer();
    for (const Caixa& c : caixas) {
      SCOPED_TRACE(c.antes);
      if (gravadas && c.rodaComGravadas)
        EXPECT_NE(c.ck->Caption(), c.antes);
      else
        EXPECT_EQ(c.ck->Caption(), c.antes);
    }
  }
}

TEST_F(TelaQuorvantixDb, ReconexaoQueFalhaPausa) {
  Empresa(1, "NULL", "instancia-1");
  Db().Configure(common::Cad().erp);
  common::Cad().erp.Password = "senha-errada";
  form_->ckdisparos.SetChecked(true);
  int disparos = 0;
  form_->DisparaWhatsapp = [&](int, const std::string&, const std::string&, const std::string&,
                               const std::string&) {
    ++disparos;
    return std::string("200");
  };

  form_->TimerTimer();
  EXPECT_TRUE(form_->_pausa);
  EXPECT_TRUE(TemLinhaComecando("Falha na conexão com o banco de dados: Access denied"))
      << rtl::Trim(form_->MemoDados.Lines().Text());
  EXPECT_EQ(tarefas_->Vezes("CarregaConfiguracaoNFe"), 0);
  EXPECT_TRUE(form_->Timer.Enabled());  // the main cycle's end still re-arms
  EXPECT_TRUE(form_->Timer1.Enabled());

  form_->_pausa = false;
  form_->MemoDados.Clear();
  form_->Timer1Timer();
  EXPECT_TRUE(form_->_pausa);
  EXPECT_EQ(Linhas(), std::vector<std::string>{});  // the same outage, not logged again
  EXPECT_EQ(disparos, 0);
  EXPECT_TRUE(form_->Timer1.Enabled());  // the next tick tries again

  // The operator pauses during the outage: the return of the database keeps that pause.
  form_->Button3Click();
  Db().Configure(common::Cad().erp);
  form_->TimerTimer();
  EXPECT_TRUE(TemLinha("Conexão com o banco de dados restabelecida."))
      << rtl::Trim(form_->MemoDados.Lines().Text());
  EXPECT_TRUE(form_->_pausa);
}

TEST_F(TelaQuorvantixDb, TickWhatsapp) {
  Empresa(1, "NULL", "inst-1");
  Empresa(2, "NULL", "inst-2");
  Empresa(3, "NULL", "inst-3");
  // A company without a certificate is dispatched too; one without an instance is not.
  Sql("INSERT INTO parametros (empresa, cnpj, fantasia, fone, wa_instancia) "
      "VALUES (4, '98765432000198', 'Sem certificado', '1199', 'inst-4'), "
      "(5, '11111111000191', 'Sem instancia', '1188', '')");
  ConectaDireto();
  form_->Timer.SetEnabled(true);
  form_->ckdisparos.SetChecked(true);
  const std::map<int, std::string> respostas = {
      {1, "100"}, {2, "200"}, {3, R"({"code":500,"hint":"instancia desconectada"})"}, {4, "200"}};
  std::vector<std::string> chamadas;
  form_->DisparaWhatsapp = [&](int empresa, const std::string& cnpj, const std::string& fantasia,
                               const std::string& fone, const std::string& instancia) {
    chamadas.push_back(std::to_string(empresa) + "|" + cnpj + "|" + fantasia + "|" + fone + "|" +
                       instancia);
    return respostas.at(empresa);
  };

  form_->Timer1Timer();

  EXPECT_EQ(chamadas, (std::vector<std::string>{
                          "1|12345678000191|Loja 1|4433221100|inst-1",
                          "2|12345678000192|Loja 2|4433221100|inst-2",
                          "3|12345678000193|Loja 3|4433221100|inst-3",
                          "4|98765432000198|Sem certificado|1199|inst-4"}));
  EXPECT_EQ(Linhas(), (std::vector<std::string>{
                          "Erro cod <> 200 no envio N8N: 100. ",
                          "Envio de disparos para o N8N realizados com sucesso.",
                          R"(Erro cod <> 200 no envio N8N: {"code":500,"hint":"instancia desconectada"}. instancia desconectada)",
                          "Envio de disparos para o N8N realizados com sucesso."}));
  EXPECT_TRUE(rtl::StartsStr("Disparos Whatsapp ", form_->ckdisparos.Caption()));
  EXPECT_NE(form_->ckdisparos.Caption(), "Disparos Whatsapp");
  EXPECT_TRUE(form_->Timer1.Enabled());

  // An exception ends the company loop with its line.
  form_->MemoDados.Clear();
  chamadas.clear();
  form_->DisparaWhatsapp = [&](int empresa, const std::string&, const std::string&,
                               const std::string&, const std::string&) -> std::string {
    chamadas.push_back(std::to_string(empresa));
    throw rtl::Exception("webhook fora do ar");
  };
  form_->Timer1Timer();
  EXPECT_EQ(chamadas, std::vector<std::string>{"1"});
  EXPECT_EQ(Linhas(), std::vector<std::string>{"Erro exception no envio N8N: webhook fora do ar"});
  EXPECT_TRUE(form_->Timer1.Enabled());
}

// A tick arriving while an ERP screen saves or walks rows leaves the database to it: no duty
// runs and the timers stay armed for the next tick.
TEST_F(TelaQuorvantixDb, TickDentroDeUmaOperacaoDoErpEspera) {
  Empresa(1, "NULL", "instancia-1");
  ConectaDireto();
  form_->ckdisparos.SetChecked(true);
  form_->ckCte.SetChecked(true);
  int disparos = 0;
  form_->DisparaWhatsapp = [&](int, const std::string&, const std::string&, const std::string&,
                               const std::string&) {
    ++disparos;
    return std::string("200");
  };
  const bool principal = form_->Timer.Enabled(), whatsapp = form_->Timer1.Enabled();
  {
    const ui::TOperacaoErp operacao;
    form_->TimerTimer();
    form_->Timer1Timer();
    form_->TimerTransporteTimer();
    EXPECT_EQ(tarefas_->Vezes("ProcessaBoletos"), 0);
    EXPECT_EQ(tarefas_->Vezes("CicloTransporte"), 0);
    EXPECT_EQ(disparos, 0);
    EXPECT_EQ(form_->Timer.Enabled(), principal);
    EXPECT_EQ(form_->Timer1.Enabled(), whatsapp);
  }
  form_->TimerTimer();
  EXPECT_EQ(tarefas_->Vezes("ProcessaBoletos"), 1);
  form_->Timer1Timer();
  EXPECT_EQ(disparos, 1);
}

}  // namespace
