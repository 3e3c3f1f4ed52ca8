// The SMARAPD layout: the prefix on both root tags, the deduction pair twice, the taker's kind
// and city (against the official list), the municipality test; the RPS reader keeping the
// document's deductions and rebuilding its lists, instalment numbers, the NFS-e reader's
// letterhead on a recorded note; the writer and reader as a pair.
#include "fiscal/nfse_legacy/layouts/nfse_w_smarapd.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace nfse_legacy {
namespace {

bool ContemSm(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarSm(TNFSe& n, const std::string& prefixo4 = "") {
  TNFSeW w(n);
  teste::TConfigEscrita c = teste::ConfigPropria(proSMARAPD);
  c.Prefixo4 = prefixo4;
  teste::Gerar(w, proSMARAPD, c);
  return teste::Xml(w);
}

TEST(EscritorSmarapd, PrefixoEDeducoes) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.Valores.ValorDeducoes = rtl::Currency(12.5);
  n.Servico.Valores.JustificativaDeducao = "Materiais & insumos";
  const std::string xml = GerarSm(n, "ns1:");
  EXPECT_EQ(xml.rfind("<ns1:tbnfd><nfd><numeronfd>0</numeronfd>", 0), 0u) << xml;
  EXPECT_NE(xml.find("</nfd></ns1:tbnfd>"), std::string::npos);
  EXPECT_TRUE(ContemSm(xml, "<descdeducoesconstrucao>Materiais &amp; insumos</descdeducoesconstrucao>"
                            "<totaldeducoesconstrucao>12,50</totaldeducoesconstrucao>"
                            "<descdeducoesconstrucao>Materiais &amp; insumos</descdeducoesconstrucao>"
                            "<totaldeducoesconstrucao>12,50</totaldeducoesconstrucao>"))
      << xml;
  n.Servico.Valores.ValorDeducoes = 0;
  EXPECT_TRUE(ContemSm(GerarSm(n), "<totaldeducoesconstrucao>0,00</totaldeducoesconstrucao>"
                                   "<descdeducoesconstrucao/><totaldeducoesconstrucao/>"));
}

TEST(EscritorSmarapd, PessoaCidadeEMunicipio) {
  const std::string nome = teste::ColunaDaListaDeMunicipios("3509502", 1);
  if (nome.empty()) GTEST_SKIP() << "municipality list not found beside the schemas";
  TNFSe n;
  teste::NotaPropria(n);
  std::string xml = GerarSm(n);
  EXPECT_TRUE(ContemSm(xml, "<tppessoa>J</tppessoa>"));
  EXPECT_TRUE(ContemSm(xml, "<cidadetomador>" + nome + "/SP</cidadetomador>")) << xml;
  EXPECT_TRUE(ContemSm(xml, "<tributadonomunicipio>false</tributadonomunicipio>"));
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.PrestadorServico.Endereco.CodigoMunicipio = "3509502";
  xml = GerarSm(n);
  EXPECT_TRUE(ContemSm(xml, "<tppessoa>F</tppessoa>"));
  EXPECT_TRUE(ContemSm(xml, "<tributadonomunicipio>true</tributadonomunicipio>"));
  n.Tomador.Endereco.CodigoMunicipio = "9999999";
  n.Tomador.Endereco.xMunicipio = "Lisboa";
  xml = GerarSm(n);
  EXPECT_TRUE(ContemSm(xml, "<tppessoa>O</tppessoa>"));
  EXPECT_TRUE(ContemSm(xml, "<cidadetomador>Lisboa</cidadetomador>"));
  n.Tomador.Endereco.CodigoMunicipio = "abc";
  EXPECT_TRUE(ContemSm(GerarSm(n), "<cidadetomador>" + teste::ColunaDaListaDeMunicipios("3202405", 1) +
                                       "/ES</cidadetomador>"));
  n.Competencia = "";
  EXPECT_FALSE(ContemSm(GerarSm(n), "fatorgerador"));
}

TEST(LeitorSmarapd, RpsMantemDeducoesERefazListas) {
  TNFSe n;
  teste::NotaPropria(n);
  while (n.Servico.ItemServico.Count() > 1) n.Servico.ItemServico.Delete(1);
  n.Servico.Valores.ValorDeducoes = rtl::Currency(12.5);
  n.Servico.Valores.JustificativaDeducao = "Materiais";
  const std::string xml = GerarSm(n);
  TNFSe lida;
  lida.Servico.Valores.ValorServicos = 999;
  for (int leitura = 1; leitura <= 2; ++leitura) {
    SCOPED_TRACE(leitura);
    ASSERT_TRUE(teste::Ler(lida, xml, proSMARAPD));
    EXPECT_EQ(lida.Servico.Valores.ValorDeducoes, rtl::Currency(12.5));
    EXPECT_EQ(lida.Servico.Valores.JustificativaDeducao, "Materiais");
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
    ASSERT_EQ(lida.CondicaoPagamento.Parcelas.Count(), 2);
    EXPECT_EQ(lida.Servico.Valores.ValorServicos, rtl::Currency(500));
    EXPECT_EQ(lida.Servico.Valores.ValorLiquidoNfse, rtl::Currency(487.5));
  }
}

TEST(LeitorSmarapd, NumeroDaFatura) {
  const std::string base = "<tbnfd><nfd><tbfatura><fatura><numfatura>X</numfatura>"
                           "<valorfatura>10,00</valorfatura></fatura></tbfatura></nfd></tbnfd>";
  struct Caso {
    const char* numero;
    int esperado;
    bool falha;
  } casos[] = {{"3", 3, false}, {"", 0, false}, {"2a", 0, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    std::string xml = base;
    xml.replace(xml.find(">X<") + 1, 1, c.numero);
    TNFSe n;
    if (c.falha) {
      EXPECT_THROW(teste::Ler(n, xml, proSMARAPD), rtl::EConvertError);
      continue;
    }
    ASSERT_TRUE(teste::Ler(n, xml, proSMARAPD));
    ASSERT_EQ(n.CondicaoPagamento.Parcelas.Count(), 1);
    EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(0).Parcela, c.esperado);
  }
  TNFSe n;
  ASSERT_TRUE(teste::Ler(n, "<tbnfd><nfd><tbfatura><fatura><valorfatura>1,00</valorfatura></fatura>"
                            "</tbfatura></nfd></tbnfd>", proSMARAPD));
  EXPECT_EQ(n.CondicaoPagamento.Parcelas.Items(0).Parcela, 0);
}

TEST(LeitorSmarapd, NotaGravada) {
  TNFSe n;
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_smarapd.xml")), proSMARAPD));
  EXPECT_EQ(n.Numero, "774");
  EXPECT_EQ(n.InfID.ID, "774");
  EXPECT_EQ(n.CodigoVerificacao, "7F3A-99B1");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2021, 3, 5, 8, 30, 0, 0));
  EXPECT_EQ(n.Status, srCancelado);
  EXPECT_EQ(n.Cancelada, snSim);
  const TDadosPrestador& p = n.PrestadorServico;
  EXPECT_EQ(p.RazaoSocial, "PRESTADOR EXEMPLO LTDA");
  EXPECT_EQ(p.Endereco.Endereco, "Rua A");
  EXPECT_EQ(p.Endereco.Numero, "100");
  EXPECT_EQ(p.Endereco.Bairro, "Centro");
  // The third line's first part holds a "-" of its own, so the city and state shift.
  EXPECT_EQ(p.Endereco.xMunicipio, "000");
  EXPECT_EQ(p.IdentificacaoPrestador.Cnpj, "12345678000195");
  EXPECT_EQ(n.Tomador.Contato.Telefone, "2733334444");
  const TValores& v = n.Servico.Valores;
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_EQ(v.ValorIssRetido, rtl::Currency(3.75));
  EXPECT_EQ(v.ValorServicos, rtl::Currency(150));
  EXPECT_EQ(v.ValorIss, rtl::Currency(3.75));
  EXPECT_EQ(v.ValorLiquidoNfse, rtl::Currency(146.25));
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.Discriminacao, "Montagem");
}

TEST(Smarapd, EscritaELeituraEmPar) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.Valores.ValorDeducoes = rtl::Currency(12.5);
  const std::string xml = GerarSm(n);
  TNFSe lida;
  ASSERT_TRUE(teste::Ler(lida, xml, proSMARAPD));
  // What the RPS carries but the reader does not take back.
  lida.Tomador.Endereco.CodigoMunicipio = n.Tomador.Endereco.CodigoMunicipio;
  lida.Tomador.Endereco.xPais = n.Tomador.Endereco.xPais;
  lida.Servico.Valores.IssRetido = n.Servico.Valores.IssRetido;
  lida.PrestadorServico.Endereco.CodigoMunicipio = n.PrestadorServico.Endereco.CodigoMunicipio;
  lida.IdentificacaoRps.Numero = n.IdentificacaoRps.Numero;
  const std::initializer_list<const char*> fora = {"tppessoa", "cidadetomador", "cpfcnpjtransportadora"};
  EXPECT_EQ(teste::FolhasSem(GerarSm(lida), fora), teste::FolhasSem(xml, fora));
}

}  // namespace
}  // namespace nfse_legacy
