// TImportadorNotasView: the Qt dialog "Importador de Notas" of a TForm_importadornotas: the
// period and the situation on top with "Consultar", the grid of the listing (each row's text
// in the colour of its state, grey once imported) with its context menu of commands, and the
// colour legend below. A double-click picks the row; Esc closes. Every command runs through
// the form, and the grid is rebuilt after it. Needs a QApplication; the form must outlive the
// view. Main thread only.
#pragma once

#include <memory>

class QDialog;

namespace emission {
class TForm_importadornotas;
}

namespace monitor {

class TImportadorNotasView {
public:
  explicit TImportadorNotasView(emission::TForm_importadornotas& form);
  ~TImportadorNotasView();
  TImportadorNotasView(const TImportadorNotasView&) = delete;
  TImportadorNotasView& operator=(const TImportadorNotasView&) = delete;

  // FormShow, the dialog modally until it is closed or a row is picked, then FormClose.
  void Executa();
  // The grid rebuilt from the form's listing.
  void Atualiza();
  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace monitor
