// The WebFisco layout: the credentials of production and of the homologation sets, the
// password kept as configured and never quoted, the place of incidence and the retention
// with and without their type attribute, the Simples Nacional slots, a note without items.
#include "fiscal/nfse_legacy/layouts/nfse_w_webfisco.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

constexpr const char* kT = " xsi:type=\"xsd:string\"";

bool ContemWF(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string Campo(const std::string& tag, const std::string& valor, bool tipo = true) {
  return "<" + tag + (tipo ? kT : "") + ">" + valor + "</" + tag + ">";
}

std::string GerarWF(TNFSe& n, dfe::TRUViTipoAmbiente ambiente = dfe::taProducao,
                    std::string* alertas = nullptr) {
  TNFSeW w(n);
  w.SetLayOutXML(loWebFisco);
  w.NFSeWClass().Ambiente = ambiente;
  teste::Gerar(w, proWebFisco, teste::ConfigPropria(proWebFisco));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

void NotaWebFisco(TNFSe& n) {
  teste::NotaPropria(n);
  n.Prestador.Usuario = 4321;
  n.Prestador.Senha = "001234";
  n.Prestador.CNPJ_Prefeitura = "46.068.425/0001-33";
}

TEST(EscritorWebFisco, CredenciaisDeProducaoEHomologacao) {
  TNFSe n;
  NotaWebFisco(n);
  std::string alertas;
  std::string xml = GerarWF(n, dfe::taProducao, &alertas);
  EXPECT_EQ(xml.rfind("<EnvNfe>" + Campo("usuario", "4321") + Campo("pass", "001234") +
                          Campo("prf", "46.068.425/0001-33") + Campo("usr", "12.345.678/0001-95"),
                      0),
            0u)
      << xml;
  EXPECT_FALSE(ContemWF(alertas, "001234"));
  xml = GerarWF(n, dfe::taHomologacao);
  EXPECT_TRUE(ContemWF(xml, Campo("usuario", "100002") + Campo("pass", "100002") +
                                Campo("prf", "00.000.000/0000-00")))
      << xml;
  n.OptanteSimplesNacional = snSim;
  xml = GerarWF(n, dfe::taHomologacao);
  EXPECT_TRUE(ContemWF(xml, Campo("usuario", "100001") + Campo("pass", "100001") +
                                Campo("prf", "00.000.000/0000-00") +
                                Campo("usr", "11.111.111/0001-91")));
}

TEST(EscritorWebFisco, SenhaNaoNumericaAlertaSemCitar) {
  TNFSe n;
  NotaWebFisco(n);
  n.Prestador.Senha = "ab12";
  std::string alertas;
  const std::string xml = GerarWF(n, dfe::taProducao, &alertas);
  EXPECT_TRUE(ContemWF(xml, Campo("pass", "ab12")));
  EXPECT_TRUE(ContemWF(alertas, "pass")) << alertas;
  EXPECT_TRUE(ContemWF(alertas, "senha deve ser numérica")) << alertas;
  EXPECT_FALSE(ContemWF(alertas, "ab12")) << alertas;
}

TEST(EscritorWebFisco, LocalERetencao) {
  TNFSe n;
  NotaWebFisco(n);
  // The provider's municipality (3106200) is not the incidence's (3509502).
  n.Servico.Valores.IssRetido = stRetencao;
  std::string xml = GerarWF(n);
  EXPECT_TRUE(ContemWF(xml, Campo("loc", "3509502", false) + Campo("ret", "SIM", false))) << xml;
  n.Servico.Valores.IssRetido = stNormal;
  n.PrestadorServico.Endereco.CodigoMunicipio = "3509502";
  xml = GerarWF(n);
  EXPECT_TRUE(ContemWF(xml, Campo("loc", "0000") + Campo("ret", "NAO"))) << xml;
  // IR and CSLL are never carried; INSS, PIS and COFINS are.
  EXPECT_TRUE(ContemWF(xml, Campo("inss", "0.00") + Campo("irrf", "0.00") + Campo("csll", "0.00") +
                                Campo("pis", "6.50") + Campo("cofins", "30.00")));
}

TEST(EscritorWebFisco, SimplesNacional) {
  TNFSe n;
  NotaWebFisco(n);
  n.Prestador.ValorReceitaBruta = rtl::Currency(120000.5);
  n.Prestador.DataInicioAtividade = rtl::EncodeDate(2015, 3, 2);
  std::string xml = GerarWF(n);
  EXPECT_TRUE(ContemWF(xml, Campo("sssrecbr", "0.00") + Campo("ssanexo", "") + Campo("ssdtini", "")))
      << xml;
  n.OptanteSimplesNacional = snSim;
  xml = GerarWF(n);
  EXPECT_TRUE(ContemWF(xml, Campo("sssrecbr", "120000.50") + Campo("ssanexo", "") +
                                Campo("ssdtini", "02/03/2015")))
      << xml;
}

TEST(EscritorWebFisco, SemItensEscreveVazioComAlerta) {
  TNFSe n;
  NotaWebFisco(n);
  n.Servico.ItemServico.Clear();
  std::string alertas;
  const std::string xml = GerarWF(n, dfe::taProducao, &alertas);
  EXPECT_TRUE(ContemWF(xml, Campo("val1", "0.00"))) << xml;
  EXPECT_TRUE(ContemWF(xml, Campo("txt", "")));
  EXPECT_TRUE(ContemWF(xml, "</itemsav5></EnvNfe>"));
  EXPECT_TRUE(ContemWF(alertas, "Nenhum item de serviço informado")) << alertas;
}

TEST(EscritorWebFisco, GoldenDeHomologacao) {
  TNFSe n;
  NotaWebFisco(n);
  teste::CompararComGolden("nfse_w_webfisco", std::string(ProvedorToStr(proWebFisco)) + "_homologacao",
                           GerarWF(n, dfe::taHomologacao));
}

}  // namespace
}  // namespace nfse_legacy
