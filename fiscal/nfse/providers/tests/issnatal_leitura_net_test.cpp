// ISSNatal's RPS read back: the NBS code, the declared IBS/CBS group and the summary of the
// issued NFS-e's totals that its writer puts into Servico come back into the note, so that the
// RPS written again from what was read is the same document.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/provider/tests/nfsex_abrasf_teste.h"
#include "fiscal/nfse/providers/abrasf1_familia.h"
#include "fiscal/nfse/providers/tests/membros_teste.h"
#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"

namespace nfse::teste {
namespace {

struct TCenarioISSNatal {
  TCenarioISSNatal() {
    t.ServicosIni("[ISSNatal]\r\nProNameSpace=" + std::string(kNsFornecedor) +
                      "\r\nHomNameSpace=" + kNsFornecedor +
                      "\r\n[2408102]\r\nNome=Natal\r\nUF=RN\r\nProvedor=ISSNatal\r\nVersao=1.00"
                      "\r\nProRecepcionar=https://127.0.0.1:9/ws\r\n",
                  2408102);
  }
  std::string Rps(TNFSe n) {
    std::string xml, alertas;
    t.nfse.Provider()->GerarXml(n, xml, alertas);
    return xml;
  }

  TCenarioPipeline t;
};

TEST(ProvedorISSNatal, RpsComReformaIdaEVolta) {
  TCenarioISSNatal c;
  TNFSe n = NotaRps();
  n.Servico.CodigoNBS = "1.0101.10";
  TIBSCBSDPS& g = n.IBSCBS;
  g.cIndOp = "100301";
  g.dest.CNPJCPF = "12345678000190";
  g.dest.xNome = "Destino & Cia";
  g.valores.trib.gIBSCBS.CST = dfe::cst000;
  g.valores.trib.gIBSCBS.cClassTrib = "000001";
  TIBSCBSNfse& t = n.infNFSe.IBSCBS;
  t.cLocalidadeIncid = 2408102;
  t.xLocalidadeIncid = "Natal";
  t.pRedutor = 10;
  t.valores.vBC = 990;
  t.valores.uf.pIBSUF = 0.1;
  t.valores.mun.pAliqEfetMun = 0.05;
  t.valores.fed.pCBS = 0.9;
  t.totCIBS.vTotNF = 1000;
  t.totCIBS.gIBS.vIBSTot = 1.49;
  t.totCIBS.gIBS.gIBSUFTot.vIBSUF = 0.99;
  t.totCIBS.gIBS.gIBSMunTot.vIBSMun = 0.5;
  t.totCIBS.gCBS.vCBS = 8.91;
  const std::string rps = c.Rps(n);
  const TResultado b = BemFormado(rps);
  ASSERT_TRUE(b.ok) << b.saida;
  ASSERT_NE(rps.find("<resumo><cLocalidadeIncid>2408102</cLocalidadeIncid>"), std::string::npos)
      << rps;

  TNFSe lida;
  TtpXML tipo{};
  std::string tratado;
  ASSERT_TRUE(c.t.nfse.Provider()->LerXML(rps, lida, tipo, tratado));
  EXPECT_EQ(lida.Servico.CodigoNBS, "1010110");
  EXPECT_EQ(lida.IBSCBS.dest.xNome, "Destino & Cia");
  EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, dfe::cst000);
  const TIBSCBSNfse& r = lida.infNFSe.IBSCBS;
  EXPECT_EQ(r.cLocalidadeIncid, 2408102);
  EXPECT_EQ(r.xLocalidadeIncid, "Natal");
  EXPECT_DOUBLE_EQ(r.pRedutor, 10);
  EXPECT_DOUBLE_EQ(r.valores.vBC, 990);
  EXPECT_DOUBLE_EQ(r.valores.uf.pIBSUF, 0.1);
  EXPECT_DOUBLE_EQ(r.valores.mun.pAliqEfetMun, 0.05);
  EXPECT_DOUBLE_EQ(r.valores.fed.pCBS, 0.9);
  EXPECT_DOUBLE_EQ(r.totCIBS.vTotNF, 1000);
  EXPECT_DOUBLE_EQ(r.totCIBS.gIBS.vIBSTot, 1.49);
  EXPECT_DOUBLE_EQ(r.totCIBS.gIBS.gIBSUFTot.vIBSUF, 0.99);
  EXPECT_DOUBLE_EQ(r.totCIBS.gIBS.gIBSMunTot.vIBSMun, 0.5);
  EXPECT_DOUBLE_EQ(r.totCIBS.gCBS.vCBS, 8.91);
  // Written again from what was read, the document is the same.
  EXPECT_EQ(c.Rps(lida), rps);
}

}  // namespace
}  // namespace nfse::teste
