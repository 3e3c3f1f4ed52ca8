#include "platform/brasil/calc_digito.h"

#include "platform/rtl/exceptions.h"

namespace brasil {

void TRUViCalcDigito::CalculoPadrao() {
  FormulaDigito = frModulo11;
  MultiplicadorInicial = 2;
  MultiplicadorFinal = 9;
  MultiplicadorAtual = 0;
}

void TRUViCalcDigito::Calcular() {
  const int passo = MultiplicadorInicial <= MultiplicadorFinal ? 1 : -1;
  const int menor = passo > 0 ? MultiplicadorInicial : MultiplicadorFinal;
  const int maior = passo > 0 ? MultiplicadorFinal : MultiplicadorInicial;
  int peso = MultiplicadorAtual >= menor && MultiplicadorAtual <= maior ? MultiplicadorAtual
                                                                         : MultiplicadorInicial;
  int soma = 0;
  for (auto it = Documento.rbegin(); it != Documento.rend(); ++it) {
    if (*it < '0' || *it > '9')
      throw rtl::EConvertError("'" + std::string(1, *it) + "' is not a valid integer value");
    int produto = (*it - '0') * peso;
    if (FormulaDigito == frModulo10 && produto > 9) produto -= 9;
    soma += produto;
    peso = peso == MultiplicadorFinal ? MultiplicadorInicial : peso + passo;
  }
  soma_ = soma;
  if (FormulaDigito == frModulo11) {
    modulo_ = soma % 11;
    digito_ = modulo_ < 2 ? 0 : 11 - modulo_;
  } else {
    modulo_ = soma % 10;
    digito_ = modulo_ == 0 ? 0 : 10 - modulo_;
  }
}

}  // namespace brasil
