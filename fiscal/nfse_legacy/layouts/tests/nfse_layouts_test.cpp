// The writer facade and the reader frame: the writer kept while its family does not change,
// the refusals of families without a writer or reader, the namespace attribute every writer
// builds, alerts that never stop a document, how the reader tells an NFS-e from an RPS,
// finds the provider from the municipality file, and writes the service item in each
// provider's form.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/gerador.h"
#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/layouts/nfse_r.h"
#include "fiscal/nfse_legacy/layouts/nfse_w.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"
#include "tests/support/test_support.h"

namespace nfse_legacy {
namespace {

using teste::Erro;

TEST(NFSeW, EscritorPorFamilia) {
  TNFSe n;
  TNFSeW w(n);
  EXPECT_EQ(w.LayOutXML(), loNone);
  EXPECT_EQ(w.NFSeWClass().ClassName(), "TNFSeWClass");
  EXPECT_EQ(Erro([&] { w.GerarXml(); }), "TNFSeWClass.GerarXml, não implementado");
  EXPECT_EQ(Erro([&] { w.NFSeWClass().ObterNomeArquivo(); }),
            "TNFSeWClass.ObterNomeArquivo, não implementado");

  w.SetLayOutXML(loABRASFv1);
  TNFSeWClass* escritor = &w.NFSeWClass();
  EXPECT_EQ(escritor->ClassName(), "TNFSeW_ABRASFv1");
  escritor->Prefixo4 = "ns4:";
  w.SetLayOutXML(loABRASFv1);
  EXPECT_EQ(&w.NFSeWClass(), escritor);
  EXPECT_EQ(w.NFSeWClass().Prefixo4, "ns4:");
  EXPECT_EQ(w.NFSeWClass().NFSe, &n);

  w.SetLayOutXML(loABRASFv2);
  EXPECT_EQ(w.NFSeWClass().ClassName(), "TNFSeW_ABRASFv2");
  w.SetLayOutXML(loElotech);
  EXPECT_EQ(w.NFSeWClass().ClassName(), "TNFSeWClass");
  EXPECT_EQ(w.NFSeWClass().Prefixo4, "");
  EXPECT_EQ(w.NFSeWClass().QuebradeLinha, ";");
  EXPECT_EQ(w.NFSeWClass().VersaoDados, "1.0");
  EXPECT_EQ(Erro([&] { w.GerarXml(); }), "TNFSeWClass.GerarXml, não implementado");
  w.SetLayOutXML(loEL);
  EXPECT_EQ(w.NFSeWClass().ClassName(), "TNFSeW_EL");
  w.SetLayOutXML(loIPM);
  EXPECT_EQ(w.NFSeWClass().ClassName(), "TNFSeW_IPM");
  w.Clear();
  EXPECT_EQ(w.LayOutXML(), loNone);
}

// The namespace attribute of the root, built anew at each generation.
TEST(NFSeW, AtributoDoNameSpace) {
  struct Caso {
    TnfseProvedor provedor;
    const char *prefixo, *url, *defTipos, *esperado;
  } casos[] = {
      {proABRASFv1, "ns2:", "http://x/ns", "t.xsd", " xmlns:ns2=\"http://x/ns/t.xsd\""},
      {proABRASFv1, "", "http://x/ns/", "t.xsd", " xmlns=\"http://x/ns/t.xsd\""},
      {proABRASFv1, "", "http://x/ns/", "", " xmlns=\"http://x/ns/\""},
      {proABRASFv1, "", "", "t.xsd", " xmlns=\"/t.xsd\""},
      // DefTipos takes the send schema; WebISS writes the bare URL.
      {proBHISS, "", "http://x/ns", "t.xsd", " xmlns=\"http://x/ns/envio.xsd\""},
      {proWebISS, "", "http://x/ns", "t.xsd", " xmlns=\"http://x/ns\""},
      {proABRASFv1, "", "http://x/?a=1&b=2", "", " xmlns=\"http://x/?a=1&amp;b=2\""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.url) + " + " + c.defTipos);
    TNFSe n;
    teste::NotaCompleta(n);
    TNFSeW w(n);
    teste::TConfigEscrita conf = teste::ConfigV1();
    conf.Prefixo4 = c.prefixo;
    conf.URL = c.url;
    conf.DefTipos = c.defTipos;
    conf.ServicoEnviar = "envio.xsd";
    teste::Gerar(w, c.provedor, conf);
    EXPECT_EQ(w.NFSeWClass().Atributo, c.esperado);
    EXPECT_EQ(teste::Xml(w).rfind(std::string("<Rps") + c.esperado + "><" + c.prefixo + "InfRps", 0),
              0u)
        << teste::Xml(w).substr(0, 120);
  }
}

TEST(NFSeW, AlertasNaoInterrompemODocumento) {
  TNFSe n;
  teste::NotaCompleta(n);
  n.Prestador.Cnpj = "123";
  n.Servico.Discriminacao.clear();
  TNFSeW w(n);
  EXPECT_FALSE(teste::Gerar(w, proABRASFv1, teste::ConfigV1()));
  const std::string xml = teste::Xml(w);
  EXPECT_NE(xml.find("<Cnpj>123</Cnpj>"), std::string::npos);
  EXPECT_NE(xml.find("<Discriminacao/>"), std::string::npos);
  EXPECT_EQ(xml.substr(xml.size() - 6), "</Rps>");
  const std::string alertas = teste::Alertas(w);
  EXPECT_NE(alertas.find("Cnpj(CNPJ(MF)) - Tamanho menor que o mínimo permitido [123]."),
            std::string::npos)
      << alertas;
  EXPECT_NE(alertas.find("Discriminacao(Discriminação do Serviço) - Nenhum valor informado."),
            std::string::npos)
      << alertas;

  // The next generation starts from no alert.
  n.Prestador.Cnpj = "12345678000195";
  n.Servico.Discriminacao = "Reforma";
  EXPECT_TRUE(teste::Gerar(w, proABRASFv1, teste::ConfigV1())) << teste::Alertas(w);
}

TEST(NFSeR, MarcasDeNFSeEDeRps) {
  EXPECT_TRUE(TNFSeR::ContemMarcaNFSe("<CompNfse><Rps/></CompNfse>"));
  EXPECT_FALSE(TNFSeR::ContemMarcaNFSe("<nfd><x/></nfd>"));
  EXPECT_TRUE(TNFSeR::ContemMarcaRPS("<nfd><x/></nfd>"));
  EXPECT_TRUE(TNFSeR::ContemMarcaNFSe("<nfdok/>"));
  EXPECT_TRUE(TNFSeR::ContemMarcaNFSe("<infNFSe Id=\"1\"/>"));
  EXPECT_FALSE(TNFSeR::ContemMarcaNFSe("<infNFSe/>"));

  TNFSe n;
  n.Numero = "antes";
  TNFSeR r(n);
  r.Leitor().SetArquivo("<Resposta/>");
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(n.Numero, "antes");
  // A family that reads no RPS gives false; one that does reads it.
  r.Leitor().SetArquivo("<Rps/>");
  r.ProvedorConf = proCONAM;
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(r.Provedor, proCONAM);
  EXPECT_EQ(r.LayoutXML, loCONAM);
  r.Provedor = proEL;
  EXPECT_TRUE(r.LerXml());
  EXPECT_EQ(n.Numero, "antes");
  r.Leitor().SetArquivo("<CompNfse><Nfse><InfNfse><Numero>9</Numero></InfNfse></Nfse></CompNfse>");
  EXPECT_TRUE(r.LerXml());
  EXPECT_EQ(n.Numero, "9");
  // A family without an NFS-e reader still gets the head and the tail.
  r.Provedor = proWebFisco;
  n.Status = srCancelado;
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(n.Numero, "9");
  EXPECT_EQ(n.Status, srNormal);
}

// The provider found from the document when the caller gives none.
TEST(NFSeR, ProvedorDoMunicipio) {
  struct Caso {
    const char* xml;
    TnfseProvedor esperado;
  } casos[] = {
      {"<CompNfse><OrgaoGerador><CodigoMunicipio>3518800</CodigoMunicipio></OrgaoGerador>"
       "</CompNfse>", proGINFES},
      {"<Nfse><PrestadorServico><Endereco><CodigoMunicipio>31.06200</CodigoMunicipio></Endereco>"
       "</PrestadorServico></Nfse>", proABRASFv1},
      {"<Nfse><PrestadorServico><Cidade>5208707</Cidade></PrestadorServico></Nfse>", proABRASFv2},
      {"<Rps><Servico><CodigoMunicipio>5208707</CodigoMunicipio></Servico></Rps>", proABRASFv2},
      {"<Rps><Cabecalho><CodCidade>4123</CodCidade></Cabecalho></Rps>", proABRASFv1},
      // A municipality without a provider in the file: the next step, then the configured.
      {"<Rps><Servico><CodigoMunicipio>9999999</CodigoMunicipio></Servico>"
       "<Cabecalho><CodCidade>4123</CodCidade></Cabecalho></Rps>", proABRASFv1},
      {"<Rps><Servico><CodigoMunicipio>1111111</CodigoMunicipio></Servico></Rps>", proTiplan},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.xml);
    TNFSe n;
    TNFSeR r(n);
    r.PathIniCidades = teste::Fixture("");
    r.ProvedorConf = proTiplan;
    r.Leitor().SetArquivo(c.xml);
    EXPECT_TRUE(r.LerXml());
    EXPECT_EQ(r.Provedor, c.esperado);
    EXPECT_EQ(r.LayoutXML, ProvedorToLayOutXML(c.esperado));
    EXPECT_EQ(r.VersaoNFSe, ProvedorToVersaoNFSe(c.esperado));
  }
}

