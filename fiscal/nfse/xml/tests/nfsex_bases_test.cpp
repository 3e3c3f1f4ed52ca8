// The writer and reader bases: options, codes, rates, the service table, the municipality
// lookup, the structured service description written and read back, the link.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "platform/rtl/json.h"

namespace nfse {
namespace {

using teste::ErroDe;
using teste::TCenario;

TEST(EscritorBase, OpcoesDaBaseEDosParametrosDoProvedor) {
  TCenario c;
  TNFSe n;
  auto w = c.Escritor<TNFSeWClass>(n);
  EXPECT_EQ(w->FormatoAliq, dfe::tcDe4);
  EXPECT_FALSE(w->DivAliq100);
  EXPECT_EQ(w->FormatoItemListaServico, filsComFormatacao);
  EXPECT_TRUE(w->GerarNSRps);
  EXPECT_FALSE(w->GerarIDRps);
  EXPECT_EQ(w->TagCST, "CST");
  EXPECT_EQ(w->NrOcorrcIndOp, 1);
  EXPECT_EQ(w->NrOcorrindFinal, 0);

  struct Caso {
    const char* params;
    dfe::TRUViTipoCampo aliquota;
    TFormatoItemListaServico item;
    bool dividir;
  };
  const Caso kCasos[] = {
      {"Aliquota2Casas:|NaoFormatarItemServicoSemZeroEsquerda:", dfe::tcDe2,
       filsSemFormatacaoSemZeroEsquerda, false},
      {"NaoFormatarItemServico:|FormatarItemServicoNaoSeAplica:|Dividir100:", dfe::tcDe4,
       filsNaoSeAplica, true},
      {"FormatarItemServicoSemZeroEsquerda:", dfe::tcDe4, filsComFormatacaoSemZeroEsquerda, false},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.params);
    TCenario cp;
    cp.provedor.ConfigGeral().Params.SetAsString(k.params);
    auto wp = cp.Escritor<TNFSeWClass>(n);
    EXPECT_EQ(wp->FormatoAliq, k.aliquota);
    EXPECT_EQ(wp->FormatoItemListaServico, k.item);
    EXPECT_EQ(wp->DivAliq100, k.dividir);
  }
}

TEST(EscritorBase, SemLayoutProprioRecusaGerar) {
  TCenario c;
  TNFSe n;
  auto w = c.Escritor<TNFSeWClass>(n);
  EXPECT_EQ(ErroDe([&] { w->GerarXml(); }), "TNFSeWClass.GerarXml, não implementado");
  auto r = c.Leitor<TNFSeRClass>(n, "<a/>");
  EXPECT_EQ(ErroDe([&] { r->LerXml(); }), "TNFSeRClass.LerXml, não implementado");
  TNFSeW_ABRASFv2 semNota(c.provedor);
  EXPECT_EQ(ErroDe([&] { semNota.GerarXml(); }), "NFS-e não informada");
}

TEST(EscritorBase, AliquotaEItemDeServico) {
  EXPECT_DOUBLE_EQ(TNFSeWClass::NormatizarAliquota(0.02, false), 2);
  EXPECT_DOUBLE_EQ(TNFSeWClass::NormatizarAliquota(2, true), 0.02);
  EXPECT_DOUBLE_EQ(TNFSeWClass::NormatizarAliquota(1, false), 1);
  EXPECT_DOUBLE_EQ(TNFSeWClass::NormatizarAliquota(0, false), 0);
  EXPECT_DOUBLE_EQ(TNFSeRClass::NormatizarAliquota(0.05), 5);
  EXPECT_DOUBLE_EQ(TNFSeRClass::NormatizarAliquota(5), 5);

  TCenario c;
  TNFSe n;
  auto w = c.Escritor<TNFSeWClass>(n);
  struct Caso {
    const char* codigo;
    TFormatoItemListaServico formato;
    const char* esperado;
  };
  const Caso kCasos[] = {
      {"7", filsComFormatacao, "00.07"},
      {"010201", filsComFormatacao, "01.02.01"},
      {"1401", filsComFormatacao, "14.01"},
      {"14.01", filsComFormatacao, "14.01"},
      {"101", filsComFormatacao, "01.01"},
      {"10101", filsComFormatacao, "01.01.01"},
      {"", filsComFormatacao, "00.00"},
      {"0702", filsSemFormatacaoSemZeroEsquerda, "702"},
      {"0107", filsComFormatacaoSemZeroEsquerda, "1.07"},
      {"14.01", filsSemFormatacao, "1401"},
      {"17.01", filsNaoSeAplica, "17.01"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.codigo);
    EXPECT_EQ(w->FormatarItemServico(k.codigo, k.formato), k.esperado);
  }
}

TEST(EscritorBase, IdentificadoresEDocumentos) {
  TCenario c;
  TNFSe n;
  n.IdentificacaoRps.Numero = "00-15";
  n.IdentificacaoRps.Serie = "A";
  auto w = c.Escritor<TNFSeWClass>(n);
  w->DefinirIDRps();
  EXPECT_EQ(n.InfID.ID, "Rps_0015A");
  EXPECT_EQ(w->ObterNomeArquivo(), "0015.xml");
  w->DefinirIDDeclaracao();
  EXPECT_EQ(n.InfID.ID, "Dec_0015A");

  EXPECT_EQ(w->GerarCPFCNPJ("11.222.333/0001-81")->OuterXml(),
            "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>");
  EXPECT_EQ(w->GerarCPFCNPJ("123.456.789-01")->OuterXml(),
            "<CpfCnpj><Cpf>12345678901</Cpf></CpfCnpj>");
  EXPECT_TRUE(w->ListaDeAlertas().Count() == 0);
  w->GerarCNPJ("123");
  ASSERT_EQ(w->ListaDeAlertas().Count(), 1);
  EXPECT_NE(w->ListaDeAlertas()[0].find("Tamanho menor que o mínimo permitido"), std::string::npos);
}

TEST(EscritorBase, MunicipioETabelaDeServicos) {
  TCenario c;
  TNFSe n;
  auto w = c.Escritor<TNFSeWClass>(n);
  std::string uf;
  EXPECT_EQ(w->ObterNomeMunicipioUF(3106200, uf), "Belo Horizonte");
  EXPECT_EQ(uf, "MG");
  EXPECT_EQ(w->ObterNomeMunicipioUF(1234567, uf), "");
  EXPECT_EQ(uf, "");

  // The file named by the provider replaces the built-in table.
  w->CarregarTabServicos();
  EXPECT_EQ(w->ObterDescricaoServico("14.01"), "Lubrificacao, limpeza, revisao e conserto de maquinas.");
  EXPECT_EQ(w->ObterDescricaoServico("99.99"), "");
  EXPECT_EQ(w->ParamsTabW().Count(), 15);

  TCenario semArquivo;
  semArquivo.provedor.ConfigGeral().IniTabServicos = "/nao/existe/TabServicos.ini";
  auto r = semArquivo.Leitor<TNFSeRClass>(n, "");
  r->CarregarTabServicos();
  EXPECT_EQ(r->ObterDescricaoServico("0107"),
            "Suporte tecnico em informatica, inclusive instalacao, configuracao e manutencao de "
            "programas de computacao e bancos de dados.");
  EXPECT_EQ(r->ObterDescricaoServico("010101"), "");
  EXPECT_GT(r->ParamsTab().Count(), 500);
}

TEST(Discriminacao, FormasEstruturadasLidasDeVolta) {
  struct Caso {
    TFormatoDiscriminacao formato;
    const char* esperado;
  };
  const Caso kCasos[] = {
      {fdTabulado,
       "{[[Descricao=Suporte]" "[ItemServico=01.07][Quantidade=1.5][ValorUnitario=100]"
       "[ValorServico=150][ValorBaseCalculo=150][Aliquota=2][DescontoIncondicionado=0]]"
       "[[Descricao=Obra \"A\"][ItemServico=][Quantidade=2][ValorUnitario=25.25]"
       "[ValorServico=0][ValorBaseCalculo=0][Aliquota=5][DescontoIncondicionado=1]]}"},
      {fdJson,
       "[{\"Descricao\":\"Suporte\",\"ItemServico\":\"01.07\",\"Quantidade\":1.5,"
       "\"ValorUnitario\":100,\"ValorServico\":150,\"ValorBaseCalculo\":150,\"Aliquota\":2},"
       "{\"Descricao\":\"Obra \\\"A\\\"\",\"ItemServico\":\"\",\"Quantidade\":2,"
       "\"ValorUnitario\":25.25,\"ValorServico\":0,\"ValorBaseCalculo\":0,\"Aliquota\":5}]"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.formato);
    TCenario c;
    TNFSe n;
    n.Servico.ItemListaServico = "14.01";
    TItemServicoCollectionItem& a = n.Servico.ItemServico.New();
    a.Descricao = "Suporte";
    a.ItemListaServico = "01.07";
    a.Quantidade = 1.5;
    a.ValorUnitario = 100;
    a.ValorTotal = 150;
    a.BaseCalculo = 150;
    a.Aliquota = 2;
    TItemServicoCollectionItem& b = n.Servico.ItemServico.New();
    b.Descricao = "Obra \"A\"";
    b.Quantidade = 2;
    b.ValorUnitario = 25.25;
    b.Aliquota = 5;
    b.DescontoIncondicionado = 1;
    auto w = c.Escritor<TNFSeWClass>(n);
    w->FormatoDiscriminacao = k.formato;
    w->GerarDiscriminacao();
    ASSERT_EQ(n.Servico.Discriminacao, k.esperado);
    if (k.formato == fdJson) {
      qvtest::TTempDir dir;
      qvtest::WriteFile(dir.File("d.json"), n.Servico.Discriminacao);
      EXPECT_TRUE(teste::Executar("python3 -m json.tool '" + dir.File("d.json") + "'").ok);
    }

    TNFSe lida;
    lida.Servico.ItemListaServico = "14.01";
    auto r = c.Leitor<TNFSeRClass>(lida, "");
    r->CarregarTabServicos();
    r->LerDiscriminacao(n.Servico.Discriminacao);
    EXPECT_TRUE(c.provedor.ConfigGeral().DetalharServico);
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 2);
    const TItemServicoCollectionItem& la = lida.Servico.ItemServico.Items(0);
    EXPECT_EQ(la.Descricao, "Suporte");
    EXPECT_EQ(la.ItemListaServico, "01.07");
    EXPECT_EQ(la.xItemListaServico, "Suporte tecnico em informatica.");
    EXPECT_DOUBLE_EQ(la.Quantidade, 1.5);
    EXPECT_DOUBLE_EQ(la.ValorTotal, 150);
    EXPECT_DOUBLE_EQ(la.BaseCalculo, 150);
    EXPECT_DOUBLE_EQ(la.ValorBCINSS, 150);
    EXPECT_DOUBLE_EQ(la.ValorISS, 3);  // 150 x 2 / 100
    const TItemServicoCollectionItem& lb = lida.Servico.ItemServico.Items(1);
    EXPECT_EQ(lb.Descricao, "Obra \"A\"");
    EXPECT_EQ(lb.ItemListaServico, "14.01");  // the note's code
    EXPECT_DOUBLE_EQ(lb.ValorTotal, 50.5);    // unit value x quantity
    EXPECT_DOUBLE_EQ(lb.BaseCalculo, 50.5);
    EXPECT_DOUBLE_EQ(lb.ValorISS, 2.525);
  }
}

