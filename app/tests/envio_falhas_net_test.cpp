// Faults injected around an NFC-e's transmission, against the local tax authority and the
// real database: the authority's reply lost, the row's write refused, the database link
// killed and the sending process killed between the authority's acceptance and the row's
// write, the stored XML truncated, a 204 for a note the authority holds, and two senders
// racing on one row. Every case must end with the note authorised exactly once, its row
// "F" with the protocol and the exact XML the authority accepted, under the key the consumer
// was given. The program itself (quorvantix-monitor --headless --once) plays the second
// process where one is needed.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/tests/contingencia_teste.h"
#include "app/tests/programa_teste.h"
#include "emission/envia_nfce.h"
#include "emission/enviar_dfe.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/support/conexoes_teste.h"

namespace {

using emission::RespostaEnvioDFe;
using qvtest::Entre;

class EnvioFalhas : public qvtest::TContingenciaTest {
protected:
  void TearDown() override {
    if (sefaz_) sefaz_->SetOnAuthorised(nullptr);
    TContingenciaTest::TearDown();
  }

  // The key of the note in a lot message, or of an XML.
  static std::string Chave(const std::string& xml) {
    const size_t id = xml.find("Id=\"NFe");
    return id == std::string::npos ? "" : xml.substr(id + 7, 44);
  }

  // The end every case must reach: one authorisation at the authority, of `chave`, and the
  // row holding it with the exact document the authority accepted.
  void AutorizadaUmaVez(const std::string& chave, const std::string& contexto = "") {
    SCOPED_TRACE(contexto.empty() ? Log() : contexto);
    const auto autorizadas = sefaz_->Authorised();
    ASSERT_EQ(autorizadas.size(), 1u);
    EXPECT_EQ(autorizadas[0].chNFe, chave);
    EXPECT_EQ(Valor("select concat(status, ' ', nfe_codstatus, ' ', envio_pendente) from nota"
                    " where codigo = 100"),
              "F 100 N");
    EXPECT_EQ(Valor("select chave_nfe from nota where codigo = 100"), chave);
    EXPECT_EQ(Valor("select nfe_protocolo from nota where codigo = 100"), autorizadas[0].nProt);
    EXPECT_EQ(Valor("select coalesce(envio_dono, 'livre') from nota where codigo = 100"), "livre");
    const std::string xml = Valor("select nfe_xml from nota where codigo = 100");
    EXPECT_NE(xml.find("<nfeProc"), std::string::npos) << xml;
    EXPECT_EQ(Entre(xml, "<DigestValue>", "</DigestValue>"), autorizadas[0].digVal);
    EXPECT_EQ(Entre(xml, "<digVal>", "</digVal>"), autorizadas[0].digVal);
    EXPECT_EQ(Valor("select count(*) from nota where tipo = 4"), "1");
  }

  // What the next process finds: the note sent, the row still without its answer.
  void PendenteComAChave(const std::string& chave) {
    EXPECT_EQ(Valor("select envio_pendente from nota where codigo = 100"), "S");
    EXPECT_EQ(Valor("select chave_nfe from nota where codigo = 100"), chave);
    EXPECT_NE(Valor("select nfe_xml from nota where codigo = 100").find("<Signature"),
              std::string::npos);
  }

  void GravaXML(const std::string& xml) {
    db::TQuery q(&Conn());
    q.SetSQL("update nota set nfe_xml = :xml where codigo = 100");
    q.ParamByName("xml").SetAsString(xml);
    q.ExecSQL();
  }

  // --- The program as a second process ---

  // The program readied, with the authority's services in its folder.
  void PreparaPrograma(int reservaSegundos) {
    TContingenciaTest::PreparaPrograma(QV_MONITOR_EXE, reservaSegundos);
    Servicos(sefaz_->ServicosIni());
  }

  static int Espera(pid_t pid, std::chrono::seconds limite = std::chrono::seconds(60)) {
    return qvtest::EsperaPrograma(pid, limite);
  }
};

// The reply lost after the authority accepted the note: the row keeps the key and XML it
// sent, and the next cycle asks before sending.
TEST_F(EnvioFalhas, RespostaPerdida) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  sefaz_->DropNextLotReply();
  Ciclo();
  PendenteComAChave(chave);
  Ciclo();
  AutorizadaUmaVez(chave);
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
}

