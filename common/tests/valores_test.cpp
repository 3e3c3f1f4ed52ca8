#include "common/valores.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "platform/rtl/datetime.h"

namespace common {
namespace {

// NBR 5891: above half away from zero, below half cut, exactly half to the even digit,
// judged on the decimal the value prints as, not on its binary approximation.
TEST(Valores, ArredondaValorPelaNBR5891) {
  struct Caso {
    int casas;
    double valor, esperado;
  };
  const Caso kCasos[] = {
      {-2, 2.345, 2.34},     {-2, 2.355, 2.36},     {-2, 2.3451, 2.35},  {-2, 2.346, 2.35},
      {-2, 2.344, 2.34},     {-2, -2.355, -2.36},   {-2, -2.345, -2.34}, {-2, -2.3451, -2.35},
      {-2, 0.005, 0.0},      {-2, 0.015, 0.02},     {-2, 0.025, 0.02},   {-2, 0.0051, 0.01},
      {-2, 0.001, 0.0},      {-2, 9.995, 10.0},     {-2, -9.995, -10.0}, {-2, 999.985, 999.98},
      // Binary 1.00499999... and 2.67499999...: their decimal text is the exact half.
      {-2, 1.005, 1.0},      {-2, 2.675, 2.68},     {-2, 0.1 + 0.2, 0.3},
      {-2, 1234567.891, 1234567.89},                {-2, 12.3, 12.3},
      {-1, 2.25, 2.2},       {-1, 2.35, 2.4},       {0, 2.5, 2.0},       {0, 3.5, 4.0},
      {-3, 1.00050001, 1.001},
      // No decimal comma in the text: unchanged.
      {-2, 5.0, 5.0},        {-2, -17.0, -17.0},    {-2, 0.0, 0.0},      {-2, 1e20, 1e20},
      {-2, 0.00001, 0.00001},  // prints "1E-5"
      {-2, 0.000015, 0.0},     // prints "1,5E-5"
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.casas) + " " + std::to_string(c.valor));
    EXPECT_EQ(ArredondaValor(c.casas, c.valor), c.esperado);
  }
}

TEST(Valores, CasasDecimaisFormato) {
  struct Caso {
    std::string formato;
    int casas;
  };
  const Caso kCasos[] = {
      {"", 3}, {"#,##0.00", 2}, {"#,##0", 0}, {"0.000", 3}, {"R$ #,##0.00", 2}, {"0", 0},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.formato);
    EXPECT_EQ(CasasDecimaisFormato(c.formato), c.casas);
  }
}

TEST(Valores, TempoDecorrido) {
  using rtl::EncodeDate;
  struct Caso {
    rtl::TDateTime inicio, fim;
    std::string completo, anos;
  };
  const Caso kCasos[] = {
      {EncodeDate(2020, 3, 15), EncodeDate(2024, 5, 20), "4 ano(s) 2 mês(es) e 5 dia(s).", "4"},
      // A month from 31/01 reaches 28/02.
      {EncodeDate(2025, 1, 31), EncodeDate(2025, 2, 28), "0 ano(s) 1 mês(es) e 0 dia(s).", "0,1"},
      {EncodeDate(2024, 1, 10), EncodeDate(2024, 8, 15), "0 ano(s) 7 mês(es) e 5 dia(s).", "0,7"},
      // Fim's day before the start's day: one month back, days across a 29-day February.
      {EncodeDate(2024, 1, 20), EncodeDate(2024, 3, 10), "0 ano(s) 1 mês(es) e 19 dia(s).", "0,1"},
      {EncodeDate(2023, 11, 15), EncodeDate(2024, 2, 10), "0 ano(s) 2 mês(es) e 26 dia(s).", "0,2"},
      {EncodeDate(2020, 5, 10), EncodeDate(2024, 5, 9), "3 ano(s) 11 mês(es) e 29 dia(s).", "3"},
      {EncodeDate(2020, 5, 10), EncodeDate(2024, 5, 10), "4 ano(s) 0 mês(es) e 0 dia(s).", "4"},
      {EncodeDate(2024, 5, 10), EncodeDate(2024, 5, 10), "0 ano(s) 0 mês(es) e 0 dia(s).", "0,0"},
      // The time of day does not count.
      {rtl::EncodeDateTime(2024, 5, 10, 18, 0, 0, 0), rtl::EncodeDateTime(2024, 5, 11, 8, 0, 0, 0),
       "0 ano(s) 0 mês(es) e 1 dia(s).", "0,0"},
      // Fim before Inicio: no time elapsed.
      {EncodeDate(2024, 5, 10), EncodeDate(2023, 1, 1), "0 ano(s) 0 mês(es) e 0 dia(s).", "0,0"},
      {0, EncodeDate(2024, 5, 10), "0 ano(s) ", "0 ano(s) "},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.completo);
    EXPECT_EQ(TempoDecorrido(c.inicio, c.fim, false), c.completo);
    EXPECT_EQ(TempoDecorrido(c.inicio, c.fim, true), c.anos);
  }
}

TEST(Valores, DiasEntreCortaAFracao) {
  using rtl::EncodeDateTime;
  struct Caso {
    rtl::TDateTime a, b;
    int dias;
  };
  const Caso kCasos[] = {
      {EncodeDateTime(2024, 3, 10, 18, 0, 0, 0), EncodeDateTime(2024, 3, 9, 20, 0, 0, 0), 0},
      {EncodeDateTime(2024, 3, 9, 20, 0, 0, 0), EncodeDateTime(2024, 3, 10, 18, 0, 0, 0), 0},
      {EncodeDateTime(2024, 3, 10, 10, 0, 0, 0), EncodeDateTime(2024, 3, 9, 10, 0, 0, 0), 1},
      {EncodeDateTime(2024, 3, 9, 10, 0, 0, 0), EncodeDateTime(2024, 3, 10, 10, 0, 0, 0), -1},
      {EncodeDateTime(2024, 3, 10, 0, 0, 0, 0), EncodeDateTime(2024, 3, 8, 0, 1, 0, 0), 1},
      {rtl::EncodeDate(2024, 3, 1), rtl::EncodeDate(2024, 2, 1), 29},
      {rtl::EncodeDate(2025, 1, 1), rtl::EncodeDate(2024, 1, 1), 366},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::to_string(c.a) + " - " + std::to_string(c.b));
    EXPECT_EQ(DiasEntre(c.a, c.b), c.dias);
  }
}

TEST(Valores, SeNuloTrocaSoONulo) {
  struct Caso {
    TVariante valor, substituto, esperado;
  };
  const Caso kCasos[] = {
      {TVariante{}, TVariante{int64_t{0}}, TVariante{int64_t{0}}},
      {TVariante{}, TVariante{std::string("x")}, TVariante{std::string("x")}},
      {TVariante{int64_t{0}}, TVariante{int64_t{7}}, TVariante{int64_t{0}}},
      {TVariante{std::string()}, TVariante{std::string("x")}, TVariante{std::string()}},
      {TVariante{2.5}, TVariante{}, TVariante{2.5}},
      {TVariante{false}, TVariante{true}, TVariante{false}},
      {TVariante{rtl::Currency(10)}, TVariante{int64_t{0}}, TVariante{rtl::Currency(10)}},
  };
  for (std::size_t i = 0; i < std::size(kCasos); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SeNulo(kCasos[i].valor, kCasos[i].substituto), kCasos[i].esperado);
  }
}

}  // namespace
}  // namespace common
