// The rights and restrictions windows opened from the ERP's menu on the real database: a
// right granted from the selected screen and verb and refused under a filter; an option of
// the copied menu restricted and saved only with the right to change restrictions; each
// window grabbed to a PNG.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "erp/menu_principal.h"
#include "erp/tests/telas_erp_db_fixture.h"
#include "platform/ui/menu.h"
#include "platform/ui/qt/menu_qt.h"

namespace {

class DireitosGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._usuario = 9;
    Cad()._perfil = 1;
    Cad()._supervisor = "S";
    erp::MontaMenuPrincipal(menu_, telas_);
    ui::qt::PreencheMenu(qmenu_, menu_);
  }
  // Runs `passos` on the modal window that the menu option `opcao` opens.
  void PeloMenu(const char* opcao, const std::function<void(QDialog&)>& passos) {
    auto* a = qmenu_.findChild<QAction*>(opcao);
    ASSERT_NE(a, nullptr) << opcao;
    bool visto = false;
    QTimer::singleShot(200, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      passos(*d);
      visto = true;
    });
    a->trigger();
    EXPECT_TRUE(visto);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the window closed itself
  }
  std::string Ultima() const { return ui_.Shown().empty() ? "" : ui_.Shown().back().Text; }
  ui::TMenuItem menu_;
  QMenu qmenu_;
};

TEST_F(DireitosGui, JanelaDeDireitosConcedeOSelecionadoERecusaComFiltro) {
  Sql("insert into tabeladireito (descricao) values ('USUARIO'), ('NOTA')");
  Sql("insert into descricaodireito (descricao) values ('PODE INCLUIR'), ('PODE ALTERAR')");
  PeloMenu("Form_direito1", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Form_direito");
    auto* telas = d.findChild<QTableWidget*>("DBGrid2");
    auto* verbos = d.findChild<QTableWidget*>("DBGrid4");
    auto* concedidos = d.findChild<QTableWidget*>("DBGrid3");
    ASSERT_EQ(telas->rowCount(), 2);
    ASSERT_EQ(verbos->rowCount(), 2);
    EXPECT_EQ(telas->item(0, 0)->text().toStdString(), "NOTA");
    EXPECT_EQ(verbos->item(1, 0)->text().toStdString(), "PODE INCLUIR");
    telas->selectRow(1);   // USUARIO
    verbos->selectRow(1);  // PODE INCLUIR
    d.findChild<QPushButton*>("Button3")->click();
    ASSERT_EQ(concedidos->rowCount(), 1);
    EXPECT_EQ(concedidos->item(0, 0)->text().toStdString(), "PODE INCLUIR USUARIO");
    d.findChild<QLineEdit*>("Edit3")->setText("NOTA");
    verbos->selectRow(0);
    d.findChild<QPushButton*>("Button3")->click();
    EXPECT_EQ(Ultima(), "Atenção! Não pode existir filtro para poder efetuar a operação!");
    EXPECT_EQ(concedidos->rowCount(), 1);
    EXPECT_TRUE(d.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_direito.png")));
    d.findChild<QPushButton*>("Button1")->click();  // Ok
  });
  EXPECT_EQ(Valor("select group_concat(form) from direito"), "PODE INCLUIR USUARIO");
  EXPECT_EQ(Valor("select group_concat(concat_ws('|', acao, obs) order by codigo) from log"),
            "I DIREITO|Incluiu direito para PODE INCLUIR USUARIO,"
            "A DIREITO|Alterou  direitos para o perfil 0");
}

TEST_F(DireitosGui, JanelaDeRestricoesMarcaNoMenuCopiadoESalvaSoComDireito) {
  Cad()._supervisor = "N";
  PeloMenu("Form_Restricoes1", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Restrições de acesso ao sistema");
    auto* usuarios = d.findChild<QAction*>("Form_Usuario1");  // the copy of the ERP's option
    ASSERT_NE(usuarios, nullptr);
    EXPECT_FALSE(usuarios->isChecked());
    usuarios->trigger();
    EXPECT_TRUE(usuarios->isChecked());
    auto* lista = d.findChild<QTableWidget*>("DBGrid1");
    int vermelhas = 0;
    for (int r = 0; r < lista->rowCount(); ++r)
      if (lista->item(r, 0)->foreground().color() == Qt::red) {
        ++vermelhas;
        EXPECT_EQ(lista->item(r, 0)->text().toStdString(), "Usuários");
      }
    EXPECT_EQ(vermelhas, 1);
    d.findChild<QPushButton*>("SpeedButton3")->click();  // Salvar, without the right
    EXPECT_EQ(Ultima(), "Você não tem permissão para efetuar essa operação: PODE ALTERAR RESTRICOES");
    EXPECT_EQ(Valor("select count(*) from restricoes"), "0");
    Sql("insert into direito (usuario, form) values (9, 'PODE ALTERAR RESTRICOES')");
    d.findChild<QPushButton*>("SpeedButton3")->click();
    EXPECT_EQ(Valor("select group_concat(concat_ws('|', perfil, usuario, nome)) from restricoes"),
              "0|0|FORM_USUARIO");
    EXPECT_TRUE(d.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_restricoes.png")));
    d.findChild<QPushButton*>("SpeedButton4")->click();
  });
  EXPECT_EQ(erp::MenuPrincipalEmUso(), nullptr);  // lent only while the option ran
}

}  // namespace
