#include <gtest/gtest.h>

#include <string>

#include "common/precos.h"
#include "common/tests/cad_db_fixture.h"

namespace {

class PrecosTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, cotacao) values (1, 5.2)");
    Sql("insert into tabela_preco (codigo, cotacao) values (1, 'N'), (2, 'S')");
    // Product 7: 10 normal, 8 wholesale; in size 3 it costs 12. Product 8 has no wholesale
    // price; product 9 no price at all.
    Sql("insert into items_tabela (tabela, produto, cor, tamanho, valor, valor_atacado) values "
        "(1, 7, 0, 0, 10, 8), (1, 7, 0, 3, 12, 9), (2, 7, null, null, 10, 8), (1, 8, 0, 0, 20, 0), "
        "(1, 9, 0, 0, 0, 0)");
    // Supplier 40 bought product 7 twice, supplier 41 once.
    Sql("insert into compra (codigo, cliente, data) values (1, 40, '2024-01-10'), "
        "(2, 40, '2024-03-05'), (3, 41, '2024-04-01')");
    Sql("insert into items_compra (compra, produto, valor) values (1, 7, 6.5), (2, 7, 7.25), "
        "(3, 7, 9)");
    Cad()._empresa = 1;
  }
};

TEST_F(PrecosTest, PelaTabelaOuPelaUltimaCompra) {
  struct Caso {
    const char* nome;
    const char *produto, *tabela, *fornecedor;
    bool atacado;
    int cor, tamanho;
    double preco;
  };
  const Caso casos[] = {
      {"normal price", "7", "1", "0", false, 0, 0, 10},
      {"wholesale price", "7", "1", "0", true, 0, 0, 8},
      {"of the size", "7", "1", "0", false, 0, 3, 12},
      {"foreign-currency table, null grade", "7", "2", "0", false, 0, 0, 52},
      {"foreign-currency table, wholesale", "7", "2", "0", true, 0, 0, 41.6},
      {"no wholesale price: the normal one", "8", "1", "0", true, 0, 0, 20},
      {"no price: 0", "9", "1", "0", false, 0, 0, 0},
      {"not in the table: 0", "6", "1", "0", false, 0, 0, 0},
      {"a size the table lacks: 0", "7", "1", "0", false, 0, 4, 0},
      {"no product", "0", "1", "0", false, 0, 0, 0},
      {"a product that is not a code", "7 or 1=1", "1", "0", false, 0, 0, 0},
      {"no table, supplier 0", "7", "0", "0", false, 0, 0, 0},
      {"no table: the supplier's later purchase", "7", "", "40", false, 0, 0, 7.25},
      {"no table, another supplier", "7", "0", "41", false, 0, 0, 9},
      {"no table, a supplier that never bought it", "7", "0", "42", false, 0, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_DOUBLE_EQ(
        common::RetornaPrecoProduto(c.produto, c.tabela, c.fornecedor, c.atacado, c.cor, c.tamanho),
        c.preco);
  }
}

}  // namespace
