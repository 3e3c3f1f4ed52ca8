// TTelaQt: a screen opened by name (ui::TTela) whose window is a Qt widget. Show places the
// window at the screen's Left/Top (when either is set), shows it without waiting and brings
// it to the front; Close hides it. Subclasses give the window and run ShowModal their way.
// Needs a QApplication; main thread only.
#pragma once

#include "platform/ui/telas.h"

class QWidget;

namespace ui::qt {

class TTelaQt : public ui::TTela {
public:
  void Show() override;
  void Close() override;

protected:
  // The screen's window, made on first use and owned by the subclass.
  virtual QWidget& Janela() = 0;
  // Moves the window to Left/Top when either is not 0.
  void Posiciona();
};

}  // namespace ui::qt
