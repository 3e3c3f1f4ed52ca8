#include "erp/base/form_navegador.h"

namespace erp {

TForm_NavegadorChrome::TForm_NavegadorChrome() {
  Caption = "Initializing browser. Please wait...";
  Name = "Form_NavegadorChrome";
}

void TForm_NavegadorChrome::Timers() {
  if (OnTimers) OnTimers();
}

void TForm_NavegadorChrome::FormShow() {
  if (!CriaNavegador || !CriaNavegador()) {
    Timer1Enabled = true;
    Timers();
  }
}

void TForm_NavegadorChrome::Timer1Timer() {
  Timer1Enabled = false;
  Timer1Enabled = !CriaNavegador || !CriaNavegador();
  Timers();
}

void TForm_NavegadorChrome::ChromiumWindow1AfterCreated() {
  Caption = titulo.empty() ? "Navegador" : titulo;
  AddressPnlEnabled = true;
  GoBtnClick();
}

void TForm_NavegadorChrome::GoBtnClick() {
  if (Carrega) Carrega(AddressEdt);
}

bool TForm_NavegadorChrome::FormCloseQuery() {
  if (!FClosing) {
    FClosing = true;
    if (Esconde) Esconde();
    TimerFechamentoForcadoEnabled = true;
    Timers();
    if (FechaNavegador) FechaNavegador();
    else CEFSentinel1Close();
  }
  return FCanClose;
}

void TForm_NavegadorChrome::ChromiumWindow1BeforeClose() { CEFSentinel1Close(); }

void TForm_NavegadorChrome::CEFSentinel1Close() {
  if (FCanClose) return;
  TimerFechamentoForcadoEnabled = false;
  Timers();
  FCanClose = true;
  if (PostaFechamento) PostaFechamento();
}

int TForm_NavegadorChrome::ShowModal() {
  if (OnExibe) return OnExibe(*this);
  return OnShowModal ? OnShowModal(*this) : 0;
}

}  // namespace erp
