#include "fiscal/nfse_legacy/codigos_municipio_siafi.h"

#include "fiscal/nfse_legacy/codigos_municipio_internal.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace nfse_legacy {

std::string CodIBGEToCodSIAFI(int32_t codigo) {
  const detail::TParSIAFI* par =
      detail::LinhaDoCodigo(detail::kParesSIAFI, detail::kQuantidadeParesSIAFI, codigo);
  if (par != nullptr) return rtl::IntToStrZero(par->SIAFI, 4);
  return codigo <= 9999 ? rtl::IntToStr(codigo) : "";
}

std::string CodSIAFIToCodIBGE(const std::string& codigo) {
  // The runtime marks hexadecimal with "$" or "0x"; documents may also write a bare "x".
  std::string texto = codigo;
  size_t i = texto.find_first_not_of(' ');
  if (i != std::string::npos && (texto[i] == '+' || texto[i] == '-')) ++i;
  if (i < texto.size() && (texto[i] == 'x' || texto[i] == 'X')) texto[i] = '$';
  int64_t valor = 0;
  if (!rtl::TryStrToInt64(texto, valor))
    throw rtl::EConvertError("'" + codigo + "' is not a valid integer value");
  // Only the codes themselves: a number beyond them never stands for one by its low bits.
  if (valor < 0 || valor >= detail::kChavesSIAFI) return "-1";
  const int32_t ibge = detail::kIBGEPorSIAFI[valor];
  return ibge < 0 ? "-1" : rtl::IntToStr(ibge);
}

}  // namespace nfse_legacy
