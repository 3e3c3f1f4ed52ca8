// The service-note dialog's window on the Qt platform of the run (offscreen, or Xvfb's): the
// form's fields shown on both pages, a refused action's message box closed by the test, the
// configuration page opened for a technical user, and "Fechar" ending the window through
// the form. Grabbed to screenshots/nota_servico.png in the build folder.
#include "app/qt/enviar_nota_servico_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "platform/ui/qt/qt_user_interface.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/user_interface.h"
#include "tests/support/test_support.h"

namespace {

class NotaServicoGui : public ::testing::Test {
protected:
  void SetUp() override { ui::SetUi(&qtUi_); }
  void TearDown() override { ui::SetUi(nullptr); }

  ui::qt::TQtUserInterface qtUi_;
  common::TCad cad_;
  common::TCADNFE cadnfe_;
  qvtest::TTempDir dir_;
};

TEST_F(NotaServicoGui, PagesActionsAndClose) {
  emission::TForm_EnviarNotaServico f(dir_.Path());
  f.Label40 = "Nota Fiscal enviada com sucesso!";
  f.lerronota = "Numero: 456";
  f.MemoResp = "<CompNfse/>";
  f.edtNumSerie = "0A1B2C";
  f.numero = "12";
  f.cbAmbiente = "Producao";
  f.ConsultarHabilitado = false;
  cad_._usuario_tecnico = "S";
  bool fechou = false;
  f.OnClose = [&] { fechou = true; };

  monitor::TEnviarNotaServicoView view(f);
  QDialog& j = view.Janela();
  std::string aviso;
  QTimer::singleShot(300, &j, [&] {
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(j.findChild<QLabel*>("Label40")->text().toStdString(), f.Label40);
    EXPECT_EQ(j.findChild<QPlainTextEdit*>("lerronota")->toPlainText().toStdString(), "Numero: 456");
    EXPECT_FALSE(j.findChild<QAbstractButton*>("btnConsultar")->isEnabled());
    EXPECT_EQ(j.findChild<QLineEdit*>("edtNumSerie")->text().toStdString(), "0A1B2C");
    // A refused action shows its message; the test answers the box.
    QTimer::singleShot(200, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        aviso = box->text().toStdString();
        box->accept();
      }
    });
    // Without a database the print fails at its first query.
    j.findChild<QAbstractButton*>("btnImprimir")->click();
    auto* paginas = j.findChild<QTabWidget*>("Pagevisual");
    paginas->setCurrentIndex(emission::TForm_EnviarNotaServico::pgConfiguracoes);
    EXPECT_EQ(paginas->currentIndex(), emission::TForm_EnviarNotaServico::pgConfiguracoes);
    EXPECT_TRUE(j.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/nota_servico.png")));
    j.findChild<QAbstractButton*>("Button1")->click();
  });
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, [&j] { j.done(QDialog::Rejected); });
  guarda.start(15000);
  view.Executa();
  EXPECT_TRUE(guarda.isActive()) << "the window did not end through the form";
  EXPECT_TRUE(fechou);
  EXPECT_NE(aviso.find("Erro na execução do SQL"), std::string::npos) << aviso;
}

}  // namespace
