// The situation-query answer: protocol, cancellation record and processed events by status,
// and the failures that stop the reading.
#include "fiscal/cte/eventos/ret_cons_sit_cte.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/cte/tests/cte_exemplos.h"
#include "platform/rtl/datetime.h"

namespace cte {
namespace {

using exemplos::Fixture;

constexpr const char* kChaveRetConsSit = "35250111222333000181570010000001231123456780";
constexpr const char* kNSRetConsSit = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";

std::string Resposta(int cStat, const std::string& corpo) {
  return std::string("<retConsSitCTe ") + kNSRetConsSit + " versao=\"4.00\"><tpAmb>2</tpAmb><cStat>" +
         std::to_string(cStat) + "</cStat><xMotivo>M</xMotivo><cUF>35</cUF>" + corpo +
         "</retConsSitCTe>";
}

const std::string kProt =
    std::string("<protCTe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chCTe>") + kChaveRetConsSit +
    "</chCTe><nProt>135250000000001</nProt><cStat>100</cStat><infFisco><cMsg>7</cMsg>"
    "<xMsg>AVISO</xMsg></infFisco></infProt></protCTe>";

TEST(RespostaSituacao, AutorizadoComEventosProcessados) {
  QV_REQUIRE_SCHEMAS();
  const std::string xml = Fixture("eventos/ret_cons_sit_cte_eventos.xml");
  const exemplos::TVeredito v =
      exemplos::ValidarSchemas(xml, {"retConsSitCTe_v4.00.xsd", "procEventoCTe_v4.00.xsd"});
  ASSERT_TRUE(v.valido) << v.mensagens;

  TRetConsSitCTe r("4.00");
  EXPECT_EQ(r.procEventoCTe(), nullptr);
  r.XmlRetorno = xml;
  ASSERT_TRUE(r.LerXml()) << r.Erro();
  EXPECT_EQ(r.versao, "4.00");
  EXPECT_EQ(r.cStat, 100);
  EXPECT_EQ(r.cUF, 35);
  EXPECT_EQ(r.protCTe.nProt, "135250000000001");
  EXPECT_EQ(r.protCTe.chDFe, kChaveRetConsSit);
  EXPECT_EQ(r.protCTe.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(r.protCTe.dhRecbto, rtl::EncodeDateTime(2025, 1, 15, 10, 21, 1, 0));
  EXPECT_EQ(r.XMLprotCTe.rfind("<protCTe versao=\"4.00\"><infProt>", 0), 0u) << r.XMLprotCTe;
  EXPECT_EQ(r.retCancCTe.cStat, 0);
  ASSERT_NE(r.procEventoCTe(), nullptr);
  ASSERT_EQ(r.procEventoCTe()->Count(), 2);
  const TRetEventoCTe& cce = r.procEventoCTe()->Items(0).RetEventoCTe;
  EXPECT_EQ(cce.InfEvento.tpEvento, dfe::teCCe);
  EXPECT_EQ(cce.InfEvento.detEvento.infCorrecao.Count(), 1);
  EXPECT_EQ(cce.retEvento.Items(0).RetInfEvento.nProt, "135250000000050");
  const TRetEventoCTe& canc = r.procEventoCTe()->Items(1).RetEventoCTe;
  EXPECT_EQ(canc.InfEvento.detEvento.nProt, "135250000000001");
  EXPECT_EQ(canc.cStat, 135);
  EXPECT_EQ(canc.XML, canc.XmlRetorno);

  // A second answer without events leaves the list empty.
  r.XmlRetorno = Resposta(217, "");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.procEventoCTe()->Count(), 0);
}

TEST(RespostaSituacao, CanceladoComProtocoloERegistroDoCancelamento) {
  TRetConsSitCTe r("2.00");
  r.XmlRetorno = Fixture("proc_cte/ret_cons_sit_cte_101.xml");
  ASSERT_TRUE(r.LerXml()) << r.Erro();
  EXPECT_EQ(r.cStat, 101);
  EXPECT_EQ(r.protCTe.nProt, "135250000000001");
  EXPECT_EQ(r.retCancCTe.cStat, 101);
  EXPECT_EQ(r.retCancCTe.nProt, "135250000000099");
  EXPECT_EQ(r.retCancCTe.chCTe, kChaveRetConsSit);
  EXPECT_EQ(r.retCancCTe.dhRecbto, rtl::EncodeDateTime(2025, 1, 16, 9, 0, 0, 0));

  // The cancellation record at the root is read too.
  r.XmlRetorno = Resposta(101, "<infCanc><cStat>101</cStat><nProt>135250000000098</nProt></infCanc>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.retCancCTe.nProt, "135250000000098");
}

TEST(RespostaSituacao, StatusForaDosConjuntosLeSoOStatusEOsEventos) {
  TRetConsSitCTe r("4.00");
  r.XmlRetorno = Resposta(110, kProt + "<infCanc><cStat>101</cStat></infCanc>" +
                                  "<procEventoCTe versao=\"4.00\"><eventoCTe><infEvento>"
                                  "<tpEvento>110111</tpEvento></infEvento></eventoCTe></procEventoCTe>");
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.cStat, 110);
  EXPECT_EQ(r.protCTe.nProt, "");
  EXPECT_EQ(r.XMLprotCTe, "");
  EXPECT_EQ(r.retCancCTe.cStat, 0);
  ASSERT_EQ(r.procEventoCTe()->Count(), 1);
  EXPECT_EQ(r.procEventoCTe()->Items(0).RetEventoCTe.InfEvento.tpEvento, dfe::teCancelamento);

  r.XmlRetorno = Resposta(100, kProt);
  ASSERT_TRUE(r.LerXml());
  EXPECT_EQ(r.protCTe.cMsg, 7);
  EXPECT_EQ(r.protCTe.xMsg, "AVISO");
}

TEST(RespostaSituacao, FalhasDevolvemFalsoComOQueFoiLido) {
  TRetConsSitCTe r("4.00");
  EXPECT_FALSE(r.LerXml());
  r.XmlRetorno = "<retConsSitCTe";
  EXPECT_FALSE(r.LerXml());
  EXPECT_NE(r.Erro(), "");

  std::string semAmbiente = kProt;
  semAmbiente.replace(semAmbiente.find("<tpAmb>2</tpAmb>"), 16, "<tpAmb></tpAmb>");
  r.XmlRetorno = Resposta(100, semAmbiente + "<procEventoCTe versao=\"4.00\"/>");
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(r.cStat, 100);
  EXPECT_EQ(r.procEventoCTe(), nullptr);  // the events were never reached
  EXPECT_EQ(r.Erro(), "Valor string inválido para TRUViTipoAmbiente: ");
}

}  // namespace
}  // namespace cte
