// The remittance of a component as its lines, and a return file made of given lines, for the
// tests of one bank's records.
#pragma once

#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "tests/support/test_support.h"

namespace boleto::testes {

// The lines (without CR LF) of the remittance `numero` of `boleto`, written in a temporary folder.
inline std::vector<std::string> LinhasRemessa(TRUViBoleto& boleto, int numero = 7) {
  qvtest::TTempDir dir;
  boleto.DirArqRemessa = dir.Path();
  boleto.NomeArqRemessa = "remessa.rem";
  const std::string bytes = qvtest::ReadFile(boleto.GerarRemessa(numero));
  std::vector<std::string> out;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t q = bytes.find("\r\n", p);
    out.push_back(bytes.substr(p, q == std::string::npos ? std::string::npos : q - p));
    p = q == std::string::npos ? bytes.size() : q + 2;
  }
  return out;
}

// Columns a-b (1-based) of a record.
inline std::string Colunas(const std::string& linha, int a, int b) {
  return linha.substr(static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1));
}

// Reads `linhas` (joined with CR LF) as the return file of `boleto`.
inline void LerRetornoDeLinhas(TRUViBoleto& boleto, const qvtest::TTempDir& dir, const std::vector<std::string>& linhas) {
  std::string bytes;
  for (const std::string& l : linhas) bytes += l + "\r\n";
  qvtest::WriteFile(dir.File("retorno.ret"), bytes);
  boleto.NomeArqRetorno = dir.File("retorno.ret");
  boleto.LerRetorno();
}

}  // namespace boleto::testes
