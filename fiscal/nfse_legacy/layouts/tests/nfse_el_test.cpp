// The EL layout: the fifteen-character identifier under its fixed name, the retention and
// place codes, the taker's document kind, the municipality name from the table (against the
// official list), the rate as a fraction, the optional groups; the readers on recorded notes
// of both forms, and the writer and reader as a pair.
#include "fiscal/nfse_legacy/layouts/nfse_w_el.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse_legacy/codigos_municipio_nome.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"

namespace nfse_legacy {
namespace {

bool ContemEL(const std::string& xml, const std::string& trecho) {
  return xml.find(trecho) != std::string::npos;
}

std::string GerarEL(TNFSe& n, const std::string& identificador = "") {
  TNFSeW w(n);
  teste::TConfigEscrita c = teste::ConfigPropria(proEL);
  c.Identificador = identificador;
  teste::Gerar(w, proEL, c);
  return teste::Xml(w);
}

TEST(EscritorEL, IdentificadorECodigos) {
  TNFSe n;
  teste::NotaPropria(n);
  n.IdentificacaoRps = {"123", "A", trRPS};
  n.Servico.Valores.IssRetido = stRetencao;
  n.NaturezaOperacao = no2;
  TNFSeW w(n);
  teste::TConfigEscrita c = teste::ConfigPropria(proEL);
  c.Identificador = "ID";
  teste::Gerar(w, proEL, c);
  const std::string xml = teste::Xml(w);
  EXPECT_EQ(xml.rfind("<Rps><Id>00000000000123A</Id><LocalPrestacao>1</LocalPrestacao>"
                      "<IssRetido>2</IssRetido><DataEmissao>2024-05-10T10:30:00</DataEmissao>",
                      0),
            0u)
      << xml;
  EXPECT_EQ(n.InfID.ID, "00000000000123A");
  EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "00000000000123.xml");
  EXPECT_EQ(w.NFSeWClass().Identificador, "Id");
  n.Servico.Valores.IssRetido = stNormal;
  n.NaturezaOperacao = no1;
  EXPECT_TRUE(ContemEL(GerarEL(n), "<LocalPrestacao>2</LocalPrestacao><IssRetido>1</IssRetido>"));
}

TEST(EscritorEL, DocumentosEAliquota) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
  n.Servico.ItemServico.Items(0).Aliquota = 5;
  const std::string xml = GerarEL(n);
  EXPECT_TRUE(ContemEL(xml, "<IdentificacaoPrestador><CpfCnpj>12345678000195</CpfCnpj>"
                            "<IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"));
  EXPECT_TRUE(ContemEL(xml, "<IdentificacaoTomador><CpfCnpj>12345678909</CpfCnpj>"
                            "<IndicacaoCpfCnpj>1</IndicacaoCpfCnpj>"))
      << xml;
  EXPECT_TRUE(ContemEL(xml, "<Aliquota>0.0500</Aliquota>"));
  EXPECT_TRUE(ContemEL(xml, "<IntermediarioServico><RazaoSocial>INTERMEDIARIO LTDA"));
  EXPECT_TRUE(ContemEL(xml, "<RpsSubstituido><Numero>11</Numero><Serie>A</Serie>"));
  TNFSe vazia;
  teste::NotaPropria(vazia);
  vazia.Servico.ItemServico.Clear();
  vazia.IntermediarioServico = {};
  vazia.RpsSubstituido.Numero = "";
  const std::string x2 = GerarEL(vazia);
  EXPECT_TRUE(ContemEL(x2, "<Servicos></Servicos><Valores>")) << x2;
  EXPECT_FALSE(ContemEL(x2, "IntermediarioServico"));
  EXPECT_FALSE(ContemEL(x2, "RpsSubstituido"));
}

TEST(EscritorEL, NomeDoMunicipio) {
  // The component's table of names ("Belo Horizonte/MG", its names without accents): the
  // name without "/UF", in capitals.
  ASSERT_EQ(CodIBGEToCidade(3106200), "Belo Horizonte/MG");
  TEndereco e;
  e.CodigoMunicipio = "3106200";
  EXPECT_EQ(TNFSeW_EL::NomeMunicipio(e), "BELO HORIZONTE");
  e.CodigoMunicipio = "3550308";
  EXPECT_EQ(TNFSeW_EL::NomeMunicipio(e), "SAO PAULO");
  e.xMunicipio = "Outro Nome";
  EXPECT_EQ(TNFSeW_EL::NomeMunicipio(e), "Outro Nome");
  e.xMunicipio = "";
  for (const char* codigo : {"1234567", "abc", ""}) {
    e.CodigoMunicipio = codigo;
    EXPECT_EQ(TNFSeW_EL::NomeMunicipio(e), "") << codigo;
  }
  TNFSe n;
  teste::NotaPropria(n);
  n.Tomador.Endereco.xMunicipio = "";
  n.Tomador.Endereco.CodigoMunicipio = "1234567";
  const std::string xml = GerarEL(n);
  EXPECT_TRUE(ContemEL(xml, "<CodigoMunicipio>1234567</CodigoMunicipio><Uf>SP</Uf>")) << xml;
}

