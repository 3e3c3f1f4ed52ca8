// The GeisWeb layout: the RPS number as an integer, the two prefixes, the federal taxes
// written even when zero, the namespace built from the configured host.
#include "fiscal/nfse_legacy/layouts/nfse_w_geisweb.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"

namespace nfse_legacy {
namespace {

std::string GerarGeisWeb(TNFSe& n, const teste::TConfigEscrita& c, std::string* alertas = nullptr,
                         bool* ok = nullptr) {
  TNFSeW w(n);
  const bool r = teste::Gerar(w, proGeisWeb, c);
  if (alertas) *alertas = teste::Alertas(w);
  if (ok) *ok = r;
  return teste::Xml(w);
}

TEST(EscritorGeisWeb, NumeroRpsInteiro) {
  struct Caso {
    const char *numero, *esperado;
  } casos[] = {{"00123", "<NumeroRps>123</NumeroRps>"}, {"12A", "<NumeroRps>0</NumeroRps>"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    TNFSe n;
    teste::NotaPropria(n);
    n.IdentificacaoRps.Numero = c.numero;
    const std::string xml = GerarGeisWeb(n, teste::ConfigPropria(proGeisWeb));
    EXPECT_NE(xml.find(c.esperado), std::string::npos) << xml;
  }
}

TEST(EscritorGeisWeb, PrefixosEImpostosZerados) {
  TNFSe n;
  teste::NotaPropria(n);
  TValores& v = n.Servico.Valores;
  v.ValorPis = v.ValorCofins = v.ValorCsll = v.ValorIr = v.ValorInss = 0;
  teste::TConfigEscrita c = teste::ConfigPropria(proGeisWeb);
  c.Prefixo4 = "ns4:";
  c.Prefixo3 = "ns3:";
  std::string alertas;
  bool ok = true;
  const std::string xml = GerarGeisWeb(n, c, &alertas, &ok);
  EXPECT_EQ(xml.rfind("<ns4:Rps xmlns=\"http://www.example.gov.br/xsd/envio_lote_rps.xsd\">"
                      "<ns4:IdentificacaoRps><ns4:NumeroRps>12</ns4:NumeroRps>"
                      "</ns4:IdentificacaoRps><ns4:DataEmissao>10/05/2024</ns4:DataEmissao>"
                      "<ns4:Servico><ns3:Valores>",
                      0),
            0u)
      << xml;
  EXPECT_NE(xml.find("</ns3:MunicipioPrestacaoServico></ns4:Servico><ns3:PrestadorServico>"),
            std::string::npos);
  // Always written: a zero of a required amount is a value.
  EXPECT_NE(xml.find("<ns3:OutrosImpostos><ns3:Pis>0.00</ns3:Pis><ns3:Cofins>0.00</ns3:Cofins>"
                     "<ns3:Csll>0.00</ns3:Csll><ns3:Irrf>0.00</ns3:Irrf><ns3:Inss>0.00</ns3:Inss>"
                     "</ns3:OutrosImpostos></ns4:Rps>"),
            std::string::npos)
      << xml;
  EXPECT_FALSE(ok);
  EXPECT_EQ(alertas.find("Pis"), std::string::npos) << alertas;
}

TEST(EscritorGeisWeb, NameSpaceDoHostConfigurado) {
  EXPECT_EQ(TNFSeW_GeisWeb::NameSpace("https://nfse.example.gov.br/ws/lote?x=1"),
            "https://nfse.example.gov.br/xsd/envio_lote_rps.xsd");
  EXPECT_EQ(TNFSeW_GeisWeb::NameSpace(" http://h.example "), "http://h.example/xsd/envio_lote_rps.xsd");
  TNFSe n;
  teste::NotaPropria(n);
  teste::TConfigEscrita c = teste::ConfigPropria(proGeisWeb);
  c.URL = "";
  std::string alertas;
  const std::string xml = GerarGeisWeb(n, c, &alertas);
  EXPECT_EQ(xml.rfind("<Rps xmlns=\"/xsd/envio_lote_rps.xsd\">", 0), 0u) << xml;
  EXPECT_NE(alertas.find("Nenhum valor informado para o endereço do namespace"), std::string::npos)
      << alertas;
}

}  // namespace
}  // namespace nfse_legacy
