// The monitor's screens opened by name on the Qt platform of the run: the send dialog and
// the service-note dialog found by their names in any case, shown as windows and grabbed
// to screenshots/tela_enviardfe.png and tela_notaservico.png in the build folder.
#include "app/qt/telas_monitor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "common/telas.h"
#include "platform/ui/qt/qt_user_interface.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/telas.h"
#include "platform/ui/user_interface.h"

namespace {

class TelasMonitorGui : public ::testing::Test {
protected:
  void SetUp() override {
    ui::SetUi(&qtUi_);
    ui::SetTelas(&telas_);
    monitor::RegistraTelasMonitor(telas_);
    cad_._supervisor = "S";  // no restriction look-up: no database here
  }
  void TearDown() override {
    telas_.LiberaTodas();
    ui::SetTelas(nullptr);
    ui::SetUi(nullptr);
  }
  // The visible top-level window titled `titulo`, or null.
  static QWidget* Janela(const QString& titulo) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == titulo) return w;
    return nullptr;
  }

  ui::qt::TQtUserInterface qtUi_;
  common::TCad cad_;
  common::TCADNFE cadnfe_;
  ui::TRegistroTelas telas_;
};

TEST_F(TelasMonitorGui, DialogosDeEnvioAbremPeloNome) {
  for (const char* c : {"TForm_EnviarDFe", "TForm_EnviarNotaEletronica", "TForm_EnviarNotaServico",
                        "TForm_importadornotas", "TForm_AssistenteVirtual", "TForm_importaxml",
                        "TForm_validacaonotasimportadas"})
    EXPECT_TRUE(telas_.Registrada(c)) << c;

  // As MDI children they show at once, without a modal run.
  ASSERT_TRUE(common::ChamaTela("form_enviardfe", nullptr, true));
  ui::TTela* dfe = telas_.Aberta("FORM_ENVIARDFE");
  ASSERT_NE(dfe, nullptr);
  EXPECT_EQ(dfe->ClassName(), "TForm_EnviarDFe");
  QWidget* j = nullptr;
  ASSERT_TRUE(qvtest::SpinUntil([&] { return (j = Janela(QString::fromUtf8("Envio de Documento Eletrônico"))); }, 2000));
  EXPECT_TRUE(j->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/tela_enviardfe.png")));

  ASSERT_TRUE(common::ChamaTela("Form_EnviarNotaServico", nullptr, true));
  ui::TTela* servico = telas_.Aberta("form_enviarnotaservico");
  ASSERT_NE(servico, nullptr);
  EXPECT_EQ(servico->ClassName(), "TForm_EnviarNotaServico");
  EXPECT_TRUE(servico->Visible());
  // A second call shows the open one again.
  ASSERT_TRUE(common::ChamaTela("form_EnviarNotaServico", nullptr, true));
  EXPECT_EQ(telas_.Abertas().size(), 2u);
}

TEST_F(TelasMonitorGui, AssistenteAbrePeloNomeSemEsperar) {
  // Not an MDI child, so ChamaTela runs it "modally": the floating button must still return
  // at once and stay up beside the other windows.
  ASSERT_TRUE(common::ChamaTela("form_assistentevirtual", nullptr, false));
  ui::TTela* a = telas_.Aberta("FORM_ASSISTENTEVIRTUAL");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ClassName(), "TForm_AssistenteVirtual");
  auto botoes = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->size() == QSize(58, 58)) ++n;
    return n;
  };
  ASSERT_TRUE(qvtest::SpinUntil([&] { return botoes() == 1; }, 2000));
  ASSERT_TRUE(common::ChamaTela("Form_AssistenteVirtual", nullptr, false));
  EXPECT_EQ(botoes(), 1);
  EXPECT_EQ(telas_.Abertas().size(), 1u);
}

}  // namespace
