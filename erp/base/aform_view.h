// TAformView: the Qt dialog of a TAform: the search page (code, text, "Localizar <Enter>",
// the grid over query1 with its colours, title clicks, double click and Enter, the buttons
// Novo, Alterar, Excluír and Fechar) and the record page (one edit per control of the
// descendant, showing the field of query1 of its name or else the control's own text, a
// control named "edSenha..." masked; "Usuário:" and the date, Ok and Cancelar), the
// pages switched by the model only, and the pop-up menu's shortcuts. Esc goes to the model's
// FormKeyPress. Needs a QApplication; the form must outlive the view. Main thread only.
#pragma once

#include <memory>

class QDialog;

namespace erp {

class TAform;

class TAformView {
public:
  explicit TAformView(TAform& form);
  ~TAformView();
  TAformView(const TAformView&) = delete;
  TAformView& operator=(const TAformView&) = delete;

  // Runs the dialog until the form closes; the form's tag is its answer.
  int Executa();
  // Shows the model's state again.
  void Atualiza();
  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Makes `form` show itself through a TAformView when shown modally.
void UsaViewQt(TAform& form);

}  // namespace erp
