#include "common/parametrizacao.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/ui/controls.h"

namespace {

using ParametrizacaoTest = qvtest::TCadDbTest;

TEST_F(ParametrizacaoTest, LeParametrizacao) {
  Sql("insert into parametrizacao (campo, valor, empresa) values ('NFSEX', 'S', 1), "
      "('NFSEX', 'N', 2), ('CAMPO''ASPAS', 'valor''x', 1), "
      "('DESCRICAO_PRODUTO_IMPRESSO_PRODUCAO', ' s ', 1), "
      "('DESCRICAO_PRODUTO_IMPRESSO_PRODUCAO', 'N', 2)");
  Cad()._empresa = 1;
  struct Caso {
    const char* campo;
    int empresa;
    const char* valor;
  };
  const Caso casos[] = {{"NFSEX", 0, "S"},          {"NFSEX", 2, "N"},
                        {"NFSEX", 3, ""},           {"NAO_EXISTE", 0, ""},
                        {"CAMPO'ASPAS", 0, "valor'x"}, {"NFSEX' or '1'='1", 2, ""}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    EXPECT_EQ(common::LeParametrizacao(c.campo, c.empresa), c.valor);
  }
  EXPECT_TRUE(common::DescricaoProdutoProducao(0));
  EXPECT_FALSE(common::DescricaoProdutoProducao(2));
  EXPECT_FALSE(common::DescricaoProdutoProducao(3));
}

class LayoutTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad().PastaLayout = pasta_.Path() + "/";
  }
  // The grid as a screen designs it.
  static void Monta(ui::TGridViewModel& g) {
    g.AddColumn("codigo", "Código", 60);
    g.AddColumn("nome", "Nome", 200);
  }
  std::string Linhas(int usuario) {
    return Valor("select count(*) from layout_grids where tela = 'PRODUTO' and usuario = " +
                 std::to_string(usuario));
  }
  qvtest::TTempDir pasta_;
};

TEST_F(LayoutTest, SavedTwiceLeavesOneRowAndEachUserKeepsHisOwn) {
  ui::TGridViewModel grade;
  Monta(grade);
  Cad()._usuario = 7;
  grade.Columns(1).Width = 250;
  common::SalvaLayoutGrid(grade, "PRODUTO");
  grade.Columns(1).Width = 260;
  common::SalvaLayoutGrid(grade, "PRODUTO");
  EXPECT_EQ(Linhas(7), "1");
  EXPECT_EQ(Valor("select convert(layout using utf8mb4) from layout_grids where usuario = 7"),
            qvtest::ReadFile(pasta_.File("layoutPRODUTO.ini")));
  ASSERT_EQ(ui_.Shown().size(), 2u);
  EXPECT_EQ(ui_.Shown()[1].Text, "Layout salvo com sucesso!");

  Cad()._usuario = 8;
  grade.Columns(1).Width = 90;
  grade.Columns(0).Visible = false;
  common::SalvaLayoutGrid(grade, "PRODUTO");
  EXPECT_EQ(Linhas(7), "1");
  EXPECT_EQ(Linhas(8), "1");

  struct Caso {
    int usuario, largura;
    bool visivel;
  };
  for (const Caso& c : {Caso{7, 260, true}, Caso{8, 90, false}}) {
    SCOPED_TRACE(c.usuario);
    Cad()._usuario = c.usuario;
    ui::TGridViewModel outra;
    Monta(outra);
    common::CarregaLayoutGrid(outra, "PRODUTO");
    EXPECT_EQ(outra.Columns(1).Width, c.largura);
    EXPECT_EQ(outra.Columns(0).Visible, c.visivel);
  }
  EXPECT_FALSE(Cad().qlayout.Active());
}

TEST_F(LayoutTest, DeleteThenLoadLeavesTheGridAsItIs) {
  ui::TGridViewModel grade;
  Monta(grade);
  Cad()._usuario = 7;
  grade.Columns(1).Width = 250;
  common::SalvaLayoutGrid(grade, "PRODUTO");
  common::ExcluiLayoutGrid(grade, "PRODUTO");
  EXPECT_EQ(ui_.Shown().back().Text, "Layout excluído com sucesso!");
  EXPECT_EQ(Linhas(7), "0");

  grade.Columns(1).Width = 120;
  common::CarregaLayoutGrid(grade, "PRODUTO");
  EXPECT_EQ(grade.Columns(1).Width, 120);
}

TEST_F(LayoutTest, AFailureIsShownAndNothingIsStored) {
  ui::TGridViewModel grade;
  Monta(grade);
  Cad().PastaLayout = pasta_.File("nao/existe/");
  common::SalvaLayoutGrid(grade, "PRODUTO");
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_THAT(ui_.Shown()[0].Text, ::testing::StartsWith("Erro: "));
  EXPECT_EQ(Valor("select count(*) from layout_grids"), "0");
}

}  // namespace
