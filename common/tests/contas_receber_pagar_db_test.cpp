#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/contas_receber_pagar.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/db/dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

// Company 1, user sector 4. Forms: 1 cash, 2 card at sight, 3 cheque at sight, 5 PIX, 9 on
// credit. Condition 7: three rows 30 days apart; condition 8: none. Sector 3's cash account
// is 21; sector 6 has none.
class ContasTest : public qvtest::TCadDbTest {
 protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._empresa = 1;
    Cad()._setor = 4;
    Sql("insert into parametros (empresa, dinheiro, cartao_avista, cheque_avista, pix) "
        "values (1, 1, 2, 3, 5)");
    Sql("insert into condicao (codigo) values (7), (8)");
    Sql("insert into items_condicao (condicao, ordem, periodo) values (7, 2, 30), (7, 1, 30), "
        "(7, 3, 30)");
    Sql("insert into conta_banco (codigo) values (21)");
    Sql("insert into setor_conta (setor, conta, caixa, empresa) values (3, 21, 'S', 1)");
  }

  static rtl::TDateTime Dia() { return rtl::EncodeDate(2025, 3, 10); }

  void Receber(const std::string& tipo, const std::string& forma, double total,
               double descCartao = 0, int conta = 0, const std::string& condicao = "7") {
    common::GeraContasReceber("500", "12", condicao, forma, tipo, total, descCartao, "Venda 500",
                              44, 6, 3, false, Dia(), "", conta);
  }
  void Pagar(const std::string& tipo, const std::string& forma, double total, int centroCusto,
             bool deixaAberto, bool mostraSucesso = false) {
    common::GeraContasPagar("600", "15", "7", forma, tipo, "", total, 0, 0, "Compra 600", 45,
                            789, centroCusto, 3, mostraSucesso, Dia(), "", 0, deixaAberto);
  }

  // parcela|valor|vencimento|status|recebido em|valor recebido|desccartao, by parcela.
  std::string Receber() {
    return Valor(
        "select group_concat(concat_ws('|', parcela, valor, vencimento, status, "
        "data_recebimento, valor_recebido, desccartao) order by parcela separator ' ; ') "
        "from ct_receber");
  }
  // parcela|valor|vencimento|status|pago em|valor pago|valdinheiro|contadinheiro.
  std::string Pagar() {
    return Valor(
        "select group_concat(concat_ws('|', parcela, valor, vencimento, status, data_pagamento, "
        "valor_pago, valdinheiro, contadinheiro) order by parcela separator ' ; ') "
        "from ct_pagar");
  }
  std::string Dialogos() {
    std::string r;
    for (const auto& d : ui_.Shown()) r += d.Caption + ": " + d.Text + "\n";
    return r;
  }
};

TEST_F(ContasTest, PixSobreCondicaoDeTresLinhasQuitaCadaTerco) {
  Receber("VENDA", "5", 100);
  EXPECT_EQ(Receber(),
            "1|33.33|2025-04-09|F|2025-04-09|33.33|0 ; "
            "2|33.33|2025-05-09|F|2025-05-09|33.33|0 ; "
            "3|33.34|2025-06-08|F|2025-06-08|33.34|0");
  // What every condition row carries; the account is the sector's cash account.
  EXPECT_EQ(Valor("select group_concat(distinct concat_ws('|', empresa, cliente, movimento, "
                  "tipo, data, nota, lote, setor, conta_dinheiro, condicao, forma_pagto, "
                  "historico, descricao, centro_custo, geracomissao, alterando, valor_original "
                  "= valor, juros, desconto, numero_cartao, convenio, ordem_servico)) "
                  "from ct_receber"),
            "1|12|500|VENDA|2025-03-10|500|0|3|21|7|5|44|Venda 500|6|S|N|1|0|0||0|0");
  EXPECT_EQ(Dialogos(), "");
}

