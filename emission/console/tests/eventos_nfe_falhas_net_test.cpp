// Faults injected around the NF-e console's events, against the local tax authority and the
// real database: the cancellation by XML and by key and the correction letter with the
// authority's reply lost, the row's write refused and the database link killed after the
// authority registered the event, and a row another process holds. Every case must end, once
// the operator acts again, with the event registered exactly once at the authority and its
// row holding the event's protocol and processed XML, the journal's event settled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/dados.h"
#include "emission/console/saidas_nfe.h"
#include "emission/console/tests/console_teste.h"
#include "platform/db/query.h"
#include "tests/peers/sefaz_peer.h"
#include "tests/support/conexoes_teste.h"

namespace {

using emission::TForm_EnviarNotaEletronica;

std::string EntreNfe(const std::string& texto, const std::string& de, const std::string& ate) {
  const auto a = texto.find(de);
  if (a == std::string::npos) return "";
  const auto b = texto.find(ate, a + de.size());
  return b == std::string::npos ? "" : texto.substr(a + de.size(), b - a - de.size());
}

class EventosNFeFalhas : public qvtest::TConsoleTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TConsoleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sefaz_ = std::make_unique<qvtest::TSefazPeer>();
    // No notice leaves the machine: the cancellation's and the letter's e-mails stop here.
    Sql("update parametros_nota set smtp = '' where empresa = 1");
    auto f = Console();
    f->btnCriarEnviarClick();
    ASSERT_EQ(Coluna("status"), "F");
    chave_ = Coluna("chave_nfe");
  }
  void TearDown() override {
    if (sefaz_) sefaz_->SetOnEventRegistered(nullptr);
    sefaz_.reset();
    TConsoleTest::TearDown();
  }

  std::unique_ptr<TForm_EnviarNotaEletronica> Console() {
    auto f = NovoConsole(sefaz_->ServicosIni());
    f->chave.SetText(Coluna("coalesce(chave_nfe, '')"));
    f->FormShow();
    auto& s = dynamic_cast<emission::TSaidasNotaEletronica&>(f->Complementos().Saidas());
    s.EsperaAvisoMs = 0;
    s.EsperaCartaMs = 0;
    return f;
  }

  // One fault between the authority's registration and the row's write, and how it ends.
  struct TFalha {
    const char* nome;
    std::function<void()> arma, desarma;
  };
  std::vector<TFalha> Falhas(const std::string& gatilho) {
    return {
        {"resposta perdida", [this] { sefaz_->DropNextEventReply(); }, [] {}},
        {"gravação recusada", [this, gatilho] { Sql(gatilho); },
         [this] { Sql("DROP TRIGGER recusa_evento"); }},
        {"conexão derrubada",
         [this] {
           sefaz_->SetOnEventRegistered([this](const std::string&, const std::string&, int) {
             qvtest::DerrubaConexoes(Conn());
           });
         },
         [this] {
           sefaz_->SetOnEventRegistered(nullptr);
           Cad().erp.Disconnect();
           Cad().erp.Connect();
         }},
    };
  }

  // The one event of `tpEvento` the authority registered.
  qvtest::TSefazPeer::TRegisteredEvent RegistradoUmaVez(const std::string& tpEvento) {
    std::vector<qvtest::TSefazPeer::TRegisteredEvent> r;
    for (const auto& e : sefaz_->RegisteredEvents())
      if (e.tpEvento == tpEvento) r.push_back(e);
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? qvtest::TSefazPeer::TRegisteredEvent{} : r[0];
  }
  std::string Pendentes() {
    return Valor("select count(*) from envio_evento where pendente = 'S'");
  }

  void CanceladaUmaVez() {
    const auto c = RegistradoUmaVez("110111");
    EXPECT_EQ(c.chNFe, chave_);
    EXPECT_EQ(Coluna("status"), "C");
    EXPECT_EQ(Coluna("nfe_protocolocan"), c.nProt);
    const std::string xml = Coluna("nfe_xml_cancelamento");
    EXPECT_EQ(EntreNfe(xml, "<SignatureValue>", "</SignatureValue>"),
              EntreNfe(c.procEventoNFe, "<SignatureValue>", "</SignatureValue>"))
        << xml;
    EXPECT_EQ(Pendentes(), "0");
    EXPECT_EQ(Coluna("coalesce(envio_dono, 'livre')"), "livre");
  }

  // By XML: the fault leaves the row authorised with the event pending and nothing told as
  // a refusal; the operator's next cancellation finds it by the query and sends nothing
  // again.
  void CancelamentoPorXML(const TFalha& falha) {
    auto f = Console();
    falha.arma();
    ui_.QueueInput("DESISTENCIA DO CLIENTE");
    f->btnCancNFClick();
    falha.desarma();
    EXPECT_EQ(Coluna("status"), "F") << f->lerronota.Caption();
    EXPECT_EQ(Pendentes(), "1");
    EXPECT_EQ(Valor("select count(*) from log where obs like 'CANCELOU%'"), "0");
    EXPECT_EQ(f->lerronota.Caption().find("NFe não cancelada"), std::string::npos);

    auto g = Console();
    g->btnCancNFClick();  // no justification asked: the pending event is settled first
    CanceladaUmaVez();
    EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
    EXPECT_EQ(Valor("select count(*) from log where obs = 'CANCELOU NOTA CODIGO: 200'"), "1");
  }
  static constexpr const char* kRecusaCancelamento =
      "CREATE TRIGGER recusa_evento BEFORE UPDATE ON nota FOR EACH ROW BEGIN IF NEW.status ="
      " 'C' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste';"
      " END IF; END";

  std::unique_ptr<qvtest::TSefazPeer> sefaz_;
  std::string chave_;
};

