// Faults injected around a GNRE guide's send, against the local GNRE portal and the real
// database, at each of the batch's two answers (the reception's receipt, the result): the
// reply lost after the portal recorded the request, the row's write refused, the database
// link killed and the sending process killed between the portal's answer and the write,
// and two senders racing on one row. The portal has no query by guide: once the receipt is
// in the row every case must end with the guide issued exactly once at the portal and its
// row "E" with that receipt, its identifier and the exact batch the portal received; before
// that, the row stops with its batch and mark, and nothing is sent again. The program
// itself (quorvantix-monitor --headless --acao "GNRE - Disparar GNRE") plays the second
// process where one is needed.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tarefas_transporte.h"
#include "app/tarefas_transporte_gnre.h"
#include "app/tela_quorvantix.h"
#include "app/tests/programa_teste.h"
#include "app/tests/transporte_teste.h"
#include "common/settings.h"
#include "common/tests/cad_db_fixture.h"
#include "fiscal/core/dfe_configuracoes.h"
#include "fiscal/gnre/gnre.h"
#include "fiscal/gnre/gnre_configuracoes.h"
#include "fiscal/gnre/ws/gnre_web_services.h"
#include "platform/db/query.h"
#include "platform/rtl/files.h"
#include "tests/peers/gnre_peer.h"
#include "tests/peers/peers.h"
#include "tests/support/conexoes_teste.h"
#include "tests/support/test_support.h"

namespace {

using monitor::transporte::ClassificaGNRE;
using monitor::transporte::NadaEnviadoGNRE;
using monitor::transporte::TDesfechoGNRE;
using monitor::transporte::TEtapaGNRE;

TEST(ClassificaGNRE, CadaRespostaDoPortalTemSeuDesfecho) {
  const struct {
    TEtapaGNRE etapa;
    int codigo;
    const char* recibo;
    TDesfechoGNRE esperado;
  } casos[] = {
      {TEtapaGNRE::Recepcao, 100, "1234567890", TDesfechoGNRE::Recebido},
      {TEtapaGNRE::Recepcao, 100, " ", TDesfechoGNRE::SemRecibo},
      {TEtapaGNRE::Recepcao, 0, "", TDesfechoGNRE::SemRecibo},  // no status read
      {TEtapaGNRE::Recepcao, 102, "", TDesfechoGNRE::Recusado},
      {TEtapaGNRE::Recepcao, 402, "1234567890", TDesfechoGNRE::Recusado},
      {TEtapaGNRE::Resultado, 402, "", TDesfechoGNRE::Emitida},
      {TEtapaGNRE::Resultado, 401, "", TDesfechoGNRE::EmProcessamento},
      {TEtapaGNRE::Resultado, 0, "", TDesfechoGNRE::EmProcessamento},
      {TEtapaGNRE::Resultado, 403, "", TDesfechoGNRE::Recusado},
      {TEtapaGNRE::Resultado, 100, "", TDesfechoGNRE::Recusado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.etapa)) + " " + std::to_string(c.codigo));
    EXPECT_EQ(ClassificaGNRE(c.etapa, c.codigo, c.recibo), c.esperado);
  }
  // Only a failure before the request left proves that nothing reached the portal.
  for (const int codigo : {12007, 12029, 12045, 12157, 12175, 12186})
    EXPECT_TRUE(NadaEnviadoGNRE(codigo)) << codigo;
  for (const int codigo : {0, 12002, 12030, 12031}) EXPECT_FALSE(NadaEnviadoGNRE(codigo)) << codigo;
}

