// The service-note dialog's panel "Geração de arquivos XML para contabilidade" (pperiodo) as a
// modal Qt window over `pai`, bound to the form's export fields: folder with its chooser,
// period, client code with its name and "F5" search, "Exportar PDF notas", the three
// cancellation filters, "Gerar" (the form's Button4Click) and "Cancelar" (Button5Click).
// Needs a QApplication; main thread.
#pragma once

class QWidget;

namespace emission {
class TForm_EnviarNotaServico;
}

namespace monitor {

void MostraExportacaoContabilidade(QWidget* pai, emission::TForm_EnviarNotaServico& form);

}  // namespace monitor
