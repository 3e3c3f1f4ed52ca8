#include <gtest/gtest.h>

#include <string>

#include "common/movimentos.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/connection.h"

namespace {

class MovimentosTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Type 1 issues notes and invoices; type 2 has every switch off; type 3 null ones.
    Sql("insert into tipomovimento (codigo, geranota, podefaturar, geranotaservico, "
        "naogeraestoquelinha, gerapedidofabrica) values (1, 1, 1, 1, 1, 1), (2, 0, 0, 0, 0, 0), "
        "(3, null, null, null, null, null)");
  }
};

TEST_F(MovimentosTest, ChavesDoTipoDeMovimento) {
  const struct {
    int codigo, opcao;
    bool avisa, esperado;
    const char* aviso;
  } kCasos[] = {
      {1, 1, true, true, nullptr},
      {1, 7, true, true, nullptr},
      {1, 15, true, true, nullptr},
      {1, 20, true, true, nullptr},
      {1, 14, true, false, nullptr},  // no such switch: no query
      {1, 21, true, false, nullptr},
      {2, 1, true, false, "Este tipo de movimento não gera nota!"},
      {2, 1, false, false, nullptr},
      {2, 7, true, false, "Atenção! este tipo de movimento não fatura."},
      {2, 2, true, false, nullptr},  // off without a warning
      {2, 18, true, false, "Este tipo de movimento não gera nota de serviço!"},
      {2, 19, true, false, "Este tipo de movimento não controla separação por lote!"},
      {3, 20, true, false, "Este tipo de movimento não gera estoque na linha de produção!"},
      {99, 1, false, false, nullptr},  // a missing type is off
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.codigo) + "/" + std::to_string(c.opcao));
    const size_t antes = ui_.Shown().size();
    EXPECT_EQ(common::VerificaTipoMovimento(c.codigo, c.opcao, c.avisa), c.esperado);
    if (c.aviso) {
      ASSERT_EQ(ui_.Shown().size(), antes + 1);
      EXPECT_EQ(ui_.Shown().back().Text, c.aviso);
    } else {
      EXPECT_EQ(ui_.Shown().size(), antes);
    }
  }
}

TEST_F(MovimentosTest, EstornaFaturaDevolveOFaturado) {
  Sql("insert into items_pedido (pedido, item, produto, quantidade, quant_faturada) values "
      "(1, 1, 10, 5, 5), (1, 2, 11, 3, 3), (2, 1, 10, 1, 1)");
  Sql("insert into items_compra (compra, item, produto, quantidade, quant_faturada) values "
      "(1, 1, 10, 4, 4)");
  Sql("insert into items_fatura (fatura, pedido, compra, item, produto, quantidade) values "
      "(7, 1, 0, 1, 10, 2.333), (7, 1, 0, 2, 11, 3), (8, 0, 1, 1, 10, 1.5), (9, 2, 0, 1, 10, 1)");
  auto faturado = [&] {
    return Valor(
        "select concat((select group_concat(quant_faturada order by codigo) from "
        "items_pedido), '|', (select group_concat(quant_faturada) from items_compra), "
        "'|', coalesce((select group_concat(distinct fatura order by fatura) from items_fatura), "
        "''))");
  };
  common::EstornaFatura(99, "VENDA");  // a run without lines
  EXPECT_EQ(faturado(), "5,3,1|4|7,8,9");
  common::EstornaFatura(7, "VENDA");
  EXPECT_EQ(faturado(), "2.67,0,1|4|8,9");
  common::EstornaFatura(8, "COMPRA");
  EXPECT_EQ(faturado(), "2.67,0,1|2.5|9");
  common::EstornaFatura(9, "SERVICO");  // another kind: only its lines go
  EXPECT_EQ(faturado(), "2.67,0,1|2.5|");
}

TEST_F(MovimentosTest, EstornaFaturaTudoOuNada) {
  Sql("insert into items_pedido (pedido, item, produto, quantidade, quant_faturada) values "
      "(1, 1, 10, 5, 5)");
  Sql("insert into items_fatura (fatura, pedido, item, produto, quantidade) values "
      "(7, 1, 1, 10, 2)");
  Sql("create trigger recusa before delete on items_fatura for each row "
      "signal sqlstate '45000' set message_text = 'recusado'");
  EXPECT_THROW(common::EstornaFatura(7, "VENDA"), db::EDatabaseError);
  EXPECT_EQ(Valor("select quant_faturada from items_pedido"), "5");
  EXPECT_EQ(Valor("select count(*) from items_fatura"), "1");
  EXPECT_FALSE(Cad().erp.InTransaction());
}

}  // namespace
