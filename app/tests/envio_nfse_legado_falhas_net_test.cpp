// Faults injected around a service note's lote and its cancellation on the older NFS-e
// component, against a local municipality and the real database: the municipality's answer
// lost, the row's write refused, the database link killed and the sending process killed
// between the municipality's work and the write, and two senders racing on one row; then a
// stored RPS broken, an RPS the municipality never got, one it holds already, and a refusal.
// Every case must end with one NFS-e issued at the municipality (cancelled, for the
// cancellation), and note 300 holding its number, verification code and XML, mark off and
// claim released. The monitor's asynchronous NFS-e duty is the next cycle; the program itself
// (quorvantix-monitor --headless --once) is the fresh start and the rival sender.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/nfse_assincrono.h"
#include "app/tela_quorvantix.h"
#include "app/tests/programa_teste.h"
#include "common/dados_nfe.h"
#include "common/settings.h"
#include "common/tests/cad_db_fixture.h"
#include "emission/servico/enviar_nota_servico.h"
#include "emission/servico/tests/nota_servico_teste.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/ws/nfse_web_services.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "tests/peers/nfse_legado_peer.h"
#include "tests/peers/peers.h"
#include "tests/support/conexoes_teste.h"
#include "tests/support/test_support.h"

namespace {

// Note 300 of company 1 (nota_servico_teste.h) on the municipality's peer (the national
// model 2.02 through the older component); the program folder with its ERP.INI and the
// settings' CA for the municipality's TLS.
class EnvioNFSeLegadoFalhas : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    cadnfe_ = std::make_unique<common::TCADNFE>();
    Cad()._empresa = 1;
    Cad()._usuario = 3;
    peer_ = std::make_unique<qvtest::TNFSeLegadoPeer>();
    municipio_ = dir_.File("municipio");
    rtl::ForceDirectories(municipio_);
    qvtest::WriteFile(municipio_ + "/Cidades.ini",
                      "[5208707]\nNome=Goiania\nUF=GO\nProvedor=Desenvolve\nNomeURL_H=" +
                          peer_->HostPorta() + "\n");
    qvtest::WriteFile(municipio_ + "/Desenvolve.ini",
                      qvtest::ReadFile(qvtest::FixturePath("nfse_legacy/ws/Desenvolve.ini")));
    pasta_ = dir_.Path() + "/programa/";
    rtl::ForceDirectories(pasta_);
    qvtest::WriteFile(pasta_ + "ERP.INI",
                      "[WebServiceServico]\nAmbiente=Teste\n[GeralServico]\nTimeOut=5000\n");
    configuracao_ = dir_.File("monitor.conf");
    qvtest::WriteFile(configuracao_, "[sefaz]\nca_arquivo=" + qvtest::PkiFile("ca.pem") + "\n");
    ::chmod(configuracao_.c_str(), 0600);
    common::Settings().Load(configuracao_);

