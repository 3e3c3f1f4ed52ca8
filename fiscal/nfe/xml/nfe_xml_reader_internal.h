// Helpers shared by the .cpp files of the NF-e reader (nfe_xml_reader*.cpp). Not for use
// outside fiscal/nfe/xml.
#pragma once

#include <string>

#include "fiscal/core/xml_reader.h"

namespace nfe::leitura {

// The core's cursors on the groups read (fiscal/core/xml_reader.h).
using dfe::TEscopoLeitura;

// A table converter of the model's enumerations, which never raises: an empty or unlisted
// text gives the value its table names for it.
template <class E>
E Tabela(E (*converter)(bool&, const std::string&), const std::string& texto) {
  bool ok = false;
  return converter(ok, texto);
}

}  // namespace nfe::leitura
