#include "fiscal/core/leitor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "tests/support/test_support.h"

namespace dfe {
namespace {

const char* kNota =
    "<NFe><infNFe versao=\"4.00\" Id='NFe1'>"
    "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
    "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>"
    "</infNFe></NFe>";

TEST(Leitor, RExtraiPorNivelEItem) {
  TLeitor l;
  l.SetArquivo(kNota);
  EXPECT_EQ(l.rExtrai(1, "infNFe"),
            "<infNFe versao=\"4.00\" Id='NFe1'>"
            "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>"
            "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det></infNFe>");
  EXPECT_EQ(l.rExtrai(2, "det", "", 2), "<det nItem=\"2\"><prod><cProd>B</cProd></prod></det>");
  EXPECT_EQ(std::get<std::string>(l.rCampo(tcStr, "cProd")), "B");
  EXPECT_EQ(l.rAtributo("nItem"), "2");
  // Level 2 is searched inside level 1, which still holds the whole infNFe.
  EXPECT_EQ(l.rExtrai(2, "det"), "<det nItem=\"1\"><prod><cProd>A</cProd></prod></det>");
  EXPECT_EQ(l.rExtrai(3, "prod"), "<prod><cProd>A</cProd></prod>");

  EXPECT_EQ(l.rExtrai(2, "det", "", 3), "");
  EXPECT_EQ(l.Grupo(), "");
  EXPECT_EQ(l.rExtrai(1, "ausente"), "");
  EXPECT_THROW(l.rExtrai(0, "NFe"), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(l.rExtrai(11, "NFe"), rtl::EArgumentOutOfRangeException);
}

// A pretty-printed document breaks the line (or tabs) between a name and its attributes; a
// longer name that starts like the one asked for is not its start tag.
TEST(Leitor, RExtraiComEspacosDepoisDoNome) {
  TLeitor l;
  l.SetArquivo("<CFeCanc><infCFeX>x</infCFeX><infCFe\n  Id=\"CFe1\"\tversao=\"0.08\">"
               "<ide><cUF>35</cUF></ide></infCFe></CFeCanc>");
  EXPECT_EQ(l.rExtrai(1, "infCFe"),
            "<infCFe\n  Id=\"CFe1\"\tversao=\"0.08\"><ide><cUF>35</cUF></ide></infCFe>");
  EXPECT_EQ(l.rAtributo("Id"), "CFe1");
  EXPECT_EQ(l.rAtributo("versao"), "0.08");
  for (const char* separador : {"\r\n", "\t", " "}) {
    l.SetArquivo(std::string("<a><b") + separador + "x=\"1\"><c>2</c></b></a>");
    EXPECT_EQ(l.rExtrai(1, "b").substr(0, 2), "<b") << separador;
    EXPECT_EQ(std::get<std::string>(l.rCampo(tcStr, "c")), "2");
  }
}

TEST(Leitor, RCampoPorTipo) {
  TLeitor l;
  l.SetGrupo(
      "<g><s> A &amp; B &lt;C&gt; &#39;D&apos; &#xE7;&#231; &amp;lt; &x; </s><esp>&amp;</esp>"
      "<i>-1.234</i><i64>123456789012345</i64><d2>1.234,56</d2><n>1234</n>"
      "<dat>2024-03-05</dat><dh>2024-03-05T14:07:09-03:00</dh><dhm>2024-03-05T14:07-03:00</dhm>"
      "<dhb>05/03/2024 14:07:09</dhb><dhc>05/03/202414:07:09</dhc><h>14:07:09</h>"
      "<dcfe>20240305</dcfe><hcfe>140709</hcfe><venc>05/03/2024</venc>"
      "<dhcfe>20240305140709</dhcfe><bol>05032024</bol><attr x=\"1\">v</attr><vazio></vazio></g>");
  const rtl::TDateTime data = rtl::EncodeDate(2024, 3, 5);
  const rtl::TDateTime dataHora = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  const rtl::TDateTime hora = rtl::EncodeTime(14, 7, 9, 0);
  auto texto = [&](TRUViTipoCampo t, const char* tag) { return std::get<std::string>(l.rCampo(t, tag)); };
  auto real = [&](TRUViTipoCampo t, const char* tag) { return std::get<double>(l.rCampo(t, tag)); };

  EXPECT_EQ(texto(tcStr, "s"), "A & B <C> 'D' çç &lt; &x;");
  EXPECT_EQ(texto(tcStr, "S"), texto(tcStr, "s"));  // tags compared without case
  EXPECT_EQ(texto(tcEsp, "esp"), "&amp;");
  EXPECT_EQ(texto(tcStr, "attr"), "v");
  EXPECT_EQ(std::get<int>(l.rCampo(tcInt, "i")), 1234);  // digits only
  EXPECT_EQ(std::get<int64_t>(l.rCampo(tcInt64, "i64")), 123456789012345);
  EXPECT_DOUBLE_EQ(real(tcDe2, "d2"), 1234.56);
  EXPECT_DOUBLE_EQ(real(tcDe2, "n"), 1234);
  EXPECT_EQ(real(tcDat, "dat"), data);
  EXPECT_EQ(real(tcDatHor, "dh"), dataHora);
  EXPECT_EQ(real(tcDatHor, "dhm"), rtl::EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
  EXPECT_EQ(real(tcDatHor, "dhb"), dataHora);
  EXPECT_EQ(real(tcDatHor, "dhc"), dataHora);
  EXPECT_EQ(real(tcHor, "h"), hora);
  EXPECT_EQ(real(tcDatCFe, "dcfe"), data);
  EXPECT_EQ(real(tcHorCFe, "hcfe"), hora);
  EXPECT_EQ(real(tcDatVcto, "venc"), data);
  EXPECT_EQ(real(tcDatHorCFe, "dhcfe"), dataHora);
  EXPECT_EQ(real(tcDatBol, "bol"), data);

  // Absent or empty: "", 0 or the zero date by kind.
  for (const char* tag : {"ausente", "vazio"}) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(texto(tcStr, tag), "");
    EXPECT_EQ(std::get<int>(l.rCampo(tcInt, tag)), 0);
    EXPECT_EQ(real(tcDe2, tag), 0.0);
    EXPECT_EQ(real(tcDatHor, tag), 0.0);
  }

  l.SetFloatIsIntString(true);
  EXPECT_DOUBLE_EQ(real(tcDe2, "n"), 12.34);
}

TEST(Leitor, RCampoTextosRuins) {
  TLeitor l;
  l.SetGrupo("<g><mes>2024-13-05</mes><letras>ab/cd/efgh</letras><b>true</b></g>");
  EXPECT_THROW(l.rCampo(tcDat, "mes"), rtl::EConvertError);
  EXPECT_THROW(l.rCampo(tcDatVcto, "letras"), rtl::EConvertError);
  try {
    l.rCampo(tcBool, "b");
    ADD_FAILURE() << "tcBool has no reading here";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "Tag <B> com conteúdo inválido. true");
  }
}

TEST(Leitor, RCampoComTagDeParada) {
  TLeitor l;
  l.SetGrupo("<g><a>1</a><fim><b>2</b></fim></g>");
  EXPECT_EQ(std::get<std::string>(l.rCampo(tcStr, "a", "fim")), "1");
  EXPECT_EQ(std::get<std::string>(l.rCampo(tcStr, "b", "fim")), "");
  EXPECT_EQ(std::get<std::string>(l.rCampo(tcStr, "b", "outra")), "2");
}

TEST(Leitor, RCampoCNPJCPF) {
  TLeitor l;
  l.SetGrupo("<emit><CNPJ> </CNPJ><CPF>12345678909</CPF></emit>");
  EXPECT_EQ(l.rCampoCNPJCPF(), "12345678909");
  l.SetGrupo("<emit><CNPJ>11222333000181</CNPJ><CPF>12345678909</CPF></emit>");
  EXPECT_EQ(l.rCampoCNPJCPF(), "11222333000181");
}

TEST(Leitor, RAtributo) {
  struct Caso {
    const char* atributo;
    const char* tag;
    const char* esperado;
  };
  const Caso casos[] = {
      {"versao", "", "4.00"},   {"versao=", "", "4.00"}, {"Id", "", "NFe1"},
      {"x", "", "a&b<"},        {"y", "", "<![CDATA[&amp;]]>"},
      {"w", "", "5"},           {"Id", "item", "7"},     {"nada", "", ""},
      {"vazio", "", ""},
  };
  TLeitor l;
  l.SetGrupo(
      "<infNFe versao=\"4.00\" Id='NFe1' x=\"a&amp;b&#x3C;\" y=\"<![CDATA[&amp;]]>\" w = \"5\" "
      "vazio=\"\"><item Id=\"7\"/></infNFe>");
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.atributo) + "/" + c.tag);
    EXPECT_EQ(l.rAtributo(c.atributo, c.tag), c.esperado);
  }
}

