// TFormEmailView: the Qt dialog "Enviar e-mail" of a common::TForm_email: the recipients
// (EdtPara), the subject (EdtAssunto), the composed page in a fixed-pitch rich-text editor
// (mensagem, each character in its style) that the user may change before sending, the
// attachments (Anexos) and the buttons "Enviar" and "Fechar". "Enviar" puts the typed values
// back into the form and sends through it; the dialog closes when the form does. Needs a
// QApplication; the form must outlive the view. Main thread only.
#pragma once

#include <memory>

class QDialog;

namespace common {
class TForm_email;
}

namespace erp {

class TFormEmailView {
public:
  explicit TFormEmailView(common::TForm_email& form);
  ~TFormEmailView();
  TFormEmailView(const TFormEmailView&) = delete;
  TFormEmailView& operator=(const TFormEmailView&) = delete;

  // Shows the form's fields and runs the dialog modally; ui::mrOk when the message went.
  int Executa();
  // The typed values put back into the form (the page's text as plain lines when changed).
  void Coleta();
  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace erp
