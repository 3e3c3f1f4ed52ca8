// The monitor window on the offscreen Qt platform: its captions, the models it mirrors, the
// buttons that reach the handlers, the hidden start, the close box and minimising. The
// window is grabbed to a PNG in the build folder (screenshots/monitor.png).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <string>

#include "app/qt/tela_quorvantix_view.h"
#include "app/tela_quorvantix.h"
#include "common/dados.h"
#include "common/rede.h"
#include "platform/ui/qt/tray_icon.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "tests/support/test_support.h"

namespace {

void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

template <class W>
W* ComTexto(QWidget& janela, const QString& texto) {
  for (W* w : janela.findChildren<W*>())
    if (w->text() == texto) return w;
  return nullptr;
}

class TelaQuorvantixGui : public ::testing::Test {
protected:
  void SetUp() override { ui::SetUi(&ui_); }
  void TearDown() override { ui::SetUi(nullptr); }

  ui::TScriptedUi ui_;
  common::TCad cad_;
  monitor::TForm_TelaQuorvantix form_;
};

TEST_F(TelaQuorvantixGui, JanelaComAsLegendasDoMonitor) {
  monitor::TTelaQuorvantixView view(form_);
  QWidget& janela = view.Janela();
  EXPECT_FALSE(janela.isVisible());
  EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Monitor de Documentos Fiscais Eletrônicos"));
  EXPECT_EQ(view.Tray().ToolTip(), "Envio de notas para servidor e contadores");

  auto* abas = janela.findChild<QTabWidget*>();
  ASSERT_NE(abas, nullptr);
  ASSERT_EQ(abas->count(), 2);
  EXPECT_EQ(abas->tabText(0), "Monitor");
  EXPECT_EQ(abas->tabText(1), QString::fromUtf8("Configuração"));
  EXPECT_EQ(abas->currentIndex(), 1);

  for (const char* texto :
       {"Contingência", "Notas contador", "Download XML", "IBPT / NCM", "NFS-e Assincrono",
        "Disparos Whatsapp", "Gera NFSe automático", "Importação automática de notas de entrada",
        "CTE", "GNRE", "CIOT", "Salvar", "Pausar disparos", "Iniciar disparos", "Menu",
        "Limpar logs", "Disparar timer", "Esconder", "Fechar"})
    EXPECT_NE(ComTexto<QAbstractButton>(janela, QString::fromUtf8(texto)), nullptr) << texto;
  // One version everywhere: the window shows the build's before any start-up.
  EXPECT_NE(ComTexto<QLabel>(janela, QString::fromStdString("Versão " + common::VersaoExe())),
            nullptr);
  EXPECT_NE(ComTexto<QLabel>(janela, "00:00:00"), nullptr);
  QCheckBox* naoManifesta =
      ComTexto<QCheckBox>(janela, QString::fromUtf8("Não manifesta SEFAZ automáticamente"));
  ASSERT_NE(naoManifesta, nullptr);
  EXPECT_FALSE(naoManifesta->isEnabled());

  // The models drive the widgets, and the widgets the models.
  form_.ckdisparos.SetCaption("Disparos Whatsapp 15/12/2026 10:00:00");
  EXPECT_NE(ComTexto<QCheckBox>(janela, "Disparos Whatsapp 15/12/2026 10:00:00"), nullptr);
  ComTexto<QCheckBox>(janela, "GNRE")->click();
  EXPECT_TRUE(form_.ckGnre.Checked());
  form_.Log("linha de teste");
  auto* memo = janela.findChild<QPlainTextEdit*>("MemoDados");
  ASSERT_NE(memo, nullptr);
  EXPECT_TRUE(memo->toPlainText().endsWith("] linha de teste"));
  // "Limpar logs" asks first; the unattended answer is no.
  ComTexto<QAbstractButton>(janela, "Limpar logs")->click();
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Atenção");
  EXPECT_EQ(form_.MemoDados.Count(), 1);
  ui_.QueueAnswer(ui::mrYes);
  ComTexto<QAbstractButton>(janela, "Limpar logs")->click();
  EXPECT_EQ(form_.MemoDados.Count(), 0);
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  form_.Timer.SetEnabled(true);
  ComTexto<QAbstractButton>(janela, "Pausar disparos")->click();
  EXPECT_FALSE(form_.Timer.Enabled());
  EXPECT_TRUE(form_._pausa);

  // The tray icon shows the window; its close box leaves it open; minimising hides it.
  form_.TrayIcon1DblClick();
  EXPECT_TRUE(janela.isVisible());
  EXPECT_FALSE(view.Tray().Visible());
  janela.close();
  EXPECT_TRUE(janela.isVisible());

  // Kept in the build folder so that it can be looked at after the run.
  const QPixmap imagem = janela.grab();
  EXPECT_FALSE(imagem.isNull());
  EXPECT_TRUE(imagem.save(QStringLiteral(QV_SCREENSHOT_DIR "/monitor.png")));

  janela.showMinimized();
  Spin(50);
  EXPECT_FALSE(janela.isVisible());
  EXPECT_TRUE(form_.TrayIcon1Visible());
  EXPECT_TRUE(view.Tray().Visible());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const qvtest::TTempDir runtime;
  ::chmod(runtime.Path().c_str(), 0700);
  qputenv("XDG_RUNTIME_DIR", runtime.Path().c_str());
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
