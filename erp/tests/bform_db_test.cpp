// The movement base screen on the real database: the page by the tag, cancelling a movement
// with its state read again, the inactive client refusing Ok, the preferred period in
// ERP.INI and the totals recalculated after each item change.
#include "erp/base/bform.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/strings.h"

namespace {

class TTelaMovimento : public erp::TBForm {
public:
  explicit TTelaMovimento(const std::string& pasta, const std::string& tabela = "pedido") {
    PastaPrograma = pasta;
    _nomeForm = rtl::UpperCase(tabela);
    query1.SetSQL(tabela == "pedido" ? "select codigo, status, cliente, data from pedido"
                                     : "select codigo, status, alterando, data from " + tabela);
    Name = "form_movimento_teste";
  }
  void Button2Click() override {
    TAform::Button2Click();
    query1.Close();
    query1.Open();
  }
  void RecalculaTotais() override { ++recalculos; }
  int recalculos = 0;
};

class BformTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._usuario = 4;
    Cad()._supervisor = "N";
    Cad()._nomeusuario = "ANA";
  }
  void Abre(TTelaMovimento& t, int tag) {
    t.Tag = tag;
    t.Prepara();
    t.Show();
    t.Button2Click();
  }
  std::string Ultima() const { return ui_.Shown().empty() ? "" : ui_.Shown().back().Text; }
  qvtest::TTempDir dir_;
};

TEST_F(BformTest, PaginaPelaTagECancelarFechaComTag3) {
  for (auto [tag, pagina] : {std::pair{0, 0}, {1, 0}, {4, 0}, {2, 1}, {3, 1}, {5, 1}}) {
    TTelaMovimento t(dir_.Path());
    Abre(t, tag);
    EXPECT_EQ(t.PageControl1.ActivePageIndex(), pagina) << tag;
  }
  TTelaMovimento t(dir_.Path());
  Abre(t, 3);
  t.Button6Click();
  EXPECT_TRUE(t.Released());
  EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(BformTest, CancelarMovimentoLeOEstadoEATravaDoBanco) {
  Sql("insert into direito (form, usuario) values ('PODE CANCELAR CT_PAGAR', 4)");
  Sql("insert into ct_pagar (codigo, status, alterando) values (1, 'A', 'N'), (2, 'A', 'N'), "
      "(3, 'F', 'N')");
  TTelaMovimento t(dir_.Path(), "ct_pagar");
  Abre(t, 1);

  ASSERT_TRUE(t.query1.Locate("codigo", {"3"}));
  t.Cancelar1Click();
  EXPECT_EQ(Ultima(), "Este registro já está cancelado, encerrado ou devolvido!");

  // Changed behind the list: it is read again, nothing cancelled.
  Sql("update ct_pagar set status = 'D' where codigo = 2");
  ASSERT_TRUE(t.query1.Locate("codigo", {"2"}));
  t.Cancelar1Click();
  EXPECT_EQ(Ultima(), "Atenção! O registro está desatualizado e será atualizado!");
  EXPECT_EQ(t.query1.FieldByName("status").AsString(), "D");

  Sql("update ct_pagar set alterando = 'S' where codigo = 1");
  ASSERT_TRUE(t.query1.Locate("codigo", {"1"}));
  t.Cancelar1Click();
  EXPECT_EQ(Ultima(), "Atenção! O registro já está sendo manipulado por outro usuário! Verifique!");
  Sql("update ct_pagar set alterando = 'N' where codigo = 1");

  t.Cancelar1Click();  // the unattended "no"
  EXPECT_EQ(ui_.Shown().back().Caption, "Cancelamento");
  EXPECT_EQ(Valor("select status from ct_pagar where codigo = 1"), "A");
  ui_.QueueAnswer(ui::mrYes);
  t.Cancelar1Click();
  EXPECT_EQ(Valor("select status from ct_pagar where codigo = 1"), "C");
  EXPECT_EQ(Valor("select count(*) from log"), "0");
}

TEST_F(BformTest, ClienteInativoRecusaOk) {
  Sql("insert into direito (form, usuario) values ('PODE INCLUIR PEDIDO', 4)");
  Sql("insert into cliente (codigo, ativo) values (5, 'N'), (6, 'S')");
  TTelaMovimento t(dir_.Path());
  Abre(t, 1);
  t.bnovoClick();
  t.query1.FieldByName("cliente").SetAsInteger(5);
  t.Button1Click();
  EXPECT_EQ(Ultima(), "Atenção! O Cliente está com cadastro inativo, verifique.");
  EXPECT_EQ(t.query1.State(), db::dsInsert);
  t.query1.FieldByName("cliente").SetAsInteger(0);  // none: not blocked
  t.Button1Click();
  EXPECT_EQ(Valor("select count(*) from pedido"), "1");
}

TEST_F(BformTest, PeriodoPreferidoNoErpIniEItensRecalculam) {
  {
    TTelaMovimento t(dir_.Path());
    Abre(t, 1);
    EXPECT_EQ(t.data1.Text, "");  // no [DATAS] yet
    t.data1.Text = "01/02/2025";
    t.data2.Text = "28/02/2025";
    t.PopupMenu3.Items[0]->OnClick(*t.PopupMenu3.Items[0]);
  }
  const rtl::TMemIniFile ini(dir_.File("ERP.INI"));
  EXPECT_EQ(ini.ReadString("DATAS", "DATA_VENDA_INICIO", ""), "01/02/2025");
  EXPECT_EQ(ini.ReadString("DATAS", "DATA_VENDA_FIM", ""), "28/02/2025");
  TTelaMovimento t(dir_.Path());
  Abre(t, 1);
  EXPECT_EQ(t.data1.Text, "01/02/2025");
  EXPECT_EQ(t.data2.Text, "28/02/2025");

  t.clitens.AddFieldDef("produto", db::TFieldType::ftInteger);
  t.clitens.CreateDataSet();
  t.clitens.Append();
  t.clitens.FieldByName("produto").SetAsInteger(1);
  t.clitens.Post();
  t.clitens.Delete();
  EXPECT_EQ(t.recalculos, 2);
}

}  // namespace
