// What the tests of the request and reply messages share: the recorded-style replies of
// tests/fixtures/nfe/ws, xmllint's verdict on a request against its official schema, and
// dates written the way the layouts write them. Header-only: each test program compiles
// only its own _test.cpp.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/rtl/datetime.h"
#include "tests/support/test_support.h"

namespace nfe::teste_ws {

// The NF-e namespace attribute every NF-e message carries.
inline constexpr const char* kNameSpaceNFe = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
// Schema folders below <schemas>/nfe.
inline constexpr const char* kPacoteNFe = "4.00-PL_010d";
inline constexpr const char* kPacoteCadastro = "conscad-2.00";
inline constexpr const char* kPacoteDistribuicao = "distdfe-1.01";

inline std::string Fixture(const std::string& nome) {
  return qvtest::ReadFile(qvtest::FixturePath("nfe/ws/" + nome));
}

struct TVeredito {
  bool valido = false;
  std::string mensagens;  // what xmllint printed
};

// xmllint's verdict on the text against <schemas>/nfe/<pacote>/<xsd>. Call after
// QV_REQUIRE_SCHEMAS().
inline TVeredito ValidarSchema(const std::string& xml, const std::string& pacote,
                               const std::string& xsd) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("mensagem.xml");
  qvtest::WriteFile(arquivo, xml);
  const std::string comando = "xmllint --noout --schema '" + qvtest::SchemasDir() + "/nfe/" +
                              pacote + "/" + xsd + "' '" + arquivo + "' 2>&1";
  TVeredito v;
  FILE* saida = popen(comando.c_str(), "r");
  if (saida == nullptr) {
    v.mensagens = "não foi possível executar: " + comando;
    return v;
  }
  char bloco[4096];
  size_t lidos = 0;
  while ((lidos = fread(bloco, 1, sizeof bloco, saida)) > 0) v.mensagens.append(bloco, lidos);
  const int status = pclose(saida);
  v.valido = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return v;
}

// A local date and time as the replies write it (the offset is not applied by the readers).
inline rtl::TDateTime DataHora(int ano, int mes, int dia, int hora, int minuto, int segundo) {
  return rtl::EncodeDateTime(ano, mes, dia, hora, minuto, segundo, 0);
}

}  // namespace nfe::teste_ws
