// Faults injected around a CT-e's send and its cancellation, against the local CT-e tax
// authority and the real database: the reply lost after the authority recorded the CT-e or
// the event, the row's write refused, the database link killed and the sending process
// killed between the authority's answer and the write, and two senders racing on one row.
// Every case must end with the CT-e authorised (or its cancellation registered) exactly once
// at the authority, and the row holding that key, protocol and the exact bytes sent, the mark
// off and the claim released. The program itself (quorvantix-monitor --headless --acao
// "CT-e - Disparar CTe") plays the second process where one is needed.

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <string>

#include "app/envio_cte.h"
#include "app/tests/envio_cte_teste.h"
#include "app/tests/programa_teste.h"
#include "platform/db/query.h"
#include "tests/peers/cte_peer.h"
#include "tests/support/conexoes_teste.h"
#include "tests/support/test_support.h"

namespace {

using monitor::ClassificaRetornoCTe;
using monitor::TRetornoCTe;
using qvtest::kServicoConsultaCTe;
using qvtest::kServicoEventoCTe;
using qvtest::kServicoRecepcaoCTe;

TEST(ClassificaRetornoCTe, CadaCodigoTemSeuDesfecho) {
  const struct {
    int cStat;
    TRetornoCTe esperado;
  } casos[] = {
      {100, TRetornoCTe::Autorizado},      {150, TRetornoCTe::Autorizado},
      {101, TRetornoCTe::Cancelado},       {151, TRetornoCTe::Cancelado},
      {155, TRetornoCTe::Cancelado},       {103, TRetornoCTe::EmProcessamento},
      {105, TRetornoCTe::EmProcessamento}, {204, TRetornoCTe::Duplicidade},
      {539, TRetornoCTe::DuplicidadeChave}, {110, TRetornoCTe::Denegado},
      {205, TRetornoCTe::Denegado},        {301, TRetornoCTe::Denegado},
      {302, TRetornoCTe::Denegado},        {303, TRetornoCTe::Denegado},
      {217, TRetornoCTe::NaoConsta},       {0, TRetornoCTe::SemResposta},
      {104, TRetornoCTe::Rejeitado},       {215, TRetornoCTe::Rejeitado},
      {297, TRetornoCTe::Rejeitado},       {999, TRetornoCTe::Rejeitado},
  };
  for (const auto& c : casos) EXPECT_EQ(ClassificaRetornoCTe(c.cStat), c.esperado) << c.cStat;
  for (const int registrado : {134, 135, 136}) EXPECT_TRUE(monitor::EventoCTeRegistrado(registrado));
  for (const int outro : {0, 128, 217, 631}) EXPECT_FALSE(monitor::EventoCTeRegistrado(outro));
}

// CT-e 1 to send on top of the shared fixture, and the ends every case must reach.
class EnvioCTeFalhas : public qvtest::TEnvioCTeTest {
protected:
  void SetUp() override {
    TEnvioCTeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CTe(1);
  }

  // CT-e 1 authorised by a clean tick, then its cancellation requested.
  void AutorizaEPedeCancelamento() {
    Tick();
    ASSERT_EQ(Linha("status"), "E") << Log();
    Sql("update cte_emissao set status = 'C' where codigo = 1");
  }

  // The end every send must reach: one authorisation at the authority, and the row holding
  // its key, protocol and the exact CT-e it received.
  void AutorizadoUmaVez(const std::string& contexto) {
    SCOPED_TRACE(contexto);
    const auto autorizados = peer_->Authorised();
    ASSERT_EQ(autorizados.size(), 1u);
    EXPECT_EQ(Linha("status, envio_pendente, chave_cte, protocolo, coalesce(envio_dono, 'livre')"),
              "E | N | " + autorizados[0].chCTe + " | " + autorizados[0].nProt + " | livre");
    EXPECT_EQ(ElementoCTe(Linha("xml_enviado")), autorizados[0].Document);
    EXPECT_EQ(Pedidos(kServicoRecepcaoCTe), 1u);
  }

