// Faults injected around the cancellation of an authorised NFC-e from the send dialog,
// against the local tax authority and the real database: the authority's reply lost, the
// row's write refused, the database link killed and the cancelling process killed between
// the authority's registration and the row's write, and a second sender on the row. Every
// case must end with the cancellation registered exactly once at the authority and the row
// "C" with its protocol and processed event, the journal's event settled and the row's claim
// released; the monitor's main cycle (in this process, or the program as a fresh start)
// settles what the dialog could not.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/tests/contingencia_teste.h"
#include "app/tests/programa_teste.h"
#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/settings.h"
#include "emission/acoes_nfce.h"
#include "emission/enviar_dfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/ui/scripted_ui.h"
#include "tests/support/conexoes_teste.h"

namespace {

using emission::RespostaEnvioDFe;
using qvtest::Entre;

constexpr const char* kJustificativa = "Erro de digitacao no valor";

std::string EnvEventos(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

class EventosFalhas : public qvtest::TContingenciaTest {
protected:
  void SetUp() override {
    TContingenciaTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Servicos(sefaz_->ServicosIni());
    AbreNota();
    auto pdv = NovoForm(sefaz_->ServicosIni());
    RespostaEnvioDFe r;
    emission::EnviaNFCe(*pdv, false, "", "", r);
    ASSERT_EQ(r.retCod, emission::kRetSucesso) << r.retTitulo << " " << r.retMsg;
    chave_ = Valor("select chave_nfe from nota where codigo = 100");
    ASSERT_EQ(chave_.size(), 44u);
  }
  void TearDown() override {
    if (sefaz_) sefaz_->SetOnEventRegistered(nullptr);
    TContingenciaTest::TearDown();
  }

  // The dialog's cancellation of NFC-e 100 with a valid justification.
  RespostaEnvioDFe Cancela() {
    AbreNota();
    auto f = NovoForm(sefaz_->ServicosIni());
    ui_.QueueInput(kJustificativa);
    RespostaEnvioDFe r;
    emission::CancelaNFCe(*f, r);
    return r;
  }

  // The cancellation went out and its answer is not in the row: the event waits in the
  // journal with the signed message.
  void Pendente() {
    EXPECT_EQ(Valor("select status from nota where codigo = 100"), "F");
    EXPECT_EQ(Valor("select count(*) from envio_evento where pendente = 'S' and tipo = '110111'"
                    " and registro = 100 and chave = '" + chave_ + "'"),
              "1");
    EXPECT_NE(Valor("select xml from envio_evento where registro = 100").find("<Signature"),
              std::string::npos);
  }

  // The end every case must reach.
  void CanceladaUmaVez(const std::string& contexto = "") {
    SCOPED_TRACE(contexto.empty() ? Log() : contexto);
    std::vector<qvtest::TSefazPeer::TRegisteredEvent> cancelamentos;
    for (const auto& e : sefaz_->RegisteredEvents())
      if (e.tpEvento == "110111") cancelamentos.push_back(e);
    ASSERT_EQ(cancelamentos.size(), 1u);
    const auto& c = cancelamentos[0];
    EXPECT_EQ(c.chNFe, chave_);
    EXPECT_EQ(Valor("select concat(status, ' ', nfe_codstatus, ' ', chave_nfe) from nota"
                    " where codigo = 100"),
              "C 135 " + chave_);
    EXPECT_EQ(Valor("select nfe_protocolocan from nota where codigo = 100"), c.nProt);
    const std::string xml = Valor("select nfe_xml_cancelamento from nota where codigo = 100");
    EXPECT_NE(xml.find("procEventoNFe"), std::string::npos) << xml;
    EXPECT_EQ(Entre(xml, "<SignatureValue>", "</SignatureValue>"),
              Entre(c.procEventoNFe, "<SignatureValue>", "</SignatureValue>"));
    EXPECT_EQ(Valor("select count(*) from envio_evento where pendente = 'S'"), "0");
    EXPECT_EQ(Valor("select concat(cstat, ' ', protocolo) from envio_evento"
                    " where tipo = '110111'"),
              "135 " + c.nProt);
    EXPECT_EQ(Valor("select coalesce(envio_dono, 'livre') from nota where codigo = 100"), "livre");
  }

  // --- The program as a second process ---

  // One run of the monitor (start-up and one main cycle).
  pid_t Monitor(const std::string& saida) { return Inicia(saida); }
  // This test program as the dialog of another process: it runs EventosFilho.CancelaNFCe.
  pid_t Dialogo(const std::string& saida) {
    ::setenv("QV_EVENTOS_FILHO_DB", Db().Name().c_str(), 1);
    ::setenv("QV_EVENTOS_FILHO_PASTA", Pasta().c_str(), 1);
    ::setenv("QV_EVENTOS_FILHO_CONF", dir_.File("q.conf").c_str(), 1);
    const pid_t pid = qvtest::IniciaPrograma("/proc/self/exe", dir_.Path(),
                                             configuracao_, saida,
                                             {"--gtest_filter=EventosFilho.CancelaNFCe"});
    for (const char* v : {"QV_EVENTOS_FILHO_DB", "QV_EVENTOS_FILHO_PASTA", "QV_EVENTOS_FILHO_CONF"})
      ::unsetenv(v);
    return pid;
  }
  // Waits until a claim taken at the row runs out by the database's clock.
  void EsperaReservaVencer(int segundos) {
    qvtest::EsperaReservaVencer(Conn(), "nota", "codigo = 100", segundos);
  }

  std::string chave_;
};

// The reply lost after the authority registered the cancellation: the operator is not told
// it was refused, and whoever comes next finds it by the query without sending it twice.
TEST_F(EventosFalhas, RespostaPerdidaOperadorTentaDeNovo) {
  sefaz_->DropNextEventReply();
  const RespostaEnvioDFe r = Cancela();
  EXPECT_EQ(r.retCod, emission::kRetFalha);
  EXPECT_EQ(r.retTitulo, "Cancelamento enviado sem resposta da SEFAZ.");
  Pendente();
  const RespostaEnvioDFe de_novo = Cancela();
  EXPECT_EQ(de_novo.retCod, emission::kRetSucesso) << de_novo.retMsg;
  EXPECT_EQ(de_novo.retMsg, "Código de retorno da Receita: 135");
  CanceladaUmaVez();
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
}

TEST_F(EventosFalhas, RespostaPerdidaCicloLiquida) {
  sefaz_->DropNextEventReply();
  Cancela();
  Pendente();
  Ciclo();
  EXPECT_NE(Log().find("] Consultando eventos pendentes da nota Código:100"), std::string::npos)
      << Log();
  CanceladaUmaVez();
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
  // Nothing pending: the next cycle asks the authority nothing more.
  const size_t consultas = sefaz_->RequestsTo("NFeConsultaProtocolo4").size();
  Ciclo();
  EXPECT_EQ(sefaz_->RequestsTo("NFeConsultaProtocolo4").size(), consultas);
}

// The dialog's write of the registered cancellation is refused by the database: nothing
// tells success, the event stays pending, and the monitor's cycle records it.
TEST_F(EventosFalhas, GravacaoRecusada) {
  Sql("CREATE TRIGGER recusa_cancelamento BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
      " IF NEW.status = 'C' THEN"
      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste';"
      " END IF; END");
  RespostaEnvioDFe r;
  EXPECT_THROW(r = Cancela(), rtl::Exception);
  EXPECT_NE(r.retCod, emission::kRetSucesso);
  Pendente();
  Sql("DROP TRIGGER recusa_cancelamento");
  Ciclo();
  CanceladaUmaVez();
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
}

// The database link dies between the authority's registration and the write.
TEST_F(EventosFalhas, ConexaoDerrubadaEntreEnvioEGravacao) {
  sefaz_->SetOnEventRegistered(
      [this](const std::string&, const std::string&, int) { DerrubaConexoes(); });
  RespostaEnvioDFe r;
  try {
    r = Cancela();
  } catch (const rtl::Exception&) {
    // The lost link may also raise out of the dialog: what counts is what the row holds.
  }
  sefaz_->SetOnEventRegistered(nullptr);
  EXPECT_NE(r.retCod, emission::kRetSucesso);
  Pendente();
  Ciclo();
  CanceladaUmaVez();
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
}

// The cancelling process is killed between the authority's registration and the write; a
// fresh start of the program takes the row over once the dead process's claim runs out, and
// its one cycle settles the event.
TEST_F(EventosFalhas, ProcessoMortoEntreEnvioEGravacao) {
  PreparaPrograma(QV_MONITOR_EXE, 2);
  pid_t filho = 0;
  sefaz_->SetOnEventRegistered(
      [&filho](const std::string&, const std::string&, int) { ::kill(filho, SIGKILL); });
  filho = Dialogo(dir_.File("dialogo.log"));
  EXPECT_EQ(qvtest::EsperaPrograma(filho), -SIGKILL) << qvtest::ReadFile(dir_.File("dialogo.log"));
  sefaz_->SetOnEventRegistered(nullptr);
  Pendente();
  EXPECT_NE(Valor("select coalesce(envio_dono, 'livre') from nota where codigo = 100"), "livre");

  EsperaReservaVencer(2);
  const pid_t nova = Monitor(dir_.File("monitor.log"));
  EXPECT_EQ(qvtest::EsperaPrograma(nova), 0);
  const std::string log = qvtest::ReadFile(dir_.File("monitor.log"));
  EXPECT_NE(log.find("] Consultando eventos pendentes da nota Código:100"), std::string::npos)
      << log;
  CanceladaUmaVez(log);
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u) << log;
}

// Two senders on one row: while the dialog's cancellation is inside its transmission, the
// program runs its cycle; it finds the row taken and asks the authority nothing.
TEST_F(EventosFalhas, DoisEnviosNaMesmaLinha) {
  PreparaPrograma(QV_MONITOR_EXE, 600);
  int rcSegundo = -1;
  sefaz_->SetOnEventRegistered([&](const std::string&, const std::string&, int) {
    // The peer answers nobody meanwhile: a query of the second sender would hang until the
    // limit.
    rcSegundo = qvtest::EsperaPrograma(Monitor(dir_.File("segundo.log")), std::chrono::seconds(60));
  });
  const RespostaEnvioDFe r = Cancela();
  sefaz_->SetOnEventRegistered(nullptr);
  const std::string segundo = qvtest::ReadFile(dir_.File("segundo.log"));
  EXPECT_EQ(rcSegundo, 0) << segundo;
  EXPECT_NE(segundo.find("A nota 100 está sendo enviada por outro processo ("), std::string::npos)
      << segundo;
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retMsg;
  CanceladaUmaVez(segundo);
  EXPECT_EQ(sefaz_->RequestsTo("NFeConsultaProtocolo4").size(), 0u);
}

// A row whose cancellation the authority holds while the row does not (written before the
// journal existed): sent again, the authority answers 573, and the query records the
// cancellation it holds instead of telling the operator it was refused.
TEST_F(EventosFalhas, DuplicidadeDeEventoQueASefazTem) {
  ASSERT_EQ(Cancela().retCod, emission::kRetSucesso);
  Sql("update nota set status = 'F', nfe_protocolocan = null, nfe_xml_cancelamento = null"
      " where codigo = 100");
  Sql("delete from envio_evento");
  const RespostaEnvioDFe r = Cancela();
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retTitulo << " " << r.retMsg;
  EXPECT_EQ(r.retTitulo, "Nota CANCELADA com sucesso.");
  const auto eventos = sefaz_->RequestsTo("NFeRecepcaoEvento4");
  ASSERT_EQ(eventos.size(), 2u);
  EXPECT_NE(eventos[1].Reply.find("<cStat>573</cStat>"), std::string::npos);
  CanceladaUmaVez();
}

// A query that does not answer leaves the event pending and the row as it was; nothing is
// sent again while its fate is unknown.
TEST_F(EventosFalhas, ConsultaSemRespostaMantemPendente) {
  sefaz_->DropNextEventReply();
  Cancela();
  sefaz_->DropNextQueryReply();
  const RespostaEnvioDFe r = Cancela();
  EXPECT_EQ(r.retTitulo, "Cancelamento enviado sem resposta da SEFAZ.");
  Pendente();
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
  Ciclo();
  CanceladaUmaVez();
}

// The dialog as another process (ProcessoMortoEntreEnvioEGravacao starts it); skipped in the
// test program's own run.
TEST(EventosFilho, CancelaNFCe) {
  const std::string banco = EnvEventos("QV_EVENTOS_FILHO_DB");
  if (banco.empty()) GTEST_SKIP() << "roda só como o processo filho de ProcessoMorto";
  common::Settings().Load(EnvEventos("QV_EVENTOS_FILHO_CONF"));
  ui::TScriptedUi tela;
  ui::SetUi(&tela);
  common::TCad cad;
  cad.erp.HostName = EnvEventos("QV_DB_HOST");
  if (!EnvEventos("QV_DB_PORT").empty())
    cad.erp.Port = static_cast<unsigned>(std::stoul(EnvEventos("QV_DB_PORT")));
  cad.erp.User = EnvEventos("QV_DB_USER");
  cad.erp.Password = EnvEventos("QV_DB_PASSWORD");
  cad.erp.Database = banco;
  cad.erp.Connect();
  cad._empresa = 1;
  cad._usuario = 3;
  common::TCADNFE cadnfe;
  cadnfe._cod_nota = "100";
  cadnfe.nota.Close();
  cadnfe.nota.Open();
  for (db::TQuery* q : {&cadnfe.qparametros, &cadnfe.qparametros_nota}) {
    q->Close();
    q->ParamByName("empresa").SetAsInteger(1);
    q->Open();
  }
  emission::TForm_EnviarDFe f(nullptr);
  f.PastaPrograma = EnvEventos("QV_EVENTOS_FILHO_PASTA");
  f.nfe().Configuracoes().Arquivos().SetIniServicos(f.PastaPrograma + "servicos.ini");
  tela.QueueInput(kJustificativa);
  RespostaEnvioDFe r;
  emission::CancelaNFCe(f, r);
  ui::SetUi(nullptr);
}

}  // namespace
