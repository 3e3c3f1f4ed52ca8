// The two supervisor release dialogs on the real database, passwords stored scrambled as the
// ERP stores them: who may release each, the general dialog's log row, and the letter case
// of the password.
#include "common/liberacao.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/tests/cad_db_fixture.h"
#include "platform/rtl/strings.h"

namespace {

class LiberacaoDialogosDb : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    qvtest::WriteFile(dir_.File("q.conf"), "[senhas]\nchave=$A5\n");
    common::Settings().Load(dir_.File("q.conf"));
    Cad()._supervisor = "N";
    Cad()._usuario = 99;
    // "12#" scrambled with 0xA5: the Windows-1252 bytes 0x94 0x97 0x86.
    Sql("insert into usuario (codigo, login, senha, supervisor, tecnico, perfil) values "
        "(21, 'TEC', x'e2809de28094e280a0', 'N', 'S', 0), "
        "(22, 'SUP', x'e2809de28094e280a0', 'S', 'N', 0), "
        "(23, 'ANA', x'e2809de28094e280a0', 'N', 'N', 4), "
        "(24, 'JOAO', x'e2809de28094e280a0', 'N', 'N', 1)");
    Sql("insert into direito (form, usuario, perfil) values "
        "('PODE LIBERAR BLOQUEIO DE TELA', 0, 4), ('PODE LIBERAR IMPRESSO', 24, 9)");
  }
  void TearDown() override {
    common::Settings().Load(dir_.File("ausente.conf"));
    TCadDbTest::TearDown();
  }
  qvtest::TTempDir dir_;
};

TEST_F(LiberacaoDialogosDb, QuemLiberaCadaDialogo) {
  ASSERT_EQ(Valor("select hex(senha) from usuario where codigo = 21"), "E2809DE28094E280A0");
  struct Caso {
    const char* login;
    const char* senha;
    bool geral, iso;
  };
  const Caso casos[] = {
      {"sup", "12#", true, true},    // a supervisor, without any rights test
      {"tec", "12#", true, false},   // technical: only the general dialog has that rule
      {"ana", "12#", true, false},   // the profile's right to release a locked screen
      {"joao", "12#", false, true},  // his own right to release printouts
      {"sup", "12", false, false},   // wrong password
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.login);
    common::TForm_liberacaogeral geral;
    geral.Button1Click(c.login, c.senha);
    EXPECT_EQ(geral.liberado, c.geral);
    common::TForm_liberacaosupervisor iso;
    iso.Button1Click(c.login, c.senha);
    EXPECT_EQ(iso.liberado, c.iso);
  }
}

TEST_F(LiberacaoDialogosDb, SenhaComOutraCaixaNaoLibera) {
  Sql("update usuario set senha = x'e2809de28094e280a0c3a4' where codigo = 22");  // "12#A"
  common::TForm_liberacaogeral geral;
  geral.Button1Click("sup", "12#a");
  EXPECT_FALSE(geral.liberado);
  EXPECT_EQ(ui_.Shown().back().Text, "Usuário não encontrado! Verifique o login.");
  geral.Button1Click("sup", "12#A");
  EXPECT_TRUE(geral.liberado);
}

TEST_F(LiberacaoDialogosDb, LiberacaoGeralRegistraOLog) {
  for (const char* login : {"sup", "tec", "ana", "joao"}) {
    common::TForm_liberacaogeral geral;
    geral.Button1Click(login, "12#");
  }
  const std::vector<std::string> esperado = {"I LIBERACAO GERAL|LIBEROU COMO SUPERVISOR.",
                                             "I LIBERACAO GERAL|LIBEROU COMO SUPERVISOR.",
                                             "I LIBERACAO GERAL|LIBEROU COM SENHA SUPERVISOR."};
  EXPECT_EQ(Valor("select count(*) from log"), "3");
  std::vector<std::string> linhas;
  for (int i = 0; i < 3; ++i)
    linhas.push_back(Valor("select concat(acao, '|', obs) from log order by codigo limit 1 offset " +
                           std::to_string(i)));
  EXPECT_EQ(linhas, esperado);
  // A refused release leaves the dialog open: asked again, a supervisor releases.
  ui_.QueueInput(std::string("joao"));
  ui_.QueueInput(std::string("12#"));
  ui_.QueueInput(std::string("sup"));
  ui_.QueueInput(std::string("12#"));
  common::TForm_liberacaogeral geral;
  EXPECT_EQ(geral.ShowModal(), ui::mrOk);
  EXPECT_TRUE(geral.liberado);
  EXPECT_EQ(geral._usuario, 22);
  EXPECT_EQ(ui_.Shown().back().Text,
            "Você não tem permissão para efetuar essa operação: PODE LIBERAR BLOQUEIO DE TELA");
}

TEST_F(LiberacaoDialogosDb, SupervisorLogadoPassaOTesteDeDireito) {
  Cad()._supervisor = "S";
  common::TForm_liberacaogeral geral;
  geral.Button1Click("joao", "12#");
  EXPECT_TRUE(geral.liberado);
  EXPECT_EQ(Valor("select obs from log"), "LIBEROU COM SENHA SUPERVISOR.");
}

}  // namespace
