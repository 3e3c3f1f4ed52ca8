// The EGoverneISS layout: only its three fixed prefixes, the taker's document by its length
// as entered, the area code and number of the telephone, the foreign taker (case and accents
// aside), the environment, and the access key out of the alerts.
#include "fiscal/nfse_legacy/layouts/nfse_w_egoverneiss.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"

namespace nfse_legacy {
namespace {

bool ContemEGov(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarEGov(TNFSe& n, std::string* alertas = nullptr, const std::string& prefixo4 = "") {
  TNFSeW w(n);
  teste::TConfigEscrita c = teste::ConfigPropria(proEgoverneISS);
  c.Prefixo4 = prefixo4;
  teste::Gerar(w, proEgoverneISS, c);
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

TEST(EscritorEGoverneISS, SoOsPrefixosFixos) {
  TNFSe n;
  teste::NotaPropria(n);
  const std::string xml = GerarEGov(n, nullptr, "ns4:");
  EXPECT_EQ(xml.find("ns4:"), std::string::npos) << xml;
  std::size_t p = 0;
  while ((p = xml.find('<', p)) != std::string::npos) {
    std::size_t nome = xml[p + 1] == '/' ? p + 2 : p + 1;
    const std::string prefixo = xml.substr(nome, xml.find(':', nome) - nome + 1);
    EXPECT_TRUE(prefixo == "rgm:" || prefixo == "rgm1:" || prefixo == "rgm2:")
        << xml.substr(p, 30);
    ++p;
  }
  EXPECT_TRUE(ContemEGov(xml, "<rgm1:Tomador><rgm2:CNPJ>11.222.333/0001-81</rgm2:CNPJ><rgm2:CPF/>"))
      << xml;
  EXPECT_TRUE(ContemEGov(xml, "</rgm2:Endereco><rgm2:InscricaoMunicipal>5678"));
  EXPECT_TRUE(ContemEGov(xml, "</rgm1:ValorPisPasep></rgm:NotaFiscal>"));
}

TEST(EscritorEGoverneISS, DocumentoETelefone) {
  struct Caso {
    const char *documento, *fone, *esperado;
  } casos[] = {
      {"11222333000181", "(31) 3333-4444",
       "<rgm2:CNPJ>11222333000181</rgm2:CNPJ><rgm2:CPF/><rgm2:DDD>31</rgm2:DDD>"},
      {"123.456.789-09", "031 3333-4444",
       "<rgm2:CNPJ>123.456.789-09</rgm2:CNPJ><rgm2:CPF/><rgm2:DDD>031</rgm2:DDD>"},
      {"12345678909", "3333-4444", "<rgm2:CNPJ/><rgm2:CPF>12345678909</rgm2:CPF><rgm2:DDD/>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.documento);
    TNFSe n;
    teste::NotaPropria(n);
    n.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    n.Tomador.Contato.Telefone = c.fone;
    std::string alertas;
    const std::string xml = GerarEGov(n, &alertas);
    EXPECT_TRUE(ContemEGov(xml, c.esperado)) << xml;
    EXPECT_TRUE(ContemEGov(xml, "<rgm2:Telefone>33334444</rgm2:Telefone>"));
    EXPECT_FALSE(ContemEGov(alertas, "CNPJ")) << alertas;
    EXPECT_FALSE(ContemEGov(alertas, "CPF")) << alertas;
  }
}

TEST(EscritorEGoverneISS, EstrangeiroEAmbiente) {
  struct Caso {
    const char* pais;
    bool estrangeiro;
  } casos[] = {{"BRASIL", false}, {"Brasil", false}, {"  ", false}, {"", false},
               {"brasíl", false}, {"Argentina", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pais);
    EXPECT_EQ(TNFSeW_EGoverneISS::TomadorEstrangeiro(c.pais), c.estrangeiro);
  }
  TNFSe n;
  teste::NotaPropria(n);
  n.Tomador.IdentificacaoTomador.CpfCnpj = "";
  n.Producao = snNao;
  std::string alertas;
  const std::string xml = GerarEGov(n, &alertas);
  EXPECT_FALSE(ContemEGov(xml, "Tomador>"));
  EXPECT_TRUE(ContemEGov(xml, "</rgm1:SubstituicaoTributaria><rgm1:TomadorEstrangeiro>false<"));
  EXPECT_TRUE(ContemEGov(xml, "<rgm1:Homologacao>true</rgm1:Homologacao>"));
  // "true" is a valid flag, not a text too short.
  EXPECT_FALSE(ContemEGov(alertas, "Homologacao")) << alertas;
}

TEST(EscritorEGoverneISS, ChaveForaDosAlertas) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Prestador.ChaveAcesso = "chave-secreta-de-autenticacao-longa-demais-0123";
  std::string alertas;
  const std::string xml = GerarEGov(n, &alertas);
  EXPECT_TRUE(ContemEGov(xml, "<rgm1:ChaveAutenticacao>" + n.Prestador.ChaveAcesso)) << xml;
  EXPECT_TRUE(ContemEGov(alertas, "ChaveAutenticacao")) << alertas;
  EXPECT_FALSE(ContemEGov(alertas, "chave-secreta")) << alertas;
}

}  // namespace
}  // namespace nfse_legacy
