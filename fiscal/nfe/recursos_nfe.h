// The NF-e component's built-in texts (the services INI "RUViNFeServicos"), compiled in by
// the build (fiscal/nfe/CMakeLists.txt). Registers them with rtl::Resources; call before the
// first lookup. Idempotent and cheap after the first call.
#pragma once

void RegistrarRecursosNFe();
