// The GTIN catalogue query document: <consGTIN xmlns="<NF-e namespace>" versao="1.00">
// <GTIN>code</GTIN></consGTIN>, on one line, without XML declaration.
#pragma once

#include <string>

namespace tables {

struct TConsultarGTIN {
  std::string GTIN;    // digits
  std::string versao;  // "1.00"

  // The values go in as they are: the component hands only digits and its version text.
  std::string GerarXML() const;
};

}  // namespace tables
