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

}  // namespace nfse::teste
