// Helpers shared by the .cpp files of the CT-e reader (cte_xml_reader*.cpp). Not for use
// outside fiscal/cte/xml.
#pragma once

#include <string>

#include "fiscal/cte/xml/cte_xml_reader.h"

namespace cte {

template <class TEnd>
void TCTeXmlReader::LerLogradouro(TNo no, TEnd& endereco) const {
  endereco.xLgr = Texto(no, "xLgr");
  endereco.nro = Texto(no, "nro");
  endereco.xCpl = Texto(no, "xCpl");
  endereco.xBairro = Texto(no, "xBairro");
  endereco.cMun = Inteiro(no, "cMun");
  endereco.xMun = Texto(no, "xMun");
  endereco.CEP = Inteiro(no, "CEP");
  endereco.UF = Texto(no, "UF");
}

}  // namespace cte

namespace cte::leitura {

// A table converter of the CT-e's enumerations, which never raises: an empty or unlisted
// text gives the enumeration's first member.
template <class E>
E Tabela(E (*converter)(bool&, const std::string&), const std::string& texto) {
  bool ok = false;
  return converter(ok, texto);
}

}  // namespace cte::leitura
