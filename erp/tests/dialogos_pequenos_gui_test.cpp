// The small lookup windows and dialogs on the real database, opened by name as their callers
// open them: what each returns however it closes, and the interest calculator's results.
// Each window grabbed to a PNG.
#include "erp/base/dialogos_pequenos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include "common/listas_selecao.h"
#include "common/parcelas.h"
#include "erp/tests/telas_erp_db_fixture.h"
#include "platform/ui/telas.h"

namespace {

class DialogosPequenosGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
  }
  void TearDown() override {
    common::DialogoJurosSobreJuros = nullptr;
    TTelasErpDbTest::TearDown();
  }
  // Runs `passo` on the modal dialog once the loop runs, saving its picture as `png`.
  void NaJanela(const char* png, std::function<void(QDialog&)> passo) {
    QTimer::singleShot(200, [png, passo] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_TRUE(d->grab().save(QString::fromUtf8(QV_SCREENSHOT_DIR "/") + png));
      passo(*d);
    });
  }
  static void Esc(QDialog& d) {
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
  }
};

TEST_F(DialogosPequenosGui, JurosSimplesSobreVezesMaisUm) {
  struct Caso { double valor, juros; int vezes; double final; };
  for (const Caso& c : {Caso{100, 2, 3, 108}, Caso{100, 2, 0, 102}, Caso{100, 2, -1, 100},
                        Caso{250, 1.5, 5, 272.5}}) {
    SCOPED_TRACE(c.vezes);
    erp::TForm_JurosSobreJuros f;
    f.valor = c.valor;
    f.juros = c.juros;
    f.vezes = c.vezes;
    f.Calcula();
    EXPECT_DOUBLE_EQ(f.valorfinal, c.final);
    f.Limpa();
    EXPECT_EQ(f.valorfinal, 0);
    EXPECT_EQ(f.valor, c.valor);
  }
  NaJanela("form_juros_sobre_juros.png", [](QDialog& d) {
    d.findChild<QDoubleSpinBox*>("juros")->setValue(2);
    d.findChild<QSpinBox*>("vezes")->setValue(3);
    d.findChild<QPushButton*>("BtnCalcular")->click();
    EXPECT_DOUBLE_EQ(d.findChild<QDoubleSpinBox*>("valorfinal")->value(), 108);
    d.findChild<QPushButton*>("BtnFechar")->click();
  });
  EXPECT_DOUBLE_EQ(common::CalculaJurosSobreJuros(100), 108);
}

TEST_F(DialogosPequenosGui, MensagemPadraoDevolveOCodigoOuZero) {
  Sql("insert into mensagenspadrao (codigo, tipo, descricao, mensagem) values "
      "(4, 'NOTA', 'Zona Franca', 'x'), (9, 'NOTA', 'Devolução', 'y'), (2, 'PEDIDO', 'Outra', 'z')");
  NaJanela("form_lista_mensagem_padrao.png", [](QDialog& d) {
    auto* g = d.findChild<QTableWidget*>("cxGrid1");
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 1)->text().toStdString(), "Devolução");  // by description
    emit g->cellDoubleClicked(1, 0);
  });
  EXPECT_EQ(common::EscolheMensagemPadrao("NOTA"), 4);
  NaJanela("form_lista_mensagem_padrao.png", [](QDialog& d) { d.findChild<QPushButton*>("BtnFechar")->click(); });
  EXPECT_EQ(common::EscolheMensagemPadrao("NOTA"), 0);
  NaJanela("form_lista_mensagem_padrao.png", [](QDialog& d) { Esc(d); });
  EXPECT_EQ(common::EscolheMensagemPadrao("NOTA"), 0);
}

TEST_F(DialogosPequenosGui, CodigoDeAjusteVoltaMesmoComEsc) {
  Sql("insert into codigo_ajuste (codigo, descricao) values ('SP000207', 'Crédito presumido'), "
      "('SP010301', 'Estorno de débito')");
  ui::TTela* t = telas_.Cria("TForm_ListaCodigoAjuste");
  t->Tag = 2;
  NaJanela("form_lista_codigo_ajuste.png", [](QDialog& d) {
    d.findChild<QTableWidget*>("cxGrid1")->setCurrentCell(1, 0);
    Esc(d);
  });
  t->ShowModal();
  EXPECT_EQ(t->Campo("cod"), "SP010301");
  Sql("delete from codigo_ajuste");
  NaJanela("form_lista_codigo_ajuste.png", [](QDialog& d) { Esc(d); });
  t->ShowModal();
  EXPECT_EQ(t->Campo("cod"), "");
}

TEST_F(DialogosPequenosGui, TipoDaNotaEscCancela) {
  auto* t = dynamic_cast<erp::TForm_Mudatiponota*>(telas_.Cria("TForm_Mudatiponota"));
  ASSERT_NE(t, nullptr);
  NaJanela("form_muda_tipo_nota.png", [](QDialog& d) { Esc(d); });
  t->ShowModal();
  EXPECT_TRUE(t->_cancelou);
  NaJanela("form_muda_tipo_nota.png", [](QDialog& d) { d.findChild<QPushButton*>("BtnOk")->click(); });
  t->ShowModal();
  EXPECT_FALSE(t->_cancelou);
  EXPECT_EQ(t->rdTipoPedido, 1);
  EXPECT_EQ(erp::TForm_Mudatiponota::Tipos()[1], "NFe  (55)");
}

}  // namespace