// Company 1 with the test certificate, guide 7 (PR, revenue 100099) to send, the portal on
// loopback issuing one receipt per batch, and the program folder as a deployment has it:
// ERP.INI, the GNRE services file and schemas, and the settings' CA.
class EnvioGnreFalhas : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    qvtest::InsereEmpresaTransporte(Conn());
    Guia(7);

    qvtest::TGnrePeerOptions opcoes;
    opcoes.ReciboPorLote = true;
    peer_ = std::make_unique<qvtest::TGnrePeer>(opcoes);
    pasta_ = dir_.Path() + "/programa/";
    rtl::ForceDirectories(pasta_ + "Schemas/GNRE");
    namespace fs = std::filesystem;
    for (const auto& xsd : fs::directory_iterator(qvtest::SchemasDir() + "/gnre/2.00"))
      fs::copy_file(xsd.path(), pasta_ + "Schemas/GNRE/" + xsd.path().filename().string());
    qvtest::WriteFile(pasta_ + "ERP.INI", "[WebService]\nAmbiente=1\n");
    qvtest::WriteFile(pasta_ + "RUViGNREServicos.ini", peer_->ServicosIni());
    configuracao_ = dir_.File("monitor.conf");
    qvtest::WriteFile(configuracao_, "[sefaz]\nca_arquivo=" + qvtest::PkiFile("ca.pem") + "\n");
    ::chmod(configuracao_.c_str(), 0600);
    common::Settings().Load(configuracao_);

    form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
    auto tarefas = std::make_unique<monitor::TTarefasTransporte>();
    tarefas->PastaPrograma = pasta_;
    // A second sender's start-up may hold the portal's answer longer than the fixed 5 s.
    tarefas->AposConfigurarGNRE = [](gnre::TRUViGNRE& g) {
      g.Configuracoes().WebServices().SetTimeOut(60000);
      g.WebServices().Retorno().SetDormir([](uint32_t) {});
    };
    form_->SetTarefas(std::move(tarefas));
    form_->ckGnre.SetChecked(true);
    form_->Timer.SetEnabled(true);
  }
  void TearDown() override {
    if (peer_) peer_->SetBeforeReply(nullptr);
    if (qvtest::TTestDatabase::Configured() && contas_) qvtest::ApagaContasPrograma(Conn());
    form_.reset();
    peer_.reset();
    TCadDbTest::TearDown();
  }

  void Guia(int codigo) {
    Sql("insert into gnre (codigo, empresa, status, uf_favorecida, receita, doc_origem,"
        " tipo_identificacao_emitente, doc_emitente, ie_emitente, razao_emitente,"
        " endereco_emitente, municipio_emitente, uf_emitente, cep_emitente, referencia_mes,"
        " referencia_ano, valor_principal, valor_total, data_vencimento) values (" +
        std::to_string(codigo) + ", 1, 'A', 'PR', '100099', '12345', 1, '12.345.678/0001-95',"
        " '110042490114', 'TRANSPORTES TESTE', 'PRACA DA SE 100', '50308', 'SP', '01001-000',"
        " 3, 2026, 150.25, 150.25, '2026-12-30')");
  }

  // One transport tick of the window (it reconnects the database first).
  void Tick() { form_->Evento([this] { form_->TimerTransporteTimer(); }); }
  std::string Log() const { return form_->MemoDados.Lines().Text(); }

  int Pedidos(const std::string& servico) const {
    int n = 0;
    for (const qvtest::TGnreRequest& r : peer_->Requests()) n += r.Service == servico;
    return n;
  }

  std::string Linha(const std::string& colunas, int codigo = 7) {
    return Valor("select concat_ws(' | ', " + colunas + ") from gnre where codigo = " +
                 std::to_string(codigo));
  }

  // The end of a case whose receipt reached the row: one guide issued, and the row holding
  // its receipt, identifier and batch, mark off, claim released.
  void EmitidaUmaVez(const std::string& contexto, int codigo = 7) {
    SCOPED_TRACE(contexto);
    const std::string identificador = "00000" + std::to_string(codigo);
    int vezes = 0;
    qvtest::TGnreGuide emitida;
    for (const qvtest::TGnreGuide& g : peer_->Issued())
      if (g.Identificador == identificador) {
        ++vezes;
        emitida = g;
      }
    ASSERT_EQ(vezes, 1);
    EXPECT_EQ(Linha("status, envio_pendente, id_guia, numero_recibo, coalesce(envio_dono, 'livre')",
                    codigo),
              "E | N | PR100099" + std::to_string(codigo) + " | " + emitida.Recibo + " | livre");
    // Told once, after the row held it (the query duty rewrites the reason afterwards).
    const std::string sucesso = "] GNRE " + std::to_string(codigo) + " enviada com sucesso";
    const std::size_t primeiro = contexto.find(sucesso);
    EXPECT_NE(primeiro, std::string::npos);
    EXPECT_EQ(contexto.find(sucesso, primeiro + 1), std::string::npos);
    EXPECT_EQ(Linha("xml_enviado", codigo), emitida.Lote);
  }

  // The end of a case whose batch went out without its receipt reaching the row: one guide
  // issued, the row stopped with its identifier, batch and mark, and nothing sent again.
  void ParadaSemRecibo(const std::string& contexto) {
    SCOPED_TRACE(contexto);
    const auto emitidas = peer_->Issued();
    ASSERT_EQ(emitidas.size(), 1u);
    EXPECT_EQ(Pedidos("GnreLoteRecepcao"), 1);
    EXPECT_EQ(Linha("status, envio_pendente, id_guia, coalesce(numero_recibo, 'sem recibo'),"
                    " coalesce(envio_dono, 'livre')"),
              "A | S | PR1000997 | sem recibo | livre");
    EXPECT_EQ(Linha("xml_enviado"), emitidas[0].Lote);
    const std::string motivo = Linha("motivo");
    EXPECT_EQ(motivo.rfind("Lote da GNRE PR1000997 enviado sem recibo", 0), 0u) << motivo;
    EXPECT_NE(motivo.find(": confira a guia no portal da GNRE; ela não é reenviada "
                          "automaticamente"),
              std::string::npos)
        << motivo;
  }

  // --- The program as a second process ---

  void PreparaPrograma(int reservaSegundos) {
    contas_ = true;
    trabalho_ = dir_.File("trabalho");
    qvtest::PreparaPrograma(Conn(), Db().Name(), QV_MONITOR_EXE, pasta_, trabalho_, configuracao_,
                            "senha-gnre", reservaSegundos);
  }

  // One run of the program's menu entry over every company; its output goes to `saida`.
  pid_t Dispara(const std::string& saida) {
    return qvtest::IniciaPrograma(pasta_ + "quorvantix-monitor", trabalho_, configuracao_,
                                  dir_.File(saida),
                                  {"--headless", "--acao", "GNRE - Disparar GNRE"});
  }
  std::string Saida(const std::string& saida) { return qvtest::ReadFile(dir_.File(saida)); }

  qvtest::TTempDir dir_;
  std::string pasta_, trabalho_, configuracao_;
  bool contas_ = false;
  std::unique_ptr<qvtest::TGnrePeer> peer_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
};

