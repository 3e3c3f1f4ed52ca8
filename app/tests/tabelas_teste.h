// What the tests of the tax-table duty share: the settings that point it at the local IBPT
// API and nomenclature download (tests/peers/tabelas_peer.h). Header-only.
#pragma once

#include <cstdlib>
#include <string>

namespace qvtest {

// The maker's API key, and the IBPT token and CNPJ that the IBPT peer is made with.
constexpr const char* kChaveServicosTabelas = "0123456789abcdef0123456789abcdef";
constexpr const char* kTokenIBPTTeste =
    "T0k3nIBPTq7Wm2Zx9Lr4Vb8Nc1Df6Gh3Jk5Pq0Rs2Tu4Vw6Xy8Za1Bc3De5Fg7Hi";
constexpr const char* kCnpjIBPTTeste = "12345678000195";

// The process's settings, through their environment overrides, until SoltaServicosTabelas:
// the IBPT API at `urlIBPT`, the nomenclature at `urlNCM` cached in the file `cache`.
inline void ApontaServicosTabelas(const std::string& urlIBPT, const std::string& urlNCM,
                                  const std::string& cache) {
  ::setenv("QUORVANTIX_SERVICOS_API_CHAVE", kChaveServicosTabelas, 1);
  ::setenv("QUORVANTIX_IBPT_TOKEN", kTokenIBPTTeste, 1);
  ::setenv("QUORVANTIX_IBPT_CNPJ", kCnpjIBPTTeste, 1);
  ::setenv("QUORVANTIX_IBPT_URL", urlIBPT.c_str(), 1);
  ::setenv("QUORVANTIX_NCM_URL", urlNCM.c_str(), 1);
  ::setenv("QUORVANTIX_NCM_CACHE", cache.c_str(), 1);
}

inline void SoltaServicosTabelas() {
  for (const char* v : {"QUORVANTIX_SERVICOS_API_CHAVE", "QUORVANTIX_IBPT_TOKEN",
                        "QUORVANTIX_IBPT_CNPJ", "QUORVANTIX_IBPT_URL", "QUORVANTIX_NCM_URL",
                        "QUORVANTIX_NCM_CACHE"})
    ::unsetenv(v);
}

}  // namespace qvtest
