#include "erp/telas_erp.h"

#include "common/form_email.h"
#include "erp/editor_relatorio.h"
#include "erp/form_email_view.h"
#include "platform/ui/telas.h"

namespace erp {

void RegistraTelasErp(ui::TRegistroTelas& registro) {
  registro.Registra("Tform_email", typeid(common::TForm_email), [] {
    auto f = std::make_unique<common::TForm_email>();
    f->OnExibe = [](common::TForm_email& form) { return TFormEmailView(form).Executa(); };
    return std::unique_ptr<ui::TTela>(std::move(f));
  });
  registro.Registra<TForm_EditorRelatorio>("TForm_EditorRelatorio");
}

}  // namespace erp