TEST(Discriminacao, OutrasFormasETextos) {
  TCenario c;
  TNFSe n;
  TItemServicoCollectionItem& a = n.Servico.ItemServico.New();
  a.Descricao = "A";
  n.Servico.ItemServico.New().Descricao = "B";
  c.provedor.ConfigGeral().QuebradeLinha = "|";
  auto w = c.Escritor<TNFSeWClass>(n);
  w->FormatoDiscriminacao = fdConsolidado;
  w->GerarDiscriminacao();
  EXPECT_EQ(n.Servico.Discriminacao, "|A|B");

  // A comma as decimal mark in the tabulated form; JSON keeps the point.
  w->Opcoes().DecimalChar = ',';
  a.Quantidade = 1.5;
  w->FormatoDiscriminacao = fdTabulado;
  w->GerarDiscriminacao();
  EXPECT_NE(n.Servico.Discriminacao.find("[Quantidade=1,5]"), std::string::npos);
  w->FormatoDiscriminacao = fdJson;
  w->GerarDiscriminacao();
  EXPECT_NE(n.Servico.Discriminacao.find("\"Quantidade\":1.5"), std::string::npos);

  TNFSe semItens;
  semItens.Servico.Discriminacao = "texto";
  auto w2 = c.Escritor<TNFSeWClass>(semItens);
  w2->FormatoDiscriminacao = fdJson;
  w2->GerarDiscriminacao();
  EXPECT_EQ(semItens.Servico.Discriminacao, "texto");

  const char* kSemItens[] = {"Prestação de serviços de limpeza", "Nota [1] {[[Descricao=X]]}",
                             "{[[ItemServico=01.01]]} [x]"};
  for (const char* texto : kSemItens) {
    SCOPED_TRACE(texto);
    TNFSe lida;
    auto r = c.Leitor<TNFSeRClass>(lida, "");
    r->LerDiscriminacao(texto);
    EXPECT_EQ(lida.Servico.ItemServico.Count(), 0);
  }
  TNFSe lida;
  auto r = c.Leitor<TNFSeRClass>(lida, "");
  EXPECT_THROW(r->LerDiscriminacao("[{\"Descricao\": }]"), rtl::EJsonError);
}

