// The GNRE component's built-in texts (the services INI "RUViGNREServicos"), compiled in by
// the build (fiscal/gnre/CMakeLists.txt). Registers them with rtl::Resources; call before the
// first lookup. Idempotent and cheap after the first call.
#pragma once

void RegistrarRecursosGNRE();
