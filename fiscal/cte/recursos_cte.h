// The CT-e component's built-in texts (the services INI "RUViCTeServicos"), compiled in by
// the build (fiscal/cte/CMakeLists.txt). Registers them with rtl::Resources; call before the
// first lookup. Idempotent and cheap after the first call.
#pragma once

void RegistrarRecursosCTe();