  // The end every cancellation must reach: one event registered, its protocol in the row,
  // the journal's event settled with the exact message the authority received.
  void CanceladoUmaVez(const std::string& contexto) {
    SCOPED_TRACE(contexto);
    const auto eventos = peer_->Registered();
    ASSERT_EQ(eventos.size(), 1u);
    EXPECT_EQ(eventos[0].tpEvento, "110111");
    EXPECT_EQ(Linha("status, protocolo_cancelamento, data_cancelamento is not null,"
                    " coalesce(envio_dono, 'livre')"),
              "C | " + eventos[0].nProt + " | 1 | livre");
    EXPECT_EQ(Valor("select concat_ws(' | ', count(*), min(pendente), min(id_evento),"
                    " min(protocolo)) from envio_evento"),
              "1 | N | " + eventos[0].Id + " | " + eventos[0].nProt);
    const auto pedidos = peer_->RequestsTo(kServicoEventoCTe);
    ASSERT_FALSE(pedidos.empty());
    EXPECT_EQ(Valor("select xml from envio_evento"), pedidos[0].Message);
    EXPECT_EQ(peer_->Authorised().size(), 1u);
  }
};

// The five fault points on each road: the send of CT-e 1, and its cancellation.
class EnvioCTeFalhasPorEnvio : public EnvioCTeFalhas,
                               public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    EnvioCTeFalhas::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (Cancelamento()) AutorizaEPedeCancelamento();
  }
  bool Cancelamento() const { return GetParam(); }
  const char* Servico() const { return Cancelamento() ? kServicoEventoCTe : kServicoRecepcaoCTe; }

  // `gancho` runs on the peer's thread once the authority took the document or the event.
  void AoAceitar(std::function<void()> gancho) {
    if (Cancelamento()) {
      peer_->SetOnEventRegistered(
          gancho ? [gancho](const std::string&, const std::string&) { gancho(); }
                 : std::function<void(const std::string&, const std::string&)>());
    } else {
      peer_->SetOnAuthorised(gancho ? [gancho](const std::string&) { gancho(); }
                                    : std::function<void(const std::string&)>());
    }
  }

  // What the next process finds: the document or event sent, its answer not recorded.
  void Pendente(const std::string& contexto) {
    SCOPED_TRACE(contexto);
    if (Cancelamento()) {
      EXPECT_EQ(Valor("select concat_ws(' | ', pendente, tipo, id_evento <> '') from envio_evento"),
                "S | 110111 | 1");
      EXPECT_EQ(Linha("status, coalesce(protocolo_cancelamento, '-')"), "C | -");
    } else {
      EXPECT_EQ(Linha("status, envio_pendente, length(chave_cte), xml_enviado like '%<Signature%'"),
                "A | S | 44 | 1");
    }
  }

  void Desfecho(const std::string& contexto) {
    if (Cancelamento())
      CanceladoUmaVez(contexto);
    else
      AutorizadoUmaVez(contexto);
  }
};

TEST_P(EnvioCTeFalhasPorEnvio, RespostaPerdida) {
  peer_->DropNextReply(Servico());
  Tick();
  Pendente(Log());
  Tick();
  Desfecho(Log());
  // Settled by the query by key: nothing was sent twice.
  EXPECT_EQ(Pedidos(Servico()), 1u);
}

TEST_P(EnvioCTeFalhasPorEnvio, GravacaoDaRespostaRecusada) {
  const std::string condicao =
      Cancelamento() ? "NEW.protocolo_cancelamento IS NOT NULL" : "NEW.status = 'E'";
  Sql("CREATE TRIGGER recusa_cte BEFORE UPDATE ON cte_emissao FOR EACH ROW BEGIN IF " + condicao +
      " THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste'; END IF;"
      " END");
  Tick();
  Pendente(Log());
  EXPECT_NE(Log().find("gravação recusada pelo teste"), std::string::npos) << Log();
  EXPECT_EQ(Log().find(Cancelamento() ? "cancelado com sucesso" : "autorizado - Chave"),
            std::string::npos)
      << Log();
  Sql("DROP TRIGGER recusa_cte");
  Tick();
  Desfecho(Log());
  EXPECT_EQ(Pedidos(Servico()), 1u);
}

