// The model's starting values and list handling that the writer and readers rely on.
#include <gtest/gtest.h>

#include "fiscal/mdfe/model/mdfe.h"
#include "platform/rtl/exceptions.h"

namespace mdfe {
namespace {

TEST(MDFeModelo, ValoresIniciais) {
  TMDFe m;
  EXPECT_EQ(m.Ide.indCanalVerde, dfe::tiNao);
  EXPECT_EQ(m.Ide.indCarregaPosterior, dfe::tiNao);
  EXPECT_EQ(m.Ide.modal, moRodoviario);
  EXPECT_EQ(m.Ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(m.infMDFe.versao, 0);
  EXPECT_EQ(m.infDoc.infMunDescarga.Count(), 0);
  // The processed-document holder wraps a signed manifest and its protocol as mdfeProc.
  m.procMDFe.XML_DFe = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/></MDFe>";
  m.procMDFe.XML_prot = "<protMDFe versao=\"3.00\"/>";
  EXPECT_EQ(m.procMDFe.GerarXML(),
            "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe "
            "xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/></MDFe><protMDFe "
            "versao=\"3.00\"/></mdfeProc>");

  TinfMunDescargaCollectionItem& mun = m.infDoc.infMunDescarga.New();
  EXPECT_EQ(mun.infCTe.Count() + mun.infCT.Count() + mun.infNFe.Count() + mun.infNF.Count() +
                mun.infMDFeTransp.Count(),
            0);
  const TinfCTeCollectionItem& cte = mun.infCTe.New();
  EXPECT_EQ(cte.indPrestacaoParcial, dfe::tieNenhum);
  EXPECT_EQ(cte.infEntregaParcial.qtdTotal, 0);

  const TinfPagCollectionItem& pag = m.rodo.infANTT.infPag.New();
  EXPECT_EQ(pag.indAltoDesemp, dfe::tiNao);
  EXPECT_EQ(pag.indAntecipaAdiant, dfe::tiNao);
  EXPECT_EQ(pag.indPag, ipVista);
  EXPECT_EQ(pag.tpAntecip, taNenhum);
  EXPECT_EQ(m.rodo.veicReboque.New().prop.CNPJCPF, "");
}

TEST(MDFeModelo, ValesPedagioSeparadosEIndicesForaDaLista) {
  TMDFe m;
  m.rodo.infANTT.valePed.disp.New().CNPJForn = "1";
  EXPECT_EQ(m.rodo.valePed.disp.Count(), 0);
  EXPECT_THROW(m.lacres.Items(0), rtl::EArgumentOutOfRangeException);
  m.lacres.New().nLacre = "A";
  m.lacres.New().nLacre = "B";
  m.lacres.Delete(0);
  EXPECT_EQ(m.lacres[0].nLacre, "B");
}

}  // namespace
}  // namespace mdfe
