// What the golden comparisons of written and signed texts share. Header-only, for tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_ssl.h"
#include "tests/peers/peers.h"
#include "tests/support/test_support.h"

namespace qvtest {

// Where two texts first differ, with the text around it.
inline std::string DiferencaGolden(const std::string& esperado, const std::string& obtido) {
  const auto par = std::mismatch(esperado.begin(), esperado.end(), obtido.begin(), obtido.end());
  const std::size_t p = static_cast<std::size_t>(par.first - esperado.begin());
  const std::size_t inicio = p < 80 ? 0 : p - 80;
  return "first difference at byte " + std::to_string(p) + "\n expected: ..." +
         esperado.substr(inicio, 160) + "\n      got: ..." + obtido.substr(inicio, 160);
}

// The facade as the golden tests sign: OpenSSL, the libxml2 signer and the test PKI's
// client certificate. False with `motivo` when the libxml2 signer is not registered.
inline bool AssinadorDeTeste(dfe::TDFeSSL& ssl, std::string& motivo) {
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  try {
    ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  } catch (const dfe::ERUViDFeException& e) {
    motivo = std::string("the libxml2 signer is not registered: ") + e.what();
    return false;
  }
  ssl.SetArquivoPFX(PkiFile("client.pfx"));
  ssl.SetSenha(kPkiPassword);
  return true;
}

// `obtido` compared byte for byte with the golden file, which QV_REGRAVAR_GOLDEN=1 rewrites
// first (regenerating is deliberate).
inline void ConferirGolden(const std::string& arquivo, const std::string& obtido) {
  if (std::getenv("QV_REGRAVAR_GOLDEN") != nullptr) WriteFile(arquivo, obtido);
  const std::string esperado = ReadFile(arquivo);
  EXPECT_TRUE(esperado == obtido) << arquivo << ": " << DiferencaGolden(esperado, obtido);
}

// The text with the content of each element named `tag` replaced by "*": the parts of a
// signature that change with the key (SignatureValue, X509Certificate) are left out of the
// comparison.
inline std::string Mascarar(std::string texto, const std::string& tag) {
  const std::string fim = "</" + tag + ">";
  for (std::size_t p = texto.find("<" + tag); p != std::string::npos;
       p = texto.find("<" + tag, p + 1)) {
    const std::size_t abre = texto.find('>', p);
    const std::size_t fecha = texto.find(fim, abre);
    if (abre == std::string::npos || fecha == std::string::npos) break;
    texto.replace(abre + 1, fecha - abre - 1, "*");
  }
  return texto;
}

}  // namespace qvtest
