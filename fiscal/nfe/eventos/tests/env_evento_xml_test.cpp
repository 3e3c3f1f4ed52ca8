// The lot's XML reader: one event of an event XML appended per call.
#include "fiscal/nfe/eventos/env_evento.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace {

using namespace nfe;
using namespace dfe;

constexpr const char* kChaveEnvEventoXml = "35240311222333000181550010000001231123456788";
constexpr const char* kCorrecao = "Correção do endereço de entrega: Rua das Flores, 100";

std::string FixtureEnvEventoXml(const std::string& nome) {
  return qvtest::FixturePath("nfe/eventos/" + nome);
}

TEST(EventoNFeLeituraXml, CartaDeCorrecaoProcessada) {
  TEventoNFe lote;
  lote.SetidLote(77);
  ASSERT_TRUE(lote.LerXML(FixtureEnvEventoXml("procEventoNFe-cce.xml")));
  ASSERT_TRUE(lote.LerXML(FixtureEnvEventoXml("retEnvEvento-tres-eventos.xml")));
  EXPECT_EQ(lote.idLote(), 77);
  EXPECT_EQ(lote.Versao(), "1.00");
  ASSERT_EQ(lote.Evento().Count(), 2);

  const TInfEventoCollectionItem& cce = lote.Evento().Items(0);
  EXPECT_EQ(cce.InfEvento.tpEvento, teCCe);
  EXPECT_EQ(cce.InfEvento.nSeqEvento, 2);
  EXPECT_EQ(cce.InfEvento.detEvento.xCorrecao, kCorrecao);
  EXPECT_EQ(cce.signature.DigestValue, "q1rPGMM1cMQ7NmUgGFZtvkGLzDg=");
  EXPECT_EQ(cce.RetInfEvento.nProt, "135240000000202");
  EXPECT_EQ(cce.XML, qvtest::ReadFile(FixtureEnvEventoXml("procEventoNFe-cce.xml")));

  // A reply: no event, and the first of its answers.
  const TInfEventoCollectionItem& resposta = lote.Evento().Items(1);
  EXPECT_EQ(resposta.InfEvento.chNFe, "");
  EXPECT_EQ(resposta.RetInfEvento.nProt, "135240000000201");
  EXPECT_EQ(resposta.RetInfEvento.nSeqEvento, 1);
}

TEST(EventoNFeLeituraXml, TextoVazioOuArquivoAusente) {
  TEventoNFe lote;
  EXPECT_FALSE(lote.LerXMLFromString(""));
  ASSERT_EQ(lote.Evento().Count(), 1);
  EXPECT_EQ(lote.Evento().Items(0).XML, "");

  EXPECT_THROW(lote.LerXML(FixtureEnvEventoXml("nao-existe.xml")), rtl::EFOpenError);
  EXPECT_EQ(lote.Evento().Count(), 1);
}

TEST(EventoNFeLeituraXml, CodificacoesDoArquivo) {
  const std::string utf8 = qvtest::ReadFile(FixtureEnvEventoXml("procEventoNFe-cce.xml"));
  // UTF-16LE of an ASCII-and-Latin-1 text: each code point in two bytes.
  std::string utf16 = "\xFF\xFE";
  const std::string latin1 = rtl::Utf8ToCp1252(utf8);
  for (char c : latin1) {
    utf16 += c;
    utf16 += '\0';
  }
  struct Caso {
    const char* nome;
    std::string bytes;
  } const casos[] = {
      {"UTF-8", utf8},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8},
      {"UTF-16LE with BOM", utf16},
      {"Windows-1252", latin1},
  };
  qvtest::TTempDir pasta;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = pasta.File("evento.xml");
    qvtest::WriteFile(arquivo, c.bytes);
    TEventoNFe lote;
    ASSERT_TRUE(lote.LerXML(arquivo));
    EXPECT_EQ(lote.Evento().Items(0).InfEvento.detEvento.xCorrecao, kCorrecao);
  }
}

TEST(EventoNFeLeituraXml, GruposCopiadosParaOLote) {
  const std::string cabecalho =
      std::string("<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"
                  "<infEvento Id=\"x\"><cOrgao>92</cOrgao><tpAmb>2</tpAmb><chNFe>") +
      kChaveEnvEventoXml + "</chNFe>";
  const std::string ator =
      cabecalho +
      "<tpEvento>110150</tpEvento><detEvento versao=\"1.00\"><cOrgaoAutor>35</cOrgaoAutor>"
      "<tpAutor>2</tpAutor><verAplic>QV</verAplic><autXML><CNPJ>11222333000181</CNPJ></autXML>"
      "<autXML><CPF>52998224725</CPF></autXML><autXML><CNPJ>00000000000191</CNPJ></autXML>"
      "<tpAutorizacao>1</tpAutorizacao></detEvento></infEvento></evento>";
  const std::string credito =
      cabecalho +
      "<tpEvento>211110</tpEvento><detEvento versao=\"1.00\">"
      "<gCredPresOper nItem=\"1\"><vBCCredPres>100.00</vBCCredPres><cCredPres>03</cCredPres>"
      "<gIBSCredPres><pCredPres>1.50</pCredPres><vCredPres>1.50</vCredPres></gIBSCredPres>"
      "<gCBSCredPres><pCredPres>2.00</pCredPres><vCredPres>2.00</vCredPres></gCBSCredPres>"
      "</gCredPresOper></detEvento></infEvento></evento>";
  TEventoNFe lote;
  ASSERT_TRUE(lote.LerXMLFromString(ator));
  ASSERT_TRUE(lote.LerXMLFromString(credito));

  const TDetEvento& a = lote.Evento().Items(0).InfEvento.detEvento;
  ASSERT_EQ(a.autXML.Count(), 1);
  EXPECT_EQ(a.autXML.Items(0).CNPJCPF, "11222333000181");
  EXPECT_EQ(a.tpAutor, taEmpresaDestinataria);
  EXPECT_EQ(a.tpAutorizacao, taPermite);
  EXPECT_EQ(lote.Evento().Items(0).InfEvento.cOrgao(), 92);

  const TDetEvento& c = lote.Evento().Items(1).InfEvento.detEvento;
  ASSERT_EQ(c.gCredPres.Count(), 1);
  EXPECT_EQ(c.gCredPres.Items(0).cCredPres, cp03);
  EXPECT_DOUBLE_EQ(c.gCredPres.Items(0).vBCCredPres, 100);
  EXPECT_DOUBLE_EQ(c.gCredPres.Items(0).gCBSCredPres.vCredPres, 2);
}

TEST(EventoNFeLeituraXml, FalhaGuardaOQueFoiLido) {
  // An unknown cCredPres stops the reading after the event's own fields.
  const std::string xml =
      std::string("<evento><infEvento Id=\"ID9\"><tpAmb>1</tpAmb><chNFe>") + kChaveEnvEventoXml +
      "</chNFe><tpEvento>211110</tpEvento><detEvento><gCredPresOper><cCredPres>77</cCredPres>"
      "</gCredPresOper></detEvento></infEvento></evento>";
  TEventoNFe lote;
  EXPECT_FALSE(lote.LerXMLFromString(xml));
  ASSERT_EQ(lote.Evento().Count(), 1);
  const TInfEventoCollectionItem& item = lote.Evento().Items(0);
  EXPECT_EQ(item.InfEvento.id, "ID9");
  EXPECT_EQ(item.InfEvento.tpEvento, teSolicApropCredPres);
  EXPECT_EQ(item.InfEvento.detEvento.gCredPres.Count(), 1);
  EXPECT_EQ(item.XML, xml);
}

}  // namespace