    qvtest::InsereNotaServico300(Conn(), municipio_);
    // The company issues through this dialog's road.
    Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'N', 1)");
    // The lote numbers start above the first: "0" would go as "1", and so would "1".
    Sql("update parametros set loteservico = 5");
  }
  void TearDown() override {
    if (peer_) {
      peer_->AoEmitir(nullptr);
      peer_->AoCancelar(nullptr);
    }
    if (qvtest::TTestDatabase::Configured() && contas_) qvtest::ApagaContasPrograma(Conn());
    form_.reset();
    cadnfe_.reset();
    peer_.reset();
    TCadDbTest::TearDown();
  }

  void Metodo(int metodo) {
    Sql("update parametros_nota set metodo_envio = " + std::to_string(metodo));
  }

  // The dialog unshown on note 300, configured, its waits recorded instead of slept.
  std::unique_ptr<emission::TForm_EnviarNotaServico> Dialogo() {
    auto f = qvtest::DialogoNota300(*cadnfe_, pasta_, log_);
    f->Espera = [](int) {};
    SemPausas(f->RUViNFSe1());
    return f;
  }
  static void SemPausas(nfse_legacy::TRUViNFSe& c) {
    c.WebServices().SetPausa([](uint32_t) {});
  }

  emission::TRespostaNotaServico Envia() {
    auto f = Dialogo();
    f->EnviarLoteRPS();
    return {f->retCod, f->retTitulo, f->retMsg};
  }
  bool Cancela() {
    auto f = Dialogo();
    return f->CancelarNFSe("1");
  }

  // The monitor's NFS-e duty of the next cycle, in this process, on a fresh link.
  void Ciclo() {
    Cad().erp.Disconnect();
    Cad().erp.Connect();
    if (!form_) form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    form_->parametros.Close();
    form_->parametros.Open();
    monitor::VerificarNFSeAssincrono(
        *form_,
        [this](int codigo) {
          return emission::ConsultaNotaServicoPendente(
              codigo, pasta_, SemPausas, [this](const std::string& l) { log_ += l + "\n"; });
        },
        [](uint32_t) {});
  }
  std::string Log() const { return log_ + (form_ ? form_->MemoDados.Lines().Text() : ""); }

  std::string Linha(const std::string& colunas) {
    return Valor("select concat_ws(' | ', " + colunas + ") from nota where codigo = 300");
  }

  // The end of every lote case: one NFS-e at the municipality, and the row holding its
  // number, code and XML with the order, receivable and schedule pointing at it.
  void EmitidaUmaVez(const std::string& contexto, bool comProtocolo = true) {
    SCOPED_TRACE(contexto);
    const auto emitidas = peer_->Emitidas();
    ASSERT_EQ(emitidas.size(), 1u);
    const qvtest::TNFSeLegadoPeer::TNFSe& e = emitidas[0];
    EXPECT_EQ(e.rps + "/" + e.serie, "12/A");
    EXPECT_EQ(Linha("status, nfe_codstatus, envio_pendente, coalesce(envio_dono, 'livre'), numero,"
                    " chave_nfe, nota"),
              "F | 100 | N | livre | " + e.numero + " | " + e.codigoVerificacao + " | 12");
    EXPECT_EQ(Linha("nfe_protocolo"), comProtocolo ? e.protocolo : "");
    EXPECT_EQ(Linha("nfe_xml"), e.compNfse);
    EXPECT_EQ(Valor("select numnotaservico from pedido where codigo = 700"), e.numero);
    EXPECT_EQ(Valor("select nota_servico from ct_receber where codigo = 800"), e.numero);
    EXPECT_EQ(Valor("select nota from agenda where codigo = 900"), e.numero);
  }

  // What a sender leaves when its answer did not reach the row: the lote and the exact RPS
  // that went out, mark on.
  void PendenteComOLote(const std::string& lote = "5") {
    EXPECT_EQ(Linha("status, envio_pendente, nota, loterps, nfe_recibo"),
              "A | S | 12 | " + lote + " | " + lote);
    const auto pedidos = peer_->Pedidos();
    std::string rps;
    for (const auto& p : pedidos)
      if (p.operacao.rfind("RecepcionarLoteRps", 0) == 0) rps = p.mensagem;
    const std::string xml = Linha("nfe_xml");
    const size_t a = xml.find("<SignatureValue>");
    ASSERT_NE(a, std::string::npos) << xml;
    EXPECT_NE(rps.find(xml.substr(a, xml.find("</SignatureValue>") - a)), std::string::npos);
  }

  // The end of every cancellation case.
  void CanceladaUmaVez(const std::string& contexto) {
    SCOPED_TRACE(contexto);
    const auto emitidas = peer_->Emitidas();
    ASSERT_EQ(emitidas.size(), 1u);
    EXPECT_TRUE(emitidas[0].cancelada);
    EXPECT_EQ(peer_->Pedidos("CancelarNfse"), 1);
    EXPECT_EQ(Linha("status, nfe_codstatus, envio_pendente, coalesce(envio_dono, 'livre'),"
                    " nfe_protocolocan"),
              "C | 101 | N | livre | 1");
    // The answer as received, or the NFS-e with its cancellation when the query settled it.
    EXPECT_NE(Linha("nfe_xml_cancelamento").find("<NfseCancelamento><Confirmacao><Pedido>"),
              std::string::npos);
    EXPECT_EQ(Valor("select concat_ws(' | ', count(*), min(pendente), min(cstat), min(tabela),"
                    " min(chave)) from envio_evento where registro = 300"),
              "1 | N | 101 | nota | " + emitidas[0].numero);
  }
  // Note 300 issued, nothing else in flight.
  void Emitida() {
    ASSERT_EQ(Envia().retCod, 0) << log_;
    ASSERT_EQ(Linha("status"), "F");
  }

  // The municipality's address made one where nothing listens; the settings it had.
  std::string MunicipioFora() {
    const std::string cidades = qvtest::ReadFile(municipio_ + "/Cidades.ini");
    qvtest::TNFSeLegadoPeer fora;
    qvtest::WriteFile(municipio_ + "/Cidades.ini",
                      "[5208707]\nNome=Goiania\nUF=GO\nProvedor=Desenvolve\nNomeURL_H=" +
                          fora.HostPorta() + "\n");
    return cidades;
  }

  // --- Other processes ---

  // `acao` in a child of this process on a session of its own (the parent's is closed
  // across the fork and opened again), ended without this process's exit handlers.
  pid_t Filho(const std::function<void()>& acao) {
    Cad().erp.Disconnect();
    const pid_t pid = ::fork();
    if (pid == 0) {
      try {
        Cad().erp.Connect();
        acao();
      } catch (...) {
      }
      ::_exit(0);
    }
    Cad().erp.Connect();
    return pid;
  }

  // The program ready to run (programa_teste.h), with the NFS-e duty on in its ERP.INI.
  void PreparaPrograma(int reservaSegundos) {
    contas_ = true;
    trabalho_ = dir_.File("trabalho");
    qvtest::PreparaPrograma(Conn(), Db().Name(), QV_MONITOR_EXE, pasta_, trabalho_, configuracao_,
                            "senha-nfse", reservaSegundos);
    rtl::TMemIniFile ini(trabalho_ + "/ERP.INI");
    ini.WriteString("MONITOR", "MONITORAR", "1");
    ini.WriteString("MONITOR", "NFSE", "1");
    ini.UpdateFile();
  }
  // One run of the program: start-up and one main cycle.
  pid_t Programa(const std::string& saida) {
    return qvtest::IniciaPrograma(pasta_ + "quorvantix-monitor", trabalho_, configuracao_,
                                  dir_.File(saida), {"--headless", "--once"});
  }
  std::string Saida(const std::string& saida) { return qvtest::ReadFile(dir_.File(saida)); }
  // Until the claim left by a killed process runs out by the database's clock.
  void EsperaReservaVencer(int segundos) {
    qvtest::EsperaReservaVencer(Conn(), "nota", "codigo = 300", segundos);
  }

  qvtest::TTempDir dir_;
  std::unique_ptr<common::TCADNFE> cadnfe_;
  std::unique_ptr<qvtest::TNFSeLegadoPeer> peer_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  std::string municipio_, pasta_, trabalho_, configuracao_;
  std::string log_;
  bool contas_ = false;
};