// The point of sale's write of the authorisation is refused by the database: the send
// raises, the row still holds what was sent, and the monitor's cycle records the
// authorisation the authority holds.
TEST_F(EnvioFalhas, GravacaoDaAutorizacaoRecusada) {
  Sql("CREATE TRIGGER recusa_autorizacao BEFORE UPDATE ON nota FOR EACH ROW BEGIN"
      " IF NEW.nfe_codstatus = 100 THEN"
      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste';"
      " END IF; END");
  AbreNota();
  auto pdv = NovoForm(sefaz_->ServicosIni());
  RespostaEnvioDFe r;
  EXPECT_THROW(emission::EnviaNFCe(*pdv, false, "", "", r), rtl::Exception);
  // No success was told for a note whose answer is not in the row.
  EXPECT_NE(r.retCod, emission::kRetSucesso);
  const std::string chave = Chave(sefaz_->RequestsTo("NFeAutorizacao4").at(0).Message);
  ASSERT_EQ(chave.size(), 44u);
  PendenteComAChave(chave);
  EXPECT_EQ(Valor("select status from nota where codigo = 100"), "A");

  Sql("DROP TRIGGER recusa_autorizacao");
  Servicos(sefaz_->ServicosIni());
  Ciclo();
  AutorizadaUmaVez(chave);
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
  EXPECT_EQ(sefaz_->RequestsTo("NFeConsultaProtocolo4").size(), 1u);
}

// The database link dies between the authority's acceptance and the write.
TEST_F(EnvioFalhas, ConexaoDerrubadaEntreEnvioEGravacao) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  sefaz_->SetOnAuthorised([this](const std::string&) { DerrubaConexoes(); });
  Ciclo();
  sefaz_->SetOnAuthorised(nullptr);
  PendenteComAChave(chave);
  Ciclo();
  AutorizadaUmaVez(chave);
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
}

// The sending process is killed between the authority's acceptance and the write; a fresh
// start takes the row over once the dead process's claim runs out, and one cycle settles it.
TEST_F(EnvioFalhas, ProcessoMortoEntreEnvioEGravacao) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  PreparaPrograma(2);
  pid_t filho = 0;
  sefaz_->SetOnAuthorised([&filho](const std::string&) { ::kill(filho, SIGKILL); });
  filho = Inicia(dir_.File("primeira.log"));
  EXPECT_EQ(Espera(filho), -SIGKILL) << qvtest::ReadFile(dir_.File("primeira.log"));
  sefaz_->SetOnAuthorised(nullptr);
  PendenteComAChave(chave);
  EXPECT_NE(Valor("select coalesce(envio_dono, 'livre') from nota where codigo = 100"), "livre");

  // The dead process's claim runs out by the database's clock.
  qvtest::EsperaReservaVencer(Conn(), "nota", "codigo = 100", 2);
  const pid_t nova = Inicia(dir_.File("segunda.log"));
  const std::string log = [&] {
    const int rc = Espera(nova);
    EXPECT_EQ(rc, 0);
    return qvtest::ReadFile(dir_.File("segunda.log"));
  }();
  EXPECT_NE(log.find("] Enviando nota em Contingência nº: 1"), std::string::npos) << log;
  AutorizadaUmaVez(chave, log);
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u) << log;
}

// A stored XML that no longer loads stops the road: nothing is rebuilt or sent under
// another key; once the document is restored, the note goes under the key the consumer has.
TEST_F(EnvioFalhas, XMLArmazenadoTruncado) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  GravaXML(xmlOffline_.substr(0, xmlOffline_.size() / 2));
  Ciclo();
  EXPECT_NE(Log().find("XML armazenado da nota 1 inválido: o elemento <NFe> que começa no "
                       "caractere 1 não termina (falta </NFe>)"),
            std::string::npos)
      << Log();
  EXPECT_EQ(Estado(), "F -1 1");
  EXPECT_TRUE(sefaz_->RequestsTo("NFeAutorizacao4").empty());
  EXPECT_EQ(Valor("select chave_nfe from nota where codigo = 100"), chave);

  GravaXML(xmlOffline_);
  Ciclo();
  AutorizadaUmaVez(chave);
}

// A row written before the send journal existed went out without its mark: sent again, the
// authority answers 204 for the note it holds, and the protocol query records it.
TEST_F(EnvioFalhas, DuplicidadeDeNotaQueASefazTem) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  sefaz_->DropNextLotReply();
  Ciclo();
  Sql("update nota set envio_pendente = 'N' where codigo = 100");
  Ciclo();
  AutorizadaUmaVez(chave);
  const auto lotes = sefaz_->RequestsTo("NFeAutorizacao4");
  ASSERT_EQ(lotes.size(), 2u);
  EXPECT_NE(lotes[1].Reply.find("<cStat>204</cStat>"), std::string::npos);
}

