// What the golden comparisons of signed texts share. Header-only, for tests.
#pragma once

#include <string>

namespace qvtest {

// The text with the content of each element named `tag` replaced by "*": the parts of a
// signature that change with the key (SignatureValue, X509Certificate) are left out of the
// comparison.
inline std::string Mascarar(std::string texto, const std::string& tag) {
  const std::string fim = "</" + tag + ">";
  for (std::size_t p = texto.find("<" + tag); p != std::string::npos;
       p = texto.find("<" + tag, p + 1)) {
    const std::size_t abre = texto.find('>', p);
    const std::size_t fecha = texto.find(fim, abre);
    if (abre == std::string::npos || fecha == std::string::npos) break;
    texto.replace(abre + 1, fecha - abre - 1, "*");
  }
  return texto;
}

}  // namespace qvtest
