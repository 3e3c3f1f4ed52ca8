#include "app/tarefas_nfse.h"

// Not yet built: each duty answers "not run", so the menu refuses it and no caption is stamped.
namespace monitor {

bool TTarefasNFSe::GeraNFSeAutomatica(TForm_TelaQuorvantix&, int) { return false; }

}  // namespace monitor
