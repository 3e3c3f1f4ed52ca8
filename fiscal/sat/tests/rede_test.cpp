// The device's network configuration: what each interface, address mode and proxy setting
// writes, credentials kept as given, and a reviewed document read and written back.
#include <functional>

#include <gtest/gtest.h>

#include "fiscal/sat/rede.h"
#include "fiscal/sat/tests/sat_teste.h"

namespace {

using namespace sat;

TEST(RedeSAT, ModeloPadrao) {
  TRede r;
  EXPECT_EQ(r.GetXMLString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n   <tipoInter>ETHE</tipoInter>\r\n"
            "   <tipoLan>DHCP</tipoLan>\r\n   <proxy>0</proxy>\r\n</config>\r\n");
}

struct TCasoRede {
  const char* nome;
  std::function<void(TRede&)> ajustar;
  std::vector<std::string> presentes;
  std::vector<std::string> ausentes;
};

TEST(RedeSAT, ElementosPorModo) {
  const std::vector<TCasoRede> casos = {
      {"wifi aberta", [](TRede& r) { r.tipoInter = infWIFI; r.SSID = "Loja"; },
       {"<SSID>Loja</SSID>"}, {"<seg>", "<codigo>"}},
      {"PPPoE ignora o endereco fixo",
       [](TRede& r) {
         r.tipoLan = lanPPPoE;
         r.usuario = "cliente";
         r.senha = "x";
         r.lanIP = "10.0.0.2";
       },
       {"<tipoLan>PPPoE</tipoLan>\r\n   <usuario>cliente</usuario>\r\n   <senha>x</senha>"},
       {"<lanIP>"}},
      {"IPFIX ignora o login",
       [](TRede& r) {
         r.tipoLan = lanIPFIX;
         r.usuario = "cliente";
         r.lanIP = "10.0.0.2";
       },
       {"<lanIP>10.0.0.2</lanIP>"}, {"<usuario>", "<lanMask>"}},
      {"proxy transparente sem endereco", [](TRede& r) { r.proxy = 2; r.proxy_porta = 8080; },
       {"<proxy>2</proxy>\r\n   <proxy_porta>8080</proxy_porta>\r\n</config>"}, {"<proxy_ip>"}},
      {"sem proxy nao escreve seus dados", [](TRede& r) { r.proxy_ip = "1.2.3.4"; }, {},
       {"<proxy_ip>"}},
      {"credenciais tal como dadas",
       [](TRede& r) {
         r.tipoInter = infWIFI;
         r.seg = segWPA_PERSONAL;
         r.codigo = "  pass  ção<&> ";
         r.proxy = 1;
         r.proxy_senha = "a\"b";
       },
       {"<seg>WPAPERSONAL</seg>", "<codigo>  pass  ção&lt;&amp;&gt; </codigo>",
        "<proxy_senha>a&quot;b</proxy_senha>"},
       {}},
      {"outros textos filtrados",
       [](TRede& r) { r.tipoLan = lanIPFIX; r.lanIP = " 10.0.0.2  "; }, {"<lanIP>10.0.0.2</lanIP>"},
       {}},
  };
  for (const TCasoRede& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TRede r;
    caso.ajustar(r);
    const std::string xml = r.GetXMLString();
    for (const std::string& p : caso.presentes) EXPECT_NE(xml.find(p), std::string::npos) << p << xml;
    for (const std::string& p : caso.ausentes) EXPECT_EQ(xml.find(p), std::string::npos) << p << xml;
    if (sattest::TemPrograma("xmllint")) {
      const sattest::TSaida s = sattest::BemFormado(xml);
      EXPECT_EQ(s.codigo, 0) << s.texto;
    }
  }
}

TEST(RedeSAT, LeituraEEscritaDeVolta) {
  TRede r;
  ASSERT_TRUE(r.LoadFromFile(qvtest::FixturePath("sat/rede_wifi_ipfix.xml")));
  EXPECT_EQ(r.tipoInter, infWIFI);
  EXPECT_EQ(r.seg, segWPA2);
  EXPECT_EQ(r.SSID, "Loja  Centro");
  EXPECT_EQ(r.codigo, "s&nh@  Ç<1");
  EXPECT_EQ(r.tipoLan, lanIPFIX);
  EXPECT_EQ(r.proxy_porta, 3128);
  EXPECT_EQ(r.proxy_senha, "p\"x");
  EXPECT_EQ(r.GetXMLString(), sattest::Fixture("rede_wifi_ipfix.xml"));

  qvtest::TTempDir dir;
  ASSERT_TRUE(r.SaveToFile(dir.File("rede.xml")));
  EXPECT_EQ(qvtest::ReadFile(dir.File("rede.xml")), sattest::Fixture("rede_wifi_ipfix.xml"));

  struct {
    const char* xml;
    TTipoInterface inter;
    TTipoLan lan;
    TSegSemFio seg;
  } const leituras[] = {
      {"<config><tipoInter>WLAN</tipoInter><tipoLan>pppoe</tipoLan></config>", infETHE, lanPPPoE,
       segNONE},
      {"<config><tipoInter>wifi</tipoInter><seg>wpa</seg><proxy>x</proxy></config>", infWIFI,
       lanDHCP, segWPA},
      {"<outro/>", infETHE, lanDHCP, segNONE},
  };
  for (const auto& l : leituras) {
    SCOPED_TRACE(l.xml);
    TRede lido;
    lido.proxy = 7;
    lido.SetXMLString(l.xml);
    EXPECT_EQ(lido.tipoInter, l.inter);
    EXPECT_EQ(lido.tipoLan, l.lan);
    EXPECT_EQ(lido.seg, l.seg);
    EXPECT_EQ(lido.proxy, 0);
  }
}

}  // namespace
