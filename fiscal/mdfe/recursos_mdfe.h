// The MDF-e component's built-in texts (the services INI "RUViMDFeServicos"), compiled in by
// the build (fiscal/mdfe/CMakeLists.txt). Registers them with rtl::Resources; call before the
// first lookup. Idempotent and cheap after the first call.
#pragma once

void RegistrarRecursosMDFe();
