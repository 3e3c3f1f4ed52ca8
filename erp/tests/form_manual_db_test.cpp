// The manual pages: a screen's own pages opened from its Ctrl+M, read-only when opened alone,
// saved only by their author, the list moving on after a save.
#include "erp/base/form_manual.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/tests/cad_db_fixture.h"
#include "erp/telas_erp.h"
#include "platform/ui/telas.h"
#include "tests/support/test_support.h"

namespace {

class TManualVisto : public ui::TTela {
public:
  int ShowModal() override {
    tela = Campo("_tela");
    tag = Tag;
    return 0;
  }
  static inline std::string tela;
  static inline int tag = 0;
};

class FormManualTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._supervisor = "S";
    Cad()._usuario = 5;
    Sql("insert into manual (codigo, tela, titulo, usuario) values (1, 'form_usuario', 'A "
        "SENHA', 5), (2, 'form_usuario', 'B PERFIL', 6), (3, 'form_plano', 'CONTAS', 5)");
  }
};

TEST_F(FormManualTest, DaTelaListaSoAsSuasEAutorGrava) {
  erp::TForm_manual t;
  t._tela = "form_usuario";
  t.Tag = 1;
  t.Prepara();
  t.Show();
  EXPECT_EQ(t.query1.RecordCount(), 2);
  ASSERT_TRUE(t.query1.Locate("codigo", {"2"}));
  t.balterarClick();
  EXPECT_FALSE(t.Button1.Enabled);  // another user's page
  EXPECT_FALSE(t.VincularImagemHabilitado);
  t.Button6Click();
  t.query1.First();
  t.balterarClick();
  EXPECT_TRUE(t.Button1.Enabled);
  t.query1.FieldByName("descricao").SetAsString("Digite a senha duas vezes.");
  t.Button1Click();
  EXPECT_EQ(Valor("select concat_ws('|', usuario_alteracao, descricao) from manual where codigo = 1"),
            "5|Digite a senha duas vezes.");
  EXPECT_EQ(t.query1.FieldByName("codigo").AsInteger(), 2);  // moved to the next page
  t.bexcluirClick();
  EXPECT_EQ(Valor("select count(*) from manual"), "3");
}

TEST_F(FormManualTest, SozinhoSoLeEPeloCtrlMAbreADaTela) {
  erp::TForm_manual t;
  t.Tag = 1;
  t.Prepara();
  t.Show();
  EXPECT_EQ(t.query1.RecordCount(), 3);
  EXPECT_FALSE(t.bnovo.Enabled);
  t.bnovoClick();
  EXPECT_EQ(t.query1.State(), db::dsBrowse);

  // Ctrl+M on a screen opens the manual for that screen, tag 1.
  ui::TRegistroTelas telas;
  ui::SetTelas(&telas);
  telas.Registra<TManualVisto>("TForm_manual");
  erp::TAform tela;
  tela.Name = "form_plano";
  tela.Prepara();
  EXPECT_TRUE(tela.PopupMenu1.ExecutaAtalho("Ctrl+M"));
  EXPECT_EQ(TManualVisto::tela, "form_plano");
  EXPECT_EQ(TManualVisto::tag, 1);
  telas.LiberaTodas();
  ui::SetTelas(nullptr);
}

// The whole manual as a PDF, read back by pdftotext: the title, then each screen's titles in
// order with their texts.
TEST_F(FormManualTest, ManualCompletoEmPdf) {
  Sql("update manual set descricao = concat('Texto de ', titulo)");
  report::TReport relatorio;
  const report::TPreparedPages& paginas = erp::RelatorioManual(relatorio);
  ASSERT_EQ(paginas.PageCount(), 1);
  EXPECT_DOUBLE_EQ(paginas.PageWidthMm(0), 210);
  qvtest::TTempDir dir;
  paginas.SaveToPDF(dir.File("manual.pdf"));
  std::string texto;
  FILE* p = popen(("pdftotext " + dir.File("manual.pdf") + " - 2>/dev/null").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) texto.append(buf, n);
  ASSERT_EQ(pclose(p), 0);
  size_t pos = 0;
  for (const char* esperado : {"MANUAL PERSONALISADO DO SISTEMA", "CONTAS", "Texto de CONTAS",
                               "A SENHA", "Texto de A SENHA", "B PERFIL", "Texto de B PERFIL"}) {
    const size_t achado = texto.find(esperado, pos);
    ASSERT_NE(achado, std::string::npos) << esperado << " in\n" << texto;
    pos = achado + 1;
  }
}

}  // namespace
