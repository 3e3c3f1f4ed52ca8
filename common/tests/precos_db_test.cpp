#include <gtest/gtest.h>

#include <string>

#include "common/precos.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/mem_table.h"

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

TEST_F(PrecosTest, BuscaPrecoNasDuasEdicoes) {
  // Product 20: normal 10, cash 9, wholesale 8, dollars 3; 21 has no wholesale price; 22 no
  // price but dollars 2. Table 2 is in a foreign currency (rate 5.2).
  Sql("insert into items_tabela (tabela, produto, valor, valor_avista, valor_atacado, "
      "valor_dolar) values (1, 20, 10, 9, 8, 3), (2, 20, 10, 9, 8, 3), (1, 21, 10, 0, 0, 0), "
      "(1, 22, 0, 0, 0, 2)");
  Sql("insert into produto (codigo, custo) values (20, 4.5)");
  struct Caso {
    const char* nome;
    const char *produto, *tabela;
    bool atacado, dolar, avista;
    double preco, precoAtacado;
  };
  const Caso casos[] = {
      {"normal", "20", "1", false, false, false, 10, 8},
      {"cash price", "20", "1", false, false, true, 9, 8},
      {"foreign currency", "20", "2", false, false, false, 52, 41.6},
      {"dollars whatever the price", "20", "2", false, true, false, 15, 41.6},
      {"wholesale", "20", "1", true, false, false, 8, 8},
      {"wholesale, foreign currency", "20", "2", true, false, false, 41.6, 8},
      {"wholesale without a wholesale price", "21", "1", true, false, false, 0, 0},
      {"no price, dollars", "22", "1", false, true, false, 10, 0},
      {"not in the table", "23", "1", false, false, false, 0, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    double preco = -1, atacado = -1;
    common::BuscaPrecoProduto(c.produto, c.tabela, preco, &atacado, c.atacado, c.dolar, 5,
                              c.avista);
    EXPECT_DOUBLE_EQ(preco, c.preco);
    EXPECT_DOUBLE_EQ(atacado, c.precoAtacado);
  }

  // Without a table the edits change only when the product's cost is its price.
  double preco = -1, atacado = -1;
  common::BuscaPrecoProduto("20", "0", preco, &atacado, false, false, 0, false);
  EXPECT_EQ(preco + atacado, -2);
  common::BuscaPrecoProduto("0", "1", preco, nullptr, false, false, 0, false);
  EXPECT_EQ(preco, -1);
  Sql("update parametros set preconoproduto = 'S'");
  Cad().parametros.Close();
  common::BuscaPrecoProduto("20", "", preco, &atacado, false, true, 2, false);
  EXPECT_DOUBLE_EQ(preco, 9);
  EXPECT_DOUBLE_EQ(atacado, 0);
}

TEST_F(PrecosTest, AplicaPrecoNaLinhaDosItens) {
  Sql("insert into items_tabela (tabela, produto, valor, valor_atacado, valor_dolar) values "
      "(2, 30, 10, 0, 3)");
  db::TMemTable itens;
  itens.AddFieldDef("produto", db::TFieldType::ftInteger);
  itens.AddFieldDef("valor", db::TFieldType::ftFloat);
  itens.AddFieldDef("atacado", db::TFieldType::ftFloat);
  itens.CreateDataSet();
  itens.Append();
  itens.FieldByName("produto").SetAsInteger(30);
  itens.Post();
  common::AplicaPrecoTabela(itens, "valor", "atacado", 2, false, false, 0, false);
  EXPECT_DOUBLE_EQ(itens.FieldByName("valor").AsFloat(), 52);
  common::AplicaPrecoTabela(itens, "valor", "atacado", 2, true, false, 0, false);
  EXPECT_DOUBLE_EQ(itens.FieldByName("valor").AsFloat(), 0);  // no "above 0" fallback
  common::AplicaPrecoTabela(itens, "valor", "atacado", 2, true, true, 5, false);
  EXPECT_DOUBLE_EQ(itens.FieldByName("valor").AsFloat(), 15);
  common::AplicaPrecoTabela(itens, "valor", "nenhum", 2, false, false, 0, false);
  EXPECT_THROW(common::AplicaPrecoTabela(itens, "valor", "nenhum", 2, true, false, 0, false),
               db::EDatabaseError);
  EXPECT_THROW(common::AplicaPrecoTabela(itens, "preco", "atacado", 2, false, false, 0, false),
               db::EDatabaseError);
}

TEST_F(PrecosTest, LimiteDeDescontoDoFuncionario) {
  Sql("insert into cliente (usuario, opcao, desconto_maximo) values (3, 'FUNCIONARIO', 10), "
      "(4, 'FUNCIONARIO', 0), (5, 'CLIENTE', 1)");
  struct Caso {
    const char* nome;
    int usuario;
    double desconto;
    const char* tipo;
    double total;
    bool permitido;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"value at the limit", 3, 20, "V", 200, true, nullptr},
      {"value above the limit", 3, 20.01, "V", 200, false,
       "Seu limite máximo para descontos é R$ 20,00 !"},
      {"percent at the limit", 3, 10, "P", 200, true, nullptr},
      {"percent above", 3, 10.5, "P", 200, false, "Seu limite máximo para descontos é 10,00% !"},
      {"another kind", 3, 90, "X", 200, true, nullptr},
      {"no discount", 3, 0, "V", 200, true, nullptr},
      {"no total", 3, 90, "V", 0, true, nullptr},
      {"no limit", 4, 90, "V", 200, true, nullptr},
      {"not an employee", 5, 90, "V", 200, true, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const size_t antes = ui_.Shown().size();
    EXPECT_EQ(common::VerificaLimiteDesconto(c.usuario, c.desconto, c.tipo, c.total), c.permitido);
    if (c.mensagem) {
      ASSERT_EQ(ui_.Shown().size(), antes + 1);
      EXPECT_EQ(ui_.Shown().back().Caption, "Informação");
      EXPECT_EQ(ui_.Shown().back().Text, c.mensagem);
    } else {
      EXPECT_EQ(ui_.Shown().size(), antes);
    }
  }
  Cad()._supervisor = "S";
  EXPECT_TRUE(common::VerificaLimiteDesconto(3, 90, "V", 200));
}

}  // namespace
