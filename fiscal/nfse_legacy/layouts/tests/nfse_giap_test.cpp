// The Giap layout: the taker's city by its code against the official municipality list, the
// abroad code and an unknown one, the document kind, an RPS without note number, the link
// written whole; the reader on a recorded note (computed ISS, net value and base).
#include "fiscal/nfse_legacy/layouts/nfse_w_giap.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

bool ContemGiap(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarGiap(TNFSe& n, std::string* alertas = nullptr) {
  TNFSeW w(n);
  teste::Gerar(w, proGiap, teste::ConfigPropria(proGiap));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

TEST(EscritorGiap, CidadeDoTomador) {
  // The component's table of names gives "Sao Paulo/SP".
  ASSERT_EQ(CodIBGEToCidade(3550308), "Sao Paulo/SP");
  struct Caso {
    const char *codigo, *cidade;
    bool alerta;
  } casos[] = {{"3550308", "", false}, {"9999999", "Nova York", false}, {"1234567", "", true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    TNFSe n;
    teste::NotaPropria(n);
    n.Tomador.Endereco.CodigoMunicipio = c.codigo;
    n.Tomador.Endereco.xMunicipio = "Nova York";
    std::string alertas;
    const std::string xml = GerarGiap(n, &alertas);
    const std::string esperado = *c.codigo == '3' ? "Sao Paulo/SP" : c.cidade;
    EXPECT_TRUE(ContemGiap(xml, "</cep><cidade" + (esperado.empty() ? "/>" : ">" + esperado + "</cidade>")))
        << xml;
    EXPECT_EQ(ContemGiap(alertas, "<dadosTomador> ID:/cidade() - Nenhum valor informado"), c.alerta)
        << alertas;
  }
}

TEST(EscritorGiap, DocumentoNumeroELink) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Numero = "";
  n.CodigoVerificacao = "";
  std::string xml = GerarGiap(n);
  EXPECT_TRUE(ContemGiap(xml, "<documento>12345678909</documento>")) << xml;
  EXPECT_TRUE(ContemGiap(xml, "<tipoDoc>F</tipoDoc>"));
  EXPECT_TRUE(ContemGiap(xml, "<numeroRps>12</numeroRps></dadosPrestador>"));
  EXPECT_TRUE(ContemGiap(xml, "<descricao>Reforma da fachada; pintura &amp; reboco &lt;externo&gt;"))
      << xml;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "";
  n.Link = "https://nfse.example.gov.br/nota/2024123/imprimir";
  std::string alertas;
  xml = GerarGiap(n, &alertas);
  EXPECT_TRUE(ContemGiap(xml, "<documento/>"));
  EXPECT_TRUE(ContemGiap(xml, "<tipoDoc>J</tipoDoc>"));
  EXPECT_TRUE(ContemGiap(xml, "<link>https://nfse.example.gov.br/nota/2024123/imprimir</link>"));
  EXPECT_FALSE(ContemGiap(alertas, "link")) << alertas;
}

TEST(LeitorGiap, NotaGravada) {
  TNFSe n;
  n.Servico.Valores.DescontoCondicionado = 1;
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_giap.xml")), proGiap));
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2021, 3, 5));
  EXPECT_EQ(n.Competencia, "03/2021");
  EXPECT_EQ(n.Numero, "2021/0042");
  EXPECT_EQ(n.InfID.ID, "20210042");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "88");
  EXPECT_EQ(n.CodigoVerificacao, "X9Y8Z7");
  EXPECT_EQ(n.Tomador.RazaoSocial, "TOMADOR <EXEMPLO> LTDA");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "0");
  EXPECT_EQ(n.PrestadorServico.Endereco.xPais, "Brasil");
  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stNormal);
  EXPECT_DOUBLE_EQ(v.Aliquota, 2);
  EXPECT_EQ(v.ValorServicos, rtl::Currency(100));
  EXPECT_EQ(v.ValorIss, rtl::Currency(2));
  EXPECT_EQ(v.ValorPis, rtl::Currency(0.65));
  // 100 less the deduction 5, the discounts 3 and 1.
  EXPECT_EQ(v.ValorLiquidoNfse, rtl::Currency(91));
  EXPECT_EQ(v.BaseCalculo, rtl::Currency(91));
  EXPECT_EQ(n.Servico.ItemListaServico, "0102");
  EXPECT_EQ(n.Cancelada, snNao);
}

TEST(LeitorGiap, SemNotaFiscalEDataMalformada) {
  TNFSe n;
  EXPECT_FALSE(teste::Ler(n, "<notaFiscalX/><nfse></nfse>", proGiap));
  std::string xml = qvtest::ReadFile(teste::Fixture("nfse_giap.xml"));
  xml.replace(xml.find("05/03/2021"), 10, "32/13/2021");
  EXPECT_THROW(teste::Ler(n, xml, proGiap), rtl::EConvertError);
}

}  // namespace
}  // namespace nfse_legacy
