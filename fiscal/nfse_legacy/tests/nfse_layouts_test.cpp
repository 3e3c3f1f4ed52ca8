// The writer and reader facades the layouts slot into: the writer kept while its family
// does not change, the refusals of families without a writer, and how the reader tells an
// NFS-e from an RPS.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/leitor.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/nfse_r.h"
#include "fiscal/nfse_legacy/nfse_w.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"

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
  escritor->Prefixo4 = "ns4:";
  w.SetLayOutXML(loABRASFv1);
  EXPECT_EQ(&w.NFSeWClass(), escritor);
  EXPECT_EQ(w.NFSeWClass().Prefixo4, "ns4:");
  EXPECT_EQ(w.NFSeWClass().NFSe, &n);
  EXPECT_EQ(Erro([&] { w.GerarXml(); }), "Escritor de RPS do layout ABRASFv1 não disponível");

  w.SetLayOutXML(loElotech);
  EXPECT_EQ(w.NFSeWClass().ClassName(), "TNFSeWClass");
  EXPECT_EQ(w.NFSeWClass().Prefixo4, "");
  EXPECT_EQ(w.NFSeWClass().QuebradeLinha, ";");
  EXPECT_EQ(w.NFSeWClass().VersaoDados, "1.0");
  w.Clear();
  EXPECT_EQ(w.LayOutXML(), loNone);
}

TEST(NFSeR, MarcasDeNFSeEDeRps) {
  EXPECT_TRUE(TNFSeR::ContemMarcaNFSe("<CompNfse><Rps/></CompNfse>"));
  EXPECT_FALSE(TNFSeR::ContemMarcaNFSe("<nfd><x/></nfd>"));
  EXPECT_TRUE(TNFSeR::ContemMarcaRPS("<nfd><x/></nfd>"));
  EXPECT_TRUE(TNFSeR::ContemMarcaNFSe("<nfdok/>"));
  EXPECT_TRUE(TNFSeR::ContemMarcaNFSe("<infNFSe Id=\"1\"/>"));
  EXPECT_FALSE(TNFSeR::ContemMarcaNFSe("<infNFSe/>"));

  TNFSe n;
  TNFSeR r(n);
  r.Leitor().SetArquivo("<Resposta/>");
  EXPECT_FALSE(r.LerXml());
  // A family that reads no RPS gives false; one whose reader comes with the layouts refuses.
  r.Leitor().SetArquivo("<Rps/>");
  r.ProvedorConf = proCONAM;
  EXPECT_FALSE(r.LerXml());
  EXPECT_EQ(r.Provedor, proCONAM);
  EXPECT_EQ(r.LayoutXML, loCONAM);
  r.Provedor = proSP;
  EXPECT_EQ(Erro([&] { r.LerXml(); }), "Leitura de RPS do layout SP não disponível");
}

}  // namespace
}  // namespace nfse_legacy