// Each fault at each answer: at the reception's, the receipt never reaches the row; at the
// result's, it is there and the result query settles the row.
class EnvioGnreFalhasPorResposta : public EnvioGnreFalhas,
                                   public ::testing::WithParamInterface<const char*> {
protected:
  const std::string servico_ = GetParam();
  bool NoResultado() const { return servico_ == "GnreResultadoLote"; }

  // The end of the case, after the next cycle of `contexto`.
  void Desfecho(const std::string& contexto) {
    if (NoResultado()) {
      EmitidaUmaVez(contexto);
      EXPECT_EQ(Pedidos("GnreLoteRecepcao"), 1);
    } else {
      ParadaSemRecibo(contexto);
    }
  }
};

TEST_P(EnvioGnreFalhasPorResposta, RespostaPerdida) {
  peer_->DropNextReply(servico_);
  Tick();
  EXPECT_EQ(Linha("envio_pendente, status"), "S | A") << Log();
  EXPECT_EQ(Valor("select count(*) from gnre where numero_recibo is not null"),
            NoResultado() ? "1" : "0");
  Tick();
  Desfecho(Log());
  if (NoResultado()) {
    EXPECT_NE(Log().find("GNRE 7: consultando o resultado do lote 1234567890, enviado sem "
                         "resposta registrada"),
              std::string::npos)
        << Log();
  } else {
    EXPECT_NE(Log().find("GNRE 7: Lote da GNRE PR1000997 enviado sem recibo (Erro Interno: "),
              std::string::npos)
        << Log();
  }
}

