#include "app/tarefas_boletos.h"

// Not yet built: each duty answers "not run", so the menu refuses it and no caption is stamped.
namespace monitor {

bool TTarefasBoletos::ProcessaBoletos(TForm_TelaQuorvantix&) { return false; }

}  // namespace monitor
