#include "common/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "tests/support/test_support.h"

namespace {

// Sets an environment variable for one scope.
class TVariavel {
public:
  TVariavel(const char* nome, const char* valor) : nome_(nome) { ::setenv(nome, valor, 1); }
  ~TVariavel() { ::unsetenv(nome_); }

private:
  const char* nome_;
};

std::string Arquivo(const qvtest::TTempDir& dir, const std::string& texto, mode_t modo = 0600) {
  const std::string path = dir.File("quorvantix.conf");
  qvtest::WriteFile(path, texto);
  ::chmod(path.c_str(), modo);
  return path;
}

TEST(Settings, MissingFileIsAnEmptyConfiguration) {
  qvtest::TTempDir dir;
  common::TSettings s;
  s.Load(dir.File("nada.conf"));
  EXPECT_EQ(s.UsuarioSistema(), "");
  EXPECT_EQ(s.ReadString("sat", "codigo_ativacao", "padrao"), "padrao");
  EXPECT_EQ(s.ChaveSenhas(), 0xA5);
  EXPECT_EQ(s.PastaLayout(), rtl::ProgramPath());
  EXPECT_EQ(s.PermissionWarning(), "");
}

TEST(Settings, FileValuesAndEnvironmentOverrides) {
  qvtest::TTempDir dir;
  common::TSettings s;
  s.Load(Arquivo(dir,
                 "[Sistema]\nUsuario = central\nsenha=s3cr=et\n[sat]\ncodigo_ativacao=123456\n"
                 "[layout]\npasta=/var/lib/qv\n[arquivos_cfg]\ncnpj_fabricante= 11.222.333/0001-81 \n"));
  EXPECT_EQ(s.UsuarioSistema(), "central");
  EXPECT_EQ(s.SenhaSistema(), "s3cr=et");
  EXPECT_EQ(s.CodigoAtivacaoSat(), "123456");
  EXPECT_EQ(s.PastaLayout(), "/var/lib/qv/");
  EXPECT_EQ(s.CnpjFabricante(), "11.222.333/0001-81");
  {
    TVariavel senha("QUORVANTIX_SISTEMA_SENHA", "da-variavel");
    TVariavel sat("QUORVANTIX_SAT_CODIGO_ATIVACAO", "");
    EXPECT_EQ(s.SenhaSistema(), "da-variavel");
    EXPECT_EQ(s.CodigoAtivacaoSat(), "");
    EXPECT_EQ(s.UsuarioSistema(), "central");
  }
  EXPECT_EQ(s.SenhaSistema(), "s3cr=et");
}

TEST(Settings, WarnsWhenOthersMayRead) {
  struct Caso {
    mode_t modo;
    bool aviso;
  };
  const Caso casos[] = {{0600, false}, {0400, false}, {0640, true}, {0604, true}, {0644, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modo);
    qvtest::TTempDir dir;
    common::TSettings s;
    s.Load(Arquivo(dir, "[sistema]\nsenha=x\n", c.modo));
    EXPECT_EQ(!s.PermissionWarning().empty(), c.aviso) << s.PermissionWarning();
    EXPECT_EQ(s.PermissionWarning().find("senha=x"), std::string::npos);
  }
}

TEST(Settings, ScrambleByte) {
  struct Caso {
    const char* texto;
    int chave;  // -1: refused
  };
  const Caso casos[] = {{"1", 1}, {"255", 255}, {"$5A", 0x5A}, {"0x7f", 0x7F}, {" 200 ", 200},
                        {"0", -1}, {"256", -1}, {"-3", -1}, {"abc", -1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    qvtest::TTempDir dir;
    common::TSettings s;
    s.Load(Arquivo(dir, std::string("[senhas]\nchave=") + c.texto + "\n"));
    if (c.chave < 0)
      EXPECT_THROW(s.ChaveSenhas(), rtl::EConvertError);
    else
      EXPECT_EQ(s.ChaveSenhas(), c.chave);
  }
}

TEST(Settings, DefaultPathFromTheEnvironment) {
  {
    TVariavel v("QUORVANTIX_SETTINGS", "/etc/quorvantix/monitor.conf");
    EXPECT_EQ(common::TSettings::DefaultPath(), "/etc/quorvantix/monitor.conf");
  }
  ::unsetenv("QUORVANTIX_SETTINGS");
  EXPECT_EQ(common::TSettings::DefaultPath(), rtl::ProgramPath() + "quorvantix.conf");
}

}  // namespace