TEST(LeitorEL, NotaFormaB) {
  TNFSe n;
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_el.xml")), proEL));
  EXPECT_EQ(n.ChaveNFSe, "00000000000123A");
  EXPECT_EQ(n.Link, "00000000000123A");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "123");
  EXPECT_EQ(n.InfID.ID, "123");
  EXPECT_EQ(n.NaturezaOperacao, no2);
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(n.IncentivadorCultural, snSim);
  EXPECT_EQ(n.PrestadorServico.NomeFantasia, "EXEMPLO & CIA");
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678000195");
  EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "CAMPINAS");
  ASSERT_EQ(n.Servico.ItemServico.Count(), 3);
  EXPECT_EQ(n.Servico.ItemServico.Items(0).ValorTotal, rtl::Currency(100));
  EXPECT_DOUBLE_EQ(n.Servico.ItemServico.Items(0).Aliquota, 0.05);
  EXPECT_EQ(n.Servico.Descricao, "Etapa 3");
  EXPECT_EQ(n.Servico.ItemListaServico, "0705");
  EXPECT_EQ(n.Servico.Valores.OutrasRetencoes, rtl::Currency(4));
  EXPECT_EQ(n.Servico.Valores.BaseCalculo, rtl::Currency(180));
  EXPECT_EQ(n.OutrasInformacoes, "Obra <sede>");
  // A second reading gives the same items, not six.
  ASSERT_TRUE(teste::Ler(n, qvtest::ReadFile(teste::Fixture("nfse_el.xml")), proEL));
  EXPECT_EQ(n.Servico.ItemServico.Count(), 3);
}

TEST(LeitorEL, NotaFormaA) {
  const std::string xml = qvtest::ReadFile(teste::Fixture("nfse_el_lista.xml"));
  struct Caso {
    const char* situacao;
    TnfseStatusRPS status;
  } casos[] = {{"A", srNormal}, {"C", srCancelado}, {"", srCancelado}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    std::string texto = xml;
    texto.replace(texto.find("<situacao>A"), 11, std::string("<situacao>") + c.situacao);
    TNFSe n;
    ASSERT_TRUE(teste::Ler(n, texto, proEL));
    EXPECT_EQ(n.Numero, "2021000045");
    EXPECT_EQ(n.CodigoVerificacao, "a1b2c3d4");
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDateTime(2021, 3, 5, 9, 10, 11, 0));
    EXPECT_EQ(n.IdentificacaoRps.Numero, "88");
    EXPECT_EQ(n.Status, c.status);
    EXPECT_EQ(n.Cancelada, c.status == srCancelado ? snSim : snNao);
  }
  TNFSe n;
  EXPECT_FALSE(teste::Ler(n, "<nfse><numero>1</numero></nfse>", proEL));
}

TEST(EL, EscritaELeituraEmPar) {
  TNFSe n;
  teste::NotaPropria(n);
  n.Servico.Valores.OutrasRetencoes = 0;
  n.Servico.Discriminacao = "Etapa 2 da reforma";
  n.Servico.ItemListaServico = "0702";
  const std::string xml = GerarEL(n);
  TNFSe lida;
  ASSERT_TRUE(teste::Ler(lida, xml, proEL));
  EXPECT_EQ(lida.InfID.ID, n.InfID.ID);
  EXPECT_EQ(lida.CodigoVerificacao, n.InfID.ID);
  // Rewritten with what the RPS carries, the document is the same, but for the fields the
  // reader leaves out (the intermediary, the replaced RPS, the codes it does not read back).
  lida.Prestador.Cnpj = lida.PrestadorServico.IdentificacaoPrestador.Cnpj;
  lida.Prestador.InscricaoMunicipal = lida.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal;
  for (int i = 0; i < lida.Servico.ItemServico.Count(); ++i) {
    lida.Servico.ItemServico.Items(i).Aliquota *= 100;
    lida.Servico.ItemServico.Items(i).CodServ = n.Servico.ItemServico.Items(i).CodServ;
  }
  const std::string relido = GerarEL(lida);
  const std::initializer_list<const char*> fora = {
      "LocalPrestacao", "IssRetido", "IntermediarioServico", "RpsSubstituido", "LogradouroTipo",
      "CodigoMunicipioPrestacao", "CodigoCnae", "ValorDesconto", "NomeFantasia", "ValorIss",
      "ValorIssqn"};
  EXPECT_EQ(teste::FolhasSem(relido, fora), teste::FolhasSem(xml, fora));
}

}  // namespace
}  // namespace nfse_legacy
