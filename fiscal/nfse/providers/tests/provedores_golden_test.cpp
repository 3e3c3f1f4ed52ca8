// Every provider class built into the program has at least one reviewed golden file: the
// ABRASF members in tests/fixtures/nfse/abrasf-providers/, the others (national layout, own
// APIs, own layouts) in tests/fixtures/nfse/providers/, each named "<suffix>-<service>.xml"
// with the class's suffix ("TRUViNFSeProvider" + suffix) compared without regard to case.
// The provider tests pin those files with ConferirFixture (QV_GRAVAR_FIXTURES=1 rewrites them
// for review); this walk fails for a registered class whose tests pin none.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fiscal/nfse/nfsex_provider_manager.h"
#include "platform/rtl/strings.h"
#include "tests/support/test_support.h"

namespace nfse {
namespace {

constexpr const char* kPrefixoClasse = "TRUViNFSeProvider";
constexpr TVersaoNFSe kVersoes[] = {ve100, ve101, ve102, ve103, ve200,
                                    ve201, ve202, ve203, ve204, ve302};

// The lower-case names of the golden files of both folders.
std::vector<std::string> Goldens() {
  std::vector<std::string> nomes;
  for (const char* pasta : {"nfse/abrasf-providers", "nfse/providers"}) {
    const std::filesystem::path p = qvtest::FixturePath(pasta);
    if (!std::filesystem::is_directory(p)) continue;
    for (const auto& e : std::filesystem::directory_iterator(p))
      if (e.is_regular_file() && e.path().extension() == ".xml")
        nomes.push_back(rtl::LowerCase(e.path().filename().string()));
  }
  return nomes;
}

// Every class that the selection table names for some provider, version and own-API switch
// and that the built-in registry makes.
std::set<std::string> ClassesRegistradas() {
  std::set<std::string> classes;
  for (int i = 0; i < kQuantidadeProvedores; ++i)
    for (const TVersaoNFSe v : kVersoes)
      for (const bool apiPropria : {false, true}) {
        const std::string c =
            TRUViNFSeXProviderManager::NomeClasse(static_cast<TnfseProvedor>(i), v, apiPropria);
        if (!c.empty() && RegistroProvedoresNativos().Fabrica(c) != nullptr) classes.insert(c);
      }
  return classes;
}

TEST(ProvedoresGolden, CadaClasseRegistradaTemSeuGolden) {
  const std::vector<std::string> goldens = Goldens();
  const std::set<std::string> classes = ClassesRegistradas();
  ASSERT_FALSE(classes.empty());
  for (const std::string& c : classes) {
    const std::string sufixo = rtl::LowerCase(c.substr(std::string(kPrefixoClasse).size())) + "-";
    bool achou = false;
    for (const std::string& g : goldens) achou = achou || g.rfind(sufixo, 0) == 0;
    EXPECT_TRUE(achou) << c << ": nenhum golden " << sufixo << "<serviço>.xml";
  }
}

}  // namespace
}  // namespace nfse
