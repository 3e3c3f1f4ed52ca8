#include "platform/rtl/xml_format.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatXmlIndented, IndentsElementsAndKeepsTextLeavesOnOneLine) {
  const std::string in =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
      "<infNFe Id=\"NFe1\" versao=\"4.00\"><ide><cUF>35</cUF><xNome>A &amp; B</xNome></ide>"
      "<vazio/><obs><![CDATA[a < b]]></obs><!-- fim --></infNFe></NFe>";
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">\r\n"
      "  <infNFe Id=\"NFe1\" versao=\"4.00\">\r\n"
      "    <ide>\r\n"
      "      <cUF>35</cUF>\r\n"
      "      <xNome>A &amp; B</xNome>\r\n"
      "    </ide>\r\n"
      "    <vazio/>\r\n"
      "    <obs><![CDATA[a < b]]></obs>\r\n"
      "    <!-- fim -->\r\n"
      "  </infNFe>\r\n"
      "</NFe>";
  EXPECT_EQ(rtl::FormatXmlIndented(in), expected);
}

TEST(FormatXmlIndented, DropsBlankTextAndReindentsFormattedInput) {
  EXPECT_EQ(rtl::FormatXmlIndented("<a>\n   <b>1</b>\n\t<c> x </c>\n</a>\n"),
            "<a>\r\n  <b>1</b>\r\n  <c> x </c>\r\n</a>");
  // Mixed content: the text before and after a child gets its own lines.
  EXPECT_EQ(rtl::FormatXmlIndented("<a>antes<b/>depois</a>"),
            "<a>\r\n  antes\r\n  <b/>\r\n  depois\r\n</a>");
}

TEST(FormatXmlIndented, RefusesTextsThatAreNotWellFormed) {
  const struct {
    const char* xml;
    const char* reason;
  } kCases[] = {
      {"<a><b></a>", "marca de fim </a> inesperada"},
      {"<a>", "elemento <a> não fechado"},
      {"<a/><b/>", "mais de um elemento raiz"},
      {"", "nenhum elemento raiz"},
      {"texto", "texto fora do elemento raiz"},
      {"<a x=1/>", "sem aspas"},
      {"<a x='1' x='2'/>", "atributo repetido"},
      {"<a>A & B</a>", "'&' sem referência"},
      {"<a>&amp</a>", "referência sem ';'"},
      {"<a><!-- x </a>", "comentário não terminado"},
      {"<a x=\"<\"/>", "'<' no valor"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.xml);
    try {
      rtl::FormatXmlIndented(c.xml);
      ADD_FAILURE() << "no error";
    } catch (const rtl::EXmlFormatError& e) {
      EXPECT_NE(e.Message.find(c.reason), std::string::npos) << e.Message;
      EXPECT_EQ(e.Message.rfind("linha ", 0), 0u) << e.Message;
    }
  }
}

}  // namespace