TEST_F(ContasTest, FormaDePagamentoDecideSeQuita) {
  struct Caso {
    const char* forma;
    double descCartao;
    const char* esperado;
  };
  const Caso casos[] = {
      // A card discount of 2 percent: 98 percent received, half-cents to the even cent.
      {"2", 2, "1|33.33|2025-04-09|F|2025-04-09|32.66|0 ; 2|33.33|2025-05-09|F|2025-05-09|32.66|0"
               " ; 3|33.34|2025-06-08|F|2025-06-08|32.67|0"},
      {"1", 0, "1|33.33|2025-04-09|F|2025-04-09|33.33|0 ; 2|33.33|2025-05-09|F|2025-05-09|33.33|0"
               " ; 3|33.34|2025-06-08|F|2025-06-08|33.34|0"},
      {"3", 0, "1|33.33|2025-04-09|F|2025-04-09|33.33|0 ; 2|33.33|2025-05-09|F|2025-05-09|33.33|0"
               " ; 3|33.34|2025-06-08|F|2025-06-08|33.34|0"},
      // On credit: open, the discount kept as given.
      {"9", 1.5, "1|33.33|2025-04-09|A|0000-00-00|0|1.5 ; 2|33.33|2025-05-09|A|0000-00-00|0|1.5"
                 " ; 3|33.34|2025-06-08|A|0000-00-00|0|1.5"},
  };
  for (const Caso& c : casos) {
    Sql("delete from ct_receber");
    Receber("VENDA", c.forma, 100, c.descCartao);
    EXPECT_EQ(Receber(), c.esperado) << "forma " << c.forma;
  }
  // A company without a PIX form set (0) does not settle form 0.
  Sql("delete from ct_receber");
  Sql("update parametros set pix = 0");
  Receber("VENDA", "0", 100);
  EXPECT_EQ(Valor("select group_concat(status) from ct_receber"), "A,A,A");
}

TEST_F(ContasTest, CentavosMeioParaOPar) {
  // 0.25 in 2: 0.125 goes to 0.12, the last takes 0.13; a total of 0.125 is 0.12.
  Sql("delete from items_condicao where ordem = 3");
  Receber("VENDA", "9", 0.25);
  EXPECT_EQ(Valor("select group_concat(valor order by parcela) from ct_receber"), "0.12,0.13");
  Sql("delete from ct_receber");
  Receber("VENDA", "9", 0.125);
  EXPECT_EQ(Valor("select group_concat(valor order by parcela) from ct_receber"), "0.06,0.06");
}

TEST_F(ContasTest, TabelaDeParcelasDoMovimento) {
  struct Caso {
    const char* tipo;
    const char* tabela;
    const char* chave;
  };
  const Caso casos[] = {
      {"PEDIDO", "parcelas_pedido", "pedido"},
      {"CONSIGNA SAIDA", "parcelas_consigna_saida", "consigna_saida"},
      {"RESERVA PASSAGEM", "parcelas_reserva", "reserva"},
      {"ORDEMSERVICO", "parcelas_ordem_servico", "ordem"},
  };
  for (const Caso& c : casos) {
    Sql("delete from ct_receber");
    const std::string t = c.tabela, k = c.chave;
    Sql("insert into " + t + " (" + k + ", parcela, vencimento, valor) values "
        "(500, 2, '2025-05-01', 49.875), (500, 1, '2025-04-01', 50.125), "
        "(501, 1, '2025-04-01', 999)");
    // Paid by PIX, yet these rows stay open; the account given is used as it is.
    Receber(c.tipo, "5", 0, 2.345, 30, "0");
    EXPECT_EQ(Receber(),
              "1|50.12|2025-04-01|A|0000-00-00|0|2.34 ; 2|49.88|2025-05-01|A|0000-00-00|0|2.34")
        << c.tipo;
    EXPECT_EQ(Valor("select group_concat(distinct concat_ws('|', tipo, lote, setor, "
                    "conta_dinheiro, coalesce(nota, '-'), coalesce(historico, '-'), "
                    "coalesce(geracomissao, '-'))) from ct_receber"),
              std::string(c.tipo) + "|500|4|30|-|0|-")
        << c.tipo;
  }
}

