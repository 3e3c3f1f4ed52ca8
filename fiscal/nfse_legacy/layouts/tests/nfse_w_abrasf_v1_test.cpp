// The version 1 RPS writer: one golden RPS per provider of the family (the same full note),
// the provider variants the layout describes, the national model's RPS judged by the
// official 1.00 schema inside its lote, and the RPS signed by the notes list judged by
// xmlsec1.
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_v1.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse.h"
#include "fiscal/nfse_legacy/nfse_configuracoes.h"
#include "fiscal/nfse_legacy/nfse_g.h"
#include "fiscal/nfse_legacy/nfse_notas_fiscais.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

using teste::Gerar;
using teste::Xml;

bool ContemWAbrasfV1(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

// Whether `a` comes before `b` in the text (both present).
bool AntesWAbrasfV1(const std::string& xml, const std::string& a, const std::string& b) {
  const std::size_t pa = xml.find(a), pb = xml.find(b);
  return pa != std::string::npos && pb != std::string::npos && pa < pb;
}

class GoldenV1 : public ::testing::TestWithParam<TnfseProvedor> {};

TEST_P(GoldenV1, RpsIgualAoGolden) {
  TNFSe n;
  teste::NotaCompleta(n);
  TNFSeW w(n);
  Gerar(w, GetParam(), teste::ConfigV1());
  teste::CompararComGolden("nfse_w_abrasf_v1", ProvedorToStr(GetParam()), Xml(w));
  EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), rtl::OnlyNumber(n.InfID.ID) + ".xml");
}

INSTANTIATE_TEST_SUITE_P(Provedores, GoldenV1,
                         ::testing::ValuesIn(teste::ProvedoresDaFamilia(loABRASFv1)),
                         [](const auto& i) { return ProvedorToStr(i.param); });

TEST(EscritorABRASFv1, FamiliaCompleta) {
  EXPECT_EQ(teste::ProvedoresDaFamilia(loABRASFv1).size(), 34u);
}

TEST(EscritorABRASFv1, BethaSemNameSpaceEComCondicaoAVista) {
  TNFSe n;
  teste::NotaCompleta(n);
  n.CondicaoPagamento.QtdParcela = 0;
  n.Servico.Valores.ValorIssRetido = 1;
  TNFSeW w(n);
  Gerar(w, proBetha, teste::ConfigV1());
  const std::string xml = Xml(w);
  EXPECT_EQ(xml.rfind("<Rps><InfRps id=\"12A\">", 0), 0u) << xml.substr(0, 60);
  EXPECT_TRUE(AntesWAbrasfV1(xml, "</Status>", "<OutrasInformacoes>"));
  EXPECT_TRUE(AntesWAbrasfV1(xml, "</ValorLiquidoNfse>", "<ValorIssRetido>"));
  EXPECT_TRUE(ContemWAbrasfV1(xml, "<CondicaoPagamento><Condicao>A_VISTA</Condicao></CondicaoPagamento>"))
      << xml;
  // The text with the XML characters, escaped.
  EXPECT_TRUE(ContemWAbrasfV1(xml, "<OutrasInformacoes>Pedido 55 &amp; Cia &lt;urgente&gt; "
                          "&quot;especial&quot;</OutrasInformacoes>"));

  n.CondicaoPagamento.QtdParcela = 2;
  Gerar(w, proBetha, teste::ConfigV1());
  EXPECT_TRUE(ContemWAbrasfV1(Xml(w), "<Condicao>A_PRAZO</Condicao><QtdParcela>2</QtdParcela><Parcelas>"
                             "<Parcela>1</Parcela><DataVencimento>10/06/2024</DataVencimento>"
                             "<Valor>466.75</Valor></Parcelas>"));
}

TEST(EscritorABRASFv1, RecifeIdSemSerieETotalRecebido) {
  TNFSe n;
  teste::NotaCompleta(n);
  TNFSeW w(n);
  Gerar(w, proRecife, teste::ConfigV1());
  EXPECT_EQ(n.InfID.ID, "rps12");
  EXPECT_TRUE(ContemWAbrasfV1(Xml(w), "<ValorDeducoes>10.00</ValorDeducoes><ValorTotalRecebido>1000.00"
                             "</ValorTotalRecebido>"));
}

