// The IPM layout, reached by a facade set to its family: comma decimals, the RPS group only
// for a numbered RPS, the cancelled note, the taker's kind, the root attribute; the IPM and
// Elotech readers, reached through a reader whose family table names them, on recorded notes.
#include "fiscal/nfse_legacy/layouts/nfse_w_ipm.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

bool ContemIpm(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarIpm(TNFSe& n, std::string* alertas = nullptr, const std::string& identificador = "id") {
  TNFSeW w(n);
  w.SetLayOutXML(loIPM);
  TNFSeWClass& e = w.NFSeWClass();
  e.Identificador = identificador;
  e.Prefixo4 = "ns4:";
  w.GerarXml();
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

TEST(EscritorIpm, ValoresComVirgula) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.Valores.ValorServicos = rtl::Currency(1500.5);
  n.Servico.ItemServico.Items(0).Aliquota = 5;
  n.Servico.ItemServico.Items(0).ValorUnitario = 2;
  const std::string xml = GerarIpm(n);
  EXPECT_EQ(xml.rfind("<nfse id=\"12\"><rps><nro_recibo_provisorio>12</nro_recibo_provisorio>", 0), 0u)
      << xml;
  EXPECT_TRUE(ContemIpm(xml, "<valor_total>1500,50</valor_total>"));
  EXPECT_TRUE(ContemIpm(xml, "<aliquota_item_lista_servico>5,0000</aliquota_item_lista_servico>"));
  EXPECT_TRUE(ContemIpm(xml, "<unidade_valor_unitario>2,000000</unidade_valor_unitario>"));
  EXPECT_TRUE(ContemIpm(xml, "<data_emissao_recibo_provisorio>10/05/2024</data_emissao_recibo_provisorio>"
                             "<hora_emissao_recibo_provisorio>10:30:00</hora_emissao_recibo_provisorio>"));
  EXPECT_FALSE(ContemIpm(xml, "ns4:"));
  EXPECT_FALSE(ContemIpm(xml, "valor_issrf"));
}

TEST(EscritorIpm, RpsCanceladaETomador) {
  TNFSe n;
  teste::NotaPropria(n);
  n.IdentificacaoRps.Numero = "ABC";
  n.Status = srCancelado;
  n.Producao = snNao;
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  std::string xml = GerarIpm(n);
  EXPECT_EQ(xml.rfind("<nfse id=\"ABC\"><nfse_teste>1</nfse_teste><nf><situacao>C</situacao>"
                      "<numero>2024123</numero>",
                      0),
            0u)
      << xml;
  EXPECT_FALSE(ContemIpm(xml, "endereco_informado"));
  EXPECT_FALSE(ContemIpm(xml, "forma_pagamento"));
  EXPECT_TRUE(ContemIpm(xml, "<tomador><tipo>F</tipo><cpfcnpj>12345678909</cpfcnpj>"));
  n.Status = srNormal;
  n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = " P-1 ";
  n.Tomador.IdentificacaoTomador.Tipo = "J";
  xml = GerarIpm(n);
  EXPECT_TRUE(ContemIpm(xml, "<identificador>P-1</identificador><tipo>E</tipo><estado>SP</estado>"));
  EXPECT_TRUE(ContemIpm(xml, "<forma_pagamento><tipo_pagamento>2</tipo_pagamento><parcelas>"));
}

TEST(EscritorIpm, IdentificadorVazioSemAtributo) {
  TNFSe n;
  teste::NotaPropria(n);
  std::string alertas;
  const std::string xml = GerarIpm(n, &alertas, " ");
  EXPECT_EQ(xml.rfind("<nfse><rps>", 0), 0u) << xml;
  EXPECT_TRUE(ContemIpm(alertas, "atributo da raiz")) << alertas;
}

// A reader whose family table gives the provider the family of the test.
class TLeitorFamilia : public TNFSeR {
public:
  TLeitorFamilia(TNFSe& n, TLayOutXML familia) : TNFSeR(n), familia_(familia) {}

protected:
  void DefinirLayout() override { LayoutXML = familia_; }

private:
  TLayOutXML familia_;
};

bool LerFamilia(TNFSe& n, const std::string& arquivo, TLayOutXML familia) {
  TLeitorFamilia r(n, familia);
  r.Provedor = proIPM;
  r.Leitor().SetArquivo(qvtest::ReadFile(teste::Fixture(arquivo)));
  return r.LerXml();
}

TEST(LeitorIpm, NotaGravada) {
  TNFSe n;
  ASSERT_TRUE(LerFamilia(n, "nfse_ipm.xml", loIPM));
  EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
  EXPECT_EQ(n.DataEmissaoRps, rtl::EncodeDateTime(2021, 3, 4, 14, 5, 9, 0));
  EXPECT_EQ(n.Numero, "321");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2021, 3, 5, 9, 0, 0, 0));
  EXPECT_EQ(n.Status, srNormal);
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.Cnpj, "00045678000195");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Tomador.Contato.Telefone, "4733334444");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).ItemListaServico, "07.01");
  EXPECT_EQ(n.Servico.ItemServico.Items(1).ItemListaServico, "14.01");
  EXPECT_EQ(n.Servico.ItemServico.Items(0).ValorIss, rtl::Currency(5));
  const TValores& v = n.Servico.Valores;
  // From the second "lista"; the sums over both.
  EXPECT_EQ(n.NaturezaOperacao, no2);
  EXPECT_EQ(v.IssRetido, stRetencao);
  EXPECT_EQ(n.Servico.CodigoTributacaoMunicipio, "1");
  EXPECT_EQ(v.BaseCalculo, rtl::Currency(300));
  EXPECT_EQ(v.ValorIss, rtl::Currency(7));
  EXPECT_EQ(v.ValorIssRetido, rtl::Currency(2));
  // The net value is taken before the items' retained ISS.
  EXPECT_EQ(v.ValorLiquidoNfse, rtl::Currency(289.05));
}

TEST(LeitorElotech, NotaGravada) {
  TNFSe n;
  ASSERT_TRUE(LerFamilia(n, "nfse_elotech.xml", loElotech));
  EXPECT_EQ(n.Numero, "4321");
  EXPECT_EQ(n.CodigoVerificacao, "ZXCV9876");
  EXPECT_EQ(n.InfID.ID, "0042A");
  EXPECT_EQ(n.Status, srNormal);  // "c" is not "C"
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribforaMun);
  EXPECT_EQ(n.OptanteSimplesNacional, snSim);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(963.5));
  EXPECT_EQ(n.ValoresNfse.ValorLiquidoNfse, rtl::Currency(1000));
  EXPECT_EQ(n.Servico.ItemListaServico, "07.02");
  EXPECT_EQ(n.PrestadorServico.Endereco.Endereco, "Rua das Acacias e Ipes");
  EXPECT_EQ(n.Tomador.Endereco.Endereco, "");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "4115200");
  TNFSe vazia;
  TLeitorFamilia r(vazia, loElotech);
  r.Provedor = proIPM;
  r.Leitor().SetArquivo("<Nfse><Numero>1</Numero></Nfse>");
  EXPECT_FALSE(r.LerXml());
}

}  // namespace
}  // namespace nfse_legacy