TEST_F(ContasTest, SemParcelasAvisaENaoGrava) {
  const std::string aviso =
      "Informação: Atenção! Não será gerado contas a receber pois a condição código: 8 não é "
      "uma condição válida.\n";
  Receber("PEDIDO", "9", 100, 0, 0, "8");  // an order without parcelas_pedido
  EXPECT_EQ(Dialogos(), aviso);
  Receber("VENDA", "9", 100, 0, 0, "8");
  EXPECT_EQ(Dialogos(), aviso + aviso);
  EXPECT_EQ(Valor("select count(*) from ct_receber"), "0");

  // Payables without instalments: nothing, not even the success message.
  common::GeraContasPagar("600", "15", "8", "9", "DESPESA", "", 100, 0, 0, "", 0, 0, 0, 3, true,
                          Dia());
  EXPECT_EQ(Valor("select count(*) from ct_pagar"), "0");
  EXPECT_EQ(Dialogos(), aviso + aviso);
}

TEST_F(ContasTest, RecusasAntesDeGravar) {
  // A sector without a cash account stops before anything is written.
  EXPECT_THROW(common::GeraContasReceber("500", "12", "7", "9", "VENDA", 100, 0, "", 0, 0, 6,
                                         false, Dia()),
               rtl::EAbort);
  EXPECT_THROW(common::GeraContasPagar("600", "15", "7", "9", "DESPESA", "", 100, 0, 0, "", 0,
                                       0, 0, 6, false, Dia()),
               rtl::EAbort);
  ASSERT_EQ(ui_.Shown().size(), 2u);
  EXPECT_EQ(ui_.Shown()[0].Text,
            "É necessário configurar a conta do setor nos parâmetros do sistema para poder "
            "continuar!");
  // Codes that are not whole numbers and account columns that are not identifiers.
  EXPECT_THROW(common::GeraContasReceber("500 or 1=1", "12", "7", "9", "VENDA", 100, 0, "", 0, 0,
                                         3, false, Dia()),
               rtl::Exception);
  EXPECT_THROW(common::GeraContasReceber("500", "12", "7) or (1", "9", "VENDA", 100, 0, "", 0, 0,
                                         3, false, Dia()),
               rtl::Exception);
  EXPECT_THROW(common::GeraContasPagar("600", "15", "7", "9", "DESPESA", "", 100, 0, 0, "", 0, 0,
                                       0, 3, false, Dia(), "contadinheiro = 0, status", 21),
               rtl::Exception);
  EXPECT_THROW(Receber("VENDA", "9", std::nan("")), rtl::Exception);
  EXPECT_EQ(Valor("select count(*) from ct_receber"), "0");
  EXPECT_EQ(Valor("select count(*) from ct_pagar"), "0");
}

TEST_F(ContasTest, FalhaNoMeioNaoDeixaMeiasParcelas) {
  Sql("create trigger recusa_receber before insert on ct_receber for each row "
      "if new.parcela = 2 then signal sqlstate '45000' set message_text = 'recusado'; end if");
  Sql("create trigger recusa_pagar before insert on centro_custo_pagar for each row "
      "if (select count(*) from centro_custo_pagar) = 2 then "
      "signal sqlstate '45000' set message_text = 'recusado'; end if");
  // Condition rows: the error reaches the caller.
  EXPECT_THROW(Receber("VENDA", "5", 100), db::EDatabaseError);
  // Instalment-table rows: the failure dialog, then the silent abort.
  Sql("insert into parcelas_pedido (pedido, parcela, vencimento, valor) values "
      "(500, 1, '2025-04-01', 50), (500, 2, '2025-05-01', 50)");
  EXPECT_THROW(Receber("PEDIDO", "9", 0), rtl::EAbort);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_NE(ui_.Shown()[0].Text.find("recusado"), std::string::npos) << ui_.Shown()[0].Text;
  EXPECT_NE(ui_.Shown()[0].Text.find("insert into ct_receber"), std::string::npos);
  // The third cost-centre row fails: neither the payables nor their cost centres stay.
  EXPECT_THROW(Pagar("DESPESA", "9", 100, 2, false), db::EDatabaseError);
  EXPECT_EQ(Valor("select count(*) from ct_receber"), "0");
  EXPECT_EQ(Valor("select count(*) from ct_pagar"), "0");
  EXPECT_EQ(Valor("select count(*) from centro_custo_pagar"), "0");
  EXPECT_FALSE(Cad().erp.InTransaction());
}

