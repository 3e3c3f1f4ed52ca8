// The contingency resend end to end: a real database, the local tax authority and the send
// routines. The point of sale emits an NFC-e offline while the authority cannot be reached
// (the row held in contingency with the XML it issued); then the monitor's main cycle, with
// MONITORAR on, resends it. Also the reply that is lost after the authority accepted the
// note: the next cycle must end with that one authorisation, never a second note.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tarefas_nfe.h"
#include "app/tela_quorvantix.h"
#include "emission/envia_nfce.h"
#include "emission/enviar_dfe.h"
#include "emission/tests/envio_nfce_teste.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "tests/peers/sefaz_peer.h"

namespace {

std::string Entre(const std::string& texto, const std::string& de, const std::string& ate) {
  const auto a = texto.find(de);
  if (a == std::string::npos) return "";
  const auto b = texto.find(ate, a + de.size());
  return b == std::string::npos ? "" : texto.substr(a + de.size(), b - a - de.size());
}

// The send routines' fixture (company 1 with the test certificate, NFC-e 100 open, the
// program folder), with the local authority and the monitor's window.
class ContingenciaNet : public qvtest::TEnvioNFCeTest {
protected:
  void SetUp() override {
    QV_REQUIRE_SCHEMAS();
    TEnvioNFCeTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sefaz_ = std::make_unique<qvtest::TSefazPeer>();
  }
  void TearDown() override {
    form_.reset();
    sefaz_.reset();
    TEnvioNFCeTest::TearDown();
  }

  // The services INI of the program folder, where the monitor's NF-e duties take it.
  void Servicos(const std::string& ini) {
    qvtest::WriteFile(Pasta() + "RUViNFeServicos.ini", ini);
  }

  // The point of sale sends NFC-e 100 while the authority does not answer: the note is
  // emitted offline and its row waits in contingency with the XML it issued.
  void EmiteOffline() {
    {
      auto fora = std::make_unique<qvtest::TSefazPeer>();
      const std::string ini = fora->ServicosIni();
      fora.reset();
      Servicos(ini);
    }
    AbreNota();
    auto pdv = NovoForm();
    pdv->nfe().Configuracoes().Arquivos().SetIniServicos(Pasta() + "RUViNFeServicos.ini");
    emission::RespostaEnvioDFe r;
    emission::EnviaNFCe(*pdv, false, "", "", r);
    ASSERT_EQ(r.retCod, emission::kRetContingencia) << r.retTitulo << " " << r.retMsg;
    ASSERT_EQ(Valor("select concat(status, ' ', nfe_protocolo, ' ', nfe_codstatus, ' ',"
                    " coalesce(tentativas_envio, 0)) from nota where codigo = 100"),
              "F CONTINGENCIA -1 0");
    xmlOffline_ = Valor("select nfe_xml from nota where codigo = 100");
    ASSERT_NE(xmlOffline_.find("<tpEmis>9</tpEmis>"), std::string::npos) << xmlOffline_;
    Servicos(sefaz_->ServicosIni());
  }

  // One main cycle of a window with the NF-e duties and MONITORAR on.
  void Ciclo() {
    if (!form_) {
      form_ = std::make_unique<monitor::TForm_TelaQuorvantix>();
      auto tarefas = std::make_unique<monitor::TTarefasNFe>();
      tarefas->PastaPrograma = Pasta();
      form_->SetTarefas(std::move(tarefas));
      form_->ckcontingencia.SetChecked(true);
    }
    Db().Configure(common::Cad().erp);
    form_->Evento([this] { form_->TimerTimer(); });
  }
  std::string Log() const { return form_->MemoDados.Lines().Text(); }

  // Status, status code and attempts of the row.
  std::string Estado() {
    return Valor("select concat(status, ' ', nfe_codstatus, ' ', coalesce(tentativas_envio, 0))"
                 " from nota where codigo = 100");
  }

  std::unique_ptr<qvtest::TSefazPeer> sefaz_;
  std::unique_ptr<monitor::TForm_TelaQuorvantix> form_;
  std::string xmlOffline_;
};

TEST_F(ContingenciaNet, CicloPrincipalReenviaANotaEmContingencia) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  Ciclo();

  const std::string log = Log();
  EXPECT_NE(log.find("] Enviando nota em Contingência nº: "), std::string::npos) << log;
  EXPECT_NE(log.find("Status: 100"), std::string::npos) << log;
  EXPECT_EQ(Estado(), "F 100 0") << log;
  const auto lotes = sefaz_->RequestsTo("NFeAutorizacao4");
  ASSERT_EQ(lotes.size(), 1u) << log;
  const std::string protocolo = Entre(lotes[0].Reply, "<nProt>", "</nProt>");
  ASSERT_FALSE(protocolo.empty()) << lotes[0].Reply;
  EXPECT_NE(lotes[0].Reply.find("<cStat>100</cStat>"), std::string::npos) << lotes[0].Reply;
  EXPECT_EQ(Valor("select nfe_protocolo from nota where codigo = 100"), protocolo);
  // The note the consumer holds went as it was issued: the same signed note, now with its
  // protocol.
  const std::string xml = Valor("select nfe_xml from nota where codigo = 100");
  EXPECT_NE(xml.find("<nfeProc"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<nProt>" + protocolo + "</nProt>"), std::string::npos) << xml;
  const std::string assinatura = Entre(xmlOffline_, "<SignatureValue>", "</SignatureValue>");
  ASSERT_FALSE(assinatura.empty());
  EXPECT_NE(xml.find(assinatura), std::string::npos);
  EXPECT_EQ(Valor("select count(*) from nota where tipo = 4"), "1");
}

TEST_F(ContingenciaNet, RespostaPerdidaTerminaAutorizadaUmaVezSo) {
  EmiteOffline();
  if (HasFatalFailure()) return;
  sefaz_->DropNextLotReply();
  Ciclo();
  EXPECT_EQ(Estado(), "F -1 1") << Log();
  EXPECT_EQ(Valor("select nfe_protocolo from nota where codigo = 100"), "CONTINGENCIA");
  EXPECT_NE(Log().find("] Retorno SEFAZ envio de nota: "), std::string::npos) << Log();
  ASSERT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u) << Log();

  Ciclo();
  EXPECT_EQ(Valor("select concat(status, ' ', nfe_codstatus) from nota where codigo = 100"),
            "F 100") << Log();
  // The protocol of the first send, as the authority's protocol query gives it.
  const auto consultas = sefaz_->RequestsTo("NFeConsultaProtocolo4");
  ASSERT_FALSE(consultas.empty()) << Log();
  const std::string protocolo = Entre(consultas.back().Reply, "<nProt>", "</nProt>");
  ASSERT_FALSE(protocolo.empty()) << consultas.back().Reply;
  EXPECT_EQ(Valor("select nfe_protocolo from nota where codigo = 100"), protocolo) << Log();
  const std::string xml = Valor("select nfe_xml from nota where codigo = 100");
  EXPECT_NE(xml.find("<nProt>" + protocolo + "</nProt>"), std::string::npos) << xml;
  EXPECT_EQ(Valor("select count(*) from nota where tipo = 4"), "1");
  // The authority authorised the note once, and the second cycle asked before sending.
  EXPECT_EQ(sefaz_->RequestsTo("NFeAutorizacao4").size(), 1u);
  ASSERT_EQ(sefaz_->Authorised().size(), 1u);
  EXPECT_EQ(sefaz_->Authorised()[0].nProt, protocolo);
}

}  // namespace
