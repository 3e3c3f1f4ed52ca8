// The AssessorPublico layout: the place of service, the retention marks after their taxes,
// the fixed texts, a time at midnight; the reader on a recorded note (date and time joined,
// the provider's street, the other retentions and services not piling up on a second
// reading); the writer and reader as a pair on the fields both carry.
#include "fiscal/nfse_legacy/layouts/nfse_w_assessorpublico.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

bool ContemAP(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarAP(TNFSe& n, std::string* alertas = nullptr) {
  TNFSeW w(n);
  teste::Gerar(w, proAssessorPublico, teste::ConfigPropria(proAssessorPublico));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

TEST(EscritorAssessorPublico, LocalEMarcasDeRetencao) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.CodigoMunicipio = "3550308";
  n.Servico.MunicipioIncidencia = 3550308;
  n.Servico.Valores.ValorPis = 0;
  std::string xml = GerarAP(n);
  EXPECT_TRUE(ContemAP(xml, "<LOCAL>D</LOCAL><SITUACAO")) << xml;
  EXPECT_TRUE(ContemAP(xml, "<PIS>0.00</PIS><COFINS>30.00</COFINS><RETCOFINS>S</RETCOFINS>"));
  EXPECT_TRUE(ContemAP(xml, "<NOMERAZAO>TOMADOR EXEMPLO LTDA</NOMERAZAO>"
                            "<NOMEFANTASIA>TOMADOR EXEMPLO LTDA</NOMEFANTASIA>"));
  EXPECT_TRUE(ContemAP(xml, "<PREFIXO>RUA</PREFIXO>"));
  EXPECT_TRUE(ContemAP(xml, "<DENTROPAIS>S</DENTROPAIS>"));
  n.Servico.MunicipioIncidencia = 3304557;
  n.Servico.UFPrestacao = "RJ";
  n.Servico.Valores.ValorPis = rtl::Currency(6.5);
  xml = GerarAP(n);
  EXPECT_TRUE(ContemAP(xml, "<LOCAL>F</LOCAL><UFFORA>RJ</UFFORA><MUNICIPIOFORA>3304557"
                            "</MUNICIPIOFORA>"));
  EXPECT_TRUE(ContemAP(xml, "<PIS>6.50</PIS><RETPIS>S</RETPIS>"));
}

TEST(EscritorAssessorPublico, MeiaNoiteESemServicos) {
  TNFSe n;
  teste::NotaPropria(n);
  n.DataEmissao = rtl::EncodeDate(2024, 5, 10);
  n.Servico.ItemServico.Clear();
  std::string alertas;
  const std::string xml = GerarAP(n, &alertas);
  EXPECT_TRUE(ContemAP(xml, "<DATAEMISSAO>10/05/2024</DATAEMISSAO><HORAEMISSAO/>")) << xml;
  EXPECT_TRUE(ContemAP(alertas, "HORAEMISSAO() - Nenhum valor informado")) << alertas;
  EXPECT_TRUE(ContemAP(xml, "<SERVICOS></SERVICOS></NOTA>"));
}

TEST(LeitorAssessorPublico, NotaGravada) {
  TNFSe n;
  n.Servico.Valores.OutrasRetencoes = 99;
  const std::string xml = qvtest::ReadFile(teste::Fixture("rps_assessorpublico.xml"));
  for (int leitura = 1; leitura <= 2; ++leitura) {
    SCOPED_TRACE(leitura);
    ASSERT_TRUE(teste::Ler(n, xml, proAssessorPublico));
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2021, 1, 31, 10, 20, 30, 0));
    EXPECT_EQ(n.Competencia, "01/2021");
    EXPECT_EQ(n.IdentificacaoRps.Numero, "9001");
    EXPECT_EQ(n.IdentificacaoRps.Serie, "7");
    EXPECT_EQ(n.Numero, "501");
    EXPECT_EQ(n.Servico.Discriminacao, "Manutencao \"preventiva\" <mensal>");
    EXPECT_EQ(n.PrestadorServico.Endereco.Endereco, "AVENIDA BRASIL, 10");
    EXPECT_EQ(n.OptanteSimplesNacional, snSim);
    const TValores& v = n.Servico.Valores;
    EXPECT_EQ(v.IssRetido, stRetencao);
    EXPECT_DOUBLE_EQ(v.Aliquota, 3);
    EXPECT_EQ(v.OutrasRetencoes, rtl::Currency(5));
    EXPECT_EQ(v.valorOutrasRetencoes, rtl::Currency(6));
    EXPECT_EQ(v.ValorLiquidoNfse, rtl::Currency(190));
    ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(n.Servico.ItemServico.Items(0).ValorTotal, rtl::Currency(150));
    EXPECT_EQ(n.Servico.ItemServico.Items(1).Descricao, "Limpeza");
  }
}

