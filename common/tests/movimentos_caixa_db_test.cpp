// Cash and bank days and postings, and the payables of the finance engine, on a fresh
// database.

#include <gtest/gtest.h>

#include <string>

#include "common/dados.h"
#include "common/financeiro.h"
#include "common/movimentos_caixa.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

namespace {

rtl::TDateTime Dia(int ano, int mes, int dia) { return rtl::EncodeDate(ano, mes, dia); }

class MovimentosCaixaTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._empresa = 1;
    Cad()._usuario = 7;
    Cad()._setor = 3;
    Sql("insert into parametros (empresa, dinheiro, cheque_avista, cartao_avista, condicao)"
        " values (1, 10, 11, 12, 5), (2, 20, 21, 22, 6)");
    // 1 and 2 belong to company 2; 2 serves every company; 3 has no company.
    Sql("insert into conta_banco (codigo, empresa, multiempresa) values (1, 2, 'N'), (2, 2, 'S'),"
        " (3, null, 'N')");
  }
};

TEST_F(MovimentosCaixaTest, LancamentoRetroativoMoveOsDiasSeguintes) {
  // Days of account 1 from the 1st to the 4th; account 2 on the 4th.
  const int d1 = common::AbreMovimentoConta("1", Dia(2026, 3, 1), 100, 100, 0);
  const int d2 = common::AbreMovimentoConta("1", Dia(2026, 3, 2), 200, 200, 0);
  const int d3 = common::AbreMovimentoConta("1", Dia(2026, 3, 3), 300, 300, 0);
  const int d4 = common::AbreMovimentoConta("1", Dia(2026, 3, 4), 400, 400, 0);
  const int outra = common::AbreMovimentoConta("2", Dia(2026, 3, 4), 500, 500, 0);
  ASSERT_GT(d1, 0);
  EXPECT_EQ(Valor("select concat(empresa, '|', setor, '|', usuario_iniciou, '|', status) from mov_conta"
                  " where codigo = " + std::to_string(d2)),
            "2|3|7|A");

  const int lanc = common::LancaMovimentoConta(std::to_string(d2), "1", "77", Dia(2026, 3, 2),
                                               "TARIFA", "10", "D", "", "teste", -50.0, 'N', 0, 0, 0);
  EXPECT_EQ(Valor("select max(codigo) from lanca_conta"), std::to_string(lanc));
  EXPECT_EQ(Valor("select concat(empresa, '|', historico, '|', valor, '|', conciliado, '|', usuario)"
                  " from lanca_conta where codigo = " + std::to_string(lanc)),
            "2|0|-50.00|N|7");
  const struct {
    int dia;
    const char* esperado;
  } kDias[] = {{d1, "100.00|100.00"}, {d2, "200.00|150.00"}, {d3, "250.00|250.00"},
               {d4, "350.00|350.00"}, {outra, "500.00|500.00"}};
  for (const auto& c : kDias) {
    SCOPED_TRACE(c.dia);
    EXPECT_EQ(Valor("select concat(saldo_anterior, '|', tot_dinheiro) from mov_conta where codigo = " +
                    std::to_string(c.dia)),
              c.esperado);
  }
}

TEST_F(MovimentosCaixaTest, ValoresArredondadosAoCentavoPar) {
  const int dia = common::AbreMovimentoConta("1", Dia(2026, 3, 1), 0, 0, 0);
  const struct {
    double valor;
    const char* guardado;
  } kCasos[] = {{0.125, "0.12"}, {0.375, "0.38"}, {-0.125, "-0.12"}, {2.675, "2.68"}, {10.0, "10.00"}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.valor);
    const int codigo = common::LancaMovimentoConta(std::to_string(dia), "1", "1", Dia(2026, 3, 1),
                                                   "T", "10", "C", "5", "", c.valor, 'N', 0, 0, 0);
    EXPECT_EQ(Valor("select concat(valor) from lanca_conta where codigo = " + std::to_string(codigo)), c.guardado);
  }
}

