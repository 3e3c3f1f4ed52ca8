// Leaf fields read straight from the tree must read as the general reading through a node
// wrapper reads them, whatever the text: amounts at the edges of the exact reading (more
// decimals than Currency holds, too many digits, signs, commas, blanks, no digits), texts
// with entities, CDATA and mixed content, and fields left out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfe/xml/tests/nfe_xml_reader_notas.h"
#include "platform/rtl/currency.h"

namespace nfe {
namespace {

// The general reading of <a>conteudo</a> by kind.
dfe::TConteudoCampo Geral(const std::string& conteudo, dfe::TRUViTipoCampo tipo) {
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml("<a>" + conteudo + "</a>");
  return dfe::LerConteudoNode(doc.Root(), tipo);
}

// An amount as the reader took it before: the decimal, then Currency when it can hold it.
rtl::Currency MoedaGeral(const std::string& conteudo) {
  const double v = std::get<double>(Geral(conteudo, dfe::tcDe2));
  return std::isfinite(v) && std::fabs(v) < 9.2e14 ? rtl::Currency(v) : rtl::Currency();
}

TNFe NotaCom(const std::string& xNome, const std::string& vNF) {
  return notas::Ler(notas::NFe(notas::Ide() + "<emit><CNPJ>11222333000181</CNPJ><xNome>" + xNome +
                               "</xNome></emit><total><ICMSTot><vNF>" + vNF +
                               "</vNF></ICMSTot></total>"));
}

TEST(NFeXmlReaderFolhas, ValoresComoALeituraGeral) {
  for (const char* vNF :
       {"10.00", "0", "-0.00", "-12.5", "0.0001", "0.00005", "1.23455", "2.5", "00012.3400",
        "99999999999.9999", "999999999999.9999", "123456789012", "922337203685477", "1e3", ".5",
        "5.", "-", "", "1,50", "1.234,56", " 7.25 ", "\n\t3.10\n", "12a", "&#49;&#48;.5",
        "<![CDATA[4.75]]>", "1<!-- c -->2.5"}) {
    SCOPED_TRACE(vNF);
    EXPECT_EQ(NotaCom("X", vNF).Total.ICMSTot.vNF.Raw(), MoedaGeral(vNF).Raw());
  }
}

TEST(NFeXmlReaderFolhas, TextosComoALeituraGeral) {
  for (const char* xNome :
       {"EMPRESA", "  EMPRESA  LTDA \r\n", "", "A &amp; B &lt;C&gt;", "<![CDATA[x < y & z]]>",
        "a<!-- c -->b", "A\xC3\x87OUGUE", "&#x1F600;"}) {
    SCOPED_TRACE(xNome);
    EXPECT_EQ(NotaCom(xNome, "1.00").Emit.xNome, std::get<std::string>(Geral(xNome, dfe::tcStr)));
  }
}

TEST(NFeXmlReaderFolhas, CampoAusenteLeComoVazio) {
  const TNFe n = notas::Ler(notas::NFe(notas::Ide() + "<emit><CNPJ>11222333000181</CNPJ></emit>"
                                       "<total><ICMSTot><vBC>1.00</vBC></ICMSTot></total>"));
  EXPECT_EQ(n.Emit.xNome, "");
  EXPECT_EQ(n.Total.ICMSTot.vNF.Raw(), 0);
  EXPECT_EQ(n.Total.ICMSTot.vBC.Raw(), 10000);
}

}  // namespace
}  // namespace nfe