// --- The lote ------------------------------------------------------------------------------

// The answer to the lote lost after the municipality issued it, by either send method: the
// row keeps the lote and RPS that went out, and the next cycle's query records the NFS-e.
class EnvioNFSeLegadoPorMetodo : public EnvioNFSeLegadoFalhas,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(EnvioNFSeLegadoPorMetodo, RespostaDoLotePerdida) {
  const std::string operacao =
      GetParam() == 1 ? "RecepcionarLoteRps" : "RecepcionarLoteRpsSincrono";
  Metodo(GetParam());
  peer_->DerrubarProximaResposta(operacao);
  const auto r = Envia();
  EXPECT_EQ(r.retCod, -1);
  EXPECT_NE(r.retMsg.find("Lote 5 da nota 300 enviado sem resposta da prefeitura"),
            std::string::npos)
      << r.retMsg;
  PendenteComOLote();
  Ciclo();
  EmitidaUmaVez(Log(), false);
  EXPECT_EQ(peer_->Pedidos(operacao), 1);
  EXPECT_EQ(Valor("select concat_ws(' | ', loteservico, numnota2) from parametros"), "6 | 13");
}

INSTANTIATE_TEST_SUITE_P(Metodos, EnvioNFSeLegadoPorMetodo, ::testing::Values(1, 0),
                         [](const auto& i) {
                           return std::string(i.param == 1 ? "Assincrono" : "Sincrono");
                         });

// The dialog's write of the NFS-e is refused: no success is told, the row keeps what went
// out, and the next cycle records what the municipality holds.
TEST_F(EnvioNFSeLegadoFalhas, GravacaoDaNFSeRecusada) {
  Sql("CREATE TRIGGER recusa_nfse BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
      " IF NEW.nfe_codstatus = 100 THEN"
      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste';"
      " END IF; END");
  const auto r = Envia();
  EXPECT_EQ(r.retCod, -1);
  EXPECT_NE(r.retMsg.find("gravação recusada pelo teste"), std::string::npos) << r.retMsg;
  EXPECT_EQ(log_.find("autorizada: NFS-e"), std::string::npos) << log_;
  PendenteComOLote();
  EXPECT_EQ(Linha("nfe_protocolo"), "");  // the receipt's write went with it

  Sql("DROP TRIGGER recusa_nfse");
  Ciclo();
  EmitidaUmaVez(Log(), false);
  EXPECT_EQ(peer_->Pedidos("RecepcionarLoteRps"), 1);
}