TEST_F(MovimentosCaixaTest, EmpresaDoLancamentoPelaConta) {
  const int dia = common::AbreMovimentoConta("2", Dia(2026, 3, 1), 0, 0, 0);
  const int multi = common::LancaMovimentoConta(std::to_string(dia), "2", "1", Dia(2026, 3, 1), "T",
                                                "10", "C", "5", "", 1, 'S', 0, 0, 0);
  EXPECT_EQ(Valor("select empresa from lanca_conta where codigo = " + std::to_string(multi)), "1");
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown().back().Text, "Lançamento efetuado com sucesso!");

  for (const char* conta : {"3", "99"}) {
    SCOPED_TRACE(conta);
    try {
      common::LancaMovimentoConta("1", conta, "1", Dia(2026, 3, 1), "T", "10", "C", "5", "", 1, 'N', 0, 0, 0);
      ADD_FAILURE() << "posted";
    } catch (const rtl::Exception& e) {
      EXPECT_STREQ(e.what(), "Problemas no retorno da empresa da conta ! Verifique!");
    }
    EXPECT_THROW(common::AbreMovimentoConta(conta, Dia(2026, 3, 1), 0, 0, 0), rtl::Exception);
  }
  EXPECT_EQ(Valor("select count(*) from lanca_conta"), "1");
  EXPECT_EQ(Valor("select count(*) from mov_conta"), "1");
}

TEST_F(MovimentosCaixaTest, SaldoContaIgnoraForaDoPeriodo) {
  Sql("insert into lanca_conta (empresa, conta, data, valor, bloqueado) values"
      " (1, 1, '2008-01-01', 1000, null),"   // on the cut-off: out
      " (1, 1, '2008-01-02', 1, null),"
      " (2, 1, '2026-03-01', 20, null),"     // another company
      " (1, 1, '2026-03-04', 300, 'S'),"     // blocked
      " (1, 1, '2026-03-05', 4000, null),"   // on the date itself
      " (1, 2, '2026-03-01', 50000, null)");  // another account
  EXPECT_DOUBLE_EQ(common::SaldoConta("1", "N", Dia(2026, 3, 5)), 1);
  EXPECT_DOUBLE_EQ(common::SaldoConta("1", "S", Dia(2026, 3, 5)), 21);
  EXPECT_DOUBLE_EQ(common::SaldoConta("9", "S", Dia(2026, 3, 5)), 0);
}

TEST_F(MovimentosCaixaTest, MovimentoContaDiaReusaOuAbreComSaldo) {
  Sql("insert into lanca_conta (empresa, conta, data, valor) values (1, 1, '2026-03-01', 80.5)");
  const int novo = common::MovimentoContaDia(1, Dia(2026, 3, 2));
  EXPECT_EQ(Valor("select concat(saldo_anterior, '|', tot_dinheiro, '|', status) from mov_conta"
                  " where codigo = " + std::to_string(novo)),
            "80.50|80.50|A");
  EXPECT_EQ(common::MovimentoContaDia(1, Dia(2026, 3, 2)), novo);
}

TEST_F(MovimentosCaixaTest, LancamentoDeCaixaEEstorno) {
  const int dia = common::AbreMovimentoCaixa("4", 10, 20, 30, rtl::EncodeDateTime(2026, 3, 1, 8, 30, 0, 0));
  EXPECT_EQ(Valor("select concat(empresa, '|', conta, '|', data, '|', hora, '|', status, '|',"
                  " saldo_anterior, '|', tot_dinheiro, '|', tot_cheque, '|', setor, '|', usuario_iniciou)"
                  " from mov_caixa where codigo = " + std::to_string(dia)),
            "1|4|2026-03-01|08:30:00|A|10.00|20.00|30.00|3|7");
  common::LancaMovimentoCaixa(std::to_string(dia), "5", "VENDA", Dia(2026, 3, 1), "10", "C", "2",
                              "d", 0.125, 'N', 9, 0, 0);
  common::LancaMovimentoCaixa(std::to_string(dia), "5", "ESTORNO", Dia(2026, 3, 1), "10", "D", "2",
                              "d", -1, 'N', 9, 0, 0);
  EXPECT_EQ(Valor("select group_concat(concat(conta, '|', tipo, '|', valor, '|', conta_destino, '|',"
                  " coalesce(estornado, '-')) order by codigo separator ';') from lanca_caixa"),
            "4|VENDA|0.12|9|-;4|ESTORNO|-1.00|0|S");
  EXPECT_EQ(Valor("select concat(tot_dinheiro) from mov_caixa where codigo = " + std::to_string(dia)), "20.00");
}

