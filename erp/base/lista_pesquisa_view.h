// TListaPesquisaView: the Qt dialog of a TListaPesquisa: the code, the text and "Localizar
// <Enter>" (Enter in the text searches), the grid over query1 with its colours, title
// clicks, double click and Enter, the hint and the model's buttons. Esc goes to the model's
// FormKeyPress. Needs a QApplication; the form must outlive the view. Main thread only.
#pragma once

#include <memory>

class QDialog;

namespace erp {

class TListaPesquisa;

class TListaPesquisaView {
public:
  explicit TListaPesquisaView(TListaPesquisa& form);
  ~TListaPesquisaView();
  TListaPesquisaView(const TListaPesquisaView&) = delete;
  TListaPesquisaView& operator=(const TListaPesquisaView&) = delete;

  // Runs the dialog until the form closes; the form's tag is its answer.
  int Executa();
  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Makes `form` show itself through a TListaPesquisaView when shown modally.
void UsaViewQt(TListaPesquisa& form);

}  // namespace erp