TEST(NFSeR, ProvedorSemArquivoDeMunicipios) {
  qvtest::TTempDir dir;
  TNFSe n;
  TNFSeR r(n);
  r.PathIniCidades = dir.Path();
  r.Leitor().SetArquivo(
      "<CompNfse><OrgaoGerador><CodigoMunicipio>3518800</CodigoMunicipio></OrgaoGerador>"
      "</CompNfse>");
  EXPECT_EQ(Erro([&] { r.LerXml(); }),
            "Arquivo de Parâmetro não encontrado: " + dir.Path() + "/Cidades.ini");

  // Markers that name the system, and a provider given by the caller, need no file.
  r.Leitor().SetArquivo("<nfse><numero_nfse>1</numero_nfse><serie_nfse>1</serie_nfse></nfse>");
  EXPECT_TRUE(r.LerXml());
  EXPECT_EQ(r.Provedor, proIPM);
  r.Provedor = proNenhum;
  r.Leitor().SetArquivo("<nfse><numero>1</numero></nfse>");
  EXPECT_TRUE(r.LerXml());
  EXPECT_EQ(r.Provedor, proEquiplano);
  r.Provedor = proGINFES;
  r.Leitor().SetArquivo(
      "<CompNfse><OrgaoGerador><CodigoMunicipio>3518800</CodigoMunicipio></OrgaoGerador>"
      "</CompNfse>");
  EXPECT_TRUE(r.LerXml());
}

