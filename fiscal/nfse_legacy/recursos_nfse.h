// The older NFS-e component's built-in texts (the services INI "RUViNFSeServicos"),
// compiled in by the build (fiscal/nfse_legacy/CMakeLists.txt). Registers them with
// rtl::Resources; call before the first lookup. Idempotent and cheap after the first call.
#pragma once

void RegistrarRecursosNFSe();
