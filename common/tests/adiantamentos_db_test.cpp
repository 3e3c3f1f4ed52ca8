#include <gtest/gtest.h>

#include <string>

#include "common/adiantamentos.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/exceptions.h"

namespace {

class AdiantamentosTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._empresa = 1;
    // Client 7: advances of 100 and 80 free; 50 closed; 30 free but used up already.
    Sql("insert into adiantamento (codigo, cliente, status, valor, saldo_anterior, utilizado, "
        "saldo) values (1, 7, 'F', 100, null, 0, 100), (2, 7, 'F', 80, 0, 0, 80), "
        "(3, 7, 'C', 50, 0, 0, 50), (4, 7, 'F', 30, 0, 30, 0)");
    Sql("insert into items_adiantamento (adiantamento, valor, movimento, tipo, data, empresa) "
        "values (4, 30, 90, 'PEDIDO', curdate(), 1)");
    Sql("insert into pedido (codigo, cliente) values (500, 7), (501, 7)");
    Sql("insert into parametros (empresa, credito_coeficiente, fax) values (1, 0.05, '')");
  }
  std::string Adiantamentos() {
    return Valor(
        "select group_concat(concat(codigo, ':', utilizado, '/', saldo) order by codigo) "
        "from adiantamento");
  }
  std::string Itens(int movimento) {
    return Valor(
        "select group_concat(concat(adiantamento, '=', valor, '@', empresa, "
        "if(data = curdate(), '', '!')) order by codigo) from items_adiantamento "
        "where movimento = " +
        std::to_string(movimento));
  }
};

TEST_F(AdiantamentosTest, UsaNaOrdemAteCobrirOValor) {
  EXPECT_DOUBLE_EQ(common::SaldoAdiantamento(7, 0), 180);  // 100 + 80 + 0 of the free ones
  common::UtilizaAdiantamento(500, 7, "", 150, "PEDIDO");
  EXPECT_EQ(Itens(500), "1=100@1,2=50@1");
  EXPECT_EQ(Adiantamentos(), "1:100/0,2:50/30,3:0/50,4:30/0");
  EXPECT_EQ(Valor("select adiantamento from pedido where codigo = 500"), "2");

  // Less than the first free balance (now advance 2's 30) uses only that one, in cents.
  common::UtilizaAdiantamento(501, 7, "", 12.345, "PEDIDO");
  EXPECT_EQ(Itens(501), "2=12.34@1");
  EXPECT_EQ(Valor("select adiantamento from pedido where codigo = 501"), "2");
}

TEST_F(AdiantamentosTest, ListaDadaUsadaQualquerQueSejaOStatus) {
  common::UtilizaAdiantamento(500, 7, "3", 20, "PEDIDO");
  EXPECT_EQ(Itens(500), "3=20@1");
  EXPECT_EQ(Valor("select concat(utilizado, '/', saldo) from adiantamento where codigo = 3"),
            "20/30");
}

TEST_F(AdiantamentosTest, RecusasAntesDeGravar) {
  EXPECT_THROW(common::UtilizaAdiantamento(500, 7, "", 10, "VENDA"), rtl::Exception);
  EXPECT_THROW(common::UtilizaAdiantamento(500, 7, "1, 2 or 1=1", 10, "PEDIDO"), rtl::Exception);
  EXPECT_EQ(Itens(500), "");
  EXPECT_EQ(Adiantamentos(), "1:0/100,2:0/80,3:0/50,4:30/0");
}

TEST_F(AdiantamentosTest, FalhaNoMeioDesfazTudo) {
  // The movement row cannot be written (its table lost the column): the items already
  // written are deleted and both advances touched are back in line with their items.
  Sql("alter table pedido drop column adiantamento");
  try {
    common::UtilizaAdiantamento(500, 7, "", 150, "PEDIDO");
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message.rfind(" Falha ao gerar adiantamento. Operação abortada!", 0), 0u)
        << e.Message;
  }
  EXPECT_EQ(Itens(500), "");
  EXPECT_EQ(Adiantamentos(), "1:0/100,2:0/80,3:0/50,4:30/0");
}

TEST_F(AdiantamentosTest, EstornoDevolveOUsado) {
  common::UtilizaAdiantamento(500, 7, "", 150, "PEDIDO");
  common::EstornaAdiantamento("999", "PEDIDO");  // nothing used: nothing changes
  EXPECT_EQ(Adiantamentos(), "1:100/0,2:50/30,3:0/50,4:30/0");
  common::EstornaAdiantamento("500", "PEDIDO");
  EXPECT_EQ(Adiantamentos(), "1:0/100,2:0/80,3:0/50,4:30/0");
  EXPECT_EQ(Itens(500), "");
  EXPECT_EQ(Itens(90), "4=30@1");  // another movement's use stays
  EXPECT_THROW(common::EstornaAdiantamento("500 or 1=1", "PEDIDO"), rtl::Exception);
}

TEST_F(AdiantamentosTest, CreditoUmaVezPorCompra) {
  common::RegistraCredito(7, 500, "PEDIDO", 200.004);
  common::RegistraCredito(7, 500, "PEDIDO", 200);  // the same purchase again
  EXPECT_EQ(Valor("select concat_ws('|', count(*), max(valor_compra), max(credito), max(cliente), "
                  "max(empresa), max(data = curdate())) from creditos"),
            "1|200|10|7|1|1");
  EXPECT_TRUE(ui_.Shown().empty());

  Sql("update parametros set credito_coeficiente = 0");
  common::RegistraCredito(7, 501, "PEDIDO", 100);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_EQ(ui_.Shown()[0].Text,
            "O coeficiente nos parametros não está configurado. Não será gerado crédito para o "
            "cliente.");
  EXPECT_EQ(Valor("select count(*) from creditos"), "1");
}

TEST_F(AdiantamentosTest, AvisoDeCreditoPorWhatsapp) {
  Cad()._utilizawhatsap = "S";
  Sql("update parametros set fax = '4133334444'");
  Sql("insert into parametrizacao (campo, valor, empresa) values ('UTILIZA_DISPARO_WHATSAP', 'S', "
      "1)");
  Sql("insert into cliente (codigo, razao, fone2) values (7, 'Ana', '41999998888'), (8, 'Rui', "
      "'')");
  common::RegistraCredito(7, 500, "PEDIDO", 300);
  EXPECT_EQ(Valor("select concat_ws('|', tipo, titulo, texto, cliente, movimento) "
                  "from whatsap_disparo"),
            "CREDITOS|CRÉDITO RECEBIDO!|Foi gerado um crédito de R$15,00 para você referente ao "
            "PEDIDO 500|7|500");

  common::RegistraCredito(8, 501, "PEDIDO", 300);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text,
            "O cadastro do cliente: Rui está sem celular e não será enviado aviso.");
  EXPECT_EQ(Valor("select count(*) from creditos"), "2");  // the credit is recorded anyway
}

}  // namespace
