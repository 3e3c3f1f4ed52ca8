// Typed field reads of the answer readers (ciot_retorno*.cpp). Not for use outside
// fiscal/ciot.
#pragma once

#include <string>

#include "fiscal/core/leitor.h"
#include "platform/rtl/exceptions.h"

namespace ciot::retorno {

// A conversion that ends the reading (the reader then answers false).
class EFalhaLeitura : public rtl::Exception {
public:
  using rtl::Exception::Exception;
};

std::string Texto(dfe::TLeitor& l, const std::string& tag);
std::string Bruto(dfe::TLeitor& l, const std::string& tag);
int Inteiro(dfe::TLeitor& l, const std::string& tag);
double Decimal(dfe::TLeitor& l, dfe::TRUViTipoCampo tipo, const std::string& tag);
double Data(dfe::TLeitor& l, dfe::TRUViTipoCampo tipo, const std::string& tag);
// The text as a decimal integer; empty or not a number raises EFalhaLeitura.
int TextoInteiro(dfe::TLeitor& l, const std::string& tag);
// The text as a number ("." or "," decimal); empty or not a number raises EFalhaLeitura.
double TextoNumero(dfe::TLeitor& l, const std::string& tag);
// "true"/"false" in any case or a number (0 false); anything else raises EFalhaLeitura.
bool TextoLogico(dfe::TLeitor& l, const std::string& tag);

}  // namespace ciot::retorno
