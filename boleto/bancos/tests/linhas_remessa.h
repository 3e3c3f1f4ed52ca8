// The lines of a remittance a bank test writes, and the columns of a line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "tests/support/test_support.h"

namespace boleto::testes {

// The lines of the remittance `b` writes into `dir` (named "remessa.rem" unless it has a name).
inline std::vector<std::string> LinhasRemessa(TRUViBoleto& b, const qvtest::TTempDir& dir, int numero) {
  b.DirArqRemessa = dir.Path();
  if (b.NomeArqRemessa.empty()) b.NomeArqRemessa = "remessa.rem";
  const std::string bytes = qvtest::ReadFile(b.GerarRemessa(numero));
  std::vector<std::string> linhas;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t q = bytes.find("\r\n", p);
    linhas.push_back(bytes.substr(p, q - p));
    p = q + 2;
  }
  return linhas;
}

// Columns a-b (1-based) of a line.
inline std::string Colunas(const std::string& linha, int a, int b) {
  return linha.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

}  // namespace boleto::testes
