#include <gtest/gtest.h>

#include <string>

#include "common/numeracao.h"
#include "common/tests/cad_db_fixture.h"

namespace {

class NumeracaoTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Company 1, NF-e series 1: outgoing 9 and 10 (a text order would give 9), an incoming
    // 50, another series and another company; the note to number is 20.
    Sql("insert into nota (codigo, empresa, tipo, serie, saidaentrada, nota) values "
        "(1, 1, 2, '1', 'S', '9'), (2, 1, 2, '1', 'S', '10'), (3, 1, 2, '1', 'E', '50'), "
        "(4, 1, 2, '2', 'S', '70'), (5, 2, 2, '1', 'S', '80'), (6, 1, 4, '1', 'S', '30'), "
        "(7, 1, 2, '1', 'S', ''), (20, 1, 2, '1', 'S', ''), (21, 1, 1, '1', 'S', '')");
  }
};

TEST_F(NumeracaoTest, MaiorNumeroMaisUmEGravadoNaNota) {
  EXPECT_EQ(common::ProximoNumeroNota("2", "1", 20, 1), "11");
  EXPECT_EQ(Valor("select nota from nota where codigo = 20"), "11");
  EXPECT_EQ(common::ProximoNumeroNota("2", "1", 7, 1), "12");
  EXPECT_EQ(common::ProximoNumeroNota("2", "3", 7, 1), "1");  // a series without notes
  EXPECT_EQ(common::ProximoNumeroNota("4", "1", 7, 2), "1");
}

TEST_F(NumeracaoTest, NotaDeServicoNaoRecebeONumero) {
  EXPECT_EQ(common::ProximoNumeroNota("1", "1", 21, 1), "1");
  EXPECT_EQ(Valor("select concat('[', nota, ']') from nota where codigo = 21"), "[]");
}

TEST_F(NumeracaoTest, ReservaTomaONumeroQueOBancoDa) {
  Cad()._empresa = 4;
  const int a = common::ReservaNumeroNota("NFCE_SERIE_1");
  const int b = common::ReservaNumeroNota("NFCE_SERIE_1");
  EXPECT_GT(a, 0);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(Valor("select group_concat(concat(tipo, ':', numero, ':', empresa) order by numero) "
                  "from numero_nota"),
            "NFCE_SERIE_1:" + std::to_string(a) + ":4,NFCE_SERIE_1:" + std::to_string(b) + ":4");
}

}  // namespace
