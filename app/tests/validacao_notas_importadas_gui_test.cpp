// The validation screen on the offscreen Qt platform: the editable cells on light blue, the
// others light yellow for a pre-imported note and light green for a validated one; a nature
// chosen in its cell re-maps the items' CFOPs; a date typed in the entry-date cell is stored;
// the menu validates. The list is grabbed to screenshots/validacao_notas_importadas.png in the
// build folder.

#include "app/qt/validacao_notas_importadas_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QPixmap>
#include <QTableWidget>
#include <string>

#include "common/tests/cad_db_fixture.h"
#include "emission/validacao_notas_importadas.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/tests/gui_test_app.h"

namespace {

class ValidacaoNotasImportadasGui : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, fantasia, tabelapadrao) values (1, 'LOJA UM', 1)");
    Sql("insert into cliente (codigo, razao) values (40, 'FORNECEDOR D''ÁGUA')");
    Sql("insert into naturezanota (codigo, descricao) values (1, 'COMPRA PARA REVENDA'),"
        " (2, 'COMPRA PARA USO')");
    Sql("insert into natureza (codigo, cod) values (5102, '5102'), (1102, '1102'), (1556, '1556')");
    Sql("insert into configura_cfop (cfop_saida, cfop_entrada, natureza) values (5102, 1556, 2)");
    Sql("insert into nota (codigo, empresa, nota, serie, cliente, dataemissao, total,"
        " situacao_importacao, natureza, saidaentrada) values"
        " (500, 1, '321', '1', 40, curdate(), 180.02, 'P', 1, 'E'),"
        " (501, 1, '77', '1', 40, curdate() - interval 3 day, 10, 'V', 1, 'E')");
    Sql("insert into items_nota (codigo, cod_nota, item, produto, cfop_aux, natureza, quantidade,"
        " valor) values (900, 500, 1, 10, '5102', 1102, 2, 60)");
    Cad()._empresa = 1;
    Cad().parametros.Close();
    Cad().parametros.Open();
  }
};

TEST_F(ValidacaoNotasImportadasGui, CoresEdicoesEMenu) {
  emission::TForm_validacaonotasimportadas form;
  form.FormShow();
  form.Situacao = emission::TForm_validacaonotasimportadas::sTodos;
  form.FiltraNotas();
  monitor::TValidacaoNotasImportadasView view(form);
  view.Atualiza();
  QDialog& janela = view.Janela();
  janela.show();
  auto* notas = janela.findChild<QTableWidget*>("grNotas");
  ASSERT_NE(notas, nullptr);
  ASSERT_EQ(notas->rowCount(), 2);
  // Newest first: 500 pre-imported, 501 validated.
  EXPECT_EQ(notas->item(0, 0)->text(), QString("500"));
  EXPECT_EQ(notas->item(0, 4)->background().color().name(), QString("#c8e6ff"));
  EXPECT_EQ(notas->item(0, 4)->foreground().color().name(), QString("#000080"));
  EXPECT_EQ(notas->item(0, 1)->background().color().name(), QString("#ffff80"));
  EXPECT_EQ(notas->item(1, 1)->background().color().name(), QString("#c0ffc0"));
  EXPECT_EQ(janela.findChild<QTableWidget*>("grItens")->rowCount(), 1);
  qvtest::Spin(50);
  EXPECT_TRUE(janela.grab().save(QString(QV_SCREENSHOT_DIR) + "/validacao_notas_importadas.png"));

  // The nature's cell posted: the note's nature and its items' CFOPs.
  notas->setCurrentCell(0, 5);
  notas->item(0, 5)->setText(QString::fromUtf8("COMPRA PARA USO"));
  EXPECT_EQ(Valor("select concat(n.natureza, ':', i.natureza) from nota n join items_nota i on"
                  " i.cod_nota = n.codigo where n.codigo = 500"),
            "2:1556");
  // The entry date typed in its cell.
  notas->setCurrentCell(0, 4);
  notas->item(0, 4)->setText("05/03/2025");
  EXPECT_EQ(Valor("select date_format(datasaidaentrada, '%d/%m/%Y') from nota where codigo = 500"),
            "05/03/2025");
  // "Marcar como validada" on the pre-imported note.
  ui_.QueueAnswer(ui::mrYes);
  notas->setCurrentCell(0, 0);
  notas->actions().at(0)->trigger();
  EXPECT_EQ(Valor("select situacao_importacao from nota where codigo = 500"), "V");
  janela.close();
}

}  // namespace
