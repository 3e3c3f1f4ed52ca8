#include <gtest/gtest.h>

#include <string>

#include "common/produtos.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/exceptions.h"

namespace {

class ProdutosTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into produto (codigo, ativo, cod_barra) values (4521, 'S', null), "
        "(12, 'S', ' '), (13, 'S', '789000'), (14, 'N', null)");
  }
  std::string Barras() {
    return Valor(
        "select group_concat(concat(codigo, '=', coalesce(cod_barra, '-')) order by "
        "codigo) from produto");
  }
};

TEST_F(ProdutosTest, CodigoDeBarrasPeloCodigo) {
  ui_.QueueInput("11");
  common::GeraCodigoBarras(false);
  EXPECT_EQ(Barras(), "12=00000000012,13=789000,14=-,4521=00000004521");
  ASSERT_EQ(ui_.Inputs().size(), 1u);
  EXPECT_EQ(ui_.Inputs()[0].Caption, "Quantidade");
  EXPECT_EQ(ui_.Inputs()[0].Prompt, "Digite a quantidade de digitos");
  EXPECT_EQ(ui_.Inputs()[0].Value, "11");
  EXPECT_EQ(ui_.WaitTexts(),
            std::vector<std::string>{"Gerando para produtos sem código de barras."});
  EXPECT_FALSE(ui_.WaitOpen());
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text, "Processo concluído com sucesso!");

  ui_.QueueInput("");  // asked again until an answer is given
  ui_.QueueInput("3");
  common::GeraCodigoBarras(true);
  EXPECT_EQ(Barras(), "12=012,13=013,14=-,4521=452");
  EXPECT_EQ(ui_.Inputs().size(), 3u);

  for (const char* resposta : {"abc", "0"}) {  // not a usable width: 11
    ui_.QueueInput(std::string(resposta));
    common::GeraCodigoBarras(true);
    EXPECT_EQ(Barras(), "12=00000000012,13=00000000013,14=-,4521=00000004521") << resposta;
  }
  common::GeraCodigoBarras(false);  // cancelled: the proposal
  EXPECT_EQ(Barras(), "12=00000000012,13=00000000013,14=-,4521=00000004521");
}

TEST_F(ProdutosTest, FalhaNaoDizQueConcluiu) {
  Sql("alter table produto drop column cod_barra");
  ui_.QueueInput("11");
  EXPECT_THROW(common::GeraCodigoBarras(true), rtl::Exception);
  EXPECT_FALSE(ui_.WaitOpen());
  EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(ProdutosTest, PrecoDoClientePeloPrecoUnitario) {
  Sql("insert into prod_clie (produto, cliente, valor) values (10, 5, 99), (10, 6, 50)");
  db::TMemTable itens;
  itens.AddFieldDef("produto", db::TFieldType::ftInteger);
  itens.AddFieldDef("quantidade", db::TFieldType::ftFloat);
  itens.AddFieldDef("total", db::TFieldType::ftFloat);
  itens.CreateDataSet();
  const struct {
    int produto;
    double quantidade, total;
  } kItens[] = {{10, 4, 30}, {11, 0, 20}, {12, 2, 5}};
  for (const auto& i : kItens) {
    itens.Append();
    itens.FieldByName("produto").SetAsInteger(i.produto);
    itens.FieldByName("quantidade").SetAsFloat(i.quantidade);
    itens.FieldByName("total").SetAsFloat(i.total);
    itens.Post();
  }
  common::GravaPrecoClienteProduto(itens, "5");
  EXPECT_EQ(Valor("select group_concat(concat(produto, '/', cliente, '=', valor) order by "
                  "produto, cliente) from prod_clie"),
            "10/5=7.5,10/6=50,12/5=2.5");  // quantity 0 skipped, the run went on
  EXPECT_THROW(common::GravaPrecoClienteProduto(itens, "5 or 1=1"), rtl::Exception);
}

TEST_F(ProdutosTest, CoeficienteDaUnidade) {
  Sql("insert into unidade (codigo, coeficiente) values (1, 12), (2, null), (3, 0), (4, -1)");
  const struct {
    int unidade;
    double coeficiente;
  } kCasos[] = {{1, 12}, {2, 0}, {3, 0}, {4, 0}, {9, 0}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.unidade);
    EXPECT_DOUBLE_EQ(common::CoeficienteUnidade(777, c.unidade), c.coeficiente);
  }
}

}  // namespace
