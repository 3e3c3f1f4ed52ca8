#include "fiscal/core/lib_xml2_ext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/rtl/streams.h"
#include "tests/support/test_support.h"

namespace dfe {
namespace {

// libxml2's parser option bits (xmlParserOption), which callers may pass to xmlReadMemory.
constexpr int kNoEnt = 1 << 1;
constexpr int kDtdLoad = 1 << 2;
constexpr int kDtdAttr = 1 << 3;

const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// The root's text, or "(null)" when the parse failed; the document is freed.
std::string ConteudoDaRaiz(_xmlDoc* doc) {
  if (doc == nullptr) return "(null)";
  xmlChar* texto = xmlNodeGetContent(xmlDocGetRootElement(doc));
  std::string r = texto == nullptr ? "" : reinterpret_cast<const char*>(texto);
  xmlFree(texto);
  xmlFreeDoc(doc);
  return r;
}

// Declared first: gtest runs a file's tests in order, so nothing has used libxml2 yet.
TEST(LibXml2Ext, FinalizarSemInicializarNaoFazNada) {
  ASSERT_FALSE(LibXml2Inicializada());
  EXPECT_TRUE(FinalizarLibXml2());
  EXPECT_FALSE(LibXml2Inicializada());
}

TEST(LibXml2Ext, FinalizarEPrimeiraChamadaSeguinteReinicializa) {
  EXPECT_TRUE(InicializarLibXml2());
  EXPECT_TRUE(LibXml2Inicializada());
  EXPECT_TRUE(InicializarLibXml2());  // already ready

  EXPECT_FALSE(FinalizarLibXml2());  // it was initialised
  EXPECT_FALSE(LibXml2Inicializada());
  EXPECT_TRUE(FinalizarLibXml2());

  EXPECT_EQ(ConteudoDaRaiz(xmlParseDoc(X("<r>ok</r>"))), "ok");
  EXPECT_TRUE(LibXml2Inicializada());
}

// The signer turns on entity substitution and external-DTD loading as process defaults;
// outside documents must still load nothing from outside, through every parse wrapper.
TEST(LibXml2Ext, ParseNuncaCarregaEntidadesNemDtdExternos) {
  qvtest::TTempDir dir;
  const std::string segredo = dir.File("segredo.txt");
  const std::string dtd = dir.File("externo.dtd");
  qvtest::WriteFile(segredo, "SEGREDO");
  qvtest::WriteFile(dtd, "<!ENTITY s \"SEGREDO\">");
  xmlSubstituteEntitiesDefault(1);
  SetXmlLoadExtDtdDefaultValue(6);

  struct Caso {
    const char* nome;
    std::string xml;
  };
  const Caso kCasos[] = {
      {"entidade externa",
       "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + segredo + "\">]><r>a&e;b</r>"},
      {"DTD externo", "<!DOCTYPE r SYSTEM \"file://" + dtd + "\"><r>a&s;b</r>"},
      {"entidade de parâmetro externa",
       "<!DOCTYPE r [<!ENTITY % p SYSTEM \"file://" + dtd + "\"> %p;]><r>a&s;b</r>"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = dir.File("doc.xml");
    qvtest::WriteFile(arquivo, c.xml);
    const std::string lidos[] = {
        ConteudoDaRaiz(xmlParseDoc(X(c.xml))),
        ConteudoDaRaiz(xmlReadMemory(c.xml.data(), static_cast<int>(c.xml.size()), nullptr,
                                     nullptr, kNoEnt | kDtdLoad | kDtdAttr)),
        ConteudoDaRaiz(xmlParseFile(arquivo.c_str())),
    };
    for (const std::string& lido : lidos) EXPECT_EQ(lido.find("SEGREDO"), std::string::npos) << lido;
  }
  xmlSubstituteEntitiesDefault(0);
  SetXmlLoadExtDtdDefaultValue(0);
}

TEST(LibXml2Ext, EntradaAcimaDoLimiteERecusadaAntesDoParse) {
  EXPECT_NO_THROW(VerificarTamanhoXml(kTamanhoMaximoXml));
  EXPECT_THROW(VerificarTamanhoXml(kTamanhoMaximoXml + 1), ERUViXmlException);

  const std::string grande(kTamanhoMaximoXml + 1, ' ');
  EXPECT_THROW(xmlReadMemory(grande.data(), static_cast<int>(grande.size()), nullptr, nullptr, 0),
               ERUViXmlException);
  EXPECT_THROW(xmlParseDoc(X(grande)), ERUViXmlException);

  // A file is read only up to one byte past the limit.
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("grande.xml");
  {
    rtl::TFileStream f(arquivo, rtl::fmCreate);
    f.SetSize(static_cast<int64_t>(kTamanhoMaximoXml) + 1);
  }
  EXPECT_THROW(xmlParseFile(arquivo.c_str()), ERUViXmlException);
}

TEST(LibXml2Ext, FalhasDeParseDeixamAMensagemDaBiblioteca) {
  EXPECT_EQ(xmlParseDoc(X("<r>a</b>")), nullptr);
  EXPECT_NE(UltimoErroLibXml2("sem erro").find("Opening and ending tag mismatch"),
            std::string::npos);
  EXPECT_EQ(xmlParseFile("/nao/existe.xml"), nullptr);
  EXPECT_EQ(UltimoErroLibXml2("sem erro"), "sem erro");
  EXPECT_EQ(xmlParseDoc(nullptr), nullptr);
  EXPECT_EQ(xmlReadMemory("<r/>", -1, nullptr, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace dfe