TEST(Leitor, GruposGuardadosEPosLast) {
  TLeitor l;
  l.SetArquivo("<a><b>1</b></a>");
  l.SetGrupo("<b>1</b>");
  l.GroupStore();
  l.SetGrupo("<c>2</c>");
  l.GroupRestore(false);
  EXPECT_EQ(l.Grupo(), "<b>1</b>");
  l.SetGrupo("<c>2</c>");
  l.GroupRestore();
  EXPECT_EQ(l.Grupo(), "<b>1</b>");
  l.GroupRestore();  // nothing stored: the whole text
  EXPECT_EQ(l.Grupo(), "<a><b>1</b></a>");

  EXPECT_EQ(TLeitor::PosLast("b", "abcb"), 4);
  EXPECT_EQ(TLeitor::PosLast("x", "abcb"), 0);
}

TEST(Leitor, CarregarArquivo) {
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("a.xml"), "<a>\n<b>x</b>");
  TLeitor l;
  EXPECT_TRUE(l.CarregarArquivo(dir.File("a.xml")));
  EXPECT_EQ(l.Arquivo(), "<a>\r\n<b>x</b>\r\n");
  EXPECT_THROW(l.CarregarArquivo(dir.File("falta.xml")), rtl::EFOpenError);

  const rtl::TStringStream s(std::string("<a>a\xE7\xE3o</a>"));  // Windows-1252 bytes
  EXPECT_TRUE(l.CarregarArquivo(s));
  EXPECT_EQ(l.Arquivo(), "<a>ação</a>");
}

}  // namespace
}  // namespace dfe
