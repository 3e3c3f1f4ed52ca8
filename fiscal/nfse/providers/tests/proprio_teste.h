// Helpers of the own-layout provider tests.
#pragma once

#include <string>

#include "fiscal/nfse/xml/tests/nfsex_xml_teste.h"
#include "tests/support/test_support.h"

namespace nfse::teste {

// xmllint --noout on the text.
inline TResultado XmlBemFormado(const std::string& xml) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("doc.xml");
  qvtest::WriteFile(arquivo, xml);
  return Executar("xmllint --noout '" + arquivo + "'");
}

// The layout's widths per record type, the CR LF of every line and the trailer's count,
// checked outside our code.
inline TResultado AwkRemessaISSBarueri(const std::string& texto) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("remessa.txt");
  qvtest::WriteFile(arquivo, texto);
  const std::string script =
      "BEGIN{w[\"1\"]=25;w[\"2\"]=1970;w[\"3\"]=18;w[\"4\"]=531;w[\"5\"]=697;w[\"9\"]=38}"
      "{ if (substr($0,length($0),1)!=\"\\r\") {print \"sem CR LF: \" NR; bad=1}"
      "  l=substr($0,1,length($0)-1); t=substr(l,1,1);"
      "  if (length(l)!=w[t]) {print \"linha \" NR \" tipo \" t \" largura \" length(l); bad=1}"
      "  if (t==\"9\" && substr(l,2,7)+0!=NR) {print \"trailer \" substr(l,2,7) \" != \" NR; bad=1} }"
      "END{exit bad}";
  return Executar("LC_ALL=C.UTF-8 gawk '" + script + "' '" + arquivo + "'");
}

}  // namespace nfse::teste
