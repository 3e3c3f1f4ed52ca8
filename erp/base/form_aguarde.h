// TForm_aguarde: the wait window as a screen opened by name. Show puts up the window
// (platform/ui/qt/janela_aguarde.h) with the message of Mensagem; Close destroys it, its
// painter thread stopped first. Needs a QApplication. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/telas.h"

namespace ui::qt {
class TJanelaAguarde;
}

namespace erp {

class TForm_aguarde : public ui::TTela {
public:
  TForm_aguarde();
  ~TForm_aguarde() override;

  // The label's text; blank gives "Aguarde, carregando...". Kept for the next Show.
  void Mensagem(const std::string& texto);
  std::string lbmensagem() const;

  void Show() override;
  void Close() override;
  // The window while shown; nullptr otherwise.
  ui::qt::TJanelaAguarde* Janela() { return janela_.get(); }

private:
  std::string mensagem_;
  std::unique_ptr<ui::qt::TJanelaAguarde> janela_;
};

}  // namespace erp
