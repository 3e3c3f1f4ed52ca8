// The received-notes screen on the offscreen Qt platform: each listed row's text in the
// colour of its state (grey once imported, blue "O", green "S", red "C"), the context menu's
// commands, and a double-click on a pending row that keeps the screen open. The listing is
// grabbed to screenshots/importador_notas.png in the build folder.

#include "app/qt/importador_notas_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPixmap>
#include <QTableWidget>
#include <string>

#include "common/tests/cad_db_fixture.h"
#include "emission/importador_notas.h"
#include "platform/ui/qt/tests/gui_test_app.h"

namespace {

class ImportadorNotasGui : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, cnpj, uf) values (1, '12345678000195', 'SP')");
    Sql("insert into nota_importada (codigo, empresa, chave, nsu, status, data_emissao, nome,"
        " total) values (1, 1, '1', 1, 'S', curdate(), 'IMPORTADA LTDA', 10),"
        " (2, 1, '2', 2, 'O', curdate(), 'CONFIRMAR S/A', 1234.5),"
        " (3, 1, '3', 3, 'S', curdate(), 'DISPONIVEL ME', 7), (4, 1, '4', 4, 'C', curdate(),"
        " 'CANCELADA EPP', 8), (5, 1, '5', 5, 'N', curdate(), 'PENDENTE LTDA', 9)");
    Sql("insert into nota (codigo, empresa, nota_importada) values (300, 1, 1)");
    Cad()._empresa = 1;
  }
};

TEST_F(ImportadorNotasGui, CoresDasLinhasEMenu) {
  emission::TForm_importadornotas form;
  form.FormShow();
  form.Situacao = emission::TForm_importadornotas::sTodos;
  form.AtualizaRegistrosGrid();
  monitor::TImportadorNotasView view(form);
  view.Atualiza();
  QDialog& janela = view.Janela();
  janela.show();
  auto* grade = janela.findChild<QTableWidget*>("grNotas");
  ASSERT_NE(grade, nullptr);
  ASSERT_EQ(grade->rowCount(), 5);
  // Listed by NSU, newest first: N, C, S, O, imported S.
  const char* const kCores[] = {"#000000", "#ff0000", "#008000", "#0000ff", "#808080"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grade->item(i, 0)->foreground().color().name(), kCores[i]);
  }
  EXPECT_EQ(grade->item(3, 11)->text(), QString::fromUtf8("1.234,50"));
  EXPECT_EQ(grade->item(0, 1)->text(), QString::fromUtf8("Aguardando download"));
  EXPECT_EQ(grade->actions().size(), 10);
  qvtest::Spin(50);
  EXPECT_TRUE(janela.grab().save(QString(QV_SCREENSHOT_DIR) + "/importador_notas.png"));

  // A double-click on the pending row answers and keeps the screen.
  grade->setCurrentCell(0, 0);
  emit grade->cellDoubleClicked(0, 0);
  EXPECT_FALSE(form.Fechou);
  ASSERT_FALSE(ui_.Shown().empty());
  EXPECT_EQ(ui_.Shown().back().Text, "O registro ainda não possui xml importado. Verifique!");
  // "Esquecer este documento" on the cancelled row.
  grade->setCurrentCell(1, 0);
  grade->actions().at(1)->trigger();
  EXPECT_EQ(Valor("select status from nota_importada where codigo = 4"), "E");
  janela.close();
}

}  // namespace
