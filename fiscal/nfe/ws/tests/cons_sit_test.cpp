// The protocol query: the request as the layout and its schema want it, and the reply
// reader on an authorised note, a cancelled one with its events, a note the authority does
// not know, a synchronous lot reply and replies that carry nothing usable.
#include "fiscal/nfe/ws/cons_sit.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfe/model/tp_evento_nfe.h"
#include "fiscal/nfe/ws/ret_cons_sit.h"
#include "fiscal/nfe/ws/tests/mensagens_ws_teste.h"
#include "platform/rtl/strings.h"

namespace nfe {
namespace {

using teste_ws::DataHora;
using teste_ws::Fixture;

constexpr const char* kChaveConsSit = "35240511222333000181550010000012341123456789";

class RetConsSit : public ::testing::Test {
protected:
  static void SetUpTestSuite() { RegistrarConversoesNFe(); }
};

TEST(ConsSitNFe, TextoSchemaENomeDoArquivo) {
  TConsSitNFe req;
  req.tpAmb = dfe::taHomologacao;
  req.chNFe = kChaveConsSit;
  req.Versao = "4.00";
  const std::string xml = req.GerarXML();
  EXPECT_EQ(xml, std::string("<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                             "versao=\"4.00\"><tpAmb>2</tpAmb><xServ>CONSULTAR</xServ><chNFe>") +
                     kChaveConsSit + "</chNFe></consSitNFe>");
  req.chNFe = std::string("NFe") + kChaveConsSit;
  EXPECT_EQ(req.ObterNomeArquivo(), std::string(kChaveConsSit) + "-ped-sit.xml");

  if (qvtest::SchemasDir().empty()) GTEST_SKIP() << "schemas folder not found";
  const teste_ws::TVeredito v =
      teste_ws::ValidarSchema(xml, teste_ws::kPacoteNFe, "consSitNFe_v4.00.xsd");
  EXPECT_TRUE(v.valido) << v.mensagens;
}

TEST_F(RetConsSit, NotaAutorizada) {
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = Fixture("ret_cons_sit_nfe_100.xml");
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.versao, "4.00");
  EXPECT_EQ(ret.cStat, 100);
  EXPECT_EQ(ret.chNfe, kChaveConsSit);
  EXPECT_EQ(ret.cUF, 35);
  EXPECT_DOUBLE_EQ(ret.dhRecbto, DataHora(2024, 5, 12, 8, 0, 0));
  EXPECT_EQ(ret.protNFe.chDFe, kChaveConsSit);
  EXPECT_EQ(ret.protNFe.nProt, "135240000012345");
  EXPECT_EQ(ret.protNFe.digVal, "z+fJ5Tpe5Zb1TXjl/0Ih/DGEhPE=");
  EXPECT_EQ(ret.protNFe.cStat, 100);
  EXPECT_EQ(ret.protNFe.xMotivo, "Autorizado o uso da NF-e");
  EXPECT_EQ(ret.protNFe.verAplic, "SP_NFE_PL009_V4");
  EXPECT_EQ(ret.protNFe.tpAmb, dfe::taHomologacao);
  EXPECT_DOUBLE_EQ(ret.protNFe.dhRecbto, DataHora(2024, 5, 10, 10, 16, 7));
  EXPECT_EQ(ret.protNFe.Id, "");  // the protocol's Id is not read
  EXPECT_TRUE(
      rtl::StartsStr("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000012345\">", ret.XMLprotNFe))
      << ret.XMLprotNFe;
  EXPECT_EQ(ret.retCancNFe.cStat, 0);
  EXPECT_EQ(ret.procEventoNFe.Count(), 0);
}

TEST_F(RetConsSit, NotaCanceladaComEventos) {
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = Fixture("ret_cons_sit_nfe_101.xml");
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 101);
  EXPECT_EQ(ret.protNFe.nProt, "135240000012345");
  EXPECT_EQ(ret.retCancNFe.cStat, 101);
  EXPECT_EQ(ret.retCancNFe.nProt, "135240000012500");
  EXPECT_EQ(ret.retCancNFe.chNFE, kChaveConsSit);
  EXPECT_EQ(ret.retCancNFe.cUF, 35);
  EXPECT_DOUBLE_EQ(ret.retCancNFe.dhRecbto, DataHora(2024, 5, 11, 15, 30, 4));

