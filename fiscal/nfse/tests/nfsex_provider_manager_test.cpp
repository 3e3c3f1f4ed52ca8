#include "fiscal/nfse/nfsex_provider_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/tests/nfsex_teste.h"

namespace nfse {
namespace {

using teste::Erro;
using teste::TComponenteTeste;

TEST(SelecaoDeProvedor, TabelaDeClasses) {
  struct Caso {
    TnfseProvedor provedor;
    TVersaoNFSe versao;
    bool api;
    const char* classe;
  };
  const Caso kCasos[] = {
      {proNenhum, ve100, false, ""},
      {proPadraoNacional, ve204, true, "TRUViNFSeProviderPadraoNacional"},
      {proBetha, ve202, false, "TRUViNFSeProviderBetha202"},
      {proBetha, ve203, false, ""},
      {proBetha, ve203, true, "TRUViNFSeProviderBethaAPIPropria"},
      {proFiorilli, ve200, true, ""},
      {proFiorilli, ve101, true, "TRUViNFSeProviderFiorilliAPIPropria101"},
      {proFiorilli, ve200, false, "TRUViNFSeProviderFiorilli200"},
      {proFiorilli, ve302, false, "TRUViNFSeProviderFiorilli200"},
      {proSistemas4R, ve100, false, "TRUViNFSeProvider4R200"},
      {proGovBR, ve100, false, "TRUViNFSeProviderGovBr"},
      {proAbaco, ve200, false, ""},
      {proAbaco, ve101, true, "TRUViNFSeProviderAbaco101"},  // the own API is not looked at
      {proTinus, ve100, false, "TRUViNFSeProviderTinus"},
      {proTinus, ve101, false, "TRUViNFSeProviderTinus"},
      {proTinus, ve102, false, "TRUViNFSeProviderTinus102"},
      {proSudoeste, ve302, false, "TRUViNFSeProviderSudoeste302"},
      {proVersaTecnologia, ve204, false, "TRUViNFSeProviderVersaTecnologia204"},
      {proVersaTecnologia, ve203, false, ""},
      {proXTRTecnologia, ve302, true, "TRUViNFSeProviderXTRTecnologia"},
  };
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(std::string(k.classe) + " " + VersaoNFSeToStr(k.versao));
    EXPECT_EQ(TRUViNFSeXProviderManager::NomeClasse(k.provedor, k.versao, k.api), k.classe);
  }
}

TEST(SelecaoDeProvedor, SetProviderCopiaOsFatosDoProvedor) {
  TComponenteTeste t([](teste::TProvedorGravador& p) {
    TConfigGeral& g = p.ConfigGeral();
    g.Autenticacao.RequerLogin = true;
    g.Autenticacao.RequerCertificado = false;
    g.ServicosDisponibilizados.CancelarNfse = true;
    g.ServicosDisponibilizados.TestarEnvio = true;
    g.Particularidades.AtendeReformaTributaria = true;
  });
  t.nfse.Configuracoes().Arquivos().SetTabServicosExt(true);
  t.nfse.SetProvedor(proBetha, ve202, false);
  EXPECT_EQ(t.Provedor().Classe, "TRUViNFSeProviderBetha202");
  const TGeralConfNFSe& g = t.nfse.Configuracoes().Geral();
  EXPECT_EQ(g.Provedor(), proBetha);
  EXPECT_EQ(g.Versao(), ve202);
  EXPECT_TRUE(g.Autenticacao().RequerLogin);
  EXPECT_FALSE(g.Autenticacao().RequerCertificado);
  EXPECT_TRUE(g.ServicosDisponibilizados().CancelarNfse);
  EXPECT_TRUE(g.ServicosDisponibilizados().TestarEnvio);
  EXPECT_FALSE(g.ServicosDisponibilizados().EnviarLoteSincrono);
  EXPECT_TRUE(g.Particularidades().AtendeReformaTributaria);
  EXPECT_TRUE(t.Provedor().ConfigGeral().TabServicosExt);

  // proNenhum keeps the provider in place.
  IRUViNFSeXProvider* atual = t.nfse.Provider();
  t.nfse.SetProvedor(proNenhum, ve100, false);
  EXPECT_EQ(t.nfse.Provider(), atual);
  // A combination that is not served leaves the component without one.
  t.nfse.SetProvedor(proAbaco, ve200, false);
  EXPECT_EQ(t.nfse.Provider(), nullptr);
}

TEST(SelecaoDeProvedor, VersaoDoSetProvedorPassaPeloProvedorAtual) {
  TComponenteTeste t([](teste::TProvedorGravador& p) { p.Versoes = {ve202}; });
  t.nfse.SetProvedor(proBetha, ve202, false);
  // The provider held at that moment serves only 2.02, so 2.03 falls to ve100 and the
  // class of Betha 1.00 is chosen.
  t.nfse.SetProvedor(proBetha, ve203, false);
  EXPECT_EQ(t.nfse.Configuracoes().Geral().Versao(), ve100);
  EXPECT_EQ(t.Provedor().Classe, "TRUViNFSeProviderBetha");
}

TEST(SelecaoDeProvedor, CadaClasseDaTabelaEstaConstruida) {
  const TRegistroProvedores& nativos = RegistroProvedoresNativos();
  int classes = 0;
  for (int p = 0; p < kQuantidadeProvedores; ++p)
    for (int v = ve100; v <= ve302; ++v)
      for (const bool api : {false, true}) {
        const std::string classe = TRUViNFSeXProviderManager::NomeClasse(
            static_cast<TnfseProvedor>(p), static_cast<TVersaoNFSe>(v), api);
        if (classe.empty()) continue;
        ++classes;
        const TFabricaProvedor* fabrica = nativos.Fabrica(classe);
        EXPECT_TRUE(fabrica != nullptr && *fabrica) << classe;
      }
  EXPECT_GT(classes, 200);
}

TEST(SelecaoDeProvedor, ClasseNaoConstruidaRecusaComClareza) {
  TRUViNFSeX componente;
  // Every class of the table is built; a registry that lost one must still say which.
  componente.Provedores().Registrar("TRUViNFSeProviderTecnos201", {});
  EXPECT_EQ(Erro([&] { componente.SetProvedor(proTecnos, ve201, false); }),
            "Provedor TRUViNFSeProviderTecnos201 não disponível nesta versão do sistema");
  EXPECT_EQ(componente.Provider(), nullptr);
  EXPECT_EQ(Erro([&] { componente.ConsultarSeqRps(); }), "Nenhum provedor selecionado");
}

}  // namespace
}  // namespace nfse
