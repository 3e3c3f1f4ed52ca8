// TImportadorXmlView: the Qt dialog "Importador de XML de notas" of a TForm_importaxml: a
// page control of six steps ("Passo 1" to "Passo 6") where only the wizard's current step is
// reachable, each with its grids and buttons bound to the form's operations, Escape and F5
// handled as the form asks. The form must outlive the view. Needs a QApplication; main
// thread only.
#pragma once

#include <memory>

class QDialog;

namespace emission {
class TForm_importaxml;
}

namespace monitor {

class TImportadorXmlView {
public:
  explicit TImportadorXmlView(emission::TForm_importaxml& form);
  ~TImportadorXmlView();
  TImportadorXmlView(const TImportadorXmlView&) = delete;
  TImportadorXmlView& operator=(const TImportadorXmlView&) = delete;

  // The file dialog set on the form, the dialog shown modally with FormShow run at once,
  // until the form closes.
  void Executa();
  // Every page rebuilt from the form.
  void Atualiza();
  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace monitor
