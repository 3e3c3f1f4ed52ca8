// The Equiplano layout: the RPS number and identifier, the service code split into item and
// sub-item (and the codes refused), one item against several, the taker's document kinds;
// the readers: the code rebuilt from item and sub-item, both recorded NFS-e forms, and the
// writer and reader as a pair.
#include "fiscal/nfse_legacy/layouts/nfse_w_equiplano.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace nfse_legacy {
namespace {

bool ContemEq(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarEq(TNFSe& n, std::string* alertas = nullptr) {
  TNFSeW w(n);
  teste::Gerar(w, proEquiplano, teste::ConfigPropria(proEquiplano));
  if (alertas) *alertas = teste::Alertas(w);
  return teste::Xml(w);
}

TEST(EscritorEquiplano, ItemESubItem) {
  struct Caso {
    const char* codigo;
    int item, sub;
  } casos[] = {{"14.01", 14, 1}, {"1.05", 1, 5}, {"10", 1, 0}, {"210", 2, 10}, {"140105", 14, 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(TNFSeW_Equiplano::SepararItemSubItem(c.codigo), std::make_pair(c.item, c.sub));
  }
  for (const char* codigo : {"7", "", "abc", "0"}) {
    SCOPED_TRACE(codigo);
    EXPECT_THROW(TNFSeW_Equiplano::SepararItemSubItem(codigo), rtl::EConvertError);
  }
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.ItemListaServico = "7";
  EXPECT_THROW(GerarEq(n), rtl::EConvertError);
}

TEST(EscritorEquiplano, IdentificacaoEServicos) {
  TNFSe n;
  teste::NotaPropria(n);
  n.IdentificacaoRps = {"000015", "A", trRPS};
  while (n.Servico.ItemServico.Count() > 1) n.Servico.ItemServico.Delete(1);
  TNFSeW w(n);
  teste::Gerar(w, proEquiplano, teste::ConfigPropria(proEquiplano));
  std::string xml = teste::Xml(w);
  EXPECT_EQ(xml.rfind("<rps><nrRps>15</nrRps><nrEmissorRps>A</nrEmissorRps>", 0), 0u) << xml;
  EXPECT_EQ(n.InfID.ID, "000015A");
  EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "000015.xml");
  // One item: one service with the note's totals.
  EXPECT_TRUE(ContemEq(xml, "<listaServicos><servico><nrServicoItem>7</nrServicoItem>"
                            "<nrServicoSubItem>2</nrServicoSubItem><vlServico>1000.00</vlServico>"
                            "<vlAliquota>5.00</vlAliquota><deducao><vlDeducao>10.00</vlDeducao>"))
      << xml;
  EXPECT_EQ(xml.find("<servico>", xml.find("<servico>") + 1), std::string::npos);
  EXPECT_FALSE(ContemEq(teste::Alertas(w), "vlAliquota")) << teste::Alertas(w);
  // Two items: one service each, with the item's values and the note's deduction.
  TNFSe dois;
  teste::NotaPropria(dois);
  dois.Servico.ItemServico.Items(0).CodServ = "";
  dois.Servico.ItemServico.Items(1).CodServ = "14.01";
  xml = GerarEq(dois);
  EXPECT_TRUE(ContemEq(xml, "<nrServicoItem>7</nrServicoItem><nrServicoSubItem>2</nrServicoSubItem>"
                            "<vlServico>500.00</vlServico>"));
  EXPECT_TRUE(ContemEq(xml, "<nrServicoItem>14</nrServicoItem><nrServicoSubItem>1</nrServicoSubItem>"
                            "<vlServico>250.00</vlServico><vlAliquota>5.00</vlAliquota><deducao>"))
      << xml;
}

TEST(EscritorEquiplano, Tomador) {
  TNFSe n;
  teste::NotaPropria(n);
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) n.Servico.ItemServico.Items(i).CodServ = "";
  std::string xml = GerarEq(n);
  EXPECT_TRUE(ContemEq(xml, "<nrDocumento>11222333000181</nrDocumento><tpDocumento>2</tpDocumento>"
                            "<dsDocumentoEstrangeiro/>"));
  n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = "P-998877";
  xml = GerarEq(n);
  EXPECT_TRUE(ContemEq(xml, "<tpDocumento>3</tpDocumento><dsDocumentoEstrangeiro>P-998877<"));
  n.Tomador.RazaoSocial = "";
  EXPECT_FALSE(ContemEq(GerarEq(n), "tomador"));
}

TEST(LeitorEquiplano, ItemSemSubItem) {
  struct Caso {
    const char *item, *sub, *esperado;
  } casos[] = {{"7", "", "07.00"}, {"", "", "00.01"}, {"14", "1", "14.01"}, {"1", "5", "01.05"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    TNFSe n;
    const std::string xml = std::string("<rps><nrRps>1</nrRps><listaServicos><servico><nrServicoItem>") +
                            c.item + "</nrServicoItem><nrServicoSubItem>" + c.sub +
                            "</nrServicoSubItem></servico></listaServicos></rps>";
    ASSERT_TRUE(teste::Ler(n, xml, proEquiplano));
    EXPECT_EQ(n.Servico.ItemListaServico, c.esperado);
  }
}

TEST(LeitorEquiplano, NotaFormaA) {
  TNFSe n;
  n.Servico.Valores.ValorServicos = 7;
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_equiplano_nfse.xml")), proEquiplano));
  EXPECT_EQ(n.Numero, "555");
  EXPECT_EQ(n.CodigoVerificacao, "QWERTY12");
  EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2021, 3, 5, 10, 11, 12, 0));
  EXPECT_EQ(n.Status, srCancelado);
  EXPECT_EQ(n.MotivoCancelamento, "Erro de digitacao");
  EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "4104808");
  // This form carries no amounts.
  EXPECT_EQ(n.Servico.Valores.ValorServicos, rtl::Currency(7));
  EXPECT_EQ(n.PrestadorServico.RazaoSocial, "");
}

