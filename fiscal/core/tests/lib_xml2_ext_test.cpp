#include "fiscal/core/lib_xml2_ext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <future>
#include <thread>
#include <vector>

#include "platform/rtl/streams.h"
#include "tests/support/test_support.h"

// libxml2's own parse, beside which the binding's is checked (its header would make every
// wrapper's name ambiguous here).
extern "C" _xmlDoc* xmlReadMemory(const char* buffer, int size, const char* url,
                                  const char* encoding, int options);
extern "C" void xmlResetLastError();

namespace dfe {
namespace {

// libxml2's parser option bits (xmlParserOption), which callers may pass to xmlReadMemory.
constexpr int kNoEnt = 1 << 1;
constexpr int kDtdLoad = 1 << 2;
constexpr int kDtdAttr = 1 << 3;
constexpr int kNoError = 1 << 5;
constexpr int kNoWarning = 1 << 6;
constexpr int kNoNet = 1 << 11;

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
// outside documents must still load nothing from outside, through every parse wrapper: a
// DOCTYPE stops the parse with an error, so no entity is declared, read or expanded.
TEST(LibXml2Ext, DocumentoComDoctypeERecusadoEmTodoParse) {
  qvtest::TTempDir dir;
  const std::string segredo = dir.File("segredo.txt");
  const std::string dtd = dir.File("externo.dtd");
  qvtest::WriteFile(segredo, "SEGREDO");
  qvtest::WriteFile(dtd, "<!ENTITY s \"SEGREDO\">");
  xmlSubstituteEntitiesDefault(1);
  SetXmlLoadExtDtdDefaultValue(6);

  // One 100 KB entity referenced 20,000 times: 2 GB once expanded.
  std::string bomba = "<!DOCTYPE r [<!ENTITY b \"" + std::string(100 * 1024, 'x') + "\">]><r>";
  for (int i = 0; i < 20000; ++i) bomba += "&b;";
  bomba += "</r>";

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
      {"DOCTYPE sem subconjunto", "<?xml version=\"1.0\"?><!DOCTYPE r><r>a</r>"},
      {"expansão de entidades", bomba},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = dir.File("doc.xml");
    qvtest::WriteFile(arquivo, c.xml);
    EXPECT_THROW(xmlParseDoc(X(c.xml)), ERUViXmlException);
    EXPECT_THROW(xmlReadMemory(c.xml.data(), static_cast<int>(c.xml.size()), nullptr, nullptr,
                               kNoEnt | kDtdLoad | kDtdAttr),
                 ERUViXmlException);
    try {
      xmlParseFile(arquivo.c_str());
      ADD_FAILURE() << "sem exceção";
    } catch (const ERUViXmlException& e) {
      EXPECT_NE(std::string(e.what()).find("DOCTYPE"), std::string::npos) << e.what();
    }
  }
  // An entity that was never declared is an error, never an empty text.
  EXPECT_EQ(ConteudoDaRaiz(xmlParseDoc(X("<r>a&e;b</r>"))), "(null)");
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

// A text of `n` elements whose names and short values no earlier text had.
std::string NomesNovos(const std::string& prefixo, int n) {
  std::string xml = "<" + prefixo + "r xmlns:p=\"urn:" + prefixo + "\">";
  for (int i = 0; i < n; ++i) {
    const std::string nome = prefixo + std::to_string(i);
    xml += "<" + nome + " a" + nome + "=\"" + std::to_string(i % 999) + "\">" +
           std::to_string(i % 97) + "</" + nome + ">";
  }
  return xml + "</" + prefixo + "r>";
}

std::string Serializado(_xmlDoc* doc) {
  xmlChar* texto = nullptr;
  int tamanho = 0;
  xmlDocDumpMemory(doc, &texto, &tamanho);
  std::string r(reinterpret_cast<const char*>(texto), static_cast<std::size_t>(tamanho));
  xmlFree(texto);
  return r;
}

// Parses learn the names their thread meets; a document must not depend on what its thread
// parses later: kept while the thread meets new kinds of text, and changed and freed on
// another thread while that one goes on parsing, it keeps its names and values.
TEST(LibXml2Ext, DocumentoIndependenteDoQueSuaThreadLeDepois) {
  const std::string antigo = NomesNovos("a", 300);
  _xmlDoc* guardado = xmlParseDoc(X(antigo));
  ASSERT_NE(guardado, nullptr);
  const std::string esperado = Serializado(guardado);
  for (int k = 0; k < 20; ++k) {
    _xmlDoc* outro = xmlParseDoc(X(NomesNovos("k" + std::to_string(k), 300)));
    ASSERT_NE(outro, nullptr);
    xmlFreeDoc(outro);
  }
  EXPECT_EQ(Serializado(guardado), esperado);
  xmlFreeDoc(guardado);

  std::promise<std::vector<_xmlDoc*>> entregues;
  std::thread leitora([&entregues] {
    std::vector<_xmlDoc*> lidos;
    for (int k = 0; k < 4; ++k) lidos.push_back(xmlParseDoc(X(NomesNovos("d", 200))));
    entregues.set_value(lidos);
    for (int k = 0; k < 200; ++k) xmlFreeDoc(xmlParseDoc(X(NomesNovos("t" + std::to_string(k), 50))));
  });
  for (_xmlDoc* doc : entregues.get_future().get()) {
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < 200; ++i) {
      const std::string nome = "novo" + std::to_string(i);
      xmlAddChild(xmlDocGetRootElement(doc), xmlNewDocNode(doc, nullptr, X(nome), X("v")));
    }
    EXPECT_NE(Serializado(doc).find("<d199 ad199=\"199\">5</d199><novo0>v</novo0>"),
              std::string::npos);
    xmlFreeDoc(doc);
  }
  leitora.join();
}

// A series shares one dictionary: a document kept past the series, or past the moment its
// dictionary is replaced for being full, stays whole and changeable, and every refusal of the
// safe parse holds inside a series as outside.
TEST(LibXml2Ext, SerieDeLeiturasCompartilhaODicionarioSemPrenderOsDocumentos) {
  _xmlDoc* guardado = nullptr;
  std::string esperado;
  {
    const TSerieDeLeituras serie;
    guardado = xmlParseDoc(X(NomesNovos("s", 200)));
    ASSERT_NE(guardado, nullptr);
    esperado = Serializado(guardado);
    // Far more new names than a series' dictionary keeps: it is replaced on the way.
    for (int k = 0; k < 5; ++k) {
      _xmlDoc* outro = xmlParseDoc(X(NomesNovos("n" + std::to_string(k) + "x", 10000)));
      ASSERT_NE(outro, nullptr) << k;
      xmlFreeDoc(outro);
    }
    EXPECT_THROW(xmlParseDoc(X("<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>")),
                 ERUViXmlException);
    const TSerieDeLeituras dentro;  // nested: the outer one still counts
    EXPECT_EQ(ConteudoDaRaiz(xmlParseDoc(X("<a>ok</a>"))), "ok");
  }
  EXPECT_EQ(Serializado(guardado), esperado);
  xmlAddChild(xmlDocGetRootElement(guardado), xmlNewDocNode(guardado, nullptr, X("depois"), X("v")));
  EXPECT_NE(Serializado(guardado).find("<depois>v</depois>"), std::string::npos);
  xmlFreeDoc(guardado);
  EXPECT_EQ(ConteudoDaRaiz(xmlParseDoc(X("<a>fora</a>"))), "fora");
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

// Small documents are parsed with blanks after their bytes: every cut of a note, whole or
// broken anywhere, reads (or fails, with its message) as libxml2 alone reads those bytes.
TEST(LibXml2Ext, CadaCorteDeUmaNotaLeComoALibxml2Sozinha) {
  const std::string nota =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe xmlns=\"http://www.portalfiscal"
      ".inf.br/nfe\"><infNFe Id=\"NFe35\" versao=\"4.00\"><ide><natOp>VENDA &amp; CIA</natOp>"
      "</ide><!-- c --><det nItem=\"1\"><xProd>A\xC3\x87\xC3\x9A""CAR <![CDATA[<x>]]></xProd>"
      "</det></infNFe></NFe>\n<!-- fim --><?pi x?>  ";
  const int puras = kNoNet | kNoError | kNoWarning;
  // From one byte: libxml2 alone takes no empty input at all.
  for (std::size_t n = 1; n <= nota.size(); ++n) {
    SCOPED_TRACE(n);
    const int tamanho = static_cast<int>(n);
    _xmlDoc* nosso = xmlReadMemory(nota.data(), tamanho, nullptr, nullptr, 0);
    const std::string erroNosso = nosso == nullptr ? UltimoErroLibXml2("") : "";
    ::xmlResetLastError();
    _xmlDoc* puro = ::xmlReadMemory(nota.data(), tamanho, nullptr, nullptr, puras);
    const std::string erroPuro = puro == nullptr ? UltimoErroLibXml2("") : "";
    ASSERT_EQ(nosso == nullptr, puro == nullptr);
    EXPECT_EQ(erroNosso, erroPuro);
    if (nosso == nullptr) continue;
    EXPECT_EQ(Serializado(nosso), Serializado(puro));
    xmlFreeDoc(nosso);
    xmlFreeDoc(puro);
  }
}

}  // namespace
}  // namespace dfe