TEST(EscritorABRASFv1, Tomador) {
  struct Caso {
    TnfseProvedor provedor;
    bool soNome, exterior;
    bool identificacao;
  } casos[] = {
      {proGINFES, true, false, false}, {proISSNet, true, false, true},
      {proGINFES, false, true, false}, {proISSNet, false, true, true},
      {proGINFES, false, false, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(ProvedorToStr(c.provedor) + (c.soNome ? " só nome" : "") +
                 (c.exterior ? " EX" : ""));
    TNFSe n;
    teste::NotaCompleta(n);
    if (c.soNome) n.Tomador.IdentificacaoTomador = TIdentificacaoTomador();
    if (c.exterior) n.Tomador.Endereco.UF = "EX";
    TNFSeW w(n);
    Gerar(w, c.provedor, teste::ConfigV1());
    EXPECT_EQ(ContemWAbrasfV1(Xml(w), "<IdentificacaoTomador>"), c.identificacao);
  }
  // A taker with nothing at all is one empty element.
  TNFSe n;
  teste::NotaCompleta(n);
  n.Tomador = TDadosTomador();
  TNFSeW w(n);
  EXPECT_TRUE(Gerar(w, proGINFES, teste::ConfigV1())) << teste::Alertas(w);
  EXPECT_TRUE(ContemWAbrasfV1(Xml(w), "</Prestador><Tomador/><IntermediarioServico>"));
}

// The rate is a percentage in the note; GINFES writes the fraction, mandatory only for
// issuers in the Simples Nacional.
TEST(EscritorABRASFv1, AliquotaDoGinfes) {
  struct Caso {
    double aliquota;
    TnfseSimNao simples;
    const char* esperado;  // nullptr: no element
  } casos[] = {
      {5, snSim, "<Aliquota>0.0500</Aliquota>"},
      {5, snNao, "<Aliquota>0.0500</Aliquota>"},
      {0, snSim, "<Aliquota>0.0000</Aliquota>"},
      {0, snNao, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.aliquota) + (c.simples == snSim ? " simples" : ""));
    TNFSe n;
    teste::NotaCompleta(n);
    n.Servico.Valores.Aliquota = c.aliquota;
    n.OptanteSimplesNacional = c.simples;
    TNFSeW w(n);
    Gerar(w, proGINFES, teste::ConfigV1());
    if (c.esperado)
      EXPECT_TRUE(ContemWAbrasfV1(Xml(w), c.esperado)) << Xml(w);
    else
      EXPECT_FALSE(ContemWAbrasfV1(Xml(w), "<Aliquota>"));
  }
}

TEST(EscritorABRASFv1, NFSeBrasil) {
  TNFSe n;
  teste::NotaCompleta(n);
  n.IdentificacaoRps.Numero = "RPS-12";
  TNFSeW w(n);
  Gerar(w, proNFSeBrasil, teste::ConfigV1());
  const std::string xml = Xml(w);
  EXPECT_EQ(xml.rfind("<Rps><InfRps id=\"RPS-12\">", 0), 0u) << xml.substr(0, 60);
  for (const char* ausente : {"<OptanteSimplesNacional>", "<IncentivadorCultural>",
                              "<ValorIssRetido>", "<BaseCalculo>", "<ValorLiquidoNfse>",
                              "<ItemListaServico>", "<Contato>"})
    EXPECT_FALSE(ContemWAbrasfV1(xml, ausente)) << ausente;
  EXPECT_TRUE(ContemWAbrasfV1(xml, "<Aliquota>5.00</Aliquota>"));
  EXPECT_TRUE(ContemWAbrasfV1(xml, "</Endereco><Email>tomador@example.com</Email><Telefone>3133334444"
                          "</Telefone></Tomador>"));
  EXPECT_TRUE(AntesWAbrasfV1(xml, "<CodigoTributacaoMunicipio>", "<CodigoCnae>"));
}

TEST(EscritorABRASFv1, TextosEIdentificador) {
  TNFSe n;
  teste::NotaCompleta(n);
  n.IdentificacaoRps.Serie = "A\"&<";
  TNFSeW w(n);
  teste::TConfigEscrita conf = teste::ConfigV1();
  conf.QuebradeLinha = "|";
  Gerar(w, proABRASFv1, conf);
  std::string xml = Xml(w);
  // The identifier's value is escaped in the opening tag, as in every element.
  EXPECT_TRUE(ContemWAbrasfV1(xml, "<InfRps id=\"12A&quot;&amp;&lt;\">")) << xml.substr(0, 80);
  EXPECT_TRUE(ContemWAbrasfV1(xml, "<Serie>A&quot;&amp;&lt;</Serie>"));
  EXPECT_TRUE(ContemWAbrasfV1(xml, "<Discriminacao>Reforma da fachada| pintura &amp; reboco &lt;externo&gt;"
                          "</Discriminacao>"));

  conf = teste::ConfigV1();
  conf.Identificador = "";
  Gerar(w, proABRASFv1, conf);
  EXPECT_TRUE(ContemWAbrasfV1(Xml(w), "><InfRps><IdentificacaoRps>"));

  // Rio de Janeiro's description goes untreated (accents and line breaks kept), still
  // escaped.
  n.PrestadorServico.Endereco.CodigoMunicipio = "3304557";
  n.Servico.Discriminacao = "Manutenção\r\nelétrica & <hidráulica>";
  Gerar(w, proABRASFv1, teste::ConfigV1());
  EXPECT_TRUE(ContemWAbrasfV1(Xml(w), "<Discriminacao>Manutenção\r\nelétrica &amp; &lt;hidráulica&gt;"
                             "</Discriminacao>"))
      << Xml(w);
}