TEST(LeitorBase, TipoDeDocumentoCodigosELink) {
  TCenario c;
  TNFSe n;
  auto r = c.Leitor<TNFSeRClass>(n, "");
  EXPECT_TRUE(r->XmlEhNFSe("<CompNfse><Nfse><InfNfse></InfNfse></Nfse></CompNfse>"));
  EXPECT_TRUE(r->XmlEhNFSe("<tc:InfNfse Id=\"1\"></tc:InfNfse>"));
  EXPECT_TRUE(r->XmlEhNFSe("<a><IdentificacaoNfse><Numero>1</Numero></IdentificacaoNfse></a>"));
  EXPECT_FALSE(r->XmlEhNFSe("<Rps><InfRps></InfRps></Rps>"));

  r->CarregarTabServicos();
  struct Caso {
    const char* codigo;
    const char* esperado;
  };
  const Caso kCasos[] = {{"14.01", "14.01"}, {"1401", "14.01"},   {"7", "07.01"},
                         {"0101", "01.01"},  {"10101", "01.01.01"}, {"01.01.01", "01.01.01"},
                         {"10102", "10.10"}};
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.codigo);
    EXPECT_EQ(r->NormatizarItemListaServico(k.codigo), k.esperado);
  }
  EXPECT_EQ(TNFSeRClass::NormatizarCodigoMunicipio("3106200"), "3106200");
  EXPECT_EQ(TNFSeRClass::NormatizarCodigoMunicipio("35123"), "3500123");

  n.OutrasInformacoes = "Consulte em HTTPS://nota.exemplo/ver?n=1&c=2 para detalhes\r\nlinha";
  r->LerCampoLink();
  EXPECT_EQ(n.Link, "HTTPS://nota.exemplo/ver?n=1&c=2");
  n.OutrasInformacoes = "https://outra";
  r->LerCampoLink();
  EXPECT_EQ(n.Link, "HTTPS://nota.exemplo/ver?n=1&c=2");
  n.Link.clear();
  n.OutrasInformacoes.clear();
  n.Numero = "77";
  c.provedor.ConfigGeral().Ambiente = dfe::taProducao;
  c.provedor.ConfigWebServices().Producao.LinkURL = "https://pref.exemplo/n=%NumeroNFSe%";
  r->LerCampoLink();
  EXPECT_EQ(n.Link, "https://pref.exemplo/n=77");
}

}  // namespace
}  // namespace nfse
