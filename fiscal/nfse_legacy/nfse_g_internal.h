// Shared by the request builder's files (nfse_g*.cpp) and the layout writers (layouts/).
#pragma once

#include <initializer_list>
#include <string>

#include "fiscal/nfse_legacy/conversao.h"

namespace nfse_legacy::detail {

inline bool Em(TnfseProvedor p, std::initializer_list<TnfseProvedor> lista) {
  for (const TnfseProvedor q : lista)
    if (p == q) return true;
  return false;
}

// The five XML special characters escaped; every other byte kept.
std::string EscaparXml(const std::string& valor);

// The date in the format, "" for no date (0).
std::string DataTexto(const char* formato, double data);

}  // namespace nfse_legacy::detail