// The database link dies while the municipality issues the NFS-e.
TEST_F(EnvioNFSeLegadoFalhas, ConexaoDerrubadaEntreEnvioEGravacao) {
  peer_->AoEmitir([this](const std::string&) { qvtest::DerrubaConexoes(Conn()); });
  EXPECT_EQ(Envia().retCod, -1);
  peer_->AoEmitir(nullptr);
  PendenteComOLote();
  Ciclo();
  EmitidaUmaVez(Log(), false);
  EXPECT_EQ(peer_->Pedidos("RecepcionarLoteRps"), 1);
}

// The sender is killed while the municipality issues the NFS-e; a fresh start of the program
// takes the row over once the dead claim runs out, and its one cycle records the NFS-e.
TEST_F(EnvioNFSeLegadoFalhas, ProcessoMortoEntreEnvioEGravacao) {
  PreparaPrograma(1);
  pid_t filho = 0;
  peer_->AoEmitir([&filho](const std::string&) { ::kill(filho, SIGKILL); });
  filho = Filho([this] { Envia(); });
  EXPECT_EQ(qvtest::EsperaPrograma(filho), -SIGKILL);
  peer_->AoEmitir(nullptr);
  PendenteComOLote();
  EXPECT_NE(Linha("coalesce(envio_dono, 'livre')"), "livre");

  EsperaReservaVencer(1);
  const int rc = qvtest::EsperaPrograma(Programa("nova.log"));
  const std::string log = Saida("nova.log");
  EXPECT_EQ(rc, 0) << log;
  EXPECT_NE(log.find("Enviando nota de serviço nº: 12 Código:300"), std::string::npos) << log;
  EmitidaUmaVez(log, false);
  EXPECT_EQ(peer_->Pedidos("RecepcionarLoteRps"), 1) << log;
}

// While the dialog's lote is at the municipality, the program's cycle finds the row taken
// and sends nothing.
TEST_F(EnvioNFSeLegadoFalhas, DoisEnviosNaMesmaLinha) {
  PreparaPrograma(600);
  int rcSegundo = -1;
  peer_->AoEmitir([&](const std::string&) {
    // The peer answers nobody meanwhile: a second send would hang until the limit.
    rcSegundo = qvtest::EsperaPrograma(Programa("segundo.log"));
  });
  const auto r = Envia();
  peer_->AoEmitir(nullptr);
  const std::string segundo = Saida("segundo.log");
  EXPECT_EQ(r.retCod, 0) << r.retMsg;
  EXPECT_EQ(rcSegundo, 0) << segundo;
  EXPECT_NE(segundo.find("Nota de serviço 300 está sendo enviada por outro processo"),
            std::string::npos)
      << segundo;
  EmitidaUmaVez(segundo);
  EXPECT_EQ(peer_->Pedidos("RecepcionarLoteRps"), 1);
}

// A stored RPS that no longer loads stops the row: nothing is built or sent under another
// lote or RPS; put back, the query records the NFS-e the municipality issued.
TEST_F(EnvioNFSeLegadoFalhas, RpsArmazenadoTruncado) {
  peer_->DerrubarProximaResposta("RecepcionarLoteRps");
  Envia();
  const std::string rps = Linha("nfe_xml");
  for (const std::string& quebrado : {rps.substr(0, rps.size() / 2), std::string()}) {
    db::TQuery q(&Conn());
    q.SetSQL("update nota set nfe_xml = :xml where codigo = 300");
    q.ParamByName("xml").SetAsString(quebrado);
    q.ExecSQL();
    log_.clear();
    Ciclo();
    EXPECT_NE(Log().find(quebrado.empty() ? "XML armazenado da nota de serviço 300 ausente: o RPS"
                                            " 12 foi enviado no lote 5 sem resposta registrada."
                                          : "XML armazenado da nota de serviço 300 inválido: o "
                                            "RPS não pôde ser lido"),
              std::string::npos)
        << Log();
    EXPECT_EQ(Linha("status, envio_pendente, nota, loterps"), "A | S | 12 | 5");
  }
  EXPECT_EQ(peer_->Pedidos("ConsultarNfsePorRps"), 0);
  db::TQuery q(&Conn());
  q.SetSQL("update nota set nfe_xml = :xml where codigo = 300");
  q.ParamByName("xml").SetAsString(rps);
  q.ExecSQL();
  Ciclo();
  EmitidaUmaVez(Log(), false);
  EXPECT_EQ(peer_->Pedidos("RecepcionarLoteRps"), 1);
}

