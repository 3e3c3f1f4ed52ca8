// The cancellation document: the application form sent to the device, the complete form it
// returns read and written back byte for byte, and the rules of its layout.
#include <gtest/gtest.h>

#include "fiscal/sat/cfe_canc.h"
#include "fiscal/sat/tests/sat_teste.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

using namespace sat;

bool ContemCfeCanc(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

void MontarPedido(TCFeCanc& c) {
  c.infCFe.versao = 0.08;
  c.infCFe.chCanc = "CFe35201211444777000161590001234560000426543217";
  c.infCFe.SetMomento(rtl::EncodeDateTime(2020, 12, 15, 14, 30, 5, 0));
  c.ide.CNPJ = "11222333000181";
  c.ide.signAC = "SGR-SAT";
  c.ide.numeroCaixa = 1;
  c.Dest.CNPJCPF = "12345678909";
}

TEST(CFeCancelamento, FormaDaAplicacao) {
  TCFeCanc c;
  MontarPedido(c);
  EXPECT_EQ(c.GerarXML(true),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"CFe352012114447770"
            "00161590001234560000426543217\"><ide><CNPJ>11222333000181</CNPJ><signAC>SGR-SAT</signAC>"
            "<numeroCaixa>001</numeroCaixa></ide><emit></emit><dest></dest><total></total>"
            "</infCFe></CFeCanc>");
  EXPECT_EQ(c.AsXMLString(), c.XMLOriginal());

  c.infCFe.versao = 0.06;  // older layouts carried the buyer
  c.ide.CNPJ = "";
  c.InfAdic.obsFisco.New() = {"xCampo1", "xTexto1"};
  const std::string xml = c.GerarXML(true);
  EXPECT_TRUE(ContemCfeCanc(xml, "<ide><CNPJ>00000000000000</CNPJ>"));
  EXPECT_TRUE(ContemCfeCanc(xml, "<dest><CPF>12345678909</CPF></dest>"));
  EXPECT_TRUE(ContemCfeCanc(xml, "<infAdic></infAdic>"));
}

TEST(CFeCancelamento, DocumentoDoDispositivoLidoEEscritoDeVolta) {
  TCFeCanc c;
  c.IdentarXML = true;
  c.InfAdic.obsFisco.New();  // reading replaces the whole model
  ASSERT_TRUE(c.LoadFromFile(qvtest::FixturePath("sat/cfe_canc_completo_008.xml")));
  EXPECT_EQ(c.infCFe.ID, "35201211444777000161590001234560000437654320");
  EXPECT_EQ(c.infCFe.chCanc, "CFe35201211444777000161590001234560000426543217");
  EXPECT_DOUBLE_EQ(c.infCFe.versao, 0.08);
  EXPECT_NEAR(c.infCFe.hEmi(), rtl::EncodeTime(14, 30, 5, 0), 1e-9);
  EXPECT_NEAR(c.ide.hEmi(), rtl::EncodeTime(14, 59, 0, 0), 1e-9);
  EXPECT_EQ(c.ide.nCFe, 43);
  EXPECT_EQ(c.Emit.EnderEmit.CEP, 1001000);
  EXPECT_EQ(c.Dest.CNPJCPF, "12345678909");
  EXPECT_EQ(c.Total.vCFe, Currency(132.49));
  ASSERT_EQ(c.InfAdic.obsFisco.Count(), 1);
  EXPECT_EQ(c.InfAdic.obsFisco[0].xTexto, "xTexto1");
  EXPECT_EQ(c.GerarXML(false), sattest::Fixture("cfe_canc_completo_008.xml"));

  TCFeCancW w(c);
  EXPECT_EQ(w.ObterNomeArquivo(), "35201211444777000161590001234560000437654320-can-cfe.xml");
  c.infCFe.ID = "CFe123";
  EXPECT_EQ(w.ObterNomeArquivo(), "123-can-cfe.xml");
}

TEST(CFeCancelamento, RegrasDoLayoutCompleto) {
  TCFeCanc c;
  MontarPedido(c);
  c.ide.nserieSAT = 123;
  c.Emit.IE = "9.87";
  c.Emit.EnderEmit.nro = "7";
  std::string xml = c.GerarXML(false);
  EXPECT_TRUE(ContemCfeCanc(xml, "<nserieSAT>000000123</nserieSAT>"));
  EXPECT_TRUE(ContemCfeCanc(xml, "<IE>987         </IE>"));
  EXPECT_TRUE(ContemCfeCanc(xml, "<nro>007</nro>"));
  EXPECT_TRUE(ContemCfeCanc(xml, "chCanc=\"CFe35201211444777000161590001234560000426543217\"><dEmi>"
                          "20201215</dEmi><hEmi>143005</hEmi><ide>"));
  // A zero moment: no date or time in infCFe, an empty required date in ide.
  EXPECT_TRUE(ContemCfeCanc(xml, "<dEmi/><cDV>0</cDV>"));
  EXPECT_FALSE(ContemCfeCanc(xml, "<infAdic>"));

  c.infCFe.SetMomento(0);
  xml = c.GerarXML(false);
  EXPECT_TRUE(ContemCfeCanc(xml, "\"><ide><cUF>00</cUF>"));

  // The signature block follows only with the three values.
  c.infCFe.ID = "35201211444777000161590001234560000437654320";
  c.signature.DigestValue = "a";
  c.signature.SignatureValue = "b";
  EXPECT_FALSE(ContemCfeCanc(c.GerarXML(false), "<Signature"));
  c.signature.X509Certificate = "c";
  xml = c.GerarXML(false);
  EXPECT_TRUE(ContemCfeCanc(xml, "</infCFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
  EXPECT_TRUE(ContemCfeCanc(xml, "<Reference URI=\"#CFe35201211444777000161590001234560000437654320\">"));
  if (sattest::TemPrograma("xmllint")) {
    const sattest::TSaida s = sattest::BemFormado(xml);
    EXPECT_EQ(s.codigo, 0) << s.texto;
  }
}

TEST(CFeCancelamento, ClearSessaoEArquivos) {
  TCFeCanc c;
  MontarPedido(c);
  c.ide.nCFe = 5;
  c.Emit.xNome = "Mercado";
  c.GerarXML(true);
  c.ClearSessao();
  EXPECT_EQ(c.XMLOriginal(), "");
  EXPECT_EQ(c.ide.nCFe, 0);
  EXPECT_EQ(c.Dest.CNPJCPF, "");
  EXPECT_EQ(c.ide.numeroCaixa, 1);
  EXPECT_EQ(c.Emit.xNome, "Mercado");
  EXPECT_EQ(c.infCFe.chCanc, "CFe35201211444777000161590001234560000426543217");

  qvtest::TTempDir dir;
  c.SetXMLString(sattest::Fixture("cfe_canc_completo_008.xml"));
  ASSERT_TRUE(c.SaveToFile(dir.File("canc.xml")));
  EXPECT_EQ(qvtest::ReadFile(dir.File("canc.xml")), sattest::Fixture("cfe_canc_completo_008.xml"));
  EXPECT_EQ(c.NomeArquivo, dir.File("canc.xml"));
  EXPECT_THROW(c.LoadFromFile(dir.File("falta.xml")), rtl::Exception);
  EXPECT_EQ(c.NomeArquivo, dir.File("canc.xml"));
}

}  // namespace
