// Typed readings of the core's tag reader that the GNRE readers share. Internal to the GNRE
// module.
#pragma once

#include <array>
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
// The amount that a valor element's tipo names: the ten codes "11", "12", "21", "22", "31",
// "32", "41", "42", "51", "52" in the order of `destinos`; null for any other code.
rtl::Currency* DestinoDoValor(const std::string& tipo,
                              const std::array<rtl::Currency*, 10>& destinos);
// A whole number of the text; rtl::EConvertError for a blank or non-numeric text.
int InteiroEstrito(const std::string& texto);

// An XML text from outside, before the tag reader walks it: its size first, then the core's
// safe parse. Raises dfe::ERUViXmlException for a text above dfe::kTamanhoMaximoXml, with a
// DOCTYPE, truncated, nested deeper than libxml2 allows, or not in its declared encoding.
void VerificarXmlExterno(const std::string& xml);

}  // namespace gnre::leitura
