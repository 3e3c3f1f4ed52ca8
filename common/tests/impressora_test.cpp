#include "common/impressora.h"

#include <gtest/gtest.h>

namespace {

TEST(ModeloImpressoraValido, PalavrasExatasEmMaiusculas) {
  const struct {
    const char* palavra;
    int modelo;
  } kCasos[] = {{"EPSON", 1}, {"EPSON P2", 6}, {"DETECS", 11}, {"EXTERNO", 13},
                {"epson", 0}, {" EPSON", 0},   {"", 0},        {"ELGIN", 0}};
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.palavra);
    EXPECT_EQ(common::ModeloImpressoraValido(c.palavra), c.modelo);
  }
}

}  // namespace