TEST_F(EventosNFeFalhas, CancelamentoPorXMLRespostaPerdida) {
  CancelamentoPorXML(Falhas(kRecusaCancelamento)[0]);
}
TEST_F(EventosNFeFalhas, CancelamentoPorXMLGravacaoRecusada) {
  CancelamentoPorXML(Falhas(kRecusaCancelamento)[1]);
}
TEST_F(EventosNFeFalhas, CancelamentoPorXMLConexaoDerrubada) {
  CancelamentoPorXML(Falhas(kRecusaCancelamento)[2]);
}


// By key, the reply lost: the answer says the fate is unknown, and the next cancellation by
// key settles it.
TEST_F(EventosNFeFalhas, CancelamentoPorChaveRespostaPerdida) {
  const std::string protocolo = Coluna("nfe_protocolo");
  auto f = Console();
  sefaz_->DropNextEventReply();
  for (const char* t : {chave_.c_str(), protocolo.c_str(), "CANCELADA PELO CLIENTE"})
    ui_.QueueInput(t);
  f->btnCancNFPorChaveClick();
  EXPECT_EQ(f->lerronota.Caption().rfind("Cancelamento enviado sem resposta da SEFAZ", 0), 0u)
      << f->lerronota.Caption();
  EXPECT_EQ(Coluna("status"), "F");
  for (const char* t : {chave_.c_str(), protocolo.c_str(), "CANCELADA PELO CLIENTE"})
    ui_.QueueInput(t);
  f->btnCancNFPorChaveClick();
  EXPECT_EQ(f->Label13.Caption(), "Retorno cancelamento por CHAVE:");
  CanceladaUmaVez();
  EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), 1u);
}

// A row another sender holds is left alone: nothing goes out until its claim is released.
TEST_F(EventosNFeFalhas, LinhaDeOutroProcesso) {
  Sql("update nota set envio_dono = 'outra-maquina:77:20250101000000', envio_reserva = now()"
      " where codigo = 200");
  auto f = Console();
  f->btnCancNFClick();
  EXPECT_EQ(f->lerronota.Caption().rfind("A nota 200 está sendo enviada por outro processo"
                                         " (outra-maquina:77:20250101000000, desde ", 0),
            0u)
      << f->lerronota.Caption();
  f->carta = 1;
  Sql("insert into cartacorrecao (codigo, nota, status, descricao) values (1, 200, 'A',"
      " 'Carta de Correcao')");
  f->btnEnviarCCeClick();
  EXPECT_NE(f->lerronota.Caption().find("está sendo enviada por outro processo"),
            std::string::npos);
  EXPECT_TRUE(sefaz_->RequestsTo("NFeRecepcaoEvento4").empty());
  EXPECT_EQ(Coluna("envio_dono"), "outra-maquina:77:20250101000000");

  Sql("update nota set envio_dono = null, envio_reserva = null where codigo = 200");
  ui_.QueueInput("DESISTENCIA DO CLIENTE");
  f->btnCancNFClick();
  CanceladaUmaVez();
}

// The letter: the fault leaves it unregistered with its event pending; sent again, the
// pending letter is found by the query under the sequence it went with, and the letter is
// registered once.
TEST_F(EventosNFeFalhas, CartaDeCorrecao) {
  int carta = 0;
  for (const TFalha& falha : Falhas("CREATE TRIGGER recusa_evento BEFORE UPDATE ON cartacorrecao"
                                    " FOR EACH ROW BEGIN IF NEW.status = 'F' THEN SIGNAL SQLSTATE"
                                    " '45000' SET MESSAGE_TEXT = 'gravação recusada pelo teste';"
                                    " END IF; END")) {
    SCOPED_TRACE(falha.nome);
    ++carta;
    Sql("insert into cartacorrecao (codigo, nota, status, descricao) values (" +
        std::to_string(carta) + ", 200, 'A', 'Carta de Correcao')");
    const std::string linha = "select concat(status, ' ', coalesce(nseqevento, '-'), ' ',"
                              " coalesce(protocolo, '-')) from cartacorrecao where codigo = " +
                              std::to_string(carta);
    auto f = Console();
    f->carta = carta;
    f->Correcao = "Onde se lê RUA DA PRAIA leia-se AVENIDA DA PRAIA";
    falha.arma();
    f->btnEnviarCCeClick();
    falha.desarma();
    EXPECT_EQ(Valor(linha), "A " + std::to_string(carta) + " -") << f->lerronota.Caption();
    EXPECT_EQ(Pendentes(), "1");

    auto g = Console();
    g->carta = carta;
    g->Correcao = f->Correcao;
    g->btnEnviarCCeClick();
    EXPECT_EQ(g->Label13.Caption(), "Retorno do envio da Carta de correção Online:")
        << g->lerronota.Caption();
    std::vector<qvtest::TSefazPeer::TRegisteredEvent> desta;
    for (const auto& e : sefaz_->RegisteredEvents())
      if (e.tpEvento == "110110" && e.nSeqEvento == carta) desta.push_back(e);
    ASSERT_EQ(desta.size(), 1u);
    EXPECT_EQ(Valor(linha), "F " + std::to_string(carta) + " " + desta[0].nProt);
    const std::string xml =
        Valor("select xml from cartacorrecao where codigo = " + std::to_string(carta));
    EXPECT_EQ(EntreNfe(xml, "<SignatureValue>", "</SignatureValue>"),
              EntreNfe(desta[0].procEventoNFe, "<SignatureValue>", "</SignatureValue>"));
    EXPECT_EQ(Pendentes(), "0");
    EXPECT_EQ(sefaz_->RequestsTo("NFeRecepcaoEvento4").size(), static_cast<size_t>(carta));
  }
}

}  // namespace
