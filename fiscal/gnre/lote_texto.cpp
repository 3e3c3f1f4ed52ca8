#include "fiscal/gnre/lote_texto.h"

#include "platform/rtl/strings.h"

namespace gnre {

std::string SemDeclaracaoXml(const std::string& xml) {
  const std::size_t p = xml.find("<?xml");
  if (p == std::string::npos) return xml;
  const std::size_t q = xml.find("?>", p);
  if (q == std::string::npos) return xml;
  return rtl::Trim(xml.substr(0, p) + xml.substr(q + 2));
}

std::string MontarLoteGNRE(const std::string& guias, TVersaoGNRE versao) {
  return std::string("<TLote_GNRE ") + (versao == ve200 ? "versao=\"2.00\" " : "") + "xmlns=\"" +
         kNamespaceGNRE + "\"><guias>" + guias + "</guias></TLote_GNRE>";
}

}  // namespace gnre
