// TForm_Infcpf ("Informar CPF / Observação"): the consumer's CPF or CNPJ and a free
// observation asked before a consumer document is built. The number is checked by its
// size and check digits and shown formatted; an empty number (consumer not identified) is
// accepted. The caller reads `cpfcnpj` and `edtobservacao` after the modal showing. The
// toolkit-free model; the desktop view is registered with it. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/telas.h"

namespace erp {

class TForm_Infcpf : public ui::TTela {
public:
  TForm_Infcpf();

  std::string cpfcnpj;        // as typed; formatted once accepted
  std::string edtobservacao;  // as typed
  bool pode_cancelar = false;  // Esc empties the observation and closes
  bool observacaoHabilitada = true;  // Enter in the number field confirms only when false

  // Leaving the number field (only when it is not blank): false when refused.
  bool cpfcnpjExit();
  // "Confirmar [Enter]": true when the dialog closes; a refusal shows its message and
  // asks the view to focus and select the number (OnFocaNumero).
  bool Button1Click();
  // Enter in the number field: true when it confirmed and the dialog closes.
  bool cpfcnpjKeyPressEnter();
  // Esc: true when the dialog closes.
  bool FormKeyPressEsc();

  std::function<void()> OnFocaNumero;
  // The desktop view; without one the number is asked through ui::Ui().InputQuery until
  // accepted (a cancelled box empties it: consumer not identified).
  std::function<int(TForm_Infcpf&)> OnExibe;
  int ShowModal() override;

  // The screen on its desktop view.
  static std::unique_ptr<ui::TTela> NovaComVista();

private:
  // The clean number's check; false (message shown, focus asked) when refused.
  bool Verifica(const std::string& limpo, bool confirmando);
  void Recusa(const std::string& mensagem);
};

}  // namespace erp