  struct Evento {
    dfe::RODAdUzodOrurov tipo;
    const char* nProt;
  };
  const Evento esperados[] = {{dfe::teCCe, "135240000012400"},
                              {dfe::teCancelamento, "135240000012500"}};
  ASSERT_EQ(ret.procEventoNFe.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TRetEventoNFe& e = ret.procEventoNFe.Items(i).RetEventoNFe;
    EXPECT_EQ(e.MsgErro, "");
    EXPECT_EQ(e.InfEvento.tpEvento, esperados[i].tipo);
    EXPECT_EQ(e.InfEvento.chNFe, kChaveConsSit);
    ASSERT_EQ(e.retEvento.Count(), 1);
    EXPECT_EQ(e.retEvento.Items(0).RetInfEvento.cStat, 135);
    EXPECT_EQ(e.retEvento.Items(0).RetInfEvento.nProt, esperados[i].nProt);
    EXPECT_EQ(e.XML, e.XmlRetorno);
    EXPECT_TRUE(rtl::StartsStr("<procEventoNFe", e.XML));
  }

  // The same object reading an authorised note keeps no event and no cancellation.
  ret.XmlRetorno = Fixture("ret_cons_sit_nfe_100.xml");
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.procEventoNFe.Count(), 0);
  EXPECT_EQ(ret.retCancNFe.cStat, 0);
}

TEST_F(RetConsSit, EventoIlegivelNaoParaOsOutros) {
  // The correction letter's own tpAmb becomes "7".
  const std::string xml = rtl::StringReplace(Fixture("ret_cons_sit_nfe_101.xml"),
                                             "<cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>",
                                             "<cOrgao>35</cOrgao><tpAmb>7</tpAmb><CNPJ>", 0);
  ASSERT_NE(xml, Fixture("ret_cons_sit_nfe_101.xml"));
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = xml;
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  ASSERT_EQ(ret.procEventoNFe.Count(), 2);
  EXPECT_NE(ret.procEventoNFe.Items(0).RetEventoNFe.MsgErro, "");
  EXPECT_EQ(ret.procEventoNFe.Items(1).RetEventoNFe.MsgErro, "");
  EXPECT_EQ(ret.procEventoNFe.Items(1).RetEventoNFe.InfEvento.tpEvento, dfe::teCancelamento);
}

TEST_F(RetConsSit, NotaDesconhecidaNaoTocaNoProtocolo) {
  std::string xml = Fixture("ret_cons_sit_nfe_100.xml");
  xml =
      rtl::StringReplace(xml, "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo><cUF>",
                         "<cStat>217</cStat><xMotivo>Rejeição: NF-e não consta na base de "
                         "dados da SEFAZ</xMotivo><cUF>",
                         0);
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = xml;
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 217);
  EXPECT_EQ(ret.protNFe.nProt, "");
  EXPECT_EQ(ret.protNFe.cStat, 0);
  EXPECT_EQ(ret.XMLprotNFe, "");
}

TEST_F(RetConsSit, LoteSincronoProcessado) {
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = Fixture("ret_envi_nfe_104.xml");
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 104);
  EXPECT_EQ(ret.protNFe.cStat, 100);
  EXPECT_EQ(ret.protNFe.chDFe, kChaveConsSit);
  EXPECT_EQ(ret.protNFe.nProt, "135240000012345");
  EXPECT_TRUE(rtl::StartsStr("<protNFe", ret.XMLprotNFe));
}

TEST_F(RetConsSit, LoteSincronoRecebidoTrazORecibo) {
  // An authority may answer a synchronous lot as an asynchronous one: 103 with infRec.
  TRetConsSitNFe ret("4.00");
  ret.XmlRetorno = Fixture("ret_envi_nfe_103.xml");
  ASSERT_TRUE(ret.LerXml()) << ret.MsgErro;
  EXPECT_EQ(ret.cStat, 103);
  EXPECT_EQ(ret.nRec, "351000012345678");
  EXPECT_EQ(ret.protNFe.cStat, 0);
  EXPECT_EQ(ret.XMLprotNFe, "");
}

TEST_F(RetConsSit, FalhasDoQuadro) {
  const struct {
    const char* nome;
    std::string xml;
    const char* motivo;
  } casos[] = {
      {"vazio", "", "XML de retorno vazio"},
      {"outra raiz", Fixture("ret_cons_stat_serv_107.xml"),
       "Elemento retConsSitNFe não encontrado"},
      {"sem cStat", "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb></retConsSitNFe>",
       "Elemento cStat não encontrado"},
      {"tpAmb do protocolo",
       rtl::StringReplace(Fixture("ret_cons_sit_nfe_100.xml"),
                          "<infProt Id=\"ID135240000012345\"><tpAmb>2", "<infProt><tpAmb>0", 0),
       "TRUViTipoAmbiente"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetConsSitNFe ret("4.00");
    ret.XmlRetorno = c.xml;
    EXPECT_FALSE(ret.LerXml());
    EXPECT_TRUE(rtl::ContainsStr(ret.MsgErro, c.motivo)) << ret.MsgErro;
  }
}

}  // namespace
}  // namespace nfe