TEST(LeitorEquiplano, NotaFormaB) {
  TNFSe n;
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_equiplano_nfs.xml")), proEquiplano));
  EXPECT_EQ(n.Numero, "556");
  EXPECT_EQ(n.Status, srNormal);
  EXPECT_EQ(n.PrestadorServico.RazaoSocial, "PRESTADOR EXEMPLO");
  EXPECT_EQ(n.PrestadorServico.Endereco.CEP, "85801000");
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678000195");
  EXPECT_EQ(n.Servico.Discriminacao, "Consultoria & suporte");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, rtl::Currency(200));
  EXPECT_EQ(n.Servico.Valores.ValorIssRetido, rtl::Currency(4));
  EXPECT_EQ(n.Servico.Valores.ValorIr, rtl::Currency(3));
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "Toledo");
}

TEST(Equiplano, EscritaELeituraEmPar) {
  TNFSe n;
  teste::NotaPropria(n);
  while (n.Servico.ItemServico.Count() > 1) n.Servico.ItemServico.Delete(1);
  n.Servico.Valores.AliquotaCofins = 3;
  const std::string xml = GerarEq(n);
  TNFSe lida;
  ASSERT_TRUE(teste::Ler(lida, xml, proEquiplano));
  // The date of issue travels as the RPS's date; the operation's nature is not read back.
  lida.DataEmissao = lida.DataEmissaoRps;
  lida.NaturezaOperacao = n.NaturezaOperacao;
  lida.Servico.ItemServico.New();
  const std::initializer_list<const char*> fora = {"dtEmissaoRps"};
  EXPECT_EQ(teste::FolhasSem(GerarEq(lida), fora), teste::FolhasSem(xml, fora));
}

}  // namespace
}  // namespace nfse_legacy
