// The providers' golden files: each provider test pins the exact text it sent (the message or
// the whole envelope, signatures blanked since the test PKI is made per build) against a
// reviewed file. Header-only.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace nfse::teste {

// Every Signature element (escaped or not) replaced by "<Signature/>".
inline std::string SemAssinatura(const std::string& xml) {
  static const std::regex assinatura("<Signature[ >][\\s\\S]*?</Signature>");
  static const std::regex escapada("&lt;Signature[ &][\\s\\S]*?&lt;/Signature&gt;");
  return std::regex_replace(std::regex_replace(xml, assinatura, "<Signature/>"), escapada,
                            "&lt;Signature/&gt;");
}

// The folders of the providers' golden files: the ABRASF members', and the others' (national
// layout, own APIs, own layouts). A golden is named "<suffix>-<service>.xml" after its class
// "TRUViNFSeProvider<suffix>" (the suffix in any case); providers/tests/provedores_golden_test
// fails for a registered class without one.
inline constexpr const char* kGoldensABRASF = "nfse/abrasf-providers/";
inline constexpr const char* kGoldensProvedores = "nfse/providers/";

// The text (signatures blanked) against the reviewed golden of `pasta`; QV_GRAVAR_FIXTURES=1
// writes it instead, for a review of the diff before it is committed.
inline void ConferirFixture(const std::string& nome, const std::string& atual,
                            const std::string& pasta = kGoldensABRASF) {
  const std::string caminho = qvtest::FixturePath(pasta + nome);
  const std::string texto = SemAssinatura(atual);
  if (std::getenv("QV_GRAVAR_FIXTURES") != nullptr) {
    qvtest::WriteFile(caminho, texto);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(caminho))
      << caminho << " não existe: QV_GRAVAR_FIXTURES=1 o grava para revisão";
  EXPECT_EQ(texto, qvtest::ReadFile(caminho)) << nome;
}

}  // namespace nfse::teste
