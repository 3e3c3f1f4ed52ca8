// Registration of the ERP's screens of this folder under their screen names: "Tform_email"
// (the e-mail dialog on its Qt view), "TForm_EditorRelatorio", the base screens of erp/base/
// ("TForm_Usuario", "TForm_Equipamento", "TForm_PlanoConta", "TForm_manual" on their Qt
// dialogs, "TForm_ListaContabil" and the product lists "TForm_ListaProduto" + "Compra",
// "multempresa", "Lote", "Dravimo" on the list dialog; "TForm_direito" and "TForm_Restricoes",
// whose windows come later) and the stand-alone dialogs of erp/base ("TForm_aguarde", the
// release dialogs, "TForm_Infcpf"...). Called once at start-up by a program with a desktop,
// before any screen opens. Main thread only.
#pragma once

namespace ui {
class TRegistroTelas;
}

namespace erp {

void RegistraTelasErp(ui::TRegistroTelas& registro);

}  // namespace erp
