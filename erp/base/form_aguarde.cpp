#include "erp/base/form_aguarde.h"

#include "platform/rtl/strings.h"
#include "platform/ui/qt/janela_aguarde.h"

namespace erp {

TForm_aguarde::TForm_aguarde() {
  Caption = "Aguarde";
  Name = "Form_aguarde";
}

TForm_aguarde::~TForm_aguarde() = default;

void TForm_aguarde::Mensagem(const std::string& texto) {
  mensagem_ = texto;
  if (janela_) janela_->Mensagem(texto);
}

std::string TForm_aguarde::lbmensagem() const {
  return rtl::Trim(mensagem_).empty() ? ui::qt::kMensagemAguardePadrao : mensagem_;
}

void TForm_aguarde::Show() {
  if (!janela_) {
    janela_ = std::make_unique<ui::qt::TJanelaAguarde>();
    janela_->Mensagem(mensagem_);
  }
  janela_->Mostra();
  janela_->Repinta();
  SetVisible(true);
}

void TForm_aguarde::Close() {
  janela_.reset();
  SetVisible(false);
}

}  // namespace erp
