// The chart of accounts: the numbering of a new account from its reference (the worked
// examples of the register's help), and a save without the bookkeeping nature refused.
#include "erp/base/form_plano_conta.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "erp/base/form_lista_contabil.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/telas.h"

namespace {

TEST(DefineContaTest, IrmaoEFilhoDaReferencia) {
  struct Caso {
    erp::TContaReferencia ref;
    bool outroNivel;
    std::string conta;
    int nivel, principal;
  };
  const Caso casos[] = {
      {{}, false, "1", 1, 0},                                                  // empty chart
      {{true, 3, 40, 12, "1.001.009", "D", "1.001.009", ""}, false, "1.001.0010", 3, 12},
      {{true, 3, 41, 12, "1.001.003", "D", "1.001.003", ""}, false, "1.001.004", 3, 12},
      {{true, 1, 2, 0, "2", "C", "2", ""}, false, "3", 1, 0},                  // a top account
      {{true, 2, 7, 1, "1.001", "D", "1.001", ""}, true, "1.001", 3, 7},      // a child
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.ref.conta + (c.outroNivel ? " outro" : " mesmo"));
    const erp::TNumeracaoConta n = erp::DefineConta(c.ref, c.outroNivel);
    EXPECT_EQ(n.conta, c.conta);
    EXPECT_EQ(n.grupo, c.conta);
    EXPECT_EQ(n.nivel, c.nivel);
    EXPECT_EQ(n.principal, c.principal);
    EXPECT_EQ(n.movimento, c.outroNivel);
  }
}

using FormPlanoContaTest = qvtest::TCadDbTest;

TEST_F(FormPlanoContaTest, NovoNumeraPelaReferenciaESemNaturezaNaoGrava) {
  Cad()._supervisor = "S";
  Cad()._empresa = 1;
  Sql("insert into plano (reduzido, grupo, principal, conta, nivel, natureza, empresa) values "
      "(12, '1.001', 3, '1.001', 2, 'D', 1), (40, '1.001.009', 12, '1.001.009', 3, 'D', 1)");
  erp::TForm_PlanoConta t;
  t.Tag = 1;
  t.Prepara();
  t.Show();
  ASSERT_TRUE(t.query1.Locate("reduzido", {"40"}));
  t.bnovoClick();
  EXPECT_EQ(t.query1.FieldByName("conta").AsString(), "1.001.0010");
  EXPECT_EQ(t.query1.FieldByName("movimento").AsString(), "N");
  t.radiotipo.SetItemIndex(1);
  t.radiotipoClick();
  EXPECT_EQ(t.query1.FieldByName("nivel").AsInteger(), 4);
  EXPECT_EQ(t.query1.FieldByName("principal").AsInteger(), 40);
  t.query1.FieldByName("descricao").SetAsString("CAIXA");
  t.Button1Click();
  EXPECT_EQ(ui_.Shown().back().Text, "A Ntureza da Conta é de preenchimento obrigatório!");
  EXPECT_EQ(Valor("select count(*) from plano"), "2");
  t.query1.FieldByName("sped_natureza").SetAsInteger(1);
  t.query1.FieldByName("conta").SetAsString("1.001.009.001");
  t.Button1Click();
  EXPECT_EQ(Valor("select concat_ws('|', grupo, conta, nivel) from plano where descricao = 'CAIXA'"),
            "1.001.009|1.001.009.001|4");
}

// The account lookup: only active accounts that take postings, by nature, chosen by Enter;
// "Nova conta" moves to the account the register answers.
class TPlanoContaNovo : public ui::TTela {
public:
  int ShowModal() override {
    Tag = 44;
    return 1;
  }
};

TEST_F(FormPlanoContaTest, ListaContabilSoContasDeMovimentoAtivas) {
  Sql("insert into plano (reduzido, conta, descricao, natureza, movimento, ativo) values "
      "(40, '1.001.001', 'CAIXA', 'D', 'S', 'S'), (41, '1.001', 'DISPONIVEL', 'D', 'N', 'S'), "
      "(42, '1.001.002', 'BANCO O''BRIEN', 'D', 'S', 'S'), (43, '2.001.001', 'FORNECEDORES', "
      "'C', 'S', 'S'), (45, '1.001.003', 'ANTIGA', 'D', 'S', 'N')");
  erp::TForm_ListaContabil t;
  t.Prepara();
  EXPECT_EQ(t.Tag, 0);
  std::string contas;
  for (t.query1.First(); !t.query1.Eof(); t.query1.Next()) contas += t.query1.FieldByName("reduzido").AsString() + " ";
  EXPECT_EQ(contas, "40 42 43 ");  // ordered by conta
  t.Edit1.Text = "O'BRIEN";
  t.Button2Click();
  ASSERT_EQ(t.query1.RecordCount(), 1);
  char enter = 13;
  t.DBGrid1.KeyPress(enter);
  EXPECT_EQ(t.Tag, 42);

  erp::TForm_ListaContabil credora;
  credora.TIPO = "C";
  credora.Prepara();
  ASSERT_EQ(credora.query1.RecordCount(), 1);
  EXPECT_EQ(credora.query1.FieldByName("reduzido").AsInteger(), 43);
  credora.TIPO = "C' or '1";
  EXPECT_THROW(credora.Button2Click(), rtl::Exception);

  ui::TRegistroTelas telas;
  ui::SetTelas(&telas);
  telas.Registra<TPlanoContaNovo>("TForm_PlanoConta");
  Sql("insert into plano (reduzido, conta, descricao, natureza, movimento, ativo) values "
      "(44, '1.001.004', 'APLICACAO', 'D', 'S', 'S')");
  erp::TForm_ListaContabil nova;
  nova.Prepara();
  nova.Acao("Button3").Executa();
  EXPECT_EQ(nova.query1.FieldByName("reduzido").AsInteger(), 44);
  char esc = 27;
  nova.FormKeyPress(esc);
  EXPECT_EQ(nova.Tag, 0);
  telas.LiberaTodas();
  ui::SetTelas(nullptr);
}

}  // namespace
