// The Infisc layout (1.00 and 1.1): the ISS totals the writer sums, the place of payment, the
// taker's document, the free text in 1.00's one field and 1.1's pieces, the identification
// of one municipality, the ISS groups by retention; the reader's date and hour, cancellation,
// free text, expenses and empty codes, on recorded notes of both versions.
#include "fiscal/nfse_legacy/layouts/nfse_w_infisc.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/readers/nfse_retornos.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {
namespace {

bool ContemInfisc(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarInfisc(TNFSe& n, TnfseProvedor provedor, std::string* alertas = nullptr) {
  TNFSeW w(n);
  teste::Gerar(w, provedor, teste::ConfigPropria(provedor));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

// Two items with bases 100.00 and 50.50 and ISS 5.00 and 2.53.
void ItensDoExemploInfisc(TNFSe& n) {
  TItemServicoCollection& itens = n.Servico.ItemServico;
  itens.Clear();
  const double bases[] = {100, 50.5}, iss[] = {5, 2.53};
  for (int i = 0; i < 2; ++i) {
    TItemServicoCollectionItem& item = itens.New();
    item.Descricao = "Item " + std::to_string(i + 1);
    item.Quantidade = 1;
    item.ValorUnitario = rtl::Currency(bases[i]);
    item.ValorServicos = rtl::Currency(bases[i]);
    item.BaseCalculo = rtl::Currency(bases[i]);
    item.Aliquota = 5;
    item.ValorIss = rtl::Currency(iss[i]);
  }
}

TEST(EscritorInfisc, TotaisDoIssSomadosDosItens) {
  for (TnfseProvedor provedor : {proInfisc, proInfiscv11}) {
    SCOPED_TRACE(ProvedorToStr(provedor));
    TNFSe n;
    teste::NotaPropria(n);
    ItensDoExemploInfisc(n);
    n.Servico.Valores.IssRetido = stNormal;
    const std::string xml = GerarInfisc(n, provedor);
    EXPECT_TRUE(ContemInfisc(xml, "<ISS><vBCISS>150.50</vBCISS><vISS>7.53</vISS></ISS>")) << xml;
    // Items without ISS leave both out of the total.
    for (int i = 0; i < 2; ++i) {
      n.Servico.ItemServico.Items(i).BaseCalculo = 0;
      n.Servico.ItemServico.Items(i).ValorIss = 0;
    }
    EXPECT_TRUE(ContemInfisc(GerarInfisc(n, provedor), "<ISS></ISS>"));
  }
}

TEST(EscritorInfisc, PracaEDocumentoDoTomador) {
  struct Caso {
    int incidencia;
    const char* praca;
  } casos[] = {{4303905, "<Praca>Campo Bom-RS</Praca>"}, {3509502, "<Praca>Campinas/SP</Praca>"},
               {0, ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.incidencia);
    TNFSe n;
    teste::NotaPropria(n);
    n.Servico.MunicipioIncidencia = c.incidencia;
    const std::string xml = GerarInfisc(n, proInfisc);
    if (*c.praca) {
      EXPECT_TRUE(ContemInfisc(xml, std::string(c.praca) + "</TomS>")) << xml;
    } else {
      EXPECT_FALSE(ContemInfisc(xml, "<Praca>")) << xml;
    }
  }
  struct Documento {
    const char *documento, *elemento;
  } documentos[] = {{"12345678909", "<TomS><CPF>12345678909</CPF>"},
                    {"123.456.789-09", "<TomS><CNPJ>123.456.789-09</CNPJ>"},
                    {"11222333000181", "<TomS><CNPJ>11222333000181</CNPJ>"}};
  for (const Documento& d : documentos) {
    TNFSe n;
    teste::NotaPropria(n);
    n.Tomador.IdentificacaoTomador.CpfCnpj = d.documento;
    EXPECT_TRUE(ContemInfisc(GerarInfisc(n, proInfisc), d.elemento)) << d.documento;
  }
}

TEST(EscritorInfisc, TextoLivreDas2Versoes) {
  TNFSe n;
  teste::NotaPropria(n);
  std::string texto;
  for (int i = 0; i < 600; ++i) texto += static_cast<char>('a' + i % 26);
  n.OutrasInformacoes = texto.substr(0, 150);
  std::string xml = GerarInfisc(n, proInfisc);
  EXPECT_TRUE(ContemInfisc(xml, "<Observacoes><xinf>" + texto.substr(0, 100) + "</xinf>")) << xml;
  n.OutrasInformacoes = "   ";
  EXPECT_FALSE(ContemInfisc(GerarInfisc(n, proInfisc), "Observacoes"));

  struct Caso {
    std::size_t tamanho;
    std::vector<std::size_t> pedacos;
  } casos[] = {{600, {250, 250, 100}}, {500, {250, 250}}, {1, {1}}, {0, {}}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tamanho);
    n.OutrasInformacoes = texto.substr(0, c.tamanho);
    xml = GerarInfisc(n, proInfiscv11);
    std::string esperado;
    for (std::size_t i = 0, ini = 0; i < c.pedacos.size(); ini += c.pedacos[i], ++i)
      esperado += "<infAdic>" + texto.substr(ini, c.pedacos[i]) + "</infAdic>";
    EXPECT_TRUE(ContemInfisc(xml, "</infAdicLT>" + esperado + "</infNFSe>")) << xml;
  }
}

TEST(EscritorInfisc, IdDaVersao11) {
  TNFSe n;
  teste::NotaPropria(n);
  n.PrestadorServico.Endereco.CodigoMunicipio = "4308607";
  std::string xml = GerarInfisc(n, proInfiscv11);
  EXPECT_TRUE(ContemInfisc(xml, "<canhoto>0</canhoto></Id>")) << xml;
  n.PrestadorServico.Endereco.CodigoMunicipio = "";
  xml = GerarInfisc(n, proInfiscv11);
  EXPECT_TRUE(ContemInfisc(xml, "<canhoto>0</canhoto><ambienteEmi>1</ambienteEmi><formaEmi>2"
                                "</formaEmi><empreitadaGlobal>2</empreitadaGlobal></Id>"))
      << xml;
  // A zero place of taxation is written as "0".
  n.Servico.MunicipioIncidencia = 0;
  xml = GerarInfisc(n, proInfiscv11);
  EXPECT_TRUE(ContemInfisc(xml, "<localTributacao>0</localTributacao>"));
  EXPECT_TRUE(ContemInfisc(xml, "<infAdicLT>0</infAdicLT>"));
}

TEST(EscritorInfisc, GruposDoIssPelaRetencao) {
  TNFSe n;
  teste::NotaPropria(n);
  ItensDoExemploInfisc(n);
  n.Servico.Valores.ValorServicos = rtl::Currency(150.5);
  n.Servico.Valores.ValorIssRetido = rtl::Currency(7.53);
  n.Servico.Valores.IssRetido = stRetencao;
  std::string xml = GerarInfisc(n, proInfiscv11);
  EXPECT_TRUE(ContemInfisc(xml, "</serv><ISSST><vBCST>100.00</vBCST>")) << xml;
  EXPECT_TRUE(ContemInfisc(xml, "<ISS><vBCSTISS>150.50</vBCSTISS><vSTISS>7.53</vSTISS></ISS>"));
  EXPECT_FALSE(ContemInfisc(xml, "<pISS>"));
  n.Servico.Valores.IssRetido = stSubstituicao;
  xml = GerarInfisc(n, proInfiscv11);
  EXPECT_FALSE(ContemInfisc(xml, "<ISS>"));
  EXPECT_FALSE(ContemInfisc(xml, "<ISSST>"));
}

// --- Reader -----------------------------------------------------------------------------

TEST(LeitorInfisc, NotaDaVersao100Gravada) {
  TNFSe n;
  n.OutrasInformacoes = "antes";
  n.Servico.ItemServico.New().Descricao = "antigo";
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_infisc_v100.xml")), proInfisc));
  EXPECT_EQ(n.Numero, "8123");
  EXPECT_EQ(n.CodigoVerificacao, "000012345");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2019, 3, 7, 14, 5, 0, 0));
  EXPECT_EQ(n.Competencia, "2019-03-07");
  EXPECT_EQ(n.Status, srCancelado);
  EXPECT_EQ(n.NaturezaOperacao, no1);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 4303905);
  EXPECT_EQ(n.PrestadorServico.RazaoSocial, "PRESTADOR & FILHOS LTDA");
  EXPECT_EQ(n.Tomador.RazaoSocial, "TOMADOR <SUL> \"LTDA\"");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "11222333000181");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico.Items(1).BaseCalculo, rtl::Currency(50.5));
  EXPECT_EQ(n.Servico.ItemServico.Items(1).ValorIss, rtl::Currency(2.53));
  EXPECT_EQ(n.Servico.Valores.BaseCalculo, rtl::Currency(150.5));
  EXPECT_EQ(n.Servico.Valores.ValorIss, rtl::Currency(7.53));
  EXPECT_EQ(n.OutrasInformacoes, "Pedido 77 & anexo <A>");
}

