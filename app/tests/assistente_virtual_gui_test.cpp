// The assistant button's window on the offscreen Qt platform: its frameless 58 × 58 always-on-
// top window in the work area's corner, the painted icon (grabbed to assistente_virtual.png),
// the application-wide Ctrl+Shift+A, the click that opens the page and the drag that does not.
#include "app/qt/assistente_virtual_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/dados.h"
#include "emission/assistente_virtual.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/user_interface.h"
#include "tests/support/test_support.h"

namespace {

using emission::TForm_AssistenteVirtual;

class AssistenteVirtualGui : public ::testing::Test {
protected:
  void SetUp() override {
    ui::SetUi(&ui_);
    setenv("QUORVANTIX_SERVICOS_ASSISTENTE", "https://erp.exemplo.com.br", 1);
    cad_ = std::make_unique<common::TCad>();
    cad_->_usuario = 7;
    cad_->_empresalogada = 3;
  }
  void TearDown() override {
    cad_.reset();
    unsetenv("QUORVANTIX_SERVICOS_ASSISTENTE");
    ui::SetUi(nullptr);
  }
  void Mouse(QWidget& w, QEvent::Type tipo, QPoint local, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, QPointF(local), QPointF(w.mapToGlobal(local)),
                  tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botoes, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  }

  ui::TScriptedUi ui_;
  std::unique_ptr<common::TCad> cad_;
  qvtest::TTempDir dir_;
};

TEST_F(AssistenteVirtualGui, BotaoFlutuante) {
  QWidget* janela = monitor::CriaTelaAssistenteVirtual();
  ASSERT_NE(janela, nullptr);
  ASSERT_NE(emission::Form_AssistenteVirtual, nullptr);
  EXPECT_EQ(janela->objectName(), QString(TForm_AssistenteVirtual::kNomeTela));
  EXPECT_EQ(janela->size(), QSize(58, 58));
  EXPECT_TRUE(janela->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(janela->windowFlags() & Qt::WindowStaysOnTopHint);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(janela->pos(), QPoint(area.right() + 1 - 58 - 20, area.bottom() + 1 - 58 - 20));

  // The icon: the panel's colour around white strokes (the antenna at x 29).
  const QImage imagem = janela->grab().toImage();
  // Beside the other screenshots of the build when that folder exists.
  const QDir capturas(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
  const QString arquivo = capturas.exists() ? capturas.filePath(QStringLiteral("assistente_virtual.png"))
                                            : QString::fromStdString(dir_.File("assistente_virtual.png"));
  EXPECT_TRUE(imagem.save(arquivo));
  EXPECT_EQ(imagem.pixelColor(2, 2), QColor(0xFE, 0x8C, 0xF5));
  EXPECT_EQ(imagem.pixelColor(29, 19), QColor(Qt::white));

  // Ctrl+Shift+A for the whole application.
  auto* atalho = janela->findChild<QShortcut*>("atalhoAssistente");
  ASSERT_NE(atalho, nullptr);
  EXPECT_EQ(atalho->key(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
  EXPECT_EQ(atalho->context(), Qt::ApplicationShortcut);
  emit atalho->activated();
  ASSERT_EQ(ui_.OpenedDocuments().size(), 1u);
  EXPECT_EQ(ui_.OpenedDocuments()[0],
            "https://erp.exemplo.com.br/assistente?tela=desconhecida&usuario=7&empresa=3&cnpj=");

  // A click opens the page; a drag moves the window and opens nothing.
  Mouse(*janela, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
  Mouse(*janela, QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton);
  EXPECT_EQ(ui_.OpenedDocuments().size(), 2u);
  const QPoint antes = janela->pos();
  Mouse(*janela, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
  Mouse(*janela, QEvent::MouseMove, {10, 5}, Qt::LeftButton);
  Mouse(*janela, QEvent::MouseButtonRelease, {10, 5}, Qt::NoButton);
  EXPECT_EQ(janela->pos(), antes + QPoint(-10, -15));
  EXPECT_EQ(ui_.OpenedDocuments().size(), 2u);

  janela->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(emission::Form_AssistenteVirtual, nullptr);
}

}  // namespace
