// The legacy note model: the defaults a new note starts with (some yes/no fields start as
// no, others as yes) and its owning lists.
#include "fiscal/nfse_legacy/model/nfse.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace nfse_legacy {
namespace {

TEST(NFSeModelo, ValoresIniciais) {
  const TNFSe n;
  EXPECT_EQ(n.NaturezaOperacao, no1);
  EXPECT_EQ(n.OptanteSimplesNacional, snNao);
  EXPECT_EQ(n.OptanteMEISimei, snNao);
  EXPECT_EQ(n.IncentivadorCultural, snNao);
  EXPECT_EQ(n.Cancelada, snNao);
  EXPECT_EQ(n.Producao, snSim);
  EXPECT_EQ(n.DeducaoMateriais, snSim);
  EXPECT_EQ(n.ModeloNFSe, "55");
  EXPECT_EQ(n.EmpreitadaGlobal, EgOutros);
  EXPECT_EQ(n.Servico.Valores.IssRetido, stNormal);
  EXPECT_EQ(n.Servico.ResponsavelRetencao, ptTomador);
  EXPECT_EQ(n.Servico.ExigibilidadeISS, exiExigivel);
  EXPECT_EQ(n.IntermediarioServico.IssRetido, stRetencao);
  EXPECT_EQ(n.IdentificacaoRps.Tipo, trRPS);
  EXPECT_EQ(n.RpsSubstituido.Tipo, trRPS);
  EXPECT_EQ(n.NfseCancelamento.DataHora, 0);
  EXPECT_EQ(n.RegRec, regNenhum);
  EXPECT_EQ(n.TipoTributacaoRPS, ttTribnoMun);
}

TEST(NFSeModelo, ListasDonasDosItens) {
  TNFSe n;
  EXPECT_EQ(n.Servico.ItemServico.New().Unidade, "UN");
  n.Servico.ItemServico.Add().Descricao = "segundo";
  EXPECT_EQ(n.Servico.ItemServico.Count(), 2);
  EXPECT_THROW(n.Servico.ItemServico.Items(2), rtl::EArgumentOutOfRangeException);
  const TDeducaoCollectionItem& d = n.Servico.Deducao.New();
  EXPECT_EQ(d.DeducaoPor, dpNenhum);
  EXPECT_EQ(d.ValorDeduzir, rtl::Currency());
  n.CondicaoPagamento.Parcelas.New().Valor = 10;
  n.Despesa.New();
  n.email.New().emailCC = "a@b.c";
  n.Quartos.New();
  n.AssinaComChaveParams.New();

  // A copy owns its own items.
  TNFSe copia = n;
  copia.Servico.ItemServico.Items(1).Descricao = "alterado";
  EXPECT_EQ(n.Servico.ItemServico.Items(1).Descricao, "segundo");
  EXPECT_EQ(copia.email.Items(0).emailCC, "a@b.c");
}

}  // namespace
}  // namespace nfse_legacy
