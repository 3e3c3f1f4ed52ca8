// TForm_NavegadorChrome: the ERP's window with an embedded browser on one address chosen by
// the caller (`titulo`, the address in AddressEdt, the address panel optional). The browser
// is created on show and retried every 300 ms while it cannot start; once it exists the
// caption becomes `titulo` ("Navegador" when empty) and the address is loaded. Closing is
// ordered: the first close request hides the window and closes the browser, and the window
// closes when the browser's objects are gone or, at the latest, 6000 ms later. The
// toolkit-free model; the desktop view (platform/ui/web) is registered with it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/telas.h"

namespace erp {

class TForm_NavegadorChrome : public ui::TTela {
public:
  TForm_NavegadorChrome();

  std::string titulo;
  std::string AddressEdt = "https://www.google.com/";
  bool AddressPnlEnabled = false, AddressPnlVisible = true;
  bool Timer1Enabled = false, TimerFechamentoForcadoEnabled = false;
  bool FCanClose = false, FClosing = false;

  // The browser, given by the view. CriaNavegador: false when the creation cannot start.
  std::function<bool()> CriaNavegador;
  std::function<void(const std::string&)> Carrega;
  std::function<void()> FechaNavegador;  // the browser then reports ChromiumWindow1BeforeClose
  std::function<void()> Esconde, PostaFechamento;
  std::function<void()> OnTimers;
  std::function<void(bool ok)> OnCarregou;  // a page load ended  // the view follows Timer1Enabled and TimerFechamentoForcadoEnabled

  void FormShow();
  void Timer1Timer();
  void ChromiumWindow1AfterCreated();
  void GoBtnClick();
  // Whether the window may close now; the first call starts the close sequence.
  bool FormCloseQuery();
  void ChromiumWindow1BeforeClose();
  void CEFSentinel1Close();
  void TimerFechamentoForcadoTimer() { CEFSentinel1Close(); }

  std::function<int(TForm_NavegadorChrome&)> OnExibe;
  int ShowModal() override;
  static std::unique_ptr<ui::TTela> NovaComVista();

private:
  void Timers();
};

}  // namespace erp
