// The writers of the remaining own layouts (GeisWeb, Lencois, EGoverneISS, WebFisco, SigIss,
// Giap, AssessorPublico, CONAM, EL, SMARAPD, Equiplano): one golden RPS per provider of
// each family, for the same full note, every golden well-formed by xmllint. The behaviour of
// each family is in its own test file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/tests/nfse_layouts_teste.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "fiscal/nfse_legacy/tests/nfse_legacy_teste.h"

namespace nfse_legacy {
namespace {

struct TFamiliaDemais {
  TLayOutXML familia;
  const char* pasta;
};

constexpr TFamiliaDemais kFamiliasDemais[] = {
    {loGeisWeb, "nfse_w_geisweb"},   {loLencois, "nfse_w_lencois"},
    {loEGoverneISS, "nfse_w_egoverneiss"}, {loWebFisco, "nfse_w_webfisco"},
    {loSigIss, "nfse_w_sigiss"},     {loGiap, "nfse_w_giap"},
    {loAssessorPublico, "nfse_w_assessorpublico"}, {loCONAM, "nfse_w_conam"},
    {loEL, "nfse_w_el"},             {loSMARAPD, "nfse_w_smarapd"},
    {loEquiplano, "nfse_w_equiplano"},
};

std::vector<TnfseProvedor> ProvedoresDemais() {
  std::vector<TnfseProvedor> todos;
  for (const TFamiliaDemais& f : kFamiliasDemais)
    for (TnfseProvedor p : teste::ProvedoresDaFamilia(f.familia)) todos.push_back(p);
  return todos;
}

const char* PastaDemais(TnfseProvedor p) {
  for (const TFamiliaDemais& f : kFamiliasDemais)
    if (ProvedorToLayOutXML(p) == f.familia) return f.pasta;
  return "";
}

// The full note; Equiplano takes each item's own code, which must carry item and sub-item.
void NotaDemais(TNFSe& n, TnfseProvedor provedor) {
  teste::NotaPropria(n);
  if (ProvedorToLayOutXML(provedor) == loEquiplano)
    for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) n.Servico.ItemServico.Items(i).CodServ = "07.02";
}

class GoldenDemais : public ::testing::TestWithParam<TnfseProvedor> {};

TEST_P(GoldenDemais, RpsIgualAoGolden) {
  TNFSe n;
  NotaDemais(n, GetParam());
  TNFSeW w(n);
  teste::Gerar(w, GetParam(), teste::ConfigPropria(GetParam()));
  teste::CompararComGolden(PastaDemais(GetParam()), ProvedorToStr(GetParam()), teste::Xml(w));
}

INSTANTIATE_TEST_SUITE_P(Provedores, GoldenDemais, ::testing::ValuesIn(ProvedoresDemais()),
                         [](const auto& i) {
                           std::string nome = ProvedorToStr(i.param);
                           for (char& c : nome)
                             if (c == '-') c = '_';
                           return nome;
                         });

TEST(EscritoresDemais, GoldensBemFormados) {
  if (!teste::TemComando("xmllint")) GTEST_SKIP() << "xmllint not installed";
  for (const TFamiliaDemais& f : kFamiliasDemais) {
    SCOPED_TRACE(f.pasta);
    const teste::TResultado r = teste::GoldensBemFormados(f.familia, f.pasta);
    EXPECT_TRUE(r.ok) << r.saida;
  }
  // And the recorded notes the readers' tests read.
  std::string arquivos;
  for (const char* nome :
       {"nfse_sigiss.xml", "nfse_giap.xml", "rps_assessorpublico.xml", "nfse_conam.xml",
        "nfse_el.xml", "nfse_el_lista.xml", "nfse_smarapd.xml", "nfse_equiplano_nfse.xml",
        "nfse_equiplano_nfs.xml", "nfse_ipm.xml", "nfse_elotech.xml"})
    arquivos += " '" + teste::Fixture(nome) + "'";
  const teste::TResultado r = teste::Executar("xmllint --noout" + arquivos);
  EXPECT_TRUE(r.ok) << r.saida;
}

// Every provider's note gets an RPS of its family; only a provider without a family is refused.
TEST(EscritoresDemais, TodosOsProvedoresEscrevem) {
  EXPECT_EQ(kQuantidadeProvedores, 124);
  for (int i = 0; i < kQuantidadeProvedores; ++i) {
    const auto provedor = static_cast<TnfseProvedor>(i);
    SCOPED_TRACE(ProvedorToStr(provedor));
    TNFSe n;
    NotaDemais(n, provedor);
    TNFSeW w(n);
    if (ProvedorToLayOutXML(provedor) == loNone) {
      EXPECT_THROW(teste::Gerar(w, provedor, teste::ConfigPropria(provedor)), dfe::ERUViDFeException);
      continue;
    }
    EXPECT_NO_THROW(teste::Gerar(w, provedor, teste::ConfigPropria(provedor)));
    EXPECT_FALSE(teste::Xml(w).empty());
  }
}

}  // namespace
}  // namespace nfse_legacy
