#include "platform/ui/qt/tela_qt.h"

#include <QWidget>

namespace ui::qt {

void TTelaQt::Posiciona() {
  if (Left != 0 || Top != 0) Janela().move(Left, Top);
}

void TTelaQt::Show() {
  QWidget& j = Janela();
  if (!Caption.empty() && j.windowTitle().isEmpty()) j.setWindowTitle(QString::fromStdString(Caption));
  Posiciona();
  j.show();
  j.raise();
  j.activateWindow();
  SetVisible(true);
  if (OnShow) OnShow(*this);
}

void TTelaQt::Close() {
  Janela().hide();
  SetVisible(false);
}

}  // namespace ui::qt
