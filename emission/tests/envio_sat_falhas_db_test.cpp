// Faults injected around the CF-e SAT sale and its cancellation, against the emulated device
// and the real database: the device's answer lost, the answer's write refused by a trigger,
// the database link killed between the device's answer and the write, the sending process
// gone inside the device call (its claim left behind), two senders racing on one row, a
// command that never reached the device, and stored data that cannot go again. Every case
// must end with one CF-e (or one cancellation) issued by the device and the row holding its
// key and the exact document the device returned, the journal's mark off and the claim
// released. The dialog's next action, with a new component, is the fresh start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "emission/acoes_cfe.h"
#include "emission/envia_nfce.h"
#include "emission/enviar_dfe.h"
#include "emission/tests/cfe_sat_teste.h"
#include "fiscal/sat/cfe.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"

namespace {

using emission::RespostaEnvioDFe;

// The rival sender of DoisRemetentesNaMesmaLinha: this program again, run on the first
// one's database and program folder, with the action to run and where to tell what it got.
constexpr const char* kEnvBanco = "QV_SAT_SEGUNDO_BANCO";
constexpr const char* kEnvPasta = "QV_SAT_SEGUNDO_PASTA";
constexpr const char* kEnvAcao = "QV_SAT_SEGUNDO_ACAO";
constexpr const char* kEnvSaida = "QV_SAT_SEGUNDO_SAIDA";

std::string EnvSAT(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

class EnvioSATFalhas : public qvtest::TCFeSATTest {
protected:
  void TearDown() override {
    Emulador.AoEmitir(nullptr);
    TCFeSATTest::TearDown();
  }

  // One action with a component of its own, as a new dialog opens it.
  RespostaEnvioDFe AcaoNova(const std::string& acao) {
    emission::TComplementosCFeSAT cfe;
    complementos_ = &cfe;
    RespostaEnvioDFe r = Acao(acao);
    complementos_ = nullptr;
    return r;
  }

  void Vende() {
    const RespostaEnvioDFe r = AcaoNova("enviar");
    ASSERT_EQ(r.retCod, emission::kRetSucesso) << r.retTitulo << " / " << r.retMsg;
  }

  // What the sender leaves when the sale went to the device and its answer is not in the row.
  void VendaPendente() {
    EXPECT_EQ(Coluna("concat(tipo, ' ', status, ' ', envio_pendente)"), "4 A S");
    EXPECT_NE(Coluna("coalesce(sat_sessao, 'nula')"), "nula");
    EXPECT_EQ(Coluna("coalesce(chave_nfe, '')"), "");
    const std::string xml = Coluna("nfe_xml");
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
    EXPECT_NE(xml.find("<CFe>"), std::string::npos) << xml;
  }

  // The end of every sale: one CF-e issued, and the row holding its key, the exact CF-e the
  // device returned and the session it was answered under.
  void EmitidaUmaVez(const std::string& contexto = "") {
    SCOPED_TRACE(contexto);
    EXPECT_EQ(Emulador.Vendas(), 1);
    const std::string chave = Emulador.UltimaChave();
    ASSERT_EQ(chave.size(), 44u);
    EXPECT_EQ(Coluna("concat(tipo, ' ', status, ' ', nfe_codstatus, ' ', envio_pendente)"),
              "21 F 6000 N");
    EXPECT_EQ(Coluna("chave_nfe"), chave);
    EXPECT_EQ(Coluna("coalesce(sat_sessao, 'nula')"), "nula");
    EXPECT_EQ(Coluna("coalesce(envio_dono, 'livre')"), "livre");
    const std::string xml = Coluna("nfe_xml");
    EXPECT_EQ(xml, qvtest::ReadFile(Pasta() + "Vendas/11111111111111/CFe/2024/01/31/AD" + chave + ".xml"));
    EXPECT_NE(xml.find("Id=\"CFe" + chave + "\""), std::string::npos) << xml;
    sat::TCFe emitido;
    emitido.SetXMLString(xml);
    const std::string numero = std::to_string(emitido.ide.nCFe);
    EXPECT_EQ(Coluna("nota"), numero);
    EXPECT_EQ(Valor("select numnota from pedido where codigo = 500"), numero);
    EXPECT_TRUE(rtl::StrIsNumber(Coluna("nfe_protocolo"))) << Coluna("nfe_protocolo");
  }

  // The end of every cancellation: one carried out by the device, the row "C" with the
  // document the device returned, and its event settled with the same.
  void CanceladaUmaVez(const std::string& chave) {
    EXPECT_EQ(Emulador.Cancelamentos(), 1);
    EXPECT_EQ(Coluna("concat(status, ' ', nfe_codstatus)"), "C 7000");
    EXPECT_EQ(Coluna("chave_nfe"), chave);
    EXPECT_EQ(Coluna("coalesce(envio_dono, 'livre')"), "livre");
    const std::string xml = Coluna("nfe_xml_cancelamento");
    EXPECT_NE(xml.find("chCanc=\"CFe" + chave + "\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("QVEMUL/CANC=="), std::string::npos) << xml;
    EXPECT_EQ(Valor("select count(*) from envio_evento where pendente = 'S'"), "0");
    EXPECT_EQ(Valor("select count(*) from envio_evento where cstat = 7000"), "1");
    EXPECT_EQ(Valor("select xml_retorno from envio_evento where cstat = 7000"), xml);
    EXPECT_EQ(Valor("select protocolo from envio_evento where cstat = 7000"), Coluna("nfe_protocolocan"));
  }

  void CancelamentoPendente(const std::string& chave) {
    EXPECT_EQ(Coluna("status"), "F");
    EXPECT_EQ(Valor("select concat(tipo, ' ', chave, ' ', pendente) from envio_evento"),
              "CFeCanc " + chave + " S");
    EXPECT_NE(Valor("select xml from envio_evento").find("chCanc=\"CFe" + chave + "\""),
              std::string::npos);
  }

  // Kills every session of the test database but the test's own: the ERP connection's link.
  void DerrubaConexoes() {
    db::TQuery q(&Conn());
    q.SetSQL("select id from information_schema.processlist where db = database() and id <> connection_id()");
    q.Open();
    std::vector<std::string> ids;
    for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.Fields(0).AsString());
    q.Close();
    for (const std::string& id : ids) Sql("KILL CONNECTION " + id);
  }

  // The files the component saved of what went to the device, oldest first.
  std::vector<std::string> Enviados() {
    std::vector<std::string> r;
    for (const std::string& f : rtl::FindFiles(Pasta() + "Enviado/11111111111111/CFe/", "*-env.xml", true))
      r.push_back(qvtest::ReadFile(f));
    return r;
  }

  // --- The rival sender ---

  // Runs `acao` on row 100 in a second process of this program and waits for it; what it
  // answered, one field a line: retCod, retTitulo, retMsg, and the sales and cancellations
  // its own device issued.
  std::vector<std::string> SegundoRemetente(const std::string& acao) {
    const std::string saida = dir_.File("segundo.txt"), log = dir_.File("segundo.log");
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0) ::_exit(126);
      ::setenv(kEnvBanco, Db().Name().c_str(), 1);
      ::setenv(kEnvPasta, Pasta().c_str(), 1);
      ::setenv(kEnvAcao, acao.c_str(), 1);
      ::setenv(kEnvSaida, saida.c_str(), 1);
      ::execl("/proc/self/exe", "envio_sat_falhas_db_test", "--qv_test_file=envio_sat_falhas_db_test",
              "--gtest_filter=EnvioSATSegundoRemetente.*", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int estado = 0;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(pid, &estado, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > limite) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &estado, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << qvtest::ReadFile(log);
    std::vector<std::string> linhas;
    std::ifstream f(saida);
    for (std::string l; std::getline(f, l);) linhas.push_back(l);
    if (linhas.size() != 5) ADD_FAILURE() << "segundo remetente: " << qvtest::ReadFile(log);
    linhas.resize(5);
    return linhas;
  }
};

// Where the first sender is when the fault strikes, and what the fresh start finds.
enum class TFalhaSAT {
  RespostaPerdida,   // the device issued, the caller got nothing back
  GravacaoRecusada,  // the answer's write refused by a trigger
  ConexaoDerrubada,  // the database link killed between the device's answer and the write
  ProcessoMorto,     // the sender gone inside the device call: its claim left behind
};

struct TCasoFalhaSAT {
  const char* nome;
  TFalhaSAT falha;
  bool cancelamento;
};

const TCasoFalhaSAT kCasosFalhaSAT[] = {
    {"VendaRespostaPerdida", TFalhaSAT::RespostaPerdida, false},
    {"VendaGravacaoRecusada", TFalhaSAT::GravacaoRecusada, false},
    {"VendaConexaoDerrubada", TFalhaSAT::ConexaoDerrubada, false},
    {"VendaProcessoMorto", TFalhaSAT::ProcessoMorto, false},
    {"CancelamentoRespostaPerdida", TFalhaSAT::RespostaPerdida, true},
    {"CancelamentoGravacaoRecusada", TFalhaSAT::GravacaoRecusada, true},
    {"CancelamentoConexaoDerrubada", TFalhaSAT::ConexaoDerrubada, true},
    {"CancelamentoProcessoMorto", TFalhaSAT::ProcessoMorto, true},
};

void PrintTo(const TCasoFalhaSAT& c, std::ostream* os) { *os << c.nome; }

class EnvioSATFalha : public EnvioSATFalhas,
                      public ::testing::WithParamInterface<TCasoFalhaSAT> {};

// The fault strikes once the device issued; the first sender tells no success, the row keeps
// what went out, and the next action asks the device about that session instead of issuing
// another CF-e or cancellation.
TEST_P(EnvioSATFalha, TerminaComUmDocumentoNaNota) {
  const TCasoFalhaSAT& c = GetParam();
  std::string chave;
  if (c.cancelamento) {
    Vende();
    if (HasFatalFailure()) return;
    chave = Emulador.UltimaChave();
  }
  const std::string acao = c.cancelamento ? "cancelar" : "enviar";
  const std::string comando = c.cancelamento ? emission::kComandoCancelamentoSAT : emission::kComandoVendaSAT;
  switch (c.falha) {
    case TFalhaSAT::RespostaPerdida:
    case TFalhaSAT::ProcessoMorto:
      Emulador("perder", "1");
      break;
    case TFalhaSAT::GravacaoRecusada:
      Sql(std::string("CREATE TRIGGER recusa_resposta BEFORE UPDATE ON nota FOR EACH ROW BEGIN IF ") +
          (c.cancelamento ? "NEW.status = 'C'" : "NEW.nfe_codstatus = 6000") +
          " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste'; END IF; END");
      break;
    case TFalhaSAT::ConexaoDerrubada:
      Emulador.AoEmitir([&](const std::string& emitido) {
        if (emitido == comando) DerrubaConexoes();
      });
      break;
  }

  const RespostaEnvioDFe primeira = AcaoNova(acao);
  EXPECT_EQ(primeira.retCod, emission::kRetFalha) << primeira.retTitulo << " / " << primeira.retMsg;
  EXPECT_EQ(c.cancelamento ? Emulador.Cancelamentos() : Emulador.Vendas(), 1);
  if (c.falha == TFalhaSAT::GravacaoRecusada) {
    EXPECT_NE(primeira.retMsg.find("gravação recusada pelo teste"), std::string::npos) << primeira.retMsg;
  }
  if (c.cancelamento)
    CancelamentoPendente(chave);
  else
    VendaPendente();

  switch (c.falha) {
    case TFalhaSAT::GravacaoRecusada:
      Sql("DROP TRIGGER recusa_resposta");
      break;
    case TFalhaSAT::ConexaoDerrubada:
      Emulador.AoEmitir(nullptr);
      // The dialog's next action starts on a fresh link.
      Cad().erp.Disconnect();
      Cad().erp.Connect();
      break;
    case TFalhaSAT::ProcessoMorto:
      // What a sender killed inside the device call leaves: its claim, which runs out.
      Sql("update nota set envio_dono = 'pdv-morto:4242:20240131143000',"
          " envio_reserva = now() - interval 1 day where codigo = 100");
      break;
    case TFalhaSAT::RespostaPerdida:
      break;
  }
  const RespostaEnvioDFe segunda = AcaoNova(acao);
  EXPECT_EQ(segunda.retCod, emission::kRetSucesso) << segunda.retTitulo << " / " << segunda.retMsg;
  if (c.cancelamento) {
    CanceladaUmaVez(chave);
    EXPECT_EQ(segunda.retTitulo, "Nota CANCELADA com sucesso.");
  } else {
    EmitidaUmaVez();
    EXPECT_EQ(segunda.retTitulo, "(ENVIO COM SUCESSO) Cupom Fiscal enviado com sucesso!");
  }
}

INSTANTIATE_TEST_SUITE_P(Falhas, EnvioSATFalha, ::testing::ValuesIn(kCasosFalhaSAT),
                         [](const auto& i) { return std::string(i.param.nome); });

// Two senders on one row: while the first is inside the device call, a second process runs
// the same action; it finds the row taken and the device never hears from it. Then the same
// for the cancellation.
TEST_F(EnvioSATFalhas, DoisRemetentesNaMesmaLinha) {
  for (const char* acao : {"enviar", "cancelar"}) {
    SCOPED_TRACE(acao);
    std::vector<std::string> segundo;
    Emulador.AoEmitir([&](const std::string&) { segundo = SegundoRemetente(acao); });
    const RespostaEnvioDFe r = AcaoNova(acao);
    Emulador.AoEmitir(nullptr);
    EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retTitulo << " / " << r.retMsg;
    ASSERT_EQ(segundo.size(), 5u);
    EXPECT_EQ(segundo[0], "-1");
    EXPECT_NE(segundo[2].find("A nota 100 está sendo enviada por outro processo ("), std::string::npos)
        << segundo[1] << " / " << segundo[2];
    EXPECT_EQ(segundo[3] + " " + segundo[4], "0 0");  // its device issued nothing
    if (std::string(acao) == "enviar")
      EmitidaUmaVez();
    else
      CanceladaUmaVez(Emulador.UltimaChave());
  }
}

// Not a test of its own: the rival sender that DoisRemetentesNaMesmaLinha starts.
TEST(EnvioSATSegundoRemetente, Acao) {
  const std::string banco = EnvSAT(kEnvBanco);
  if (banco.empty()) GTEST_SKIP() << "o segundo remetente de DoisRemetentesNaMesmaLinha";
  ui::TScriptedUi tela;
  ui::SetUi(&tela);
  qvtest::TEmuladorSAT emulador;
  emulador("codigoDeAtivacao", qvtest::kCodigoAtivacaoSATTeste);
  RespostaEnvioDFe r;
  {
    common::TCad cad;
    cad.erp.HostName = EnvSAT("QV_DB_HOST");
    if (!EnvSAT("QV_DB_PORT").empty()) cad.erp.Port = static_cast<unsigned>(std::stoul(EnvSAT("QV_DB_PORT")));
    cad.erp.User = EnvSAT("QV_DB_USER");
    cad.erp.Password = EnvSAT("QV_DB_PASSWORD");
    cad.erp.Database = banco;
    cad.erp.Connect();
    cad._empresa = 1;
    cad._usuario = 3;
    cad.parametros_nota.Open();
    common::TCADNFE cadnfe;
    cadnfe._cod_nota = "100";
    cadnfe.nota.Open();
    for (db::TQuery* q : {&cadnfe.qparametros, &cadnfe.qparametros_nota}) {
      q->ParamByName("empresa").SetAsInteger(1);
      q->Open();
    }
    emission::TComplementosCFeSAT cfe;
    emission::TForm_EnviarDFe f(&cfe);
    f.PastaPrograma = EnvSAT(kEnvPasta);
    f.acao = EnvSAT(kEnvAcao);
    f.Timer1Timer();
    r = f.resposta;
  }
  ui::SetUi(nullptr);
  std::ofstream(EnvSAT(kEnvSaida)) << r.retCod << "\n"
                                   << rtl::StringReplace(r.retTitulo, "\r", " ", rtl::rfReplaceAll) << "\n"
                                   << rtl::StringReplace(r.retMsg, "\r", " ", rtl::rfReplaceAll) << "\n"
                                   << emulador.Vendas() << "\n"
                                   << emulador.Cancelamentos() << "\n";
}

// A sale or cancellation written ahead that never reached the device: the device knows no
// such session, so the sale's stored data go again unchanged (never rebuilt from the rows,
// which changed meanwhile) and the cancellation is settled as unknown and sent anew. The
// NFC-e resend of the monitor leaves the waiting sale alone.
TEST_F(EnvioSATFalhas, SessaoDesconhecidaEnviaDeNovoOQueFoiGravado) {
  Emulador("ignorar", "1");
  RespostaEnvioDFe r = AcaoNova("enviar");
  EXPECT_EQ(r.retCod, emission::kRetFalha);
  EXPECT_EQ(r.retTitulo, "CUPOM FISCAL SEM RESPOSTA DO SAT!");
  EXPECT_EQ(Emulador.Vendas(), 0);
  VendaPendente();
  const std::string gravado = Coluna("nfe_xml");
  {
    db::TQuery q;
    emission::AbreNotasContingencia(q, 1);
    EXPECT_TRUE(q.IsEmpty());
  }
  Sql("update items_nota set quantidade = 3, total = 25.5 where codigo = 601");

  r = AcaoNova("enviar");
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retTitulo << " / " << r.retMsg;
  EmitidaUmaVez();
  const std::vector<std::string> enviados = Enviados();
  ASSERT_EQ(enviados.size(), 2u);
  EXPECT_EQ(enviados[0], gravado);
  EXPECT_EQ(enviados[1], gravado);
  EXPECT_NE(Coluna("nfe_xml").find("<qCom>2.0000</qCom>"), std::string::npos) << Coluna("nfe_xml");

  const std::string chave = Emulador.UltimaChave();
  Emulador("ignorar", "1");
  r = AcaoNova("cancelar");
  EXPECT_EQ(r.retTitulo, "CANCELAMENTO DO CUPOM FISCAL SEM RESPOSTA DO SAT!") << r.retMsg;
  CancelamentoPendente(chave);
  r = AcaoNova("cancelar");
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retTitulo << " / " << r.retMsg;
  CanceladaUmaVez(chave);
  EXPECT_EQ(Valor("select group_concat(concat(pendente, ' ', cstat) order by codigo) from envio_evento"),
            "N 11003,N 7000");
}

// The write-ahead itself refused by the database: the command stops inside the device's
// bracket and the device never gets it, for the sale and for the cancellation.
TEST_F(EnvioSATFalhas, EscritaAntecipadaRecusadaNadaEnvia) {
  Sql("CREATE TRIGGER recusa_venda BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
      " IF NEW.envio_pendente = 'S' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'venda recusada';"
      " END IF; END");
  RespostaEnvioDFe r = AcaoNova("enviar");
  EXPECT_EQ(r.retTitulo, "FALHA AO ENVIAR CUPOM FISCAL!");
  EXPECT_NE(r.retMsg.find("venda recusada"), std::string::npos) << r.retMsg;
  EXPECT_EQ(Emulador.Vendas(), 0);
  EXPECT_EQ(Coluna("concat(tipo, ' ', status, ' ', envio_pendente, ' ', coalesce(nfe_xml, 'nulo'))"),
            "4 A N nulo");
  Sql("DROP TRIGGER recusa_venda");
  Vende();
  if (HasFatalFailure()) return;

  Sql("CREATE TRIGGER recusa_cancelamento BEFORE INSERT ON envio_evento FOR EACH ROW"
      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'cancelamento recusado'");
  r = AcaoNova("cancelar");
  EXPECT_EQ(r.retTitulo, "O Cupom Fiscal NÃO foi cancelado.");
  EXPECT_NE(r.retMsg.find("cancelamento recusado"), std::string::npos) << r.retMsg;
  EXPECT_EQ(Emulador.Cancelamentos(), 0);
  EXPECT_EQ(Coluna("status"), "F");
  EXPECT_EQ(Valor("select count(*) from envio_evento"), "0");
}

// A row that cannot go to the device as it stands stops with its reason, sends nothing and
// keeps what it holds: the mark of another family's document, or the stored data of a sale
// the device does not know that are missing or not a sale. Put back, the sale goes once.
TEST_F(EnvioSATFalhas, LinhaQueNaoPodeIrAoSATParaComOMotivo) {
  Emulador("ignorar", "1");
  AcaoNova("enviar");
  const std::string gravado = Coluna("nfe_xml");
  struct TCaso {
    const char* nome;
    const char* sql;
    const char* motivo;
  } const casos[] = {
      {"NFC-e à espera da SEFAZ",
       "update nota set sat_sessao = null, chave_nfe = '35240112345678000195650010000000011000000017'",
       "A nota 100 tem um documento enviado sem resposta registrada que não é uma venda do SAT"},
      {"dados truncados", "update nota set nfe_xml = left(nfe_xml, 200)",
       "XML armazenado da nota 100 inválido: "},
      {"dados que não são venda", "update nota set nfe_xml = '<CFeCanc><infCFe/></CFeCanc>'",
       "XML armazenado da nota 100 inválido: o documento não é uma venda do SAT (<CFe>)"},
      {"dados apagados", "update nota set nfe_xml = null", "XML armazenado da nota 100 ausente"},
  };
  const std::string sessao = Coluna("sat_sessao");
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    Sql(std::string(c.sql) + " where codigo = 100");
    const std::string antes = Coluna("concat_ws('|', envio_pendente, sat_sessao, chave_nfe, nfe_xml)");
    const RespostaEnvioDFe r = AcaoNova("enviar");
    EXPECT_EQ(r.retCod, emission::kRetFalha);
    EXPECT_NE(r.retMsg.find(c.motivo), std::string::npos) << r.retMsg;
    EXPECT_EQ(Emulador.Vendas(), 0);
    EXPECT_EQ(Coluna("concat_ws('|', envio_pendente, sat_sessao, chave_nfe, nfe_xml)"), antes);
    EXPECT_EQ(Coluna("coalesce(envio_dono, 'livre')"), "livre");
    // Put back as the sale left it.
    db::TQuery q(&Conn());
    q.SetSQL("update nota set sat_sessao = :s, chave_nfe = null, nfe_xml = :x where codigo = 100");
    q.ParamByName("s").SetAsString(sessao);
    q.ParamByName("x").SetAsString(gravado);
    q.ExecSQL();
  }
  const RespostaEnvioDFe r = AcaoNova("enviar");
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retTitulo << " / " << r.retMsg;
  EmitidaUmaVez();
}

// A sale the device refused undoes what was written ahead: the row is the point-of-sale note
// it was, with one more attempt. A refusal whose answer was lost is found by the session's
// query and recorded the same way; then a new sale goes, issued once.
TEST_F(EnvioSATFalhas, RecusaDesfazAEscritaAntecipada) {
  const auto recusada = [&](const std::string& tentativas) {
    EXPECT_EQ(Coluna("concat(tipo, ' ', status, ' ', envio_pendente, ' ', erro_envio, ' ', tentativas_envio)"),
              "4 A N S " + tentativas);
    EXPECT_EQ(Coluna("concat(coalesce(sat_sessao, 'nula'), ' ', coalesce(nfe_xml, 'nulo'))"), "nula nulo");
  };
  Emulador("falhar", "1");
  RespostaEnvioDFe r = AcaoNova("enviar");
  EXPECT_EQ(r.retTitulo, "(PROBLEMAS NO ENVIO DE NOTA) Erro no envio do cupom fiscal eletrônico!");
  EXPECT_NE(r.retMsg.find("Cód. SAT:   6010"), std::string::npos) << r.retMsg;
  recusada("1");

  Emulador("falhar", "1");
  Emulador("perder", "1");
  r = AcaoNova("enviar");
  EXPECT_EQ(r.retTitulo, "CUPOM FISCAL SEM RESPOSTA DO SAT!") << r.retMsg;
  VendaPendente();
  r = AcaoNova("enviar");
  EXPECT_NE(r.retMsg.find("Cód. SAT:   6010"), std::string::npos) << r.retTitulo << " / " << r.retMsg;
  recusada("3");  // each action that did not end with the sale recorded
  EXPECT_EQ(Emulador.Vendas(), 0);

  r = AcaoNova("enviar");
  EXPECT_EQ(r.retCod, emission::kRetSucesso) << r.retTitulo << " / " << r.retMsg;
  EmitidaUmaVez();
}

}  // namespace