TEST_F(MovimentosCaixaTest, CaixaDoDiaConformeAChaveDaEmpresa) {
  Sql("insert into mov_caixa (codigo, conta, data, status) values (1, 4, '2026-03-01', 'F'),"
      " (2, 4, '2026-03-02', 'A')");
  // Without the company switch or permission: messages and an abort.
  const struct {
    rtl::TDateTime data;
    const char* mensagem;
  } kRecusas[] = {
      {Dia(2026, 3, 3), "É necessário abrir o caixa do dia 03/03/2026 desta conta para poder gerar movimentos"},
      {Dia(2026, 3, 1), "Não será possível realizar o movimento pois o caixa do dia 01/03/2026  já está fechado!"},
  };
  for (const auto& c : kRecusas) {
    SCOPED_TRACE(c.mensagem);
    EXPECT_THROW(common::MovimentoCaixaDia("4", false, c.data), rtl::EAbort);
    ASSERT_FALSE(ui_.Shown().empty());
    EXPECT_EQ(ui_.Shown().back().Text, c.mensagem);
  }
  EXPECT_EQ(common::MovimentoCaixaDia("4", false, Dia(2026, 3, 2)), 2);

  Sql("update parametros set naocontralaaberturacaixa = 'S' where empresa = 1");
  EXPECT_EQ(common::MovimentoCaixaDia("4", false, Dia(2026, 3, 1)), 1);
  EXPECT_EQ(Valor("select status from mov_caixa where codigo = 1"), "A");
  EXPECT_EQ(Valor("select concat(databaseatendimento) from parametros where empresa = 1"), "2026-03-01");
  const int novo = common::MovimentoCaixaDia("4", false, Dia(2026, 3, 3));
  EXPECT_EQ(Valor("select concat(data, '|', saldo_anterior, '|', tot_dinheiro) from mov_caixa where codigo = " +
                  std::to_string(novo)),
            "2026-03-03|0.00|0.00");
  EXPECT_EQ(common::MovimentoCaixaDia("4", true, Dia(2026, 3, 3)), novo);
}

TEST_F(MovimentosCaixaTest, ContaAPagarUnicaPelaForma) {
  const struct {
    int forma;
    const char* linha;
  } kCasos[] = {
      {10, "F|2026-04-10|3.5"},          // cash: paid on its due date
      {11, "F|2026-04-10|3.5"},          // cheque at sight
      {12, "A|null|0"},                  // card at sight: open, no date
      {13, "A|0000-00-00|0"},            // anything else: the zero date
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.forma);
    Sql("delete from ct_pagar");
    common::TFinanceiro f(0, Cad()._setor);
    f.InserePagar(55, 8, 5, c.forma, "9", "TARIFA BOLETO", "0", "TARIFA DE BOLETO REF CONTA RECEBER: 55",
                  3.5, 0, Dia(2026, 4, 10), 0, 0, 3, 0, "", true, 0);
    EXPECT_EQ(Valor("select concat(status, '|', coalesce(data_pagamento, 'null'), '|', valor_pago)"
                    " from ct_pagar"),
              c.linha);
  }
  EXPECT_EQ(Valor("select concat(empresa, '|', cliente, '|', tipo, '|', parcela, '|', movimento, '|',"
                  " valor, '|', vencimento, '|', vencimento_original, '|', conta, '|', historico, '|',"
                  " usuario, '|', setor, '|', condicao, '|', data = curdate()) from ct_pagar"),
            "1|8|TARIFA BOLETO|1|55|3.5|2026-04-10|2026-04-10|0|9|7|3|5|1");

  common::TFinanceiro f(0, 0);
  try {
    f.InserePagar(55, 8, 5, 10, "9", "COMPRA", "0", "", 1, 0, 0, 0, 0, 3, 0, "", true, 0);
    ADD_FAILURE() << "instalments written";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(std::string(e.what()).find("não disponível nesta versão"), std::string::npos);
  }
}

}  // namespace