TEST_F(ContasTest, PagarDaCondicaoDivideOTotalPorPeriodo) {
  Pagar("DESPESA", "1", 100, 2, false, true);
  EXPECT_EQ(Pagar(),
            "1|33.33|2025-04-09|F|2025-04-09|33.33|33.33|21 ; "
            "2|33.33|2025-05-09|F|2025-05-09|33.33|33.33|21 ; "
            "3|33.34|2025-06-08|F|2025-06-08|33.34|33.34|21");
  EXPECT_EQ(Valor("select group_concat(distinct concat_ws('|', empresa, cliente, movimento, tipo, "
                  "data, nota, conta, setor, condicao, forma_pagto, historico, descricao, "
                  "contacontabil, alterando, juros, desconto, vencimento_original = vencimento)) "
                  "from ct_pagar"),
            "1|15|600|DESPESA|2025-03-10|789|0|3|7|1|45|Compra 600|0|N|0|0|1");
  // One cost-centre row per payable, each on its own payable's code.
  EXPECT_EQ(Valor("select group_concat(concat_ws('|', p.parcela, c.centro_custo, c.valor, "
                  "c.valor_pago, c.percentual) order by p.parcela separator ' ; ') "
                  "from centro_custo_pagar c join ct_pagar p on p.codigo = c.ct_pagar"),
            "1|2|33.33|33.33|100 ; 2|2|33.33|33.33|100 ; 3|2|33.34|33.34|100");
  EXPECT_EQ(Valor("select count(*) from centro_custo_pagar"), "3");
  EXPECT_EQ(Dialogos(), "Informação: Contas a pagar geradas com sucesso !\n");

  // PIX does not settle a payable; an open one has no cash account.
  Sql("delete from ct_pagar");
  Sql("delete from centro_custo_pagar");
  Pagar("DESPESA", "5", 10, 2, false);
  EXPECT_EQ(Pagar(),
            "1|3.33|2025-04-09|A|0000-00-00|0|0|0 ; 2|3.33|2025-05-09|A|0000-00-00|0|0|0 ; "
            "3|3.34|2025-06-08|A|0000-00-00|0|0|0");
  EXPECT_EQ(Valor("select group_concat(concat(valor_pago, '/', percentual)) from "
                  "centro_custo_pagar"),
            "0/0,0/0,0/0");
}

TEST_F(ContasTest, CompraEmDinheiroDeixadaEmAberto) {
  struct Caso {
    const char* tipo;
    const char* tabela;
    const char* chave;
  };
  const Caso casos[] = {{"COMPRA", "parcelas_compra", "compra"},
                        {"CONSIGNA ENTRADA", "parcelas_consigna_entrada", "consigna_entrada"}};
  for (const Caso& c : casos) {
    Sql("delete from ct_pagar");
    const std::string t = c.tabela, k = c.chave;
    Sql("insert into " + t + " (" + k + ", parcela, vencimento, valor) values "
        "(600, 1, '2025-04-01', 60), (600, 2, '2025-05-01', 40), (601, 1, '2025-04-01', 5)");
    Pagar(c.tipo, "1", 0, 0, true);
    EXPECT_EQ(Pagar(),
              "1|60|2025-04-01|A|0000-00-00|0|0|21 ; 2|40|2025-05-01|A|0000-00-00|0|0|21")
        << c.tipo;
    Sql("delete from ct_pagar");
    Pagar(c.tipo, "1", 0, 0, false);
    EXPECT_EQ(Pagar(),
              "1|60|2025-04-01|F|2025-04-01|60|60|21 ; 2|40|2025-05-01|F|2025-05-01|40|40|21")
        << c.tipo;
  }
  EXPECT_EQ(Valor("select count(*) from centro_custo_pagar"), "0");
}

}  // namespace
