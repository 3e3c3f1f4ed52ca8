#include "fiscal/core/leitor_arvore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/leitor.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/core/lib_xml2_ext.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace dfe {
namespace {

// The tree reader reads as the text reader does: the same steps over the same document give
// the same groups found, fields and attributes. The document is pretty-printed and mixes
// what the text search meets in real documents: names that differ in case, a name repeated
// in nested groups, entities, a CDATA section, items, attributes.
const char* kCFe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<CFe>\n"
    "  <infCFe versao=\"0.08\" Id=\"CFe351\">\n"
    "    <ide><cUF>35</cUF><dEmi>20240115</dEmi><hEmi>103000</hEmi></ide>\n"
    "    <emit><CNPJ>111</CNPJ><xNome>A &amp; B &#233;</xNome>\n"
    "      <enderEmit><xLgr> Rua  </xLgr><CEP>01001000</CEP></enderEmit></emit>\n"
    "    <det nItem=\"1\">\n"
    "      <prod><cProd>X1</cProd><vProd>10.50</vProd>\n"
    "        <obsFiscoDet xCampoDet=\"c1\"><xTextoDet>t1</xTextoDet></obsFiscoDet></prod>\n"
    "      <imposto><ICMS><ICMS00><Orig>0</Orig><CST>00</CST></ICMS00></ICMS>\n"
    "        <PIS><PISAliq><CST>01</CST><vBC>10.50</vBC></PISAliq></PIS></imposto>\n"
    "      <infAdProd><![CDATA[extra]]></infAdProd>\n"
    "    </det>\n"
    "    <det\n nItem=\"2\"><prod><cProd>X2</cProd><VPROD>20</VPROD></prod></det>\n"
    "    <total><vCFe>30.50</vCFe></total>\n"
    "    <pgto><MP><cMP>01</cMP><vMP>30.50</vMP></MP><MP><cMP>03</cMP><vMP>0</vMP></MP></pgto>\n"
    "  </infCFe>\n"
    "  <Signature><SignedInfo><Reference URI=\"#CFe351\"><DigestValue>abc=</DigestValue>"
    "</Reference></SignedInfo></Signature>\n"
    "</CFe>\n";

// One step: 'E' extracts (nivel, tag, item), 'C' reads a field of kind `tipo`, 'A' an
// attribute, 'D' makes the document the group.
struct TPasso {
  char acao;
  int nivel;
  const char* tag;
  int item;
  TRUViTipoCampo tipo;
};

const TPasso kPassosCFe[] = {
    {'E', 1, "infCFe", 1, tcStr},     {'A', 0, "Id", 0, tcStr},
    {'A', 0, "versao", 0, tcStr},     {'C', 0, "CNPJ", 0, tcStr},
    {'E', 1, "ide", 1, tcStr},        {'C', 0, "dEmi", 0, tcDatCFe},
    {'C', 0, "hEmi", 0, tcHorCFe},    {'C', 0, "cUF", 0, tcInt},
    {'C', 0, "nCFe", 0, tcInt},       {'E', 1, "emit", 1, tcStr},
    {'C', 0, "xNome", 0, tcStr},      {'C', 0, "XNOME", 0, tcStr},
    {'E', 2, "enderEmit", 1, tcStr},  {'C', 0, "xLgr", 0, tcStr},
    {'C', 0, "CEP", 0, tcInt},        {'E', 1, "det", 2, tcStr},
    {'A', 0, "nItem", 0, tcStr},      {'E', 2, "prod", 1, tcStr},
    {'C', 0, "vProd", 0, tcDe2},      {'E', 1, "det", 1, tcStr},
    {'C', 0, "infAdProd", 0, tcStr},  {'E', 2, "prod", 1, tcStr},
    {'C', 0, "cProd", 0, tcStr},      {'E', 3, "obsFiscoDet", 1, tcStr},
    {'A', 0, "xCampoDet", 0, tcStr},  {'C', 0, "xTextoDet", 0, tcStr},
    {'E', 3, "obsFiscoDet", 2, tcStr}, {'C', 0, "cProd", 0, tcStr},
    {'E', 2, "imposto", 1, tcStr},    {'E', 3, "ICMS", 1, tcStr},
    {'C', 0, "CST", 0, tcStr},        {'C', 0, "orig", 0, tcInt},
    {'E', 3, "PIS", 1, tcStr},        {'C', 0, "CST", 0, tcStr},
    {'C', 0, "vBC", 0, tcDe2},        {'E', 1, "pgto", 1, tcStr},
    {'E', 2, "MP", 2, tcStr},         {'C', 0, "cMP", 0, tcStr},
    {'E', 2, "MP", 3, tcStr},         {'E', 2, "MP", 1, tcStr},
    {'C', 0, "vMP", 0, tcDe2},        {'C', 0, "MP", 0, tcStr},
    {'D', 0, "", 0, tcStr},           {'C', 0, "DigestValue", 0, tcStr},
    {'C', 0, "cProd", 0, tcStr},      {'E', 1, "Reference", 1, tcStr},
    {'A', 0, "URI", 0, tcStr},        {'E', 1, "ausente", 1, tcStr},
    {'C', 0, "cUF", 0, tcStr},
    // A failed extraction leaves its level: level 2 is still searched in Reference.
    {'E', 2, "DigestValue", 1, tcStr}, {'C', 0, "DigestValue", 0, tcStr},
};

std::string Descrever(const TConteudoCampo& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return "s:" + *s;
  if (const int* i = std::get_if<int>(&v)) return "i:" + std::to_string(*i);
  if (const int64_t* i = std::get_if<int64_t>(&v)) return "l:" + std::to_string(*i);
  if (const double* d = std::get_if<double>(&v)) return "d:" + rtl::FloatToStr(*d);
  return "?";
}

// Runs the steps on both readers; each step's outcome as text, one per step.
void Conferir(const std::string& texto, const std::string& textoDoLeitor,
              const std::vector<TPasso>& passos, const std::string& prefixoIgnorado = "") {
  TLeitor texto1;
  texto1.SetArquivo(textoDoLeitor);
  texto1.SetGrupo(texto1.Arquivo());
  TLeitorArvore arvore;
  arvore.SetPrefixoIgnorado(prefixoIgnorado);
  arvore.SetArquivo(texto);
  arvore.Carregar();
  for (std::size_t i = 0; i < passos.size(); ++i) {
    const TPasso& p = passos[i];
    SCOPED_TRACE("passo " + std::to_string(i) + " " + p.acao + " " + p.tag);
    switch (p.acao) {
      case 'E':
        EXPECT_EQ(!texto1.rExtrai(p.nivel, p.tag, "", p.item).empty(),
                  arvore.rExtrai(p.nivel, p.tag, p.item) != nullptr);
        break;
      case 'C':
        EXPECT_EQ(Descrever(texto1.rCampo(p.tipo, p.tag)), Descrever(arvore.rCampo(p.tipo, p.tag)));
        break;
      case 'A':
        EXPECT_EQ(texto1.rAtributo(p.tag), arvore.rAtributo(p.tag));
        break;
      case 'D':
        texto1.SetGrupo(texto1.Arquivo());
        arvore.GrupoDocumento();
        break;
    }
  }
}

TEST(LeitorArvore, LeComoOLeitorDeTexto) {
  Conferir(kCFe, kCFe, std::vector<TPasso>(std::begin(kPassosCFe), std::end(kPassosCFe)));
}

TEST(LeitorArvore, PrefixoIgnoradoComoOTextoSemEle) {
  // The text reader is given the text without "ns1:", as the GNRE result reader did; another
  // prefix still counts.
  const std::string texto =
      "<ns1:TResultLote_GNRE xmlns:ns1=\"x\"><ns1:ambiente>1</ns1:ambiente>"
      "<ns2:outro xmlns:ns2=\"y\"><ns2:codigo>5</ns2:codigo></ns2:outro>"
      "<ns1:resultado><ns1:guia><ns1:codigo>7</ns1:codigo></ns1:guia>"
      "<ns1:guia><ns1:codigo>8</ns1:codigo></ns1:guia></ns1:resultado></ns1:TResultLote_GNRE>";
  const std::vector<TPasso> passos = {
      {'E', 1, "TResultLote_GNRE", 1, tcStr}, {'C', 0, "ambiente", 0, tcInt},
      {'C', 0, "codigo", 0, tcInt},           {'E', 2, "outro", 1, tcStr},
      {'E', 2, "resultado", 1, tcStr},        {'E', 3, "guia", 2, tcStr},
      {'C', 0, "codigo", 0, tcInt},           {'E', 3, "guia", 1, tcStr},
      {'C', 0, "codigo", 0, tcInt},           {'E', 3, "guia", 3, tcStr},
  };
  Conferir(texto, rtl::StringReplace(texto, "ns1:", "", rtl::rfReplaceAll), passos, "ns1");
}

TEST(LeitorArvore, RecusasEErros) {
  TLeitorArvore l;
  l.SetArquivo("<a><b>x</b>");
  EXPECT_THROW(l.Carregar(), ERUViXmlException);
  l.SetArquivo("<a><d>2024-13-45</d></a>");
  l.Carregar();
  EXPECT_EQ(l.rExtrai(1, "b"), nullptr);
  EXPECT_THROW(l.rExtrai(0, "a"), rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(l.rExtrai(11, "a"), rtl::EArgumentOutOfRangeException);
  ASSERT_NE(l.rExtrai(1, "a"), nullptr);
  EXPECT_THROW(l.rCampo(tcDat, "d"), rtl::EConvertError);
}

}  // namespace
}  // namespace dfe
