// The SigIss layout: the fifteen-character identifier, the variant municipality (credentials
// inside "DescricaoRps", CR LF breaks) and its golden, the taker's kind, the password out of
// the alerts; the reader on a recorded "DadosNota", the retained ISS and its absence.
#include "fiscal/nfse_legacy/layouts/nfse_w_sigiss.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

bool ContemSig(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarSig(TNFSe& n, std::string* alertas = nullptr) {
  TNFSeW w(n);
  teste::Gerar(w, proSigIss, teste::ConfigPropria(proSigIss));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

void NotaSig(TNFSe& n) {
  teste::NotaPropria(n);
  n.Prestador.Endereco.CodigoMunicipio = "3106200";
  n.Prestador.Usuario = 0;
  n.Situacao = "tp";
  n.Servico.Discriminacao = "Linha 1\nLinha 2";
}

TEST(EscritorSigIss, IdentificadorENomeDoArquivo) {
  TNFSe n;
  NotaSig(n);
  n.IdentificacaoRps = {"123", "A1", trRPS};
  TNFSeW w(n);
  teste::Gerar(w, proSigIss, teste::ConfigPropria(proSigIss));
  EXPECT_EQ(n.InfID.ID, "0000000000123A1");
  EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "00000000001231.xml");
}

TEST(EscritorSigIss, MunicipioVariante) {
  TNFSe n;
  NotaSig(n);
  std::string xml = GerarSig(n);
  EXPECT_TRUE(ContemSig(xml, "<GerarNota><DadosPrestador><ccm>0</ccm><cnpj>12345678000195</cnpj>"))
      << xml;
  EXPECT_TRUE(ContemSig(xml, "</DadosPrestador><DescricaoRps><servico>070201</servico>"));
  EXPECT_TRUE(ContemSig(xml, "<descricaoNF>Linha 1;Linha 2</descricaoNF>"));
  EXPECT_FALSE(ContemSig(xml, "aliquota_simples"));
  n.Prestador.Endereco.CodigoMunicipio = "3127701";
  n.Servico.Valores.AliquotaSN = rtl::Currency(2.5);
  xml = GerarSig(n);
  EXPECT_FALSE(ContemSig(xml, "DadosPrestador")) << xml;
  EXPECT_TRUE(ContemSig(xml, "<GerarNota><DescricaoRps><ccm>0</ccm>"));
  EXPECT_TRUE(ContemSig(xml, "<aliquota_simples>2,50</aliquota_simples><servico>"));
  EXPECT_TRUE(ContemSig(xml, "<descricaoNF>Linha 1\r\nLinha 2</descricaoNF>"));
  EXPECT_TRUE(ContemSig(xml, "<valor>1000,0000</valor>"));
  teste::CompararComGolden("nfse_w_sigiss", ProvedorToStr(proSigIss) + "_3127701", xml);
}

TEST(EscritorSigIss, TipoDoTomador) {
  struct Caso {
    const char *tipo, *documento, *municipio, *esperado;
  } casos[] = {
      {"", "", "3106200", "1"},
      {"", "12345678909", "3106200", "2"},
      {"", "11222333000181", "3106200", "3"},
      {"", "11222333000181", "3509502", "4"},
      {"", "11.222.333/0001-81", "3106200", ""},
      {"9", "11222333000181", "3106200", "9"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.documento);
    TNFSe n;
    NotaSig(n);
    n.Tomador.IdentificacaoTomador.Tipo = c.tipo;
    n.Tomador.IdentificacaoTomador.CpfCnpj = c.documento;
    n.Tomador.Endereco.CodigoMunicipio = c.municipio;
    EXPECT_EQ(TNFSeW_SigISS::TipoTomador(n), c.esperado);
  }
  TNFSe n;
  NotaSig(n);
  n.Tomador.IdentificacaoTomador.CpfCnpj = "11.222.333/0001-81";
  std::string alertas;
  EXPECT_TRUE(ContemSig(GerarSig(n, &alertas), "<tomador_tipo/>"));
  EXPECT_TRUE(ContemSig(alertas, "#6/tomador_tipo() - Nenhum valor informado")) << alertas;
}

TEST(EscritorSigIss, SenhaForaDosAlertas) {
  TNFSe n;
  NotaSig(n);
  n.Prestador.Senha = "senha-longa-demais";
  std::string alertas;
  EXPECT_TRUE(ContemSig(GerarSig(n, &alertas), "<senha>senha-longa-demais</senha>"));
  EXPECT_TRUE(ContemSig(alertas, "senha")) << alertas;
  EXPECT_FALSE(ContemSig(alertas, "senha-longa-demais")) << alertas;
}

TEST(LeitorSigIss, NotaGravada) {
  TNFSe n;
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_sigiss.xml")), proSigIss));
  EXPECT_EQ(n.Numero, "345");
  EXPECT_EQ(n.CodigoVerificacao, "AB12CD34");
  EXPECT_EQ(n.id_sis_legado, 77);
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2021, 3, 5));
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDate(2021, 3, 4));
  EXPECT_EQ(n.Status, srCancelado);
  EXPECT_EQ(n.Cancelada, snSim);
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(n.Servico.Valores.ValorServicos, rtl::Currency(100));
  EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 2.5);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(n.Servico.Valores.ValorIssRetido, rtl::Currency(12.5));
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(87.5));
  EXPECT_EQ(n.Servico.Discriminacao, "Reforma & pintura");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Campinas");
  EXPECT_EQ(n.PrestadorServico.Endereco.CEP, "30130001");
  EXPECT_EQ(n.Link, "https://nfse.example.gov.br/imprimir?n=345&c=AB12CD34");
}

TEST(LeitorSigIss, IssNaoRetidoZeraORetidoESemDadosNota) {
  TNFSe n;
  n.Servico.Valores.ValorIssRetido = 30;
  std::string xml = qvtest::ReadFile(teste::Fixture("nfse_sigiss.xml"));
  xml.replace(xml.find("<ISSRetido>12,50"), 16, "<ISSRetido>NAO");
  ASSERT_TRUE(teste::Ler(n, xml, proSigIss));
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(n.Servico.Valores.ValorIssRetido, rtl::Currency());
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(100));
  TNFSe vazia;
  EXPECT_FALSE(teste::Ler(vazia, "<Resposta><x></x></autenticidade></Resposta>", proSigIss));
}

}  // namespace
}  // namespace nfse_legacy
