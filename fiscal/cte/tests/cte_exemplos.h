// Helpers of the CT-e tests: the fixtures of tests/fixtures/cte and the official schemas'
// verdict through xmllint (the outside judge). Header-only, for the tests of fiscal/cte.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "tests/support/test_support.h"

namespace cte::exemplos {

// The schema package the CT-e 4.00 documents are judged by.
inline constexpr const char* kPacote = "cte/4.00-RTC_1.14";

inline std::string Fixture(const std::string& nome) {
  return qvtest::ReadFile(qvtest::FixturePath("cte/" + nome));
}

struct TVeredito {
  bool valido = false;
  std::string mensagens;  // what xmllint printed
};

// The exit status and the output (standard error too) of a shell command; -1 when it
// could not run.
struct TSaida {
  int codigo = -1;
  std::string texto;
};

inline TSaida Executar(const std::string& comando) {
  TSaida saida;
  FILE* p = popen((comando + " 2>&1").c_str(), "r");
  if (p == nullptr) return saida;
  char bloco[4096];
  std::size_t lidos = 0;
  while ((lidos = std::fread(bloco, 1, sizeof bloco, p)) > 0) saida.texto.append(bloco, lidos);
  const int status = pclose(p);
  saida.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return saida;
}

// xmllint's verdict on the text against the schema file `xsd` (a full path).
inline TVeredito Xmllint(const std::string& xml, const std::string& xsd) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("documento.xml");
  qvtest::WriteFile(arquivo, xml);
  const TSaida saida = Executar("xmllint --noout --schema '" + xsd + "' '" + arquivo + "'");
  return TVeredito{saida.codigo == 0, saida.texto};
}

// xmllint's verdict on the text against <schemas>/<kPacote>/<xsd>. Call after
// QV_REQUIRE_SCHEMAS().
inline TVeredito ValidarSchema(const std::string& xml, const std::string& xsd) {
  return Xmllint(xml, qvtest::SchemasDir() + "/" + kPacote + "/" + xsd);
}

// The verdict against several schemas of the package at once, through a driver schema that
// includes them all (for answers whose wildcards need the elements of another schema).
inline TVeredito ValidarSchemas(const std::string& xml, std::initializer_list<const char*> xsds) {
  qvtest::TTempDir dir;
  std::string driver =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xs:schema "
      "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
      "targetNamespace=\"http://www.portalfiscal.inf.br/cte\" elementFormDefault=\"qualified\">";
  for (const char* xsd : xsds)
    driver += "<xs:include schemaLocation=\"" + qvtest::SchemasDir() + "/" + kPacote + "/" + xsd + "\"/>";
  driver += "</xs:schema>";
  qvtest::WriteFile(dir.File("driver.xsd"), driver);
  return Xmllint(xml, dir.File("driver.xsd"));
}

}  // namespace cte::exemplos
