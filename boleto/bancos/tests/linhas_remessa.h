// The lines of a CNAB file a bank test writes or reads, the columns of a line, and a calendar day.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "boleto/boleto.h"
#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace boleto::testes {

// The lines of a written CNAB file, whose lines end in CR LF.
inline std::vector<std::string> LinhasCrLf(const std::string& bytes) {
  std::vector<std::string> linhas;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t q = bytes.find("\r\n", p);
    linhas.push_back(bytes.substr(p, q == std::string::npos ? std::string::npos : q - p));
    p = q == std::string::npos ? bytes.size() : q + 2;
  }
  return linhas;
}

// The lines of the remittance `b` writes into `dir` (named "remessa.rem" unless it has a name).
inline std::vector<std::string> LinhasRemessa(TRUViBoleto& b, const qvtest::TTempDir& dir, int numero) {
  b.DirArqRemessa = dir.Path();
  if (b.NomeArqRemessa.empty()) b.NomeArqRemessa = "remessa.rem";
  return LinhasCrLf(qvtest::ReadFile(b.GerarRemessa(numero)));
}

// The lines of the remittance `numero` of `boleto`, written as "remessa.rem" in a temporary folder.
inline std::vector<std::string> LinhasRemessa(TRUViBoleto& boleto, int numero = 7) {
  qvtest::TTempDir dir;
  boleto.NomeArqRemessa = "remessa.rem";
  return LinhasRemessa(boleto, dir, numero);
}

// Columns a-b (1-based) of a line.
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

inline rtl::TDateTime DiaDoMes(int d, int m, int a) { return rtl::EncodeDate(a, m, d); }

}  // namespace boleto::testes
