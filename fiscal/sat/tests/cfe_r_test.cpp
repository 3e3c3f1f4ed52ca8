// The CF-e reader: a complete device document read and written back byte for byte, the
// reader's own rules on small documents, and a document signed by xmlsec1 that survives
// reading and regeneration with its signature intact.
#include <gtest/gtest.h>

#include "fiscal/core/gerador.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_w.h"
#include "fiscal/sat/tests/sat_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "tests/peers/peers.h"

namespace {

using namespace sat;

TEST(CFeLeitura, DocumentoDoDispositivoLidoEEscritoDeVolta) {
  TCFe c;
  c.IdentarXML = true;
  c.RetirarAcentos = false;
  c.Det.New();  // a device document replaces the whole model
  ASSERT_TRUE(c.LoadFromFile(qvtest::FixturePath("sat/cfe_completo_008.xml")));

  EXPECT_EQ(c.infCFe.ID, "35201211444777000161590001234560000426543217");
  EXPECT_EQ(c.infCFe.versao, Currency(0.08));
  EXPECT_EQ(c.infCFe.versaoSB, 10000);
  EXPECT_EQ(c.ide.nserieSAT, 123456);
  EXPECT_EQ(c.ide.dEmi(), rtl::EncodeDate(2020, 12, 15));
  EXPECT_NEAR(c.ide.hEmi(), rtl::EncodeTime(14, 30, 5, 0), 1e-9);
  EXPECT_EQ(c.ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(c.Emit.xNome, "Mercado Bom Preço Ltda");
  EXPECT_EQ(c.Emit.cRegTribISSQN, dfe::RTISSMicroempresaMunicipal);
  ASSERT_EQ(c.Det.Count(), 3);
  EXPECT_EQ(c.Det[0].Prod.obsFiscoDet[0].xCampoDet, "Cod.Produto ANVISA");
  EXPECT_EQ(c.Det[0].Imposto.PISST.vBc, Currency(23.5));
  EXPECT_EQ(c.Det[1].Imposto.ISSQN.indIncFisc, dfe::iiNao);
  EXPECT_EQ(c.Det[1].Imposto.PIS.CST, dfe::pis49);
  EXPECT_TRUE(c.Det[2].Prod.EhCombustivel);
  EXPECT_DOUBLE_EQ(c.Det[2].Prod.vUnCom, 5.899);
  EXPECT_EQ(c.Det[2].Imposto.COFINS.qBCProd, Currency(10));
  EXPECT_EQ(c.Total.ISSQNtot.vISS, Currency(2.5));
  EXPECT_EQ(c.Pagto.Count(), 2);
  EXPECT_EQ(c.Pagto.vTroco, Currency(17.51));
  EXPECT_EQ(c.InfAdic.infCpl, "Tributos aprox.  R$ 20,15 & volte sempre");
  ASSERT_EQ(c.obsFisco.Count(), 1);
  EXPECT_EQ(c.InfAdic.obsFisco.Count(), 0);
  EXPECT_TRUE(c.signature.DigestValue.empty());

  const std::string fixture = sattest::Fixture("cfe_completo_008.xml");
  EXPECT_EQ(c.AsXMLString() + "\r\n", fixture);  // the text as read, lines joined
  EXPECT_EQ(c.GerarXML(false), fixture);
}

// A small device document; `miolo` goes after ide.
std::string Documento(const std::string& miolo, const std::string& versao = "\"0.08\"") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versao=" + versao +
         " versaoDadosEnt=\"0.08\" Id=\"CFe35201211444777000161590001234560000426543217\"><ide>"
         "<cUF>35</cUF><nserieSAT>000000123</nserieSAT><dEmi>20201215</dEmi></ide>" + miolo +
         "</infCFe></CFe>";
}

TEST(CFeLeitura, RegrasDoLeitor) {
  const std::string item =
      "<det nItem=\"1\"><prod><cProd>1</cProd><qCom>1,5</qCom><vProd>1.234,56</vProd>"
      "<indRegra>T</indRegra><CEST>1234567</CEST></prod><imposto><ICMS><ICMSSN102><Orig>0</Orig>"
      "<CSOSN>102</CSOSN></ICMSSN102></ICMS><ISSQN><vAliq>5.00</vAliq></ISSQN></imposto></det>";
  {
    SCOPED_TRACE("campos do item");
    TCFe c;
    c.SetXMLString(Documento(item + "<total><vCFe>1.00</vCFe></total>"));
    ASSERT_EQ(c.Det.Count(), 1);
    const TDetCollectionItem& d = c.Det[0];
    EXPECT_EQ(d.nItem, 1);
    EXPECT_DOUBLE_EQ(d.Prod.qCom, 1.5);
    EXPECT_EQ(d.Prod.vProd, Currency(1234.56));
    EXPECT_TRUE(d.Prod.EhCombustivel);
    EXPECT_EQ(d.Prod.CEST, "1234567");
    EXPECT_EQ(d.Imposto.ICMS.CST, dfe::cstVazio);
    EXPECT_EQ(d.Imposto.ICMS.CSOSN, dfe::csosn102);
    EXPECT_EQ(d.Imposto.ICMS.pICMS, Currency());
    EXPECT_EQ(d.Imposto.ISSQN.indIncFisc, dfe::iiSim);
    EXPECT_EQ(d.Imposto.ISSQN.vAliq, Currency(5));
  }
  {
    SCOPED_TRACE("sem total nao ha itens");
    TCFe c;
    c.SetXMLString(Documento(item));
    EXPECT_EQ(c.Det.Count(), 0);
    EXPECT_EQ(c.ide.cUF, 35);
  }
  {
    SCOPED_TRACE("atributos entre apostrofos");
    TCFe c;
    std::string doc = Documento(item + "<total/>", "'0.08'");
    doc.replace(doc.find("nItem=\"1\""), 9, "nItem='1'");
    c.SetXMLString(doc);
    ASSERT_EQ(c.Det.Count(), 1);
    EXPECT_EQ(c.Det[0].Prod.cProd, "1");
  }
  {
    SCOPED_TRACE("layout 0.07");
    TCFe c;
    c.SetXMLString(Documento(item + "<total/><pgto><MP><cMP>03</cMP><cAut>9</cAut></MP></pgto>"
                             "<infAdic><obsFisco xCampo=\"a\"><xTexto>1</xTexto></obsFisco>"
                             "<obsFisco xCampo=\"b\"><xTexto>2</xTexto></obsFisco></infAdic>",
                             "\"0.07\""));
    EXPECT_EQ(c.Det[0].Prod.CEST, "");
    EXPECT_EQ(c.Pagto[0].cMP, dfe::mpCartaodeCredito);
    EXPECT_EQ(c.Pagto[0].cAut, "");
    EXPECT_EQ(c.InfAdic.obsFisco.Count(), 2);
    ASSERT_EQ(c.obsFisco.Count(), 2);
    EXPECT_EQ(c.obsFisco[1].xCampo, "b");
  }
  {
    SCOPED_TRACE("numero de item com letra");
    TCFe c;
    std::string doc = Documento(item + "<total/>");
    doc.replace(doc.find("nItem=\"1\""), 9, "nItem=\"1a\"");
    EXPECT_THROW(c.SetXMLString(doc), rtl::EConvertError);
    EXPECT_EQ(c.ide.cUF, 35);  // what came before the items was read
    EXPECT_EQ(c.XMLOriginal(), "");
  }
  {
    SCOPED_TRACE("data impossivel");
    TCFe c;
    c.GerarXML(true);
    const std::string antes = c.XMLOriginal();
    std::string doc = Documento("");
    doc.replace(doc.find("20201215"), 8, "20201332");
    EXPECT_THROW(c.SetXMLString(doc), rtl::EConvertError);
    EXPECT_EQ(c.XMLOriginal(), antes);
  }
}

TEST(CFeLeitura, ParteDaAplicacaoLidaSobreOModelo) {
  TCFe c;
  c.Emit.xNome = "Mercado";
  c.ide.cNF = 9;
  c.ide.tpAmb = dfe::taHomologacao;
  c.Det.New();
  c.Det.New();
  c.signature.DigestValue = "antigo";
  c.SetXMLString(sattest::Fixture("cfe_aplicacao_008.xml"));
  ASSERT_EQ(c.Det.Count(), 3);
  EXPECT_EQ(c.Det[2].Prod.xProd, "Café torrado 500 g");
  EXPECT_EQ(c.Det[2].Imposto.PIS.pPIS, Currency(0.0165));
  EXPECT_EQ(c.ide.cNF, 0);
  EXPECT_EQ(c.ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(c.Emit.xNome, "Mercado");
  EXPECT_EQ(c.Emit.IE, "111111111111");
  EXPECT_EQ(c.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(c.infCFe.versaoDadosEnt, Currency(0.08));
  EXPECT_TRUE(c.signature.DigestValue.empty());
  EXPECT_EQ(c.AsXMLString(), sattest::Fixture("cfe_aplicacao_008.xml"));
}

// The writer's block signed by xmlsec1, read, regenerated and verified again.
TEST(CFeLeitura, AssinaturaSobreviveALeituraEARegeneracao) {
  if (!sattest::TemPrograma("xmlsec1")) GTEST_SKIP() << "xmlsec1 not installed (scripts/deps)";
  TCFe c;
  c.RetirarAcentos = false;
  c.LoadFromFile(qvtest::FixturePath("sat/cfe_completo_008.xml"));
  c.IdentarXML = false;

  TCFeW w(c);
  w.Gerador().Opcoes().RetirarAcentos = false;
  w.Opcoes().GerarTagAssinatura = dfe::taSempre;
  w.GerarXml(false);
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("modelo.xml"),
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + w.Gerador().ArquivoFormatoXML());
  const sattest::TSaida assinado = sattest::Rodar(
      "xmlsec1 --sign --pkcs12 '" + qvtest::PkiFile("client.pfx") + "' --pwd '" +
      qvtest::kPkiPassword + "' --id-attr:Id infCFe --output '" + dir.File("assinado.xml") +
      "' '" + dir.File("modelo.xml") + "'");
  ASSERT_EQ(assinado.codigo, 0) << assinado.texto;

  TCFe lido;
  lido.RetirarAcentos = false;
  lido.LoadFromFile(dir.File("assinado.xml"));
  EXPECT_EQ(lido.signature.URI, "#CFe35201211444777000161590001234560000426543217");
  EXPECT_FALSE(lido.signature.X509Certificate.empty());
  const std::string regenerado = lido.GerarXML(false);
  qvtest::WriteFile(dir.File("regenerado.xml"), regenerado);
  const sattest::TSaida verificado =
      sattest::Rodar("xmlsec1 --verify --trusted-pem '" + qvtest::PkiFile("ca.pem") +
                     "' --id-attr:Id infCFe '" + dir.File("regenerado.xml") + "'");
  EXPECT_EQ(verificado.codigo, 0) << verificado.texto << "\n" << regenerado;
}

}  // namespace
