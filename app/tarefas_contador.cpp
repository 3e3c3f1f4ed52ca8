#include "app/tarefas_contador.h"

// Not yet built: each duty answers "not run", so the menu refuses it and no caption is stamped.
namespace monitor {

bool TTarefasContador::EnviaTagsContador(TForm_TelaQuorvantix&) { return false; }
bool TTarefasContador::EnviaDocumentosContador(TForm_TelaQuorvantix&) { return false; }

}  // namespace monitor
