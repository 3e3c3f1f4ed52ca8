// The outside judges of the printed forms' tests: poppler's pdftotext and pdfinfo, and
// pdftoppm with zbarimg for the bar codes. Header-only, for the tests of fiscal/cte/print.
#pragma once

#include <cstdio>
#include <string>

#include "fiscal/core/dfe_util.h"
#include "platform/rtl/numbers.h"

namespace cte::juizes {

inline bool Rodar(const std::string& comando, std::string& saida) {
  saida.clear();
  FILE* p = popen((comando + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return false;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
  return pclose(p) == 0;
}

inline std::string Aspas(const std::string& s) { return "'" + s + "'"; }

inline std::string Texto(const std::string& pdf, int pagina = 0) {
  std::string out;
  const std::string paginas = pagina > 0 ? " -f " + std::to_string(pagina) + " -l " + std::to_string(pagina) : "";
  Rodar("pdftotext -layout" + paginas + " " + Aspas(pdf) + " -", out);
  std::string junto;
  for (char c : out) {
    const bool branco = c == ' ' || c == '\n' || c == '\r' || c == '\f';
    if (branco && !junto.empty() && junto.back() == ' ') continue;
    junto += branco ? ' ' : c;
  }
  return junto;
}

inline std::string Info(const std::string& pdf) {
  std::string out;
  Rodar("pdfinfo " + Aspas(pdf), out);
  return out;
}

inline int Paginas(const std::string& pdf) {
  const std::string info = Info(pdf);
  const size_t p = info.find("Pages:");
  return p == std::string::npos ? 0 : std::stoi(info.substr(p + 6));
}

inline std::string Codigos(const std::string& pdf) {
  const std::string base = pdf + "-pg";
  std::string out;
  Rodar("pdftoppm -r 300 -png -f 1 -l 1 -singlefile " + Aspas(pdf) + " " + Aspas(base), out);
  Rodar("zbarimg -q " + Aspas(base + ".png"), out);
  return out;
}

// The bar codes zbar reads in a band of page 1 at 300 dpi: `topo` pixels from the top (a
// negative value counts from the bottom of an A4 page), `altura` pixels high.
inline std::string CodigosNaFaixa(const std::string& pdf, int topo, int altura) {
  const std::string base = pdf + "-faixa";
  if (topo < 0) topo += 3508;
  std::string out;
  Rodar("pdftoppm -r 300 -png -f 1 -l 1 -singlefile -x 0 -y " + std::to_string(topo) + " -W 2480 -H " +
            std::to_string(altura) + " " + Aspas(pdf) + " " + Aspas(base),
        out);
  Rodar("zbarimg -q " + Aspas(base + ".png"), out);
  return out;
}

inline bool TemJuizes() {
  std::string out;
  return Rodar("command -v pdftotext && command -v pdfinfo && command -v pdftoppm && command -v zbarimg", out);
}

inline std::string ChaveNFe(int n) {
  std::string k43 = "35250111222333000181550010" + rtl::IntToStrZero(n, 9) + "10000000";
  bool ok = false;
  return k43 + std::to_string(dfe::CalcularDigitoChave(k43, ok));
}

}  // namespace cte::juizes
