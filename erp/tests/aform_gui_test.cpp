// The base cadastre screen in its Qt dialog on the real database (offscreen): the list with
// its colours, a title click, Esc closing the search page with tag 0, a record page that
// refuses the close box; and the ERP's main menu in a Qt menu opening a screen. Grabbed to
// screenshots/aform_consulta.png and aform_cadastro.png in the build folder.
#include "erp/base/aform_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QShortcut>
#include <QTimer>

#include "common/telas.h"
#include "common/tests/cad_db_fixture.h"
#include "erp/base/aform.h"
#include "erp/menu_principal.h"
#include "erp/telas_erp.h"
#include "platform/ui/menu.h"
#include "platform/ui/qt/menu_qt.h"
#include "platform/ui/telas.h"

namespace {

class TTelaPedidoGui : public erp::TAform {
public:
  TTelaPedidoGui() {
    _nomeForm = "PEDIDO";
    Caption = "Pedidos";
    query1.SetSQL("select codigo, status, cliente from pedido");
    Adiciona("cliente", ui::TTipoControle::tcEdit).Text = "Cliente";
    erp::UsaViewQt(*this);
  }
  void Button2Click() override {
    TAform::Button2Click();
    query1.Close();
    std::string texto = sql;
    if (!OrdemConsulta().empty()) texto += " order by " + OrdemConsulta();
    query1.SetSQL(texto);
    query1.Open();
  }
};

class AformGui : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ui::SetTelas(&telas_);
    telas_.Registra<TTelaPedidoGui>("TForm_PedidoTeste");
    Cad()._supervisor = "S";
    Sql("insert into pedido (codigo, status, cliente) values (1, 'A', 30), (2, 'C', 10), "
        "(3, 'F', 20)");
  }
  void TearDown() override {
    telas_.LiberaTodas();
    ui::SetTelas(nullptr);
    TCadDbTest::TearDown();
  }
  static QDialog* Modal() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }
  ui::TRegistroTelas telas_;
};

TEST_F(AformGui, ListaColoridaOrdenaPeloTituloEEscFechaComTag0) {
  bool visto = false;
  QTimer::singleShot(200, [&] {
    QDialog* d = Modal();
    ASSERT_NE(d, nullptr);
    auto* grade = d->findChild<QTableWidget*>("DBGrid1");
    ASSERT_NE(grade, nullptr);
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(1, 1)->foreground().color(), QColor(255, 0, 0));    // "C"
    EXPECT_EQ(grade->item(2, 1)->foreground().color(), QColor(128, 128, 128));  // "F"
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/aform_consulta.png")));
    emit grade->horizontalHeader()->sectionClicked(2);  // cliente ascending
    EXPECT_EQ(grade->item(0, 0)->text().toStdString(), "2");
    for (QShortcut* atalho : d->findChildren<QShortcut*>())
      if (atalho->key() == QKeySequence(Qt::Key_Escape)) emit atalho->activated();
    visto = true;
  });
  const int codigo = common::ChamaTelaModal("Form_PedidoTeste", 1);
  EXPECT_TRUE(visto);
  EXPECT_EQ(codigo, 0);
  EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(AformGui, PaginaDeCadastroNaoFechaPeloBotaoDeFechar) {
  bool visto = false;
  QTimer::singleShot(200, [&] {
    QDialog* d = Modal();
    ASSERT_NE(d, nullptr);
    d->findChild<QPushButton*>("bnovo")->click();
    auto* paginas = d->findChild<QStackedWidget*>();
    EXPECT_EQ(paginas->currentIndex(), 1);
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/aform_cadastro.png")));
    d->reject();  // the close box
    EXPECT_EQ(Modal(), d);
    d->findChild<QPushButton*>("Button6")->click();  // Cancelar
    EXPECT_EQ(paginas->currentIndex(), 0);
    d->findChild<QPushButton*>("bfechar")->click();
    visto = true;
  });
  common::ChamaTelaModal("Form_PedidoTeste", 1);
  EXPECT_TRUE(visto);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text,
            "Você precisa salvar ou cancelar a operação para poder fechar a tela.");
}

TEST_F(AformGui, MenuPrincipalNoQtAbreATela) {
  ui::TMenuItem menu;
  erp::MontaMenuPrincipal(menu, telas_);
  QMenu qmenu;
  ui::qt::PreencheMenu(qmenu, menu);
  auto* opcao = qmenu.findChild<QAction*>("Form_PedidoTeste1");
  ASSERT_NE(opcao, nullptr);
  bool visto = false;
  QTimer::singleShot(200, [&] {
    QDialog* d = Modal();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Pedidos");
    d->findChild<QPushButton*>("bfechar")->click();
    visto = true;
  });
  opcao->trigger();
  EXPECT_TRUE(visto);
}

// Each base screen of the registry in its dialog, grabbed to screenshots/<screen>.png.
TEST_F(AformGui, CadaTelaBaseAbrePeloNomeNoSeuDialogo) {
  erp::RegistraTelasErp(telas_);
  for (const char* nome : {"Form_Usuario", "Form_Equipamento", "Form_PlanoConta", "Form_manual",
                           "Form_ListaContabil", "Form_ListaProdutoCompra",
                           "Form_ListaProdutomultempresa", "Form_ListaProdutoLote",
                           "Form_ListaProdutoDravimo"}) {
    SCOPED_TRACE(nome);
    bool visto = false;
    QTimer::singleShot(200, [&] {
      QDialog* d = Modal();
      ASSERT_NE(d, nullptr);
      EXPECT_NE(d->findChild<QTableWidget*>("DBGrid1"), nullptr);
      EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/") + QString::fromUtf8(nome) +
                                 QStringLiteral(".png")));
      auto* fechar = d->findChild<QPushButton*>("bfechar");
      if (!fechar) fechar = d->findChild<QPushButton*>("Button1");  // a lookup list's
      ASSERT_NE(fechar, nullptr);
      fechar->click();
      visto = true;
    });
    EXPECT_EQ(common::ChamaTelaModal(nome, 1), 0);
    EXPECT_TRUE(visto);
  }
}

}  // namespace