TEST_P(EnvioGnreFalhasPorResposta, GravacaoRecusada) {
  // The receipt's write, or the result's.
  const std::string condicao = NoResultado() ? "NEW.status = 'E'" : "NEW.numero_recibo IS NOT NULL";
  Sql("CREATE TRIGGER recusa_gnre BEFORE UPDATE ON gnre FOR EACH ROW BEGIN IF " + condicao +
      " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste'; END IF;"
      " END");
  Tick();
  EXPECT_EQ(Linha("envio_pendente, status"), "S | A") << Log();
  EXPECT_EQ(Log().find("GNRE 7 enviada com sucesso"), std::string::npos) << Log();
  if (!NoResultado()) {
    EXPECT_NE(Log().find("(recibo 1234567890 não gravado: "), std::string::npos) << Log();
  }
  Sql("DROP TRIGGER recusa_gnre");
  Tick();
  Desfecho(Log());
}

TEST_P(EnvioGnreFalhasPorResposta, ConexaoDerrubadaEntreRespostaEGravacao) {
  std::atomic<bool> derrubada{false};
  peer_->SetBeforeReply([&](const std::string& servico, const std::string&) {
    if (servico == servico_ && !derrubada.exchange(true)) qvtest::DerrubaConexoes(Conn());
  });
  Tick();
  peer_->SetBeforeReply(nullptr);
  ASSERT_TRUE(derrubada);
  EXPECT_EQ(Linha("envio_pendente, status"), "S | A") << Log();
  Tick();
  Desfecho(Log());
}

TEST_P(EnvioGnreFalhasPorResposta, ProcessoMortoEntreRespostaEGravacao) {
  PreparaPrograma(2);
  std::atomic<pid_t> filho{0};
  peer_->SetBeforeReply([&](const std::string& servico, const std::string&) {
    if (servico == servico_) ::kill(filho.load(), SIGKILL);
  });
  filho = Dispara("primeira.log");
  EXPECT_EQ(qvtest::EsperaPrograma(filho), -SIGKILL) << Saida("primeira.log");
  peer_->SetBeforeReply(nullptr);
  EXPECT_EQ(Linha("envio_pendente, status"), "S | A") << Saida("primeira.log");
  EXPECT_NE(Linha("coalesce(envio_dono, 'livre')"), "livre");

  // The dead process's claim runs out by the database's clock.
  qvtest::EsperaReservaVencer(Conn(), "gnre", "codigo = 7", 2);
  EXPECT_EQ(qvtest::EsperaPrograma(Dispara("segunda.log")), 0) << Saida("segunda.log");
  Desfecho(Saida("segunda.log"));
}

INSTANTIATE_TEST_SUITE_P(Respostas, EnvioGnreFalhasPorResposta,
                         ::testing::Values("GnreLoteRecepcao", "GnreResultadoLote"),
                         [](const auto& i) {
                           return std::string(i.param) == "GnreLoteRecepcao" ? "Recepcao"
                                                                             : "Resultado";
                         });

// Two senders on one row: while the duty's batch is at the portal, a second process runs
// the menu entry; it finds the row taken and sends nothing.
TEST_F(EnvioGnreFalhas, DoisEnviosNaMesmaLinha) {
  PreparaPrograma(600);
  int rcSegundo = -1;
  peer_->SetBeforeReply([&](const std::string& servico, const std::string&) {
    // The portal answers nobody meanwhile: a second send would hang until the limit.
    if (servico == "GnreLoteRecepcao" && rcSegundo == -1)
      rcSegundo = qvtest::EsperaPrograma(Dispara("segundo.log"));
  });
  Tick();
  peer_->SetBeforeReply(nullptr);
  const std::string segundo = Saida("segundo.log");
  EXPECT_EQ(rcSegundo, 0) << segundo;
  EXPECT_NE(segundo.find("GNRE 7 está sendo enviada por outro processo ("), std::string::npos)
      << segundo;
  EmitidaUmaVez(Log() + segundo);
  EXPECT_EQ(Pedidos("GnreLoteRecepcao"), 1);
}

