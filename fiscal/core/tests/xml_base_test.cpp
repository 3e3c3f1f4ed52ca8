#include "fiscal/core/xml_base.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fiscal/core/xml_document.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace dfe {
namespace {

TEST(XmlBase, RotinasDeTexto) {
  struct Caso {
    const char* nome;
    std::string (*rotina)(const std::string&);
    std::string entrada, esperado;
  };
  const Caso kCasos[] = {
      {"entre tags", RemoverEspacosEntreTags,
       "<NFe>\r\n    <infNFe>  texto  com   blancos  </infNFe>\n</NFe>",
       "<NFe><infNFe>texto  com   blancos</infNFe></NFe>"},
      {"sem tags", RemoverEspacosEntreTags, "a  b", "a  b"},
      {"vazio entre tags", RemoverEspacosEntreTags, "<a>   </a>  <b/>", "<a></a><b/>"},
      {"escapar", EscaparMenorMaior, "a<b>c & \"d\"", "a&lt;b&gt;c & \"d\""},
      {"desescapar", DesescaparEntidadesXml, "&lt;a&gt;&quot;x&quot; &amp; &#39;",
       "<a>\"x\" &amp; &#39;"},
      {"envolver", EnvolverCDATA, "a<b", "<![CDATA[a<b]]>"},
      {"remover", RemoverCDATA, "x<![CDATA[a<b]]>y<![CDATA[c]]>", "xa<byc"},
      {"prefixos", RemoverPrefixosPadrao,
       "<ns2:retEnviNFe><ns3:cStat>100</ns3:cStat><nfse:x/><s01:y>1</s01:y></ns2:retEnviNFe>",
       "<retEnviNFe><cStat>100</cStat><x/><y>1</y></retEnviNFe>"},
      {"prefixos vazio", RemoverPrefixosPadrao, "", ""},
      {"quebras", NormalizarQuebrasLinha,
       "a\r\nb<br>c<br >d</br>e&#xD;&#xd;&#13;\tf&amp;lt;g&amp;gt;",
       "ab;c;d;efg"},
      {"booleano maiusculo", NormalizarTextoBooleano, "TRUE", "True"},
      {"booleano 1", NormalizarTextoBooleano, "1", "False"},
      {"booleano vazio", NormalizarTextoBooleano, "", "False"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.rotina(c.entrada), c.esperado);
  }
  EXPECT_EQ(RemoverPrefixosTags("<p:a><q:b/></p:a>", {"q:", "p:"}), "<a><b/></a>");
}

TEST(XmlBase, PrepararTextoXml) {
  struct Caso {
    bool espacos;
    std::string texto;
    bool acentos;
    bool quebras;
    std::string esperado;
  };
  const Caso kCasos[] = {
      {true, "  Ação   de  teste  ", true, true, "Acao de teste"},
      {false, "a  b", false, false, "a  b"},
      {true, "linha 1\r\nlinha 2\rlinha 3\nfim", false, true, "linha 1;linha 2;linha 3;fim"},
      {true, "a\r\nb", false, false, "a\r\nb"},
      {true, " \r\n ", false, true, ""},
      {true, "a < b & c", false, false, "a < b & c"},  // the document escapes, not this
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(PrepararTextoXml(c.espacos, c.texto, c.acentos, ";", c.quebras), c.esperado);
  }
}

TEST(XmlBase, AssinaturaGeradaELidaDeVolta) {
  TSignature s;
  s.URI = "#NFe35240112345678000195550010000000011000000019";
  s.DigestValue = "ZGlnZXN0";
  s.SignatureValue = "c2lnbmF0dXJl";
  s.X509Certificate = "Y2VydA==";
  s.IdSignature = " Id=\"Ass1\"";
  s.IdSignatureValue = " Id=\"Val1\"";
  EXPECT_EQ(s.GerarXML(),
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"Ass1\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
            "<Reference URI=\"#NFe35240112345678000195550010000000011000000019\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
            "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
            "<DigestValue>ZGlnZXN0</DigestValue></Reference></SignedInfo>"
            "<SignatureValue Id=\"Val1\">c2lnbmF0dXJl</SignatureValue><KeyInfo><X509Data>"
            "<X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo></Signature>");

  TRUViXmlDocument doc;
  doc.LoadFromXml(s.GerarXML());
  TSignature lida;
  lida.IdSignature = "fica";
  LerAssinatura(doc.Root(), lida);
  EXPECT_EQ(lida.URI, s.URI);
  EXPECT_EQ(lida.DigestValue, s.DigestValue);
  EXPECT_EQ(lida.SignatureValue, s.SignatureValue);
  EXPECT_EQ(lida.X509Certificate, s.X509Certificate);
  EXPECT_EQ(lida.IdSignature, "fica");

  TSignature copia;
  copia.Assign(s);
  EXPECT_EQ(copia.GerarXML(), s.GerarXML());
  copia.Clear();
  EXPECT_EQ(copia.URI + copia.DigestValue + copia.SignatureValue + copia.X509Certificate +
                copia.IdSignature + copia.IdSignatureValue,
            "");
}

TEST(XmlBase, LerAssinaturaIgnoraPrefixosEPartesFaltando) {
  TRUViXmlDocument doc("ds:Signature");
  TRUViXmlNode* reference = doc.Root()->AddChild("ds:SignedInfo")->AddChild("ds:Reference");
  reference->SetAttribute("URI", "  #ID1  ");
  reference->AddChild("ds:DigestValue")->SetContent("\n  abc=\n");
  doc.Root()->AddChild("ds:SignatureValue")->SetContent("def=");

  TSignature s;
  s.X509Certificate = "antigo";
  LerAssinatura(doc.Root(), s);
  EXPECT_EQ(s.URI, "#ID1");
  EXPECT_EQ(s.DigestValue, "abc=");
  EXPECT_EQ(s.SignatureValue, "def=");
  EXPECT_EQ(s.X509Certificate, "");  // no KeyInfo

  LerAssinatura(nullptr, s);
  EXPECT_EQ(s.URI, "#ID1");
}

// The node's content read by kind: each row parses "<v>texto</v>".
struct Leitura {
  const char* texto;
  TRUViTipoCampo tipo;
  bool inteiroComCasas;
  TConteudoCampo esperado;
};

TEST(XmlBase, LerConteudoNodeTextosNumerosEBooleanos) {
  const Leitura kCasos[] = {
      {"  texto  ", tcStr, false, std::string("texto")},
      {" 0123 ", tcNumStr, false, std::string("0123")},
      {" 1.234 ", tcInt, false, 1234},
      {"-5", tcInt, false, 5},  // digits only
      {"abc", tcInt, false, 0},
      {"", tcInt, false, 0},
      {"99999999999", tcInt, false, 0},  // does not fit
      {"12345678901234", tcInt64, false, int64_t{12345678901234}},
      {"1234", tcDe2, true, 12.34},
      {"1234", tcDe2, false, 1234.0},
      {"5", tcDe3, true, 0.005},
      {"1.234,56", tcDe2, false, 1234.56},
      {"1,234.56", tcDe2, false, 1234.56},
      {"12,5", tcDe4, false, 12.5},
      {"0.1234567891", tcDe10, false, 0.1234567891},
      {"12345678901", tcDe10, true, 1.2345678901},
      {"abc", tcDe2, false, 0.0},
      {"", tcDe2, true, 0.0},
      // The plain forms and the ones just outside them read alike.
      {"-12.50", tcDe2, false, -12.5},
      {"0.1", tcDe10, false, 0.1},
      {"5.", tcDe2, false, 5.0},
      {".5", tcDe2, false, 0.5},
      {"-.5", tcDe2, false, -0.5},
      {"+3.25", tcDe2, false, 3.25},
      {"1e3", tcDe2, false, 1000.0},
      {"1.2.3", tcDe2, false, 12.3},
      {"12a", tcDe2, false, 0.0},
      {"-", tcDe2, false, 0.0},
      {"TRUE", tcBool, false, true},
      {"true", tcBoolStr, false, true},
      {"1", tcBool, false, false},
      {"", tcBool, false, false},
  };
  for (const Leitura& c : kCasos) {
    SCOPED_TRACE(std::string(c.texto) + " tipo " + std::to_string(c.tipo));
    TRUViXmlDocument doc("v");
    doc.Root()->SetContent(c.texto);
    doc.Root()->SetFloatIsIntString(c.inteiroComCasas);
    EXPECT_EQ(LerConteudoNode(doc.Root(), c.tipo), c.esperado);
  }
}

// A zero read as negative would be written back as "-0.00".
TEST(XmlBase, LerConteudoNodeZeroSemSinal) {
  for (const char* texto : {"-0", "-0.00", "0.000", "-0,00"}) {
    SCOPED_TRACE(texto);
    TRUViXmlDocument doc("v");
    doc.Root()->SetContent(texto);
    const TConteudoCampo lido = LerConteudoNode(doc.Root(), tcDe2);
    ASSERT_TRUE(std::holds_alternative<double>(lido));
    EXPECT_EQ(std::get<double>(lido), 0.0);
    EXPECT_FALSE(std::signbit(std::get<double>(lido)));
  }
}

TEST(XmlBase, LerConteudoNodeDatasEHoras) {
  struct Caso {
    const char* texto;
    TRUViTipoCampo tipo;
    const char* esperado;  // yyyy-mm-dd hh:nn:ss
  };
  const Caso kCasos[] = {
      {"2024-01-15T10:30:45-03:00", tcDatHor, "2024-01-15 10:30:45"},  // the offset is not applied
      {"2024-01-15T10:30:45+05:30", tcDatHor, "2024-01-15 10:30:45"},
      {"2024-01-15T10:30:45Z", tcDatHor, "2024-01-15 10:30:45"},
      {"2024-02-29T23:59:59-03:00", tcDatHor, "2024-02-29 23:59:59"},
      {"2024-01-15t10:30:45z", tcDatHor, "2024-01-15 10:30:45"},
      {"2024-01-15T10:30:45-0300", tcDatHor, "2024-01-15 10:30:45"},
      {"2024-01-15 10:30:45.123", tcDatHor, "2024-01-15 10:30:45"},
      {"2024-01-15T10:30", tcDatHor, "2024-01-15 10:30:00"},
      {"2024-01-15", tcDat, "2024-01-15 00:00:00"},
      {"2024-01", tcDat, "2024-01-01 00:00:00"},
      {"202402", tcDat, "2024-02-01 00:00:00"},
      {"02/2024", tcDat, "2024-02-01 00:00:00"},
      {"20240115", tcDatCFe, "2024-01-15 00:00:00"},
      {"0000-00-00", tcDat, "1899-12-30 00:00:00"},
      {"", tcDatHor, "1899-12-30 00:00:00"},
      {"10:30", tcHor, "1899-12-30 10:30:00"},
      {"10:30:15", tcHor, "1899-12-30 10:30:15"},
      {"103015", tcHorCFe, "1899-12-30 10:30:15"},
      {"15/01/2024", tcDatVcto, "2024-01-15 00:00:00"},
      {"01/15/2024", tcDatUSA, "2024-01-15 00:00:00"},
      {"15012024", tcDatBol, "2024-01-15 00:00:00"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.texto);
    TRUViXmlDocument doc("v");
    doc.Root()->SetContent(c.texto);
    const TConteudoCampo lido = LerConteudoNode(doc.Root(), c.tipo);
    ASSERT_TRUE(std::holds_alternative<double>(lido));
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", std::get<double>(lido)), c.esperado);
  }

  for (const char* ruim : {"2024-13-01", "2024-02-30T10:00:00", "2023-02-29", "2024-01-15T24:00:00",
                           "2024-01-15T10:60:00-03:00", "ab:cd"}) {
    SCOPED_TRACE(ruim);
    TRUViXmlDocument doc("v");
    doc.Root()->SetContent(ruim);
    EXPECT_THROW(LerConteudoNode(doc.Root(), std::string(ruim).find('-') != std::string::npos
                                                 ? tcDatHor
                                                 : tcHor),
                 rtl::EConvertError);
  }
}

// The offset the reading above leaves out, for the reader to keep beside the value.
TEST(XmlBase, FusoDoTexto) {
  struct Caso {
    const char* texto;
    const char* fuso;
  };
  const Caso kCasos[] = {
      {"2024-01-15T10:30:45-03:00", "-03:00"}, {"2024-01-15T10:30:45+0530", "+05:30"},
      {"2024-01-15T10:30:45-02", "-02:00"},    {"2024-01-15T10:30:45Z", "+00:00"},
      {" 2024-01-15T10:30:45-04:00 ", "-04:00"}, {"2024-01-15T10:30:45", ""},
      {"2024-01-15", ""},                      {"2024-01-15T10:30:45-15:00", ""},
      {"2024-01-15T10:30:45-03:60", ""},       {"2024-01-15T10:30:45-3:00", ""},
  };
  for (const Caso& c : kCasos) EXPECT_EQ(FusoDoTexto(c.texto), c.fuso) << c.texto;
}

// Where an element stands: the names below the root given, an item by its number.
TEST(XmlBase, CaminhoDoElemento) {
  TRUViXmlDocument doc;
  doc.LoadFromXml("<NFe xmlns=\"urn:x\"><infNFe><det nItem=\"2\"><imposto><ICMS/></imposto>"
                  "</det></infNFe></NFe>");
  const TRUViXmlNode* icms = doc.Root()->Childrens().Find("infNFe")->Childrens().Find("det")
                                 ->Childrens().Find("imposto")->Childrens().Find("ICMS");
  EXPECT_EQ(CaminhoDoElemento(icms, "orig", {"infNFe"}), "det[2]/imposto/ICMS/orig");
  EXPECT_EQ(CaminhoDoElemento(icms, "", {}), "NFe/infNFe/det[2]/imposto/ICMS");
  EXPECT_EQ(CaminhoDoElemento(nullptr, "tpAmb", {"infNFe"}), "tpAmb");
}

TEST(XmlBase, LerConteudoNodeNuloETipoInvalido) {
  const Leitura kCasos[] = {
      {"", tcStr, false, std::string()}, {"", tcInt, false, 0},
      {"", tcInt64, false, int64_t{0}}, {"", tcDe2, false, 0.0},
      {"", tcDatHor, false, 0.0},        {"", tcHor, false, 0.0},
      {"", tcBool, false, false},
  };
  for (const Leitura& c : kCasos) {
    SCOPED_TRACE(c.tipo);
    EXPECT_EQ(LerConteudoNode(nullptr, c.tipo), c.esperado);
  }

  TRUViXmlDocument doc("vNF");
  doc.Root()->SetContent("abc");
  try {
    LerConteudoNode(doc.Root(), static_cast<TRUViTipoCampo>(99));
    ADD_FAILURE() << "sem exceção";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "Node <vNF> com conteúdo inválido. abc");
  }
}

TEST(XmlBase, CNPJCPFEAtributo) {
  struct Caso {
    const char* xml;
    const char* esperado;
  };
  const Caso kCasos[] = {
      {"<emit><CNPJ>12345678000195</CNPJ><CPF>12345678909</CPF></emit>", "12345678000195"},
      {"<emit><CNPJ>  </CNPJ><CPF> 12345678909 </CPF></emit>", "12345678909"},
      {"<emit><CPF>12345678909</CPF></emit>", "12345678909"},
      {"<emit><xNome>x</xNome></emit>", ""},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.xml);
    TRUViXmlDocument doc;
    doc.LoadFromXml(c.xml);
    EXPECT_EQ(LerCNPJCPFNode(doc.Root()), c.esperado);
  }

  TRUViXmlDocument doc("infNFe");
  doc.Root()->SetAttribute("versao", " 4.00 ");
  EXPECT_EQ(ObterConteudoAtributo(doc.Root()->Attributes().Items("versao")), "4.00");
  EXPECT_EQ(ObterConteudoAtributo(nullptr), "");
}

}  // namespace
}  // namespace dfe
