// The contingency resend end to end: a real database, the local tax authority and the send
// routines. The point of sale emits an NFC-e offline while the authority cannot be reached
// (the row held in contingency with the XML it issued); then the monitor's main cycle, with
// MONITORAR on, resends it. Also the reply that is lost after the authority accepted the
// note: the next cycle must end with that one authorisation, never a second note.

#include <gtest/gtest.h>

#include <string>

#include "app/tests/contingencia_teste.h"
#include "platform/ui/user_interface.h"

namespace {

using qvtest::Entre;
using ContingenciaNet = qvtest::TContingenciaTest;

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
  // The authorisation's balloon informs; it is no warning.
  bool informou = false;
  for (const auto& b : ui_.Notifications())
    if (b.Title.rfind("NFCE: ", 0) == 0) {
      EXPECT_EQ(b.Kind, ui::nkInformation) << b.Title << " " << b.Body;
      informou = true;
    }
  EXPECT_TRUE(informou) << log;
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
