// TTelaQuorvantixView: the Qt window of the monitor, bound to a TForm_TelaQuorvantix. It
// builds the window (tabs "Monitor" and "Configuração", the configuration tab first), the
// tray icon with its menu and the update window while one exists, mirrors the form's models
// and visibility, and runs every click through the form's Evento. The window starts hidden;
// the tray icon shows it, minimising hides it, and its close box does nothing. Needs a
// QApplication; the form must outlive the view. Main thread only.
#pragma once

#include <memory>

class QWidget;

namespace ui::qt {
class TTrayIcon;
}

namespace monitor {

class TForm_TelaQuorvantix;

class TTelaQuorvantixView {
public:
  // No QApplication: rtl::Exception (from the tray icon).
  explicit TTelaQuorvantixView(TForm_TelaQuorvantix& form);
  // Releases the form's observers.
  ~TTelaQuorvantixView();
  TTelaQuorvantixView(const TTelaQuorvantixView&) = delete;
  TTelaQuorvantixView& operator=(const TTelaQuorvantixView&) = delete;

  QWidget& Janela();
  ui::qt::TTrayIcon& Tray();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace monitor
