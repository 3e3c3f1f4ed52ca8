#include "fiscal/gnre/xml/leitura_gnre.h"

#include "fiscal/core/xml_document.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace gnre::leitura {

rtl::Currency* DestinoDoValor(const std::string& tipo,
                              const std::array<rtl::Currency*, 10>& destinos) {
  static const char* const kTipos[] = {"11", "12", "21", "22", "31", "32", "41", "42", "51", "52"};
  for (std::size_t i = 0; i < destinos.size(); ++i)
    if (tipo == kTipos[i]) return destinos[i];
  return nullptr;
}

int InteiroEstrito(const std::string& texto) {
  int v = 0;
  if (!rtl::TryStrToInt(rtl::Trim(texto), v))
    throw rtl::EConvertError("'" + texto + "' is not a valid integer value");
  return v;
}

void VerificarXmlExterno(const std::string& xml) {
  // The loader checks the size before libxml2 sees a byte.
  dfe::TRUViXmlDocument documento;
  documento.LoadFromXml(xml);
}

}  // namespace gnre::leitura