// Two senders on one row: while the monitor's cycle is inside its transmission, a second
// process runs its own cycle; it finds the row taken and sends nothing.
TEST_F(EnvioFalhas, DoisEnviosNaMesmaLinha) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  PreparaPrograma(600);
  int rcSegundo = -1;
  sefaz_->SetOnAuthorised([&](const std::string&) {
    // The second sender must not reach the authority: the peer answers nobody meanwhile, so a
    // second send would hang until the limit.
    rcSegundo = Espera(Inicia(dir_.File("segundo.log")), std::chrono::seconds(60));
  });
  Ciclo();
  sefaz_->SetOnAuthorised(nullptr);
  const std::string segundo = qvtest::ReadFile(dir_.File("segundo.log"));
  EXPECT_EQ(rcSegundo, 0) << segundo;
  EXPECT_NE(segundo.find("está sendo enviada por outro processo"), std::string::npos) << segundo;
  AutorizadaUmaVez(chave, segundo);
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
}

// An issued note whose stored XML became empty is not a note never issued: nothing is
// rebuilt or sent under another key; the query by the key the consumer holds decides, and
// the row waits, counting its attempts, until the document is put back.
TEST_F(EnvioFalhas, XMLArmazenadoApagadoNaoGeraOutraChave) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  for (const char* vazio : {"null", "''"}) {
    SCOPED_TRACE(vazio);
    Sql(std::string("update nota set nfe_xml = ") + vazio + " where codigo = 100");
    Ciclo();
    EXPECT_NE(Log().find("XML armazenado da nota 1 ausente: a SEFAZ não conhece a chave " + chave),
              std::string::npos)
        << Log();
    EXPECT_TRUE(sefaz_->RequestsTo("NFeAutorizacao4").empty());
    EXPECT_EQ(Valor("select chave_nfe from nota where codigo = 100"), chave);
    EXPECT_EQ(Valor("select concat(status, ' ', nfe_protocolo, ' ', nfe_codstatus) from nota"
                    " where codigo = 100"),
              "F CONTINGENCIA -1");
  }
  EXPECT_EQ(Valor("select tentativas_envio from nota where codigo = 100"), "2");

  GravaXML(xmlOffline_);
  Ciclo();
  AutorizadaUmaVez(chave);
}

// The reply to the resend was lost, so the authority holds the offline key; then the stored
// XML is lost too. The query by the stored key records the authorisation of the note the
// consumer holds: no note is authorised under another key.
TEST_F(EnvioFalhas, XMLApagadoDepoisDeRespostaPerdida) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  sefaz_->DropNextLotReply();
  Ciclo();
  PendenteComAChave(chave);
  Sql("update nota set nfe_xml = null where codigo = 100");
  Ciclo();
  const auto autorizadas = sefaz_->Authorised();
  ASSERT_EQ(autorizadas.size(), 1u) << Log();
  EXPECT_EQ(autorizadas[0].chNFe, chave);
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
  EXPECT_EQ(Valor("select concat(status, ' ', nfe_codstatus, ' ', envio_pendente, ' ',"
                  " chave_nfe, ' ', nfe_protocolo) from nota where codigo = 100"),
            "F 100 N " + chave + " " + autorizadas[0].nProt);
  EXPECT_NE(Log().find("XML armazenado da nota 1 ausente: 100"), std::string::npos) << Log();
}

// A 539 for the key the consumer was given: the key and its document stay, and the row stops
// for the operator; the branch never clears a key this send did not write.
TEST_F(EnvioFalhas, DuplicidadeComOutraChaveMantemAChaveEmitida) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  const std::string chave = Chave(xmlOffline_);
  sefaz_->RejectNextNote(539, "Rejeição: Duplicidade de NF-e com diferença na Chave de Acesso");
  Ciclo();
  EXPECT_EQ(Valor("select concat(status, ' ', nfe_protocolo, ' ', nfe_codstatus, ' ',"
                  " envio_pendente, ' ', tentativas_envio) from nota where codigo = 100"),
            "F CONTINGENCIA -1 N 1");
  EXPECT_EQ(Valor("select chave_nfe from nota where codigo = 100"), chave);
  EXPECT_EQ(Valor("select nfe_xml from nota where codigo = 100"), xmlOffline_);
  EXPECT_NE(Log().find("A nota mantém a chave " + chave), std::string::npos) << Log();
  EXPECT_TRUE(sefaz_->Authorised().empty());
}

// A row marked as held in contingency with neither key nor XML names no issued document (the
// ERP's own mark, the demo's): the resend builds it from its rows and sends it.
TEST_F(EnvioFalhas, ContingenciaSemChaveNemXMLEhGeradaDasLinhas) {
  Sql("update nota set status = 'F', nfe_protocolo = 'CONTINGENCIA', nfe_codstatus = -1,"
      " nota = '1' where codigo = 100");
  Servicos(sefaz_->ServicosIni());
  Ciclo();
  const auto autorizadas = sefaz_->Authorised();
  ASSERT_EQ(autorizadas.size(), 1u) << Log();
  AutorizadaUmaVez(autorizadas[0].chNFe);
}

}  // namespace
