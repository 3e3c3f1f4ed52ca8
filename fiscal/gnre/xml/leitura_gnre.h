// Typed readings of the core's tag reader that the GNRE readers share. Internal to the GNRE
// module.
#pragma once

#include <string>

#include "fiscal/core/leitor.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace gnre::leitura {

std::string Texto(dfe::TLeitor& l, const std::string& tag);
int Inteiro(dfe::TLeitor& l, const std::string& tag);
rtl::Currency Valor(dfe::TLeitor& l, const std::string& tag);
// A text that is not a date "YYYY-MM-DD" raises rtl::EConvertError; absent: 0.
rtl::TDateTime Data(dfe::TLeitor& l, const std::string& tag);
rtl::TDateTime DataHora(dfe::TLeitor& l, const std::string& tag);
// A whole number of the text; rtl::EConvertError for a blank or non-numeric text.
int InteiroEstrito(const std::string& texto);

}  // namespace gnre::leitura
