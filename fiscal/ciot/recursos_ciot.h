// The CIOT component's built-in texts (the services INI "RUViCIOTServicos"), compiled in by
// the build (fiscal/ciot/CMakeLists.txt). Registers them with rtl::Resources; call before the
// first lookup. Idempotent and cheap after the first call.
#pragma once

void RegistrarRecursosCIOT();