TEST(EscritorABRASFv1, SimplISSComMaisDeDezItens) {
  TNFSe n;
  teste::NotaCompleta(n);
  for (int i = 0; i < 9; ++i) n.Servico.ItemServico.New().Descricao = "Extra";
  TNFSeW w(n);
  EXPECT_FALSE(Gerar(w, proSimplISS, teste::ConfigV1()));
  const std::string xml = Xml(w);
  std::size_t itens = 0;
  for (std::size_t p = xml.find("<ItensServico>"); p != std::string::npos;
       p = xml.find("<ItensServico>", p + 1))
    ++itens;
  EXPECT_EQ(itens, 11u);
  EXPECT_TRUE(ContemWAbrasfV1(teste::Alertas(w), "Número de ocorrências maior que o máximo permitido - "
                                        "Máximo 10"));
  EXPECT_TRUE(ContemWAbrasfV1(xml, "<ItemListaServico>7.02</ItemListaServico>"));
}

// The lote of the national model's RPS, as the component's request builder wraps it.
std::string LoteV1(const std::string& rps) {
  TNFSeG g;
  g.Provedor = proABRASFv1;
  g.VersaoNFSe = ve100;
  g.Identificador = "id";
  g.NumeroLote = "7";
  g.SetCNPJ(teste::kCNPJCertificado);
  g.IM = "1234";
  g.QtdeNotas = 1;
  g.Notas = teste::SemDeclaracao(rps);
  return std::string("<EnviarLoteRpsEnvio xmlns=\"") + teste::kNsV1 + "\">" +
         g.Gera_DadosMsgEnviarLote() + "</EnviarLoteRpsEnvio>";
}

TEST(EscritorABRASFv1, RpsValidoNoSchema) {
  QV_REQUIRE_SCHEMAS();
  if (!teste::TemComando("xmllint")) GTEST_SKIP() << "xmllint not installed";
  TNFSe n;
  teste::NotaCompleta(n);
  // The construction group goes in the schema's spelling, "ContrucaoCivil". The schema's
  // operation codes have two digits, where the layout's field has one: written, with the
  // size alert.
  ASSERT_FALSE(n.ConstrucaoCivil.CodigoObra.empty());
  n.NaturezaOperacao = no51;
  TNFSeW w(n);
  EXPECT_FALSE(Gerar(w, proABRASFv1, teste::ConfigV1()));
  const rtl::TStringList& alertas = w.NFSeWClass().Gerador().ListaDeAlertas();
  ASSERT_EQ(alertas.Count(), 1) << alertas.Text();
  EXPECT_TRUE(ContemWAbrasfV1(alertas[0], "NaturezaOperacao(Indicador de Natureza de Operação) - Tamanho "
                                 "maior que o máximo permitido [51]"))
      << alertas[0];
  qvtest::TTempDir dir;
  EXPECT_TRUE(ContemWAbrasfV1(Xml(w), "<ContrucaoCivil><CodigoObra>OB-1</CodigoObra><Art>ART-9</Art>"
                                     "</ContrucaoCivil>"))
      << Xml(w);
  const std::string lote = LoteV1(Xml(w));
  const teste::TResultado r = teste::ValidarSchema(lote, "1.00/nfse.xsd", dir);
  EXPECT_TRUE(r.ok) << r.saida << lote;
}

TEST(EscritorABRASFv1, GoldensBemFormados) {
  if (!teste::TemComando("xmllint")) GTEST_SKIP() << "xmllint not installed";
  const teste::TResultado r = teste::GoldensBemFormados(loABRASFv1, "nfse_w_abrasf_v1");
  EXPECT_TRUE(r.ok) << r.saida;
}

// A note of the component generated by this writer and signed on InfRps, as the notes list
// does before a lote goes out.
TEST(EscritorABRASFv1, RpsAssinadoPelaListaDeNotas) {
  if (!teste::TemComando("xmlsec1")) GTEST_SKIP() << "xmlsec1 not installed";
  qvtest::TTempDir dir;
  TRUViNFSe c;
  teste::Configurar(c, dir.Path());
  c.Configuracoes().Geral().SetCodigoMunicipio(3106200);
  NotaFiscal& nota = c.NotasFiscais().Add();
  teste::NotaCompleta(nota.NFSe());
  nota.NFSe().Prestador.Cnpj = teste::kCNPJCertificado;
  c.NotasFiscais().Assinar(true);
  const std::string assinado = nota.XMLAssinado();
  EXPECT_NE(assinado.find("<Reference URI=\"#12A\">"), std::string::npos) << assinado;
  const teste::TResultado r =
      teste::VerificarAssinatura(assinado, {{"id", teste::kNsV1, "InfRps"}}, dir);
  EXPECT_TRUE(r.ok) << r.saida << assinado;
}

}  // namespace
}  // namespace nfse_legacy
