#include "fiscal/ciot/ciot_configuracoes.h"

#include <gtest/gtest.h>

#include <string>

#include "fiscal/ciot/ciot.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_support.h"

namespace {

using namespace ciot;

TEST(ConfiguracoesCIOT, Defaults) {
  TRUViCIOT c;
  const TConfiguracoesCIOT& conf = c.Configuracoes();
  EXPECT_EQ(conf.Geral().Integradora(), ieFrete);
  EXPECT_EQ(conf.Geral().VersaoDF(), ve500);
  EXPECT_EQ(conf.Geral().Usuario(), "");
  EXPECT_EQ(conf.Geral().Senha(), "");
  EXPECT_EQ(conf.Geral().HashIntegrador(), "");
  EXPECT_FALSE(conf.Arquivos().EmissaoPathCIOT());
  EXPECT_EQ(conf.Arquivos().PathCIOT(), "");
  EXPECT_EQ(conf.SessaoIni(), "CIOT");
  EXPECT_EQ(conf.WebServices().ResourceName(), "RUViCIOTServicos");
}

TEST(ConfiguracoesCIOT, IniRoundTripKeepsSecretsOutOfTheClear) {
  TRUViCIOT origem;
  TConfiguracoesCIOT& c = origem.Configuracoes();
  c.Geral().SetIntegradora(iPamcard);
  c.Geral().SetUsuario("operador");
  c.Geral().SetSenha("segredo-Senha-1");
  c.Geral().SetHashIntegrador("hash-do-integrador");
  c.Arquivos().SetPathCIOT("/tmp/ciot");

  // Without a cipher key the secrets stay out of the file.
  rtl::TMemIniFile semChave;
  c.GravarIni(semChave);
  EXPECT_EQ(semChave.ReadInteger("CIOT", "Integradora", -1), 3);
  EXPECT_FALSE(semChave.ValueExists("CIOT", "Senha"));
  EXPECT_FALSE(semChave.ValueExists("CIOT", "HashIntegrador"));

  c.SetChaveCryptINI("chave-de-teste");
  rtl::TMemIniFile ini;
  c.GravarIni(ini);
  const std::string senha = ini.ReadString("CIOT", "Senha", "");
  EXPECT_FALSE(senha.empty());
  EXPECT_EQ(senha.find("segredo"), std::string::npos);
  EXPECT_EQ(ini.ReadString("CIOT", "HashIntegrador", "").find("hash"), std::string::npos);

  TRUViCIOT destino;
  destino.Configuracoes().SetChaveCryptINI("chave-de-teste");
  destino.Configuracoes().Geral().SetUsuario("fica");
  ini.DeleteKey("CIOT", "Usuario");
  destino.Configuracoes().LerIni(ini);
  const TGeralConfCIOT& g = destino.Configuracoes().Geral();
  EXPECT_EQ(g.Integradora(), iPamcard);
  EXPECT_EQ(g.Usuario(), "fica");  // a missing key keeps the current value
  EXPECT_EQ(g.Senha(), "segredo-Senha-1");
  EXPECT_EQ(g.HashIntegrador(), "hash-do-integrador");
  EXPECT_EQ(destino.Configuracoes().Arquivos().PathCIOT(), "/tmp/ciot");
}

TEST(ConfiguracoesCIOT, OrdinalOutsideItsEnumerationIsRefusedAndKept) {
  TRUViCIOT c;
  rtl::TMemIniFile ini;
  ini.WriteInteger("CIOT", "Integradora", 9);
  try {
    c.Configuracoes().LerIni(ini);
    FAIL() << "sem erro";
  } catch (const rtl::EConvertError& e) {
    EXPECT_EQ(e.Message, "9 não é valor válido para TCIOTIntegradora");
  }
  EXPECT_EQ(c.Configuracoes().Geral().Integradora(), ieFrete);
}

TEST(ConfiguracoesCIOT, AssignCopiesVersionAndFilesButNotTheOperator) {
  TRUViCIOT a, b;
  a.Configuracoes().Geral().SetIntegradora(iANTT);
  a.Configuracoes().Geral().SetUsuario("x");
  a.Configuracoes().Arquivos().SetPathCIOT("/p");
  a.Configuracoes().Arquivos().SetEmissaoPathCIOT(true);
  b.Configuracoes().Assign(a.Configuracoes());
  EXPECT_EQ(b.Configuracoes().Geral().Integradora(), ieFrete);
  EXPECT_EQ(b.Configuracoes().Geral().Usuario(), "");
  EXPECT_EQ(b.Configuracoes().Arquivos().PathCIOT(), "/p");
  EXPECT_TRUE(b.Configuracoes().Arquivos().EmissaoPathCIOT());
}

TEST(ConfiguracoesCIOT, PathCIOTFallsBackToPathSalvar) {
  qvtest::TTempDir dir;
  TRUViCIOT c;
  c.Configuracoes().Arquivos().SetPathSalvar(dir.Path());
  EXPECT_EQ(rtl::ExcludeTrailingPathDelimiter(c.Configuracoes().Arquivos().GetPathCIOT()),
            dir.Path());
}

}  // namespace
