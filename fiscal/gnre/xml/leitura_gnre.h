// Typed readings of the core's tag reader that the GNRE readers share. Internal to the GNRE
// module.
#pragma once

#include <array>
#include <string>
#include <variant>

#include "fiscal/core/leitor.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace gnre::leitura {

// The typed fields of a tag reader's group: dfe::TLeitor over the text, or
// dfe::TLeitorArvore over the parsed tree.
template <class T>
T Como(const dfe::TConteudoCampo& c) {
  if (const T* v = std::get_if<T>(&c)) return *v;
  return T{};
}
template <class L>
std::string Texto(L& l, const std::string& tag) {
  return Como<std::string>(l.rCampo(dfe::tcStr, tag));
}
template <class L>
int Inteiro(L& l, const std::string& tag) {
  return Como<int>(l.rCampo(dfe::tcInt, tag));
}
template <class L>
rtl::Currency Valor(L& l, const std::string& tag) {
  return rtl::Currency(Como<double>(l.rCampo(dfe::tcDe2, tag)));
}
// A text that is not a date "YYYY-MM-DD" raises rtl::EConvertError; absent: 0.
template <class L>
rtl::TDateTime Data(L& l, const std::string& tag) {
  return Como<double>(l.rCampo(dfe::tcDat, tag));
}
template <class L>
rtl::TDateTime DataHora(L& l, const std::string& tag) {
  return Como<double>(l.rCampo(dfe::tcDatHor, tag));
}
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