TEST(LeitorAssessorPublico, CompetenciaAusenteEDataMalformada) {
  TNFSe n;
  std::string xml = "<NOTA><RPS>1</RPS></NOTA>";
  ASSERT_TRUE(teste::Ler(n, xml, proAssessorPublico));
  EXPECT_EQ(n.Competencia, "/");
  EXPECT_EQ(n.DataEmissao, 0);
  EXPECT_THROW(teste::Ler(n, "<NOTA><RPS>1</RPS><DATA>31/02/2021</DATA></NOTA>", proAssessorPublico),
               rtl::EConvertError);
}

TEST(AssessorPublico, EscritaELeituraEmPar) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.MunicipioIncidencia = 3106200;
  n.Servico.Valores.IssRetido = stRetencao;
  const std::string xml = GerarAP(n);
  // The note document names some fields differently from the RPS; what both carry under
  // one name reads back to the value written.
  TNFSe lida;
  ASSERT_TRUE(teste::Ler(lida, xml, proAssessorPublico));
  EXPECT_EQ(lida.Servico.Valores.IssRetido, stRetencao);
  EXPECT_EQ(lida.IdentificacaoRps.Serie, n.IdentificacaoRps.Numero);  // SEQUENCIA
  EXPECT_EQ(lida.NumeroLote, n.NumeroLote);
  EXPECT_EQ(lida.Servico.Valores.ValorDeducoes, n.Servico.Valores.ValorDeducoes);
  EXPECT_EQ(lida.Servico.Valores.valorOutrasRetencoes, n.Servico.Valores.ValorIssRetido);
  EXPECT_EQ(lida.Servico.Valores.ValorPis, n.Servico.Valores.ValorPis);
  EXPECT_EQ(lida.Servico.Valores.ValorCofins, n.Servico.Valores.ValorCofins);
  EXPECT_EQ(lida.Servico.Valores.ValorInss, n.Servico.Valores.ValorInss);
  EXPECT_EQ(lida.Servico.Valores.ValorIr, n.Servico.Valores.ValorIr);
  EXPECT_EQ(lida.Servico.Valores.ValorCsll, n.Servico.Valores.ValorCsll);
  EXPECT_EQ(lida.Servico.Valores.ValorIss, n.Servico.Valores.valorOutrasRetencoes);  // IMPOSTO
  ASSERT_EQ(lida.Servico.ItemServico.Count(), n.Servico.ItemServico.Count());
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lida.Servico.ItemServico.Items(i).Descricao, n.Servico.ItemServico.Items(i).Descricao);
    EXPECT_EQ(lida.Servico.ItemServico.Items(i).Quantidade, n.Servico.ItemServico.Items(i).Quantidade);
    EXPECT_EQ(lida.Servico.ItemServico.Items(i).DescontoIncondicionado,
              n.Servico.ItemServico.Items(i).DescontoIncondicionado);
  }
  // Written again from what was read, the RPS keeps every leaf of the fields both sides carry.
  const std::string relido = GerarAP(lida);
  // The taker, dates, activity and unit values are named otherwise in the note document.
  const std::initializer_list<const char*> fora = {
      "ALIQUOTAAPLICADA", "ATIVIDADE", "BAIRRO", "CEP", "COMPLEMENTO", "CPFCNPJ",
      "DATAEMISSAO", "EMAIL", "HORAEMISSAO", "LOCAL", "LOGRADOURO", "MUNICIPIO",
      "MUNICIPIOFORA", "NOMEFANTASIA", "NOMERAZAO", "NUMERO", "OBSERVACAO", "RGIE",
      "SEQUENCIA", "VALORUNIT", "UFFORA"};
  EXPECT_EQ(teste::FolhasSem(relido, fora), teste::FolhasSem(xml, fora));
  EXPECT_GE(teste::FolhasSem(xml, fora).size(), 20u);
}

}  // namespace
}  // namespace nfse_legacy
