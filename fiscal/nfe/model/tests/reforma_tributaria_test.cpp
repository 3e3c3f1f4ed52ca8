#include "fiscal/nfe/model/reforma_tributaria.h"

#include <gtest/gtest.h>

namespace nfe {
namespace {

using namespace dfe;

TEST(ReformaTributariaPadroes, IBSCBSNovoNaoInformaNada) {
  const TIBSCBS g;
  EXPECT_EQ(g.CST, cstNenhum);
  EXPECT_EQ(g.cClassTrib, "");
  EXPECT_EQ(g.indDoacao, tieNenhum);
  EXPECT_EQ(g.gIBSCBS.vBC, 0.0);
  EXPECT_EQ(g.gIBSCBS.gIBSUF.gDif.pDif, 0.0);
  EXPECT_EQ(g.gIBSCBS.gTribRegular.CSTReg, cstNenhum);
  EXPECT_EQ(g.gIBSCBSMono.vTotIBSMonoItem, 0.0);
  EXPECT_EQ(g.gCredPresOper.cCredPres, cpNenhum);
  EXPECT_EQ(g.gCredPresIBSZFM.tpCredPresIBSZFM, tcpNenhum);
  EXPECT_EQ(g.gAjusteCompet.competApur, 0.0);
  // The first member of this enumeration is a real code ("1"), not an empty one.
  EXPECT_EQ(g.gIBSCBS.gCBS.gALCZFMCBS.tpALCZFMCBS, tpALCZFMCBSnOpInd);
}

TEST(ReformaTributariaPadroes, GruposDaIdentificacaoNovos) {
  const TgCompraGov compra;
  EXPECT_EQ(compra.tpEnteGov, tcgNenhum);
  EXPECT_EQ(compra.tpOperGov, togNenhum);
  EXPECT_EQ(compra.refDFeAnt.Count(), 0);
  const TgCompraGovReduzido reduzido;
  EXPECT_EQ(reduzido.tpEnteGov, tcgNenhum);
  EXPECT_EQ(reduzido.refDFe.Count(), 0);
  EXPECT_EQ(TgPagAntecipado{}.refNFe.Count(), 0);
  EXPECT_EQ(TpgtoVinc{}.pgto.Count(), 0);
}

}  // namespace
}  // namespace nfe
