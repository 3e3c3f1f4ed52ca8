// The fixed route of MT: its text routines, the envelope and the request as written on the
// connection.
#include "emission/servico/rota_mt.h"

#include <gtest/gtest.h>

#include "platform/rtl/encoding.h"
#include "platform/rtl/exceptions.h"

namespace {

using namespace emission::mt;

TEST(RotaMT, EscapingBothWays) {
  EXPECT_EQ(EscapaXML("a&b<c>\"d\"\r\ne"), "a&amp;b&lt;c&gt;&quot;d&quot;<br />\r\ne");
  const struct {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"&lt;COD&gt;1&lt;/COD&gt;", "<COD>1</COD>"},
      {"&#65;&#231;&nbsp;&quot;", "A\xC3\xA7 \""},
      {"R&D &amp; &x; &#;", "R&D & &x; &#;"},  // unknown entities stay as they are
      {"&amp;lt;", "&lt;"},                    // decoded once
  };
  for (const auto& c : casos) EXPECT_EQ(DesescapaXML(c.entrada), c.saida) << c.entrada;
}

TEST(RotaMT, TagsReadAndChanged) {
  bool achou = false;
  EXPECT_EQ(ValorTag("<a><cod>12</cod><RPS>9</RPS></a>", "COD", achou), "12");
  EXPECT_TRUE(achou);
  EXPECT_EQ(ValorTag("<a/>", "RPS", achou), "");
  EXPECT_FALSE(achou);

  EXPECT_EQ(AlteraTag("<R><LOTE/><x/><lote /></R>", "LOTE", "7"),
            "<R><LOTE>7</LOTE><x/><LOTE>7</LOTE></R>");
  EXPECT_EQ(AlteraTag("<R><SITUACAO>0</SITUACAO><SITUACAO>0</SITUACAO></R>", "SITUACAO", "1"),
            "<R><SITUACAO>1</SITUACAO><SITUACAO>0</SITUACAO></R>");
  EXPECT_EQ(AlteraTag("<R><A>1</A></R>", "B", "2"), "<R><A>1</A></R>");
}

TEST(RotaMT, EnvelopeAndRequest) {
  TRotaMT rota;
  rota.host = "iss.exemplo";
  rota.usuario = "12345678000195";
  const std::string doc = DocumentoConsulta("1234", "42");
  EXPECT_EQ(doc,
            "<NFSE> <IDENTIFICACAO>    <INSCRICAO>1234</INSCRICAO>    <LOTE>42</LOTE>    "
            "<SEQUENCIA>1</SEQUENCIA> </IDENTIFICACAO></NFSE>");
  std::string e = Envelope(rota, "3", doc);
  EXPECT_EQ(e.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n  <SOAP-ENV:Envelope ", 0),
            0u);
  EXPECT_NE(e.find("\r\n" + std::string(24, ' ') + "xmlns:SOAP-ENV="), std::string::npos);
  EXPECT_NE(e.find("<wsdlns:Operacao>3</wsdlns:Operacao>"), std::string::npos);
  EXPECT_NE(e.find("<wsdlns:Usuario>12345678000195</wsdlns:Usuario>"), std::string::npos);
  // Without a configured password, the MD5 of the CNPJ digits in lower case.
  EXPECT_NE(e.find("<wsdlns:Senha>" + rtl::MD5Hex("12345678000195", false) + "</wsdlns:Senha>"),
            std::string::npos);
  EXPECT_NE(e.find("<wsdlns:Webxml>&lt;NFSE&gt; &lt;IDENTIFICACAO&gt;"), std::string::npos);
  rota.senha = "a<b&c";
  EXPECT_NE(Envelope(rota, "3", doc).find("<wsdlns:Senha>a&lt;b&amp;c</wsdlns:Senha>"),
            std::string::npos);

  const std::string corpo = "<x>Servi\xC3\xA7o</x>";  // "ç" is one byte in ISO-8859-1
  const std::string r = Requisicao(rota, corpo);
  EXPECT_EQ(r.rfind("POST /issonline/servlet/anfse?wsdl HTTP/1.1\r\nHost: iss.exemplo:8080\r\n"
                    "Content-Length: 14\r\nConnection: close\r\n",
                    0),
            0u);
  EXPECT_NE(r.find("Accept: text/xml\r\n\r\n<x>Servi\xE7o</x>\r\n\r\n"), std::string::npos);
}

TEST(RotaMT, SettingsRefusedBeforeConnecting) {
  TRotaMT rota;
  EXPECT_THROW(Trocar(rota, "1", "<NFSE/>"), rtl::Exception);  // no host
  rota.host = "127.0.0.1";
  rota.esquema = "ftp";
  EXPECT_THROW(Trocar(rota, "1", "<NFSE/>"), rtl::Exception);
}

}  // namespace
