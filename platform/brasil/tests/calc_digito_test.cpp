#include "platform/brasil/calc_digito.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"

namespace brasil {
namespace {

struct CasoCalcDigito {
  std::string documento;
  TRUViCalcDigFormula formula;
  int inicial, final;
  int soma, modulo, digito;
};

// Sums worked by hand; the first rows are the banks' published examples.
TEST(CalcDigito, SomaModuloEDigitoPorFormulaEPesos) {
  const CasoCalcDigito kCasos[] = {
      {"98765", frModulo11, 2, 9, 150, 7, 4},              // own number 98765: digit 4
      {"14000000000000123", frModulo11, 9, 2, 67, 1, 0},  // weights 9..2 from the right
      {"471205", frModulo11, 9, 2, 116, 6, 5},
      {"0900000000001", frModulo11, 2, 7, 65, 10, 1},     // weights 2..7: 1×2 + 9×7
      {"0900000000002", frModulo11, 2, 7, 67, 1, 0},
      {"00000001", frModulo10, 2, 1, 2, 2, 8},            // module 10, weights 2 and 1
      {"104947120", frModulo10, 2, 1, 38, 8, 2},          // products above 9 count 9 less
      {"", frModulo11, 2, 9, 0, 0, 0},
      {"0000000000", frModulo10, 2, 1, 0, 0, 0},          // remainder 0 gives 0, not 10
  };
  for (const CasoCalcDigito& c : kCasos) {
    SCOPED_TRACE(c.documento);
    TRUViCalcDigito calc;
    calc.Documento = c.documento;
    calc.FormulaDigito = c.formula;
    calc.MultiplicadorInicial = c.inicial;
    calc.MultiplicadorFinal = c.final;
    calc.Calcular();
    EXPECT_EQ(calc.SomaDigitos(), c.soma);
    EXPECT_EQ(calc.ModuloFinal(), c.modulo);
    EXPECT_EQ(calc.DigitoFinal(), c.digito);
  }
}

TEST(CalcDigito, PesoInicialDoDigitoMaisADireita) {
  TRUViCalcDigito calc;
  calc.Documento = "111";
  calc.MultiplicadorAtual = 9;  // weights 9, 2, 3
  calc.Calcular();
  EXPECT_EQ(calc.SomaDigitos(), 14);
  calc.MultiplicadorAtual = 12;  // outside 2..9: starts at the initial weight
  calc.Calcular();
  EXPECT_EQ(calc.SomaDigitos(), 9);
}

TEST(CalcDigito, CaractereQueNaoEDigitoRecusado) {
  TRUViCalcDigito calc;
  calc.Documento = "12A4";
  try {
    calc.Calcular();
    FAIL() << "aceitou uma letra";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message, "'A' is not a valid integer value");
  }
}

}  // namespace
}  // namespace brasil
