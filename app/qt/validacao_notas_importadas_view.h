// TValidacaoNotasImportadasView: the Qt dialog "Validação de notas de entrada importadas" of a
// TForm_validacaonotasimportadas: the filters on top, the notes list (its editable entry-date
// and nature cells on light blue, the others light yellow or light green by situation) with
// its menu of validation commands, the items of the current note and the product search
// below. Every change goes through the form, which writes it at once. The form must outlive
// the view. Needs a QApplication; main thread only.
#pragma once

#include <memory>

class QDialog;

namespace emission {
class TForm_validacaonotasimportadas;
}

namespace monitor {

class TValidacaoNotasImportadasView {
public:
  explicit TValidacaoNotasImportadasView(emission::TForm_validacaonotasimportadas& form);
  ~TValidacaoNotasImportadasView();
  TValidacaoNotasImportadasView(const TValidacaoNotasImportadasView&) = delete;
  TValidacaoNotasImportadasView& operator=(const TValidacaoNotasImportadasView&) = delete;

  // FormShow, then the dialog modally until "Fechar".
  void Executa();
  // The lists rebuilt from the form.
  void Atualiza();
  QDialog& Janela();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace monitor
