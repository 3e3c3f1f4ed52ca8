// TForm_EditorRelatorio: the editor of a stored report template. The system's templates are
// text (the report engine's own XML), so the designer is a modal text editor: the file of the
// field "arquivo" opens in it, "Salvar" writes the text back to the file and closes,
// "Fechar" closes and leaves the file as it was. Needs a QApplication; main thread only.
#pragma once

#include <memory>

#include "platform/ui/qt/tela_qt.h"

class QDialog;

namespace erp {

class TForm_EditorRelatorio : public ui::qt::TTelaQt {
public:
  TForm_EditorRelatorio();
  ~TForm_EditorRelatorio() override;

  // Loads the file, runs the editor; ui::mrOk when saved. A file that cannot be read or
  // written raises rtl::EInOutError (EFOpenError / EFCreateError).
  int ShowModal() override;
  QDialog& Dialogo();

protected:
  QWidget& Janela() override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace erp
