// The writers of the providers' own layouts (Infisc, Agili, Governa, ISSDSF and CTA, Siat, SP
// and NotaBlu): one golden RPS per provider of each family, for the same full note, and every
// golden and recorded answer well-formed by xmllint. The behaviour of each family is in its
// own test file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"

namespace nfse_legacy {
namespace {

struct TFamiliaPropria {
  TLayOutXML familia;
  const char* pasta;
};

constexpr TFamiliaPropria kFamiliasProprias[] = {
    {loInfisc, "nfse_w_infisc"}, {loAgili, "nfse_w_agili"}, {loGoverna, "nfse_w_governa"},
    {loISSDSF, "nfse_w_issdsf"}, {loSiat, "nfse_w_siat"},   {loSP, "nfse_w_sp"},
};

std::vector<TnfseProvedor> ProvedoresProprios() {
  std::vector<TnfseProvedor> todos;
  for (const TFamiliaPropria& f : kFamiliasProprias)
    for (TnfseProvedor p : teste::ProvedoresDaFamilia(f.familia)) todos.push_back(p);
  return todos;
}

const char* PastaPropria(TnfseProvedor p) {
  for (const TFamiliaPropria& f : kFamiliasProprias)
    if (ProvedorToLayOutXML(p) == f.familia) return f.pasta;
  return "";
}

class GoldenProprio : public ::testing::TestWithParam<TnfseProvedor> {};

TEST_P(GoldenProprio, RpsIgualAoGolden) {
  TNFSe n;
  teste::NotaPropria(n);
  TNFSeW w(n);
  teste::Gerar(w, GetParam(), teste::ConfigPropria(GetParam()));
  teste::CompararComGolden(PastaPropria(GetParam()), ProvedorToStr(GetParam()), teste::Xml(w));
}

INSTANTIATE_TEST_SUITE_P(Provedores, GoldenProprio, ::testing::ValuesIn(ProvedoresProprios()),
                         [](const auto& i) {
                           std::string nome = ProvedorToStr(i.param);
                           for (char& c : nome)
                             if (c == '-') c = '_';
                           return nome;
                         });

TEST(EscritoresProprios, FamiliasCompletas) {
  EXPECT_EQ(ProvedoresProprios().size(), 10u);
}

TEST(EscritoresProprios, GoldensBemFormados) {
  if (!teste::TemComando("xmllint")) GTEST_SKIP() << "xmllint not installed";
  for (const TFamiliaPropria& f : kFamiliasProprias) {
    SCOPED_TRACE(f.pasta);
    const teste::TResultado r = teste::GoldensBemFormados(f.familia, f.pasta);
    EXPECT_TRUE(r.ok) << r.saida;
  }
  // And the recorded answers and notes the readers' tests read.
  std::string arquivos;
  for (const char* nome : {"nfse_issdsf.xml", "nfse_sp.xml", "nfse_agili.xml", "nfse_governa.xml",
                           "nfse_infisc_v100.xml", "nfse_infisc_v11.xml"})
    arquivos += " '" + teste::Fixture(nome) + "'";
  const teste::TResultado r = teste::Executar("xmllint --noout" + arquivos);
  EXPECT_TRUE(r.ok) << r.saida;
}

}  // namespace
}  // namespace nfse_legacy
