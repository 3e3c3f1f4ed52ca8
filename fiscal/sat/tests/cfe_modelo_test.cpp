// The CF-e model: defaults, what Clear and ClearSessao keep, the two views of the emission
// moment, and the XMLOriginal cache.
#include <gtest/gtest.h>

#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "fiscal/sat/tests/sat_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace {

using namespace sat;

TEST(CFeModelo, PadroesDeCriacaoEDeClear) {
  TCFe c;
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez == 0 ? "criado" : "depois de Clear");
    EXPECT_EQ(c.ide.tpAmb, dfe::taHomologacao);
    EXPECT_EQ(c.Emit.cRegTrib, dfe::RTSimplesNacional);
    EXPECT_EQ(c.Emit.cRegTribISSQN, dfe::RTISSNenhum);
    EXPECT_EQ(c.Emit.indRatISSQN, dfe::irSim);
    const TDetCollectionItem& d = c.Det.New();
    EXPECT_EQ(d.nItem, 0);
    EXPECT_EQ(d.Imposto.ICMS.CST, dfe::cst00);
    EXPECT_EQ(d.Imposto.ICMS.CSOSN, dfe::csosnVazio);
    EXPECT_EQ(d.Imposto.ISSQN.indIncFisc, dfe::iiNao);
    EXPECT_EQ(d.Imposto.PIS.CST, dfe::pis01);
    EXPECT_EQ(d.Imposto.COFINS.CST, dfe::cof01);
    EXPECT_EQ(d.Prod.indRegra, dfe::irArredondamento);
    EXPECT_EQ(c.Pagto.New().cMP, dfe::mpDinheiro);
    c.Emit.cRegTrib = dfe::RTRegimeNormal;
    c.ide.tpAmb = dfe::taProducao;
    c.RetirarAcentos = false;
    c.Clear();
    EXPECT_FALSE(c.RetirarAcentos);  // options survive Clear
  }
}

TEST(CFeModelo, ClearSessaoGuardaOFixoDoCaixa) {
  TCFe c;
  sattest::MontarVenda(c);
  c.infCFe.ID = "3520";
  c.ide.nCFe = 42;
  c.ide.SetMomento(44000.5);
  c.obsFisco.New();
  c.signature.DigestValue = "x";
  c.GerarXML(true);
  c.ClearSessao();
  EXPECT_EQ(c.infCFe.ID, "3520");
  EXPECT_EQ(c.ide.CNPJ, "11.222.333/0001-81");
  EXPECT_EQ(c.ide.numeroCaixa, 1);
  EXPECT_EQ(c.Emit.IE, "111.111.111.111");
  EXPECT_EQ(c.ide.nCFe, 0);
  EXPECT_EQ(c.ide.Momento(), 0);
  EXPECT_EQ(c.Det.Count(), 0);
  EXPECT_EQ(c.Pagto.Count(), 0);
  EXPECT_EQ(c.Pagto.vTroco, Currency());
  EXPECT_EQ(c.obsFisco.Count(), 0);
  EXPECT_EQ(c.InfAdic.infCpl, "");
  EXPECT_EQ(c.signature.DigestValue, "");
  EXPECT_EQ(c.XMLOriginal(), "");
  EXPECT_TRUE(c.IdentarXML);
  c.Clear();
  EXPECT_EQ(c.infCFe.ID, "");
  EXPECT_EQ(c.Emit.IE, "");
}

TEST(CFeModelo, DataEHoraSaoVistasDeUmMomento) {
  Tide ide;
  const rtl::TDateTime dia = rtl::EncodeDate(2020, 12, 15);
  const rtl::TDateTime hora = rtl::EncodeTime(14, 30, 5, 0);
  EXPECT_EQ(ide.dEmi(), 0);
  EXPECT_EQ(ide.hEmi(), 0);
  ide.SethEmi(rtl::EncodeDate(2001, 1, 1) + hora);  // the date part is ignored
  EXPECT_EQ(ide.dEmi(), 0);
  EXPECT_NEAR(ide.hEmi(), hora, 1e-9);
  ide.SetdEmi(dia + rtl::EncodeTime(1, 2, 3, 0));  // the time part is ignored
  EXPECT_EQ(ide.dEmi(), dia);
  EXPECT_NEAR(ide.hEmi(), hora, 1e-9);
}

TEST(CFeModelo, XMLOriginalEhUmCache) {
  TCFe c;
  sattest::MontarVenda(c);
  const std::string aplicacao = c.GerarXML(true);
  c.Det[0].Prod.xProd = "outro";
  EXPECT_EQ(c.AsXMLString(), aplicacao);

  const std::string recebido = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CFe><infCFe "
                               "versaoDadosEnt=\"0.08\"><ide><numeroCaixa>2</numeroCaixa></ide>"
                               "</infCFe></CFe>";
  c.SetXMLString(recebido);
  c.ide.numeroCaixa = 9;
  EXPECT_EQ(c.AsXMLString(), recebido);

  c.ClearSessao();
  EXPECT_EQ(c.AsXMLString().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe>", 0), 0u);

  TMPCollection pagto;
  pagto.New();
  pagto.vTroco = 3;
  pagto.Clear();
  EXPECT_EQ(pagto.Count(), 0);
  EXPECT_EQ(pagto.vTroco, Currency());

  TTotal t;
  t.ISSQNtot.vPISST = 1;
  EXPECT_EQ(t.ISSQNtot.vPIS, Currency());
}

TEST(CFeModelo, TextoWindows1252ViraUTF8) {
  TCFe c;
  sattest::MontarVenda(c);
  c.Det[0].Prod.xProd = "Caf\xE9";  // a Windows-1252 byte from an older source
  const std::string xml = c.GerarXML(true);
  EXPECT_TRUE(rtl::IsValidUTF8(xml));
  EXPECT_NE(xml.find("<xProd>Caf\xC3\xA9</xProd>"), std::string::npos);
}

TEST(CFeModelo, LotesCriamDocumentosLimpos) {
  TLoteCFeCollection lote;
  TCFe& c = lote.New();
  EXPECT_EQ(c.ide.tpAmb, dfe::taHomologacao);
  EXPECT_TRUE(c.AjustarTagNro);
  TLoteCFeCancCollection cancelamentos;
  EXPECT_EQ(cancelamentos.New().ide.numeroCaixa, 0);
  EXPECT_EQ(lote.Count(), 1);
  EXPECT_THROW(lote.Items(1), rtl::EArgumentOutOfRangeException);
}

}  // namespace