// The lote never reached the municipality (nothing listened): the query by RPS finds
// nothing, and the stored RPS goes again as it was signed, under its lote and number.
TEST_F(EnvioNFSeLegadoFalhas, RpsQueAPrefeituraNaoRecebeuVaiDeNovo) {
  const std::string cidades = MunicipioFora();
  EXPECT_EQ(Envia().retCod, -1);
  EXPECT_EQ(Linha("status, envio_pendente, nota, loterps, nfe_recibo"), "A | S | 12 | 5 | 5");
  const std::string rps = Linha("nfe_xml");
  qvtest::WriteFile(municipio_ + "/Cidades.ini", cidades);

  Ciclo();
  EmitidaUmaVez(Log());
  EXPECT_NE(Log().find("RPS 12 da nota de serviço 300 desconhecido na prefeitura: enviado de "
                       "novo no lote 5."),
            std::string::npos)
      << Log();
  const auto emitida = peer_->Emitidas().at(0);
  EXPECT_EQ(emitida.lote, "5");
  const size_t a = rps.find("<SignatureValue>");
  EXPECT_NE(emitida.rpsRecebido.find(rps.substr(a, rps.find("</SignatureValue>") - a)),
            std::string::npos);
  EXPECT_EQ(Valor("select loteservico from parametros where empresa = 1"), "6");
}

// A row written before the send journal went out without its mark: sent again under a new
// lote, the municipality answers "RPS já informado", and the query records the NFS-e it has.
TEST_F(EnvioNFSeLegadoFalhas, RpsJaInformadoSeResolvePelaConsulta) {
  peer_->DerrubarProximaResposta("RecepcionarLoteRps");
  Envia();
  Sql("update nota set envio_pendente = 'N' where codigo = 300");
  EXPECT_EQ(Envia().retCod, 0) << log_;
  EmitidaUmaVez(log_, false);
  EXPECT_EQ(peer_->Recebido("12/A/1"), 2);
  EXPECT_NE(log_.find("RPS 12 da nota 300 já informado na prefeitura: consultando."),
            std::string::npos)
      << log_;
}

// A refusal of the RPS: the municipality holds nothing, so the row is as before with the
// reasons, and the next attempt goes with the same RPS number under the next lote.
TEST_F(EnvioNFSeLegadoFalhas, RpsRecusadoVoltaAoQueEra) {
  peer_->RecusarProximoRps("E160", "Inscrição municipal do prestador inválida.");
  const auto r = Envia();
  EXPECT_EQ(r.retCod, -1);
  // The component reads the municipality's texts without accents.
  EXPECT_NE(r.retMsg.find("Lote 5 recusado: E160 - Inscricao municipal do prestador invalida."),
            std::string::npos)
      << r.retMsg;
  EXPECT_EQ(
      Linha("status, envio_pendente, nota, coalesce(nfe_recibo, 'sem recibo'),"
            " coalesce(nfe_xml, 'sem xml'), nfe_motivo"),
      "A | N | 12 | sem recibo | sem xml | E160 - Inscricao municipal do prestador invalida.");
  EXPECT_TRUE(peer_->Emitidas().empty());
  Ciclo();
  EXPECT_EQ(peer_->Pedidos().size(), 2u);  // the lote and its query; the cycle asked nothing

  EXPECT_EQ(Envia().retCod, 0);
  EmitidaUmaVez(log_);
  EXPECT_EQ(peer_->Emitidas()[0].lote, "6");
}

// --- The cancellation ----------------------------------------------------------------------

