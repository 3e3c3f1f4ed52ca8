// The lines of a written CNAB file, whose lines end in CR LF, and a calendar day.
#pragma once

#include <string>
#include <vector>

#include "platform/rtl/datetime.h"

namespace boleto::testes {

inline std::vector<std::string> LinhasCrLf(const std::string& bytes) {
  std::vector<std::string> linhas;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t q = bytes.find("\r\n", p);
    linhas.push_back(bytes.substr(p, q - p));
    p = q == std::string::npos ? bytes.size() : q + 2;
  }
  return linhas;
}

inline rtl::TDateTime DiaDoMes(int d, int m, int a) { return rtl::EncodeDate(a, m, d); }

}  // namespace boleto::testes
