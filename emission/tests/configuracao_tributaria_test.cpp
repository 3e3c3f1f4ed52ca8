#include "emission/configuracao_tributaria.h"

#include <gtest/gtest.h>

#include <string>

#include "emission/nota_fiscal.h"

namespace emission {
namespace {

TEST(FisicaJuridica, PelaInscricaoEstadualDaEmpresa) {
  struct Caso {
    const char *tipo, *ie, *esperado;
  };
  const Caso casos[] = {
      {"0", "9012345678", "J"}, {"0", "ISENTO", "I"},     {"0", "", "I"},
      {"0", "ISENTO 1", "J"},   {"1", "9012345678", "F"}, {"2", "", "F"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.ie);
    EXPECT_EQ(FisicaJuridica(c.tipo, c.ie), c.esperado);
  }
}

TEST(AdicionaMensagem, SemRepetirETrocandoQuandoNaoAcumula) {
  struct Caso {
    const char* nome;
    const char *obs, *mensagem, *adiciona, *esperado;
  };
  const Caso casos[] = {
      {"appended after a carriage return", "P", "Q", "S", "P\rQ"},
      {"into an empty text", "", "Q", "S", "\rQ"},
      {"already there", "P\rQ", "Q", "S", "P\rQ"},
      {"across the line break, read as a blank", "ICMS retido\rpor ST", "retido por", "S",
       "ICMS retido\rpor ST"},
      {"an empty message changes nothing", "P", "", "S", "P"},
      {"N: the last message replaces the others", "P\rQ", "R", "N", "R"},
      {"N: even when empty", "P", "", "N", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::string obs = c.obs;
    AdicionaMensagem(obs, c.mensagem, c.adiciona);
    EXPECT_EQ(obs, c.esperado);
  }
}

TEST(SomaICMSNaNota, SoOSimplesNacionalDeixaDeFora) {
  for (const char* st : {"10", "60", "70", "201", "202", "203", "500"}) {
    SCOPED_TRACE(st);
    EXPECT_FALSE(SomaICMSNaNota(st, 0));
    EXPECT_TRUE(SomaICMSNaNota(st, 3));
  }
  for (const char* st : {"00", "20", "101", "102", "900", "0", "100", "60 ", ""}) {
    SCOPED_TRACE(st);
    EXPECT_TRUE(SomaICMSNaNota(st, 0));
  }
}

}  // namespace
}  // namespace emission
