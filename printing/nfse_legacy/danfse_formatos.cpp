#include "printing/nfse_legacy/danfse_formatos.h"

#include <cctype>
#include <cstdint>

#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace printing {

std::string NumeroNota(const std::string& numero) {
  int64_t v = 0;
  if (!rtl::TryStrToInt64(rtl::Trim(numero), v) || v < 0) v = 0;
  return rtl::IntToStrZero(v, 11);
}

std::string Competencia(const std::string& c) {
  // Characters from the 1-based position, as many as there are.
  const auto parte = [&c](std::size_t pos, std::size_t n) { return pos > c.size() ? std::string() : c.substr(pos - 1, n); };
  const std::size_t n = c.size();
  if (n == 0) return "";
  if (n == 6) return parte(5, 2) + "/" + parte(1, 4);
  if (n == 7) return c;
  if (n >= 10 && (c[2] == '/' || c[2] == '-')) return parte(4, 7);
  return parte(6, 2) + "/" + parte(1, 4);
}

std::string FormatarCEPTexto(const std::string& cep) {
  std::string d = rtl::OnlyNumber(cep);
  if (d.size() < 5) d = std::string(5 - d.size(), '0') + d;
  if (d.size() == 5)
    d += "000";
  else
    d = d.size() >= 8 ? d.substr(0, 8) : std::string(8 - d.size(), '0') + d;
  return d.substr(0, 5) + "-" + d.substr(5, 3);
}

std::string NomeArquivoSeguro(const std::string& s) {
  std::string out;
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || u >= 0x80) out += c;
  }
  return out;
}

}  // namespace printing
