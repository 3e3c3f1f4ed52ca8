#include "fiscal/nfe/model/nfe_det.h"

#include <iterator>

#include "platform/rtl/numbers.h"

namespace nfe {

namespace {

// Indexed by the fuel code minus 1.
constexpr const char* kCombustiveis[] = {
    "01 - ALCOOL",
    "02 - GASOLINA",
    "03 - DIESEL",
    "04 - GASOGENIO",
    "05 - GAS METANO",
    "06 - ELETRICO/FONTE INTERNA",
    "07 - ELETRICO/FONTE EXTERNA",
    "08 - GASOL/GAS NATURAL COMBUSTIVEL",
    "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
    "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
    "11 - VIDE/CAMPO/OBSERVACAO",
    "12 - ALCOOL/GAS NATURAL VEICULAR",
    "13 - GASOLINA/GAS NATURAL VEICULAR",
    "14 - DIESEL/GAS NATURAL VEICULAR",
    "15 - GAS NATURAL VEICULAR",
    "16 - ALCOOL/GASOLINA",
    "17 - GASOLINA/ALCOOL/GAS NATURAL",
    "18 - GASOLINA/ELETRICO",
};

}  // namespace

std::string TveicProd::CombDescricao() const {
  const int codigo = rtl::StrToIntDef(tpComb, 0);
  if (codigo >= 1 && codigo <= static_cast<int>(std::size(kCombustiveis)))
    return kCombustiveis[codigo - 1];
  return tpComb;
}

}  // namespace nfe
