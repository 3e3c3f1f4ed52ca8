#include "app/tarefas_tabelas.h"

// Not yet built: each duty answers "not run", so the menu refuses it and no caption is stamped.
namespace monitor {

bool TTarefasTabelas::AtualizaTabelaNCM(TForm_TelaQuorvantix&) { return false; }
bool TTarefasTabelas::EnviaTotalizadoresNota(TForm_TelaQuorvantix&) { return false; }

}  // namespace monitor