// The service item as each provider writes it, and its description from the built-in list.
TEST(NFSeR, ItemDaListaDeServicos) {
  struct Caso {
    TnfseProvedor provedor;
    const char* item;  // nullptr: no element
    const char* esperado;
  } casos[] = {
      {proABRASFv1, "01.07", "01.07"}, {proABRASFv1, "107", "01.07"},
      {proABRASFv1, "7", "07.01"},     {proABRASFv1, nullptr, "00.01"},
      {proABRASFv1, "140101", "14.01"}, {proAbaco, "1.07", "107"},
      {proRJ, "1.07", "0107"},         {proBHISS, "1.07", "1.07"},
      {proBHISS, "14.01", "14.01"},    {proBHISS, "7", "7.01"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(ProvedorToStr(c.provedor)) + " " + (c.item ? c.item : "(nenhum)"));
    const std::string item =
        c.item ? std::string("<ItemListaServico>") + c.item + "</ItemListaServico>" : "";
    TNFSe n;
    ASSERT_TRUE(teste::Ler(n, "<Rps><InfRps><Servico>" + item + "</Servico></InfRps></Rps>",
                           c.provedor));
    EXPECT_EQ(n.Servico.ItemListaServico, c.esperado);
    EXPECT_EQ(n.Servico.xItemListaServico,
              CodItemServicoToDescricao(rtl::OnlyNumber(n.Servico.ItemListaServico)));
  }
  TNFSe n;
  ASSERT_TRUE(teste::Ler(n, "<Rps><InfRps><Servico><CodigoServico>1401</CodigoServico>"
                            "</Servico></InfRps></Rps>", proABRASFv1));
  EXPECT_EQ(n.Servico.ItemListaServico, "14.01");
  EXPECT_NE(n.Servico.xItemListaServico, "");
}

}  // namespace
}  // namespace nfse_legacy