TEST(LeitorInfisc, NotaDaVersao11PelaListaDeRetorno) {
  TRetornoNFSe r;
  r.Provedor = proInfiscv11;
  r.PathIniCidades = teste::Fixture("");
  r.Leitor().SetArquivo(qvtest::ReadFile(teste::Fixture("nfse_infisc_v11.xml")));
  EXPECT_TRUE(r.LerXml());
  ASSERT_EQ(r.ListaNFSe().CompNFSe.Count(), 1);
  const TNFSe& n = r.ListaNFSe().CompNFSe.Items(0).NFSe;
  EXPECT_EQ(n.Numero, "4410");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 5, 10));  // an empty hour is midnight
  EXPECT_EQ(n.Cancelada, snNao);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 0);  // empty localTributacao
  EXPECT_EQ(n.Servico.ItemServico.Count(), 1);
  EXPECT_EQ(n.Servico.Valores.ValorIss, 18);
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.OutrasInformacoes, "Primeira parte &segunda parte");
  ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 2);
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(0).Parcela, 0);  // empty nFat
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(1).Parcela, 2);
}

// What the list copies not: read into the note directly.
TEST(LeitorInfisc, DespesasETransportadoraDaVersao11) {
  TNFSe n;
  n.Despesa.New().xDesp = "antiga";
  const std::string texto = qvtest::ReadFile(teste::Fixture("nfse_infisc_v11.xml"));
  ASSERT_TRUE(teste::Ler(n, texto, proInfiscv11));
  ASSERT_EQ(n.Despesa.Count(), 2);
  EXPECT_EQ(n.Despesa.Items(1).xDesp, "Hospedagem & refeicao");
  EXPECT_EQ(n.Despesa.Items(1).vDesp, 160);
  EXPECT_EQ(n.Servico.Valores.ValorDespesasNaoTributaveis, 200);
  EXPECT_EQ(n.Transportadora.cMunTrans, 0);
  EXPECT_EQ(n.Transportadora.cPaisTrans, 0);
  EXPECT_EQ(n.Transportadora.vTipoFreteTrans, tfTomador);
  EXPECT_EQ(n.Transportadora.xPlacaTrans, "ABC1D23");
  EXPECT_EQ(n.RegimeEspecialTributacao, retLucroReal);

  // A code that is no number fails the document.
  std::string errado = texto;
  errado.replace(errado.find("<cMunTrans></cMunTrans>"), 23, "<cMunTrans>4305A08</cMunTrans>");
  TNFSe m;
  EXPECT_THROW(teste::Ler(m, errado, proInfiscv11), rtl::EConvertError);
}

}  // namespace
}  // namespace nfse_legacy
