#include "fiscal/nfse/codigos_municipio_tom.h"

#include <algorithm>

#include "fiscal/nfse/codigos_municipio_tom_internal.h"
#include "platform/rtl/numbers.h"

namespace nfse {

namespace {

using detail::TParTOM;

// The runtime's integer text, where "$" and "0x" mark hexadecimal, also takes the bare "x"
// that some providers' documents carry.
bool LerCodigo(std::string texto, int64_t& valor) {
  size_t i = texto.find_first_not_of(' ');
  if (i != std::string::npos && (texto[i] == '+' || texto[i] == '-')) ++i;
  if (i < texto.size() && (texto[i] == 'x' || texto[i] == 'X')) texto[i] = '$';
  return rtl::TryStrToInt64(texto, valor);
}

}  // namespace

std::string CodIBGEToCodTOM(int32_t codigo) {
  const TParTOM* fim = detail::kParesTOM + detail::kQuantidadeParesTOM;
  const TParTOM* par = std::lower_bound(
      detail::kParesTOM, fim, codigo, [](const TParTOM& p, int32_t c) { return p.IBGE < c; });
  if (par != fim && par->IBGE == codigo) return rtl::IntToStrZero(par->TOM, 4);
  if (codigo >= 1 && codigo <= 9999) return rtl::IntToStr(codigo);
  return "";
}

std::string CodTOMToCodIBGE(const std::string& codigo) {
  int64_t valor = 0;
  if (!LerCodigo(codigo, valor) || valor < 0 || valor >= detail::kChavesTOM) return "-1";
  const int32_t ibge = detail::kIBGEPorTOM[valor];
  return ibge < 0 ? "-1" : rtl::IntToStr(ibge);
}

}  // namespace nfse