// The cancellation's answer lost: the event stays pending, and a second cancellation is
// settled by the query before anything goes; so is the monitor's next cycle.
TEST_F(EnvioNFSeLegadoFalhas, RespostaDoCancelamentoPerdida) {
  Emitida();
  if (HasFatalFailure()) return;
  peer_->DerrubarProximaResposta("CancelarNfse");
  EXPECT_FALSE(Cancela());
  EXPECT_EQ(Valor("select concat_ws(' | ', pendente, tipo, left(xml, 15)) from envio_evento"
                  " where registro = 300"),
            "S | CancNFSe | <CancelarNfseEn");
  EXPECT_EQ(Linha("status"), "F");
  EXPECT_TRUE(Cancela()) << log_;
  CanceladaUmaVez(log_);
}

// A cancellation that never reached the municipality: the query finds the NFS-e not
// cancelled, the event is settled so, and the next cancellation goes.
TEST_F(EnvioNFSeLegadoFalhas, CancelamentoQueNaoChegouVaiDeNovo) {
  Emitida();
  if (HasFatalFailure()) return;
  const std::string cidades = MunicipioFora();
  EXPECT_FALSE(Cancela());
  EXPECT_EQ(Valor("select pendente from envio_evento where registro = 300"), "S");
  qvtest::WriteFile(municipio_ + "/Cidades.ini", cidades);
  Ciclo();
  EXPECT_EQ(Valor("select concat_ws(' | ', pendente, motivo) from envio_evento"
                  " where registro = 300"),
            "N | NFS-e não cancelada na prefeitura");
  EXPECT_EQ(Linha("status, envio_pendente"), "F | N");
  EXPECT_EQ(peer_->Pedidos("CancelarNfse"), 0);
  EXPECT_TRUE(Cancela()) << log_;
  CanceladaUmaVez(log_);
}

TEST_F(EnvioNFSeLegadoFalhas, GravacaoDoCancelamentoRecusada) {
  Emitida();
  if (HasFatalFailure()) return;
  Sql("CREATE TRIGGER recusa_cancelamento BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
      " IF NEW.status = 'C' THEN"
      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste';"
      " END IF; END");
  EXPECT_FALSE(Cancela());
  EXPECT_NE(log_.find("ERRO: gravação recusada pelo teste"), std::string::npos) << log_;
  EXPECT_EQ(Valor("select pendente from envio_evento where registro = 300"), "S");
  Sql("DROP TRIGGER recusa_cancelamento");
  Ciclo();
  CanceladaUmaVez(Log());
}

TEST_F(EnvioNFSeLegadoFalhas, ConexaoDerrubadaNoCancelamento) {
  Emitida();
  if (HasFatalFailure()) return;
  peer_->AoCancelar([this](const std::string&) { qvtest::DerrubaConexoes(Conn()); });
  EXPECT_FALSE(Cancela());
  peer_->AoCancelar(nullptr);
  EXPECT_EQ(Valor("select pendente from envio_evento where registro = 300"), "S");
  Ciclo();
  CanceladaUmaVez(Log());
}

TEST_F(EnvioNFSeLegadoFalhas, ProcessoMortoNoCancelamento) {
  Emitida();
  if (HasFatalFailure()) return;
  PreparaPrograma(1);
  pid_t filho = 0;
  peer_->AoCancelar([&filho](const std::string&) { ::kill(filho, SIGKILL); });
  filho = Filho([this] { Cancela(); });
  EXPECT_EQ(qvtest::EsperaPrograma(filho), -SIGKILL);
  peer_->AoCancelar(nullptr);
  EXPECT_EQ(Valor("select pendente from envio_evento where registro = 300"), "S");

  EsperaReservaVencer(1);
  const int rc = qvtest::EsperaPrograma(Programa("nova.log"));
  const std::string log = Saida("nova.log");
  EXPECT_EQ(rc, 0) << log;
  CanceladaUmaVez(log);
}

TEST_F(EnvioNFSeLegadoFalhas, DoisCancelamentosNaMesmaLinha) {
  Emitida();
  if (HasFatalFailure()) return;
  PreparaPrograma(600);
  int rcSegundo = -1;
  peer_->AoCancelar(
      [&](const std::string&) { rcSegundo = qvtest::EsperaPrograma(Programa("segundo.log")); });
  EXPECT_TRUE(Cancela()) << log_;
  peer_->AoCancelar(nullptr);
  const std::string segundo = Saida("segundo.log");
  EXPECT_EQ(rcSegundo, 0) << segundo;
  EXPECT_NE(segundo.find("Nota de serviço 300 está sendo enviada por outro processo"),
            std::string::npos)
      << segundo;
  CanceladaUmaVez(segundo);
}

}  // namespace
