// The desktop views of the supervisor release dialogs (common/liberacao.h): a fixed modal
// dialog with the permission asked for (the general dialog only), "Usuário supervisor: "
// typed in capitals, "Senha:" masked with '*', "Ok" and "Cancelar". "Ok" hands the typed
// values to the form's Button1Click and closes only when the release was granted; a refusal
// leaves the dialog open for another attempt. Needs a QApplication. Main thread only.
#pragma once

#include <memory>

namespace ui {
class TTela;
}

namespace erp {

// The screens "TForm_liberacaogeral" and "TForm_liberacaosupervisor" on their views.
std::unique_ptr<ui::TTela> NovaLiberacaoGeral();
std::unique_ptr<ui::TTela> NovaLiberacaoSupervisor();

}  // namespace erp
