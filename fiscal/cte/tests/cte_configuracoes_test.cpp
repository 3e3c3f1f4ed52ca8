#include "fiscal/cte/cte_configuracoes.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/core/dfe.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace cte {
namespace {

TEST(ConfiguracoesCTe, NovaConfiguracaoTemOsPadroesDoCTe) {
  TConfiguracoesCTe c;
  EXPECT_EQ(c.SessaoIni(), "CTe");
  EXPECT_EQ(c.WebServices().ResourceName(), "RUViCTeServicos");
  EXPECT_EQ(c.Geral().ModeloDF(), moCTe);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 57);
  EXPECT_EQ(c.Geral().VersaoDF(), ve400);
  const TArquivosConfCTe& a = c.Arquivos();
  EXPECT_FALSE(a.EmissaoPathCTe() || a.SalvarEvento() || a.SalvarApenasCTeProcessados() ||
               a.NormatizarMunicipios());
  EXPECT_EQ(a.PathCTe() + a.PathInu() + a.PathEvento() + a.PathArquivoMunicipios(), "");
}

TEST(ConfiguracoesCTe, ModeloDFCodigoSegueOModelo) {
  const std::pair<TModeloCTe, int> kCasos[] = {
      {moCTeOS, 67}, {moGTVe, 64}, {moCTeSimp, 57}, {moCTe, 57}};
  TConfiguracoesCTe c;
  for (const auto& [modelo, codigo] : kCasos) {
    c.Geral().SetModeloDF(modelo);
    EXPECT_EQ(c.Geral().ModeloDFCodigo(), codigo) << modelo;
  }
}

// Every CT-e setting away from its default.
void PreencherTudo(TConfiguracoesCTe& c) {
  c.Geral().SetModeloDF(moCTeOS);
  c.Geral().SetVersaoDF(ve300);
  TArquivosConfCTe& a = c.Arquivos();
  a.SetEmissaoPathCTe(true);
  a.SetSalvarEvento(true);
  a.SetSalvarApenasCTeProcessados(true);
  a.SetNormatizarMunicipios(true);
  a.SetPathCTe("/dados/cte");
  a.SetPathInu("/dados/inu");
  a.SetPathEvento("/dados/evento");
  a.SetPathArquivoMunicipios("/dados/ibge");
}

void EsperarTudo(const TConfiguracoesCTe& c) {
  EXPECT_EQ(c.Geral().ModeloDF(), moCTeOS);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 67);
  EXPECT_EQ(c.Geral().VersaoDF(), ve300);
  const TArquivosConfCTe& a = c.Arquivos();
  EXPECT_TRUE(a.EmissaoPathCTe() && a.SalvarEvento() && a.SalvarApenasCTeProcessados() &&
              a.NormatizarMunicipios());
  EXPECT_EQ(a.PathCTe(), "/dados/cte");
  EXPECT_EQ(a.PathInu(), "/dados/inu");
  EXPECT_EQ(a.PathEvento(), "/dados/evento");
  EXPECT_EQ(a.PathArquivoMunicipios(), "/dados/ibge");
}

TEST(ConfiguracoesCTe, IniEAssignRestauramTudo) {
  TConfiguracoesCTe origem;
  PreencherTudo(origem);
  rtl::TMemIniFile ini;
  origem.GravarIni(ini);
  EXPECT_EQ(ini.ReadString("CTe", "ModeloDF", ""), "2");
  EXPECT_EQ(ini.ReadString("CTe", "VersaoDF", ""), "1");
  EXPECT_EQ(ini.ReadString("CTe", "SalvarApenasCTeProcessados", ""), "1");

  TConfiguracoesCTe lida;
  lida.LerIni(ini);
  EsperarTudo(lida);

  TConfiguracoesCTe copia;
  copia.Assign(origem);
  EsperarTudo(copia);
}

// A position outside the enumeration names no model or version: the current value stays, the
// rest of the INI is still read, and the caller is told.
TEST(ConfiguracoesCTe, OrdinalForaDaEnumeracaoMantemOValorEEAvisado) {
  TConfiguracoesCTe c;
  PreencherTudo(c);
  rtl::TMemIniFile ini;
  ini.WriteString("CTe", "ModeloDF", "4");
  ini.WriteString("CTe", "VersaoDF", "-1");
  ini.WriteString("CTe", "PathCTe", "/outra/cte");
  try {
    c.LerIni(ini);
    ADD_FAILURE() << "nada levantado";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message,
              "4 não é valor válido para TModeloCTe\n-1 não é valor válido para TVersaoCTe");
  }
  EXPECT_EQ(c.Geral().ModeloDF(), moCTeOS);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 67);
  EXPECT_EQ(c.Geral().VersaoDF(), ve300);
  EXPECT_EQ(c.Arquivos().PathCTe(), "/outra/cte");
  EXPECT_TRUE(c.Arquivos().SalvarApenasCTeProcessados());
}

// A component whose model name is that of its CT-e configuration, as the CT-e component's.
class TComponenteCTe : public dfe::TRUViDFe {
public:
  TConfiguracoesCTe configuracao{this};
  std::string GetNomeModeloDFe() const override {
    return ModeloCTeToStr(configuracao.Geral().ModeloDF());
  }
};

TEST(ConfiguracoesCTe, PastasDosCTePorModelo) {
  qvtest::TTempDir tmp;
  struct Caso {
    int modelo;
    const char* pasta;  // under PathCTe
  };
  // Without an owner, model 0 is the CT-e; a number of no CT-e model adds no level.
  const Caso kCasos[] = {{0, "/CTe"}, {57, "/CTe"}, {64, "/GTVe"}, {67, "/CTeOS"}, {55, ""}};
  for (const Caso& k : kCasos) {
    SCOPED_TRACE(k.modelo);
    TConfiguracoesCTe c;
    c.Arquivos().SetPathCTe(tmp.Path());
    c.Arquivos().SetSepararPorModelo(true);
    const std::string pasta = c.Arquivos().GetPathCTe(0, "", "", k.modelo);
    EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter(pasta), tmp.Path() + k.pasta);
    EXPECT_TRUE(rtl::DirectoryExists(pasta));
  }

  TComponenteCTe componente;
  componente.configuracao.Geral().SetModeloDF(moCTeOS);
  componente.configuracao.Arquivos().SetPathCTe(tmp.Path() + "/componente");
  componente.configuracao.Arquivos().SetSepararPorModelo(true);
  EXPECT_EQ(componente.configuracao.Arquivos().GetPathCTe(), tmp.Path() + "/componente/CTeOS");
}

TEST(ConfiguracoesCTe, PastasDeInutilizacaoEDeEventos) {
  qvtest::TTempDir tmp;
  TConfiguracoesCTe c;
  c.Arquivos().SetPathInu(tmp.Path() + "/inu");
  c.Arquivos().SetPathEvento(tmp.Path() + "/evento");
  c.Arquivos().SetAdicionarLiteral(true);
  EXPECT_EQ(c.Arquivos().GetPathInu(), tmp.Path() + "/inu/Inu");
  const std::string evento = c.Arquivos().GetPathEvento(dfe::teCancelamento);
  EXPECT_EQ(evento, tmp.Path() + "/evento/Evento/Cancelamento");
  EXPECT_TRUE(rtl::DirectoryExists(evento));

  TConfiguracoesCTe semLiteral;
  semLiteral.Arquivos().SetPathEvento(tmp.Path() + "/evento");
  EXPECT_EQ(semLiteral.Arquivos().GetPathEvento(dfe::teCCe), tmp.Path() + "/evento");
}

}  // namespace
}  // namespace cte