TEST_P(EnvioCTeFalhasPorEnvio, ConexaoDerrubadaEntreRespostaEGravacao) {
  std::atomic<bool> derrubada{false};
  AoAceitar([&] {
    if (!derrubada.exchange(true)) qvtest::DerrubaConexoes(Conn());
  });
  Tick();
  AoAceitar(nullptr);
  ASSERT_TRUE(derrubada);
  Pendente(Log());
  Tick();
  Desfecho(Log());
  EXPECT_EQ(Pedidos(Servico()), 1u);
}

TEST_P(EnvioCTeFalhasPorEnvio, ProcessoMortoEntreRespostaEGravacao) {
  PreparaPrograma(2);
  std::atomic<pid_t> filho{0};
  AoAceitar([&] { ::kill(filho.load(), SIGKILL); });
  filho = Dispara("primeira.log");
  EXPECT_EQ(qvtest::EsperaPrograma(filho), -SIGKILL) << Saida("primeira.log");
  AoAceitar(nullptr);
  Pendente(Saida("primeira.log"));
  EXPECT_NE(Linha("coalesce(envio_dono, 'livre')"), "livre");

  EsperaReservaVencer(2);
  EXPECT_EQ(qvtest::EsperaPrograma(Dispara("segunda.log")), 0) << Saida("segunda.log");
  const std::string segunda = Saida("segunda.log");
  EXPECT_NE(segunda.find(Cancelamento() ? "CT-e 1 cancelado com sucesso"
                                        : "CT-e 1 autorizado - Chave: "),
            std::string::npos)
      << segunda;
  Desfecho(segunda);
  EXPECT_EQ(Pedidos(Servico()), 1u);
}

