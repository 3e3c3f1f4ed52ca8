// Registration of the monitor's screens under their screen names, so that shared code opens
// them with ChamaTela/ChamaTelaModal (common/telas.h): "TForm_EnviarDFe" (the send dialog;
// fields "acao", "ModeloNota", "enviardireto" in, "retCod", "retMsg" out),
// "TForm_EnviarNotaEletronica" (the NF-e console; its tag in), "TForm_EnviarNotaServico" (the
// service-note dialog; "notas_receber", "movimento", "enviardireto" in) and
// "TForm_importadornotas" (the incoming-notes list; the picked row's code out in the tag).
// Each runs on its Qt view. Called once at start-up by the desktop program. Main thread only.
#pragma once

namespace ui {
class TRegistroTelas;
}

namespace monitor {

void RegistraTelasMonitor(ui::TRegistroTelas& registro);

}  // namespace monitor
