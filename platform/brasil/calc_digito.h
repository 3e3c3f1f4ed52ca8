// The check-digit calculator of the bank layouts: module 11 or module 10 over a text of
// digits, the weights running from the rightmost digit between a first and a last weight.
// A value object, one per owner; not shared between threads.
#pragma once

#include <string>

namespace brasil {

enum TRUViCalcDigFormula { frModulo11, frModulo10 };

class TRUViCalcDigito {
public:
  // Digits only; the rightmost digit is weighed first.
  std::string Documento;
  // The weights run from MultiplicadorInicial to MultiplicadorFinal and start again; an
  // initial weight above the final one makes them fall (9, 8, ... 2, 9, ...).
  int MultiplicadorInicial = 2;
  int MultiplicadorFinal = 9;
  // Weight of the rightmost digit; 0 (or a value outside the range) starts at the initial.
  int MultiplicadorAtual = 0;
  TRUViCalcDigFormula FormulaDigito = frModulo11;

  // Module 11, weights 2 to 9 from the rightmost digit.
  void CalculoPadrao();

  // Computes SomaDigitos, ModuloFinal and DigitoFinal from the settings. Module 11 sums
  // digit × weight; module 10 sums the digits of each product (a product of 10 or more
  // counts 9 less). A character that is not a digit raises
  // rtl::EConvertError("'<c>' is not a valid integer value") and leaves the results alone.
  void Calcular();

  int SomaDigitos() const { return soma_; }
  // The sum modulo 11 or 10.
  int ModuloFinal() const { return modulo_; }
  // Module 11: 11 − ModuloFinal, 0 when ModuloFinal is 0 or 1. Module 10: 10 − ModuloFinal,
  // 0 when ModuloFinal is 0. Layouts that map the remainder otherwise read ModuloFinal.
  int DigitoFinal() const { return digito_; }

private:
  int soma_ = 0;
  int modulo_ = 0;
  int digito_ = 0;
};

}  // namespace brasil
