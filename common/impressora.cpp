#include "common/impressora.h"

namespace common {

int ModeloImpressoraValido(const std::string& modelo) {
  static constexpr struct {
    const char* palavra;
    int numero;
  } kModelos[] = {{"EPSON", 1},   {"BEMATECH", 2},  {"DARUMA", 3},  {"VOX", 4},     {"DIEBOLD", 5},
                  {"EPSON P2", 6}, {"CUSTOM", 7},   {"STAR", 8},    {"ZJIANG", 9},  {"GPRINTER", 10},
                  {"DETECS", 11}, {"SUNMI", 12},    {"EXTERNO", 13}};
  for (const auto& m : kModelos)
    if (modelo == m.palavra) return m.numero;
  return 0;
}

}  // namespace common