// A reception that says "received" without a receipt leaves a guide no query can find: the
// row stops until the operator, having found the guide at the portal, records its receipt;
// the result query then settles it.
TEST_F(EnvioGnreFalhas, SemReciboParaAteOOperadorGravarORecibo) {
  peer_->OmitNextReceipt();
  Tick();
  Tick();
  ParadaSemRecibo(Log());
  EXPECT_NE(Log().find("enviado sem recibo (Lote recebido sem número de recibo: Lote recebido "
                       "com Sucesso)"),
            std::string::npos)
      << Log();
  Sql("update gnre set numero_recibo = '" + peer_->Issued().at(0).Recibo + "' where codigo = 7");
  Tick();
  EmitidaUmaVez(Log());
}

// A batch still in processing when the duty's waits run out stays with its receipt; the
// next cycle's result query settles it.
TEST_F(EnvioGnreFalhas, LoteEmProcessamentoConsultadoNoCicloSeguinte) {
  peer_->SetResultsInProcessing(6);  // the first query and its five retries
  Tick();
  EXPECT_EQ(Linha("envio_pendente, status, numero_recibo"), "S | A | 1234567890") << Log();
  EXPECT_NE(Log().find("GNRE 7: lote 1234567890 em processamento (401 - Lote em Processamento)"),
            std::string::npos)
      << Log();
  Tick();
  EmitidaUmaVez(Log());
}

// The portal's refusals, of the batch at its reception or of its guide in the processing:
// the portal holds no guide, the row leaves the queue "X" with the reason and without the
// key and batch written ahead; the next guide of the tick goes on.
TEST_F(EnvioGnreFalhas, RecusasSaemDaFilaSemAChaveEscrita) {
  Guia(8);
  Guia(9);
  peer_->RefuseNextBatch(102, "Lote não recebido: emitente sem permissão");
  peer_->RejectNextBatch(403, "Guia rejeitada: receita não permitida para a UF");
  Tick();
  EXPECT_EQ(Linha("status, envio_pendente, coalesce(id_guia, '-'), coalesce(xml_enviado, '-'),"
                  " motivo, coalesce(envio_dono, 'livre')"),
            "X | N | - | - | Erro: Lote não recebido: emitente sem permissão | livre")
      << Log();
  EXPECT_EQ(Linha("status, envio_pendente, coalesce(id_guia, '-'), coalesce(xml_enviado, '-'),"
                  " motivo, numero_recibo",
                  8),
            "X | N | - | - | Erro: Guia rejeitada: receita não permitida para a UF | 1234567890");
  EXPECT_TRUE(Log().find("Erro GNRE 8: Guia rejeitada: receita não permitida para a UF") !=
              std::string::npos)
      << Log();
  EmitidaUmaVez(Log(), 9);
  Tick();
  EXPECT_EQ(Pedidos("GnreLoteRecepcao"), 3);
  EXPECT_EQ(peer_->Issued().size(), 1u);
}

// A batch the portal processed (402) while rejecting its guide issued no payable guide: the
// row leaves the queue with the portal's reason, never as sent with success.
TEST_F(EnvioGnreFalhas, GuiaRejeitadaNoLoteProcessadoNaoEEnviada) {
  peer_->RejectGuideOfNextBatch(201, "Receita nao permitida para a UF");
  Tick();
  EXPECT_EQ(Linha("status, envio_pendente, coalesce(id_guia, '-'), motivo"),
            "X | N | - | Erro: Guia 7 não autorizada pelo portal GNRE: 201 - Receita nao "
            "permitida para a UF")
      << Log();
  EXPECT_EQ(Log().find("enviada com sucesso"), std::string::npos) << Log();
  EXPECT_TRUE(peer_->Issued().empty());
}

// A portal that cannot be reached took nothing: the write-ahead is undone and the row
// fails as before the journal.
TEST_F(EnvioGnreFalhas, PortalInalcancavelDesfazAEscritaAntecipada) {
  peer_.reset();  // its port is closed now
  Tick();
  EXPECT_EQ(Linha("status, envio_pendente, coalesce(id_guia, '-'), coalesce(xml_enviado, '-'),"
                  " left(motivo, 9)"),
            "X | N | - | - | Exceção: ")
      << Log();
  EXPECT_NE(Log().find("Exceção GNRE 7: Erro Interno: 12029"), std::string::npos) << Log();
}

}  // namespace
