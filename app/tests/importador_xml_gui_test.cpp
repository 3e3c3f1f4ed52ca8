// The supplier-XML wizard on the offscreen Qt platform: only the current step is reachable,
// the step buttons drive the form (the typed CFOP pair stored, Escape going back), the
// step-5 grid shows colour and size by description, and "Finalizar" closes the dialog with
// the note stored. Step 5 is grabbed to screenshots/importador_xml.png in the build folder.

#include "app/qt/importador_xml_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <string>

#include "common/tests/cad_db_fixture.h"
#include "emission/importador_xml.h"
#include "platform/ui/qt/tests/gui_test_app.h"

namespace {

class ImportadorXmlGui : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into parametros (empresa, cnpj, uf, tabelapadrao, dinheiro, boleto, condicao,"
        " controlagrade) values (1, '12345678000195', 'SP', 1, 1, 6, 2, 'S')");
    Sql("insert into parametros_nota (empresa) values (1)");
    Sql("insert into unidade (codigo, descricao, coeficiente) values (1, 'UN', 1),"
        " (2, 'CX 12', 12), (3, 'PCT', 1)");
    Sql("insert into produto (codigo, nome, ativo, unidade) values (10, 'PAPEL SULFITE A4', 'S', 1),"
        " (20, 'CAMISA', 'S', 1), (30, 'CANETA AZUL D''ÁGUA', 'S', 2)");
    Sql("insert into atributo (codigo, descricao) values (5, 'AZUL'), (7, 'M')");
    Sql("insert into grade_produto (produto, cor, tamanho, cod_barra) values"
        " (20, 5, 7, '7891234567895')");
    Sql("insert into natureza (codigo, cod) values (5102, '5102'), (1102, '1102'), (31, '5405'),"
        " (32, '1403')");
    Sql("insert into configura_cfop (cfop_saida, cfop_entrada) values (5102, 1102)");
    Sql("insert into naturezanota (codigo, descricao) values (1, 'COMPRA PARA REVENDA')");
    Cad()._empresa = 1;
    Cad().parametros.Close();
    Cad().parametros.Open();
  }

  static QPushButton* Botao(QTabWidget* passos, const char* nome) {
    return passos->currentWidget()->findChild<QPushButton*>(nome);
  }
};

TEST_F(ImportadorXmlGui, PassosAteFinalizar) {
  emission::TForm_importaxml form;
  ASSERT_TRUE(form.CarregaXML(
      qvtest::ReadFile(qvtest::FixturePath("nfe/entrada/nfe-entrada-frete.xml")), 0));
  monitor::TImportadorXmlView view(form);
  view.Atualiza();
  QDialog& janela = view.Janela();
  janela.show();
  auto* passos = janela.findChild<QTabWidget*>("pcPassos");
  ASSERT_NE(passos, nullptr);
  EXPECT_EQ(passos->currentIndex(), 0);
  for (int i = 1; i < 6; ++i) EXPECT_FALSE(passos->isTabEnabled(i)) << i;
  EXPECT_EQ(janela.findChild<QTableWidget*>("grItens1")->rowCount(), 3);
  EXPECT_EQ(janela.findChild<QLabel*>("lbFornecedor")->text(),
            QString::fromUtf8("FORNECEDOR D'ÁGUA & CIA LTDA"));

  Botao(passos, "btProximo")->click();
  ASSERT_EQ(passos->currentIndex(), 1);
  auto* cfops = janela.findChild<QTableWidget*>("grCfops");
  ASSERT_EQ(cfops->rowCount(), 1);
  EXPECT_EQ(cfops->item(0, 0)->text(), QString("5405"));
  cfops->item(0, 1)->setText("1403");
  Botao(passos, "btProximo")->click();
  ASSERT_EQ(passos->currentIndex(), 2);
  EXPECT_EQ(Valor("select concat(cfop_saida, '>', cfop_entrada) from configura_cfop where"
                  " cfop_saida = 31"),
            "31>32");
  // Escape goes back one step on steps 2 to 4.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&janela, &esc);
  EXPECT_EQ(passos->currentIndex(), 1);
  Botao(passos, "btProximo")->click();
  Botao(passos, "btProximo")->click();  // step 3 to 4: PCT is a unit now
  ASSERT_EQ(passos->currentIndex(), 3);
  // Every item found its product while the note was read.
  EXPECT_EQ(janela.findChild<QTableWidget*>("grNaoEncontrados")->rowCount(), 0);
  Botao(passos, "btProximo")->click();
  ASSERT_EQ(passos->currentIndex(), 4);

  auto* itens = janela.findChild<QTableWidget*>("grItens5");
  ASSERT_EQ(itens->rowCount(), 3);
  EXPECT_EQ(itens->item(0, 3)->text(), QString("30"));
  EXPECT_EQ(itens->item(0, 6)->text(), QString("CX 12"));
  EXPECT_EQ(itens->item(2, 8)->text() + "/" + itens->item(2, 9)->text(), QString("AZUL/M"));
  EXPECT_FALSE(itens->isColumnHidden(8));
  // The control unit chosen in its cell recomputes the item: boxes of 12.
  itens->setCurrentCell(1, 6);
  itens->editItem(itens->item(1, 6));
  auto* unidade = itens->findChild<QComboBox*>("cbUnidade");
  ASSERT_NE(unidade, nullptr);
  unidade->setCurrentIndex(unidade->findText("CX 12"));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(unidade, &enter);
  qvtest::Spin(20);
  EXPECT_EQ(form.Itens[1].Linha.AsInt("unidade"), 2);
  EXPECT_NEAR(form.Itens[1].Linha.AsFloat("custounitario"), 11.0 / 12, 1e-9);
  EXPECT_EQ(itens->item(1, 7)->text(), QString("12"));
  qvtest::Spin(50);
  EXPECT_TRUE(janela.grab().save(QString(QV_SCREENSHOT_DIR) + "/importador_xml.png"));
  Botao(passos, "btProximo")->click();
  ASSERT_EQ(passos->currentIndex(), 5) << (ui_.Shown().empty() ? "" : ui_.Shown().back().Text);

  // Step 5's Escape does nothing; step 6 stores with the typed nature.
  QApplication::sendEvent(&janela, &esc);
  EXPECT_EQ(passos->currentIndex(), 5);
  janela.findChild<QLineEdit*>("edNatureza")->setText("1");
  Botao(passos, "btProximo")->click();
  ASSERT_FALSE(ui_.Shown().empty());
  EXPECT_EQ(ui_.Shown().back().Text, "Importação finalizada com sucesso!");
  EXPECT_GT(form.codigo, 0);
  EXPECT_EQ(janela.result(), QDialog::Accepted);
  EXPECT_EQ(Valor("select count(*) from items_nota where cod_nota = " + std::to_string(form.codigo)),
            "3");
}

}  // namespace