// Two senders on one row: while the duty's document is at the authority, a second process
// runs the menu entry; it finds the row taken and sends nothing.
TEST_P(EnvioCTeFalhasPorEnvio, DoisEnviosNaMesmaLinha) {
  PreparaPrograma(600);
  int rcSegundo = -1;
  // The authority answers nobody meanwhile: a second send would hang until its time-out.
  AoAceitar([&] {
    if (rcSegundo == -1) rcSegundo = qvtest::EsperaPrograma(Dispara("segundo.log"));
  });
  Tick();
  AoAceitar(nullptr);
  const std::string segundo = Saida("segundo.log");
  EXPECT_EQ(rcSegundo, 0) << segundo;
  EXPECT_NE(segundo.find(std::string("A CT-e 1") + (Cancelamento() ? " (cancelamento)" : "") +
                         " está sendo enviada por outro processo ("),
            std::string::npos)
      << segundo;
  Desfecho(Log() + segundo);
  EXPECT_EQ(Pedidos(Servico()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Estradas, EnvioCTeFalhasPorEnvio, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Cancelamento" : "Envio"; });

// A reply that never comes within the time-out, then the query's own reply lost: each cycle
// without an answer counts an attempt, and the row keeps what it sent until one comes.
TEST_F(EnvioCTeFalhas, TempoEsgotadoEConsultaPerdidaContamTentativas) {
  espera_ = 1500;
  peer_->DelayNextReply(kServicoRecepcaoCTe, 5000);
  Tick();
  EXPECT_EQ(Linha("status, envio_pendente, tentativas_envio, left(motivo, 30)"),
            "A | S | 1 | Enviado sem resposta da SEFAZ:")
      << Log();
  peer_->DropNextReply(kServicoConsultaCTe);
  Tick();
  EXPECT_EQ(Linha("status, envio_pendente, tentativas_envio, left(motivo, 26)"),
            "A | S | 2 | Sem resposta da consulta: ")
      << Log();
  EXPECT_NE(Log().find("Erro consulta CT-e " + Linha("chave_cte") + ": "), std::string::npos) << Log();
  Tick();
  AutorizadoUmaVez(Log());
  // The same tick's query of the authorised CT-e rewrites the reason.
  EXPECT_EQ(Linha("tentativas_envio, motivo"), "3 | Status 100: Autorizado o uso do CT-e");
}

// A CT-e the authority does not know after all (217) goes again as it was stored, never
// rebuilt: the same key and bytes; a stored CT-e that no longer loads stops its row with
// nothing sent until it is put back.
TEST_F(EnvioCTeFalhas, XMLArmazenadoReenviadoComoEstaOuParaSeNaoCarrega) {
  // Written ahead, then refused before the authority took it: as if the link had died
  // between the write-ahead and the send.
  peer_->RejectNextDocument(105, "Lote em processamento");
  Tick();
  const std::string chave = Linha("chave_cte");
  const std::string xml = Linha("xml_enviado");
  ASSERT_EQ(Linha("status, envio_pendente"), "A | S") << Log();

  Sql("update cte_emissao set xml_enviado = left(xml_enviado, length(xml_enviado) div 2)"
      " where codigo = 1");
  Tick();
  EXPECT_NE(Log().find("Erro CT-e 1: XML armazenado do CT-e 1 inválido: "), std::string::npos)
      << Log();
  EXPECT_EQ(Linha("status, envio_pendente, chave_cte, tentativas_envio"),
            "A | S | " + chave + " | 1");
  EXPECT_EQ(Pedidos(kServicoConsultaCTe), 0u);
  EXPECT_EQ(Pedidos(kServicoRecepcaoCTe), 1u);

  db::TQuery q(&Conn());
  q.SetSQL("update cte_emissao set xml_enviado = :xml where codigo = 1");
  q.ParamByName("xml").SetAsString(xml);
  q.ExecSQL();
  Tick();
  const auto envios = peer_->RequestsTo(kServicoRecepcaoCTe);
  ASSERT_EQ(envios.size(), 2u) << Log();
  EXPECT_EQ(envios[1].Message, envios[0].Message);
  const auto autorizados = peer_->Authorised();
  ASSERT_EQ(autorizados.size(), 1u);
  EXPECT_EQ(autorizados[0].chCTe, chave);
  EXPECT_EQ(Linha("status, envio_pendente, chave_cte"), "E | N | " + chave);
  EXPECT_EQ(Linha("xml_enviado"), xml);
}

// A stored CT-e gone while its key is known is never rebuilt under another key: the query by
// that key decides. CT-e 1 never reached the authority and stops, asked about on each cycle;
// CT-e 2 did (its reply lost), and its authorisation is recorded without a document.
TEST_F(EnvioCTeFalhas, XMLArmazenadoAusenteNaoGeraOutraChave) {
  peer_->RejectNextDocument(105, "Lote em processamento");
  Tick();
  const std::string chave = Linha("chave_cte");
  CTe(2);
  Sql("update cte_emissao set xml_enviado = null where codigo = 1");
  peer_->DropNextReply(kServicoRecepcaoCTe);
  Tick();
  Sql("update cte_emissao set xml_enviado = null where codigo = 2");
  Tick();
  EXPECT_EQ(Pedidos(kServicoRecepcaoCTe), 2u) << Log();
  EXPECT_EQ(Linha("status, envio_pendente, chave_cte, tentativas_envio, motivo"),
            "A | S | " + chave + " | 2 | XML armazenado do CT-e 1 ausente: a SEFAZ não conhece a"
            " chave " + chave + ", e o CT-e não é gerado de novo sob outra chave");
  const auto autorizados = peer_->Authorised();
  ASSERT_EQ(autorizados.size(), 1u);
  EXPECT_EQ(Linha("status, envio_pendente, chave_cte, protocolo, coalesce(xml_enviado, '-')", 2),
            "E | N | " + autorizados[0].chCTe + " | " + autorizados[0].nProt + " | -");
  EXPECT_NE(Log().find("Erro CT-e 2: XML armazenado do CT-e 2 ausente: autorizado na SEFAZ,"
                       " protocolo " + autorizados[0].nProt),
            std::string::npos)
      << Log();
}

// A row sent before the journal kept what it sent: rebuilt, it goes under the same key and
// the authority answers 204 for the CT-e it holds; the query shows that one is another
// document, and the row stops with the key, never recorded with bytes that are not those
// the authority authorised, nor sent again.
TEST_F(EnvioCTeFalhas, DuplicidadeDeCTeQueASefazTemComOutroConteudo) {
  peer_->DropNextReply(kServicoRecepcaoCTe);
  Tick();
  Sql("update cte_emissao set envio_pendente = 'N', chave_cte = null, xml_enviado = null,"
      " tentativas_envio = 0 where codigo = 1");
  qvtest::WaitForNextSecond();  // another dhEmi, another digest
  Tick();
  const auto envios = peer_->RequestsTo(kServicoRecepcaoCTe);
  ASSERT_EQ(envios.size(), 2u) << Log();
  EXPECT_NE(envios[1].Reply.find("<cStat>204</cStat>"), std::string::npos);
  EXPECT_NE(envios[1].Reply.find("Duplicidade de CT-e [nProt:" + peer_->Authorised().at(0).nProt),
            std::string::npos);
  ASSERT_EQ(peer_->Authorised().size(), 1u);
  EXPECT_EQ(Linha("status, envio_pendente, chave_cte, tentativas_envio"),
            "A | S | " + peer_->Authorised()[0].chCTe + " | 1")
      << Log();
  EXPECT_NE(Linha("motivo").find("XML diferente do autorizado: a SEFAZ autorizou a chave " +
                                 peer_->Authorised()[0].chCTe),
            std::string::npos);
}

// The authority's refusals: the number taken under another key keeps the key and bytes sent
// (the row stops); any other refusal leaves the row as before the write-ahead. Both leave
// the queue with their reason.
TEST_F(EnvioCTeFalhas, RecusasSaemDaFila) {
  peer_->RejectNextDocument(539, "Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso");
  Tick();
  CTe(2);
  peer_->RejectNextDocument(999, "Rejeição: falha injetada");
  Tick();
  EXPECT_EQ(Linha("status, envio_pendente, length(chave_cte), xml_enviado like '%<Signature%',"
                  " tentativas_envio"),
            "X | N | 44 | 1 | 1")
      << Log();
  EXPECT_NE(Linha("motivo").find("Erro 539: Rejeição: Duplicidade de CT-e, com diferença na Chave"
                                 " de Acesso - o CT-e mantém a chave " + Linha("chave_cte")),
            std::string::npos);
  EXPECT_EQ(Linha("status, envio_pendente, coalesce(chave_cte, '-'), coalesce(xml_enviado, '-'),"
                  " tentativas_envio, motivo, coalesce(envio_dono, 'livre')", 2),
            "X | N | - | - | 1 | Erro 999: Rejeição: falha injetada | livre");
  EXPECT_TRUE(peer_->Authorised().empty());
}

// A cancellation written ahead that never reached the authority (the process died between
// the two): the query finds no cancellation, the event is settled as the query said, and the
// cancellation goes anew, once.
TEST_F(EnvioCTeFalhas, CancelamentoPendenteQueNaoChegouVaiDeNovo) {
  AutorizaEPedeCancelamento();
  if (HasFatalFailure()) return;
  const std::string chave = Linha("chave_cte");
  Sql("insert into envio_evento (tabela, registro, chave, id_evento, tipo, sequencia, xml,"
      " pendente, data_envio) values ('cte_emissao', 1, '" + chave + "', 'ID110111" + chave +
      "001', '110111', 1, '<eventoCTe/>', 'S', now())");
  Tick();
  CanceladoUmaVez(Log());
  EXPECT_EQ(Pedidos(kServicoEventoCTe), 1u);
}

// A cancellation the authority holds while the journal has no pending event (a row written
// before the journal): sent again, it is a duplicate event (631), and the query records it.
TEST_F(EnvioCTeFalhas, EventoDuplicadoLiquidadoPelaConsulta) {
  AutorizaEPedeCancelamento();
  if (HasFatalFailure()) return;
  peer_->DropNextReply(kServicoEventoCTe);
  Tick();
  Sql("update envio_evento set pendente = 'N'");
  Tick();
  const auto eventos = peer_->RequestsTo(kServicoEventoCTe);
  ASSERT_EQ(eventos.size(), 2u) << Log();
  EXPECT_EQ(eventos[1].CStat, 631);
  const auto registrados = peer_->Registered();
  ASSERT_EQ(registrados.size(), 1u);
  EXPECT_EQ(Linha("protocolo_cancelamento"), registrados[0].nProt) << Log();
  EXPECT_EQ(Valor("select concat_ws(' | ', pendente, protocolo) from envio_evento"),
            "N | " + registrados[0].nProt);
}

}  // namespace
