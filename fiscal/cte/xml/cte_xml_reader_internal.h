// Helpers shared by the .cpp files of the CT-e reader (cte_xml_reader*.cpp). Not for use
// outside fiscal/cte/xml.
#pragma once

#include <string>

namespace cte::leitura {

// A table converter of the CT-e's enumerations, which never raises: an empty or unlisted
// text gives the enumeration's first member.
template <class E>
E Tabela(E (*converter)(bool&, const std::string&), const std::string& texto) {
  bool ok = false;
  return converter(ok, texto);
}

}  // namespace cte::leitura
