// The users' screen on the real database: the list without technical users, the password
// scrambled once and never shown in clear, the app password as md5sum gives it, the PIN, a
// duplicate active login and an online courier refused.
#include "erp/base/form_usuario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/senhas.h"
#include "common/tests/cad_db_fixture.h"

namespace {

// md5sum's digest of the text.
std::string Md5sum(const std::string& texto) {
  std::string saida;
  FILE* p = popen(("printf '%s' '" + texto + "' | md5sum").c_str(), "r");
  if (!p) return "<no md5sum>";
  char buf[128];
  while (fgets(buf, sizeof buf, p)) saida += buf;
  pclose(p);
  return saida.substr(0, 32);
}

class FormUsuarioTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._usuario = 1;
    Cad()._supervisor = "S";
    Cad()._nomeusuario = "ADMIN";
    Sql("insert into usuario (codigo, nome, login, ativo, tecnico, senha) values "
        "(1, 'ADMIN', 'ADMIN', 'S', 'N', '" + common::CodificaSenha("velha") + "'), "
        "(2, 'SUPORTE', 'SUP', 'S', 'S', ''), (3, 'ANTIGO', 'ANTIGO', 'N', 'N', '')");
  }
  void Abre(erp::TForm_Usuario& t) {
    t.Tag = 1;
    t.Prepara();
    t.Show();
  }
  std::string Ultima() const { return ui_.Shown().empty() ? "" : ui_.Shown().back().Text; }
};

TEST_F(FormUsuarioTest, ListaEscondeTecnicosMenosParaUsuarioComCerquilha) {
  erp::TForm_Usuario t;
  Abre(t);
  EXPECT_EQ(t.query1.RecordCount(), 1);  // active, not technical
  t.ckMostrarTodos.Checked = true;
  t.Button2Click();
  EXPECT_EQ(t.query1.RecordCount(), 2);
  Cad()._nomeusuario = "#MAKER";
  t.ckMostrarTodos.Checked = false;
  t.Button2Click();
  EXPECT_EQ(t.query1.RecordCount(), 3);
}

TEST_F(FormUsuarioTest, SenhaGravadaUmaVezEmbaralhadaENuncaCarregadaEmClaro) {
  erp::TForm_Usuario t;
  Abre(t);
  ASSERT_TRUE(t.query1.Locate("codigo", {"1"}));
  const std::string antes = Valor("select senha from usuario where codigo = 1");
  t.balterarClick();
  ASSERT_EQ(t.query1.State(), db::dsEdit);
  EXPECT_EQ(t.query1.FieldByName("senha").AsString(), antes);  // not unscrambled
  EXPECT_EQ(t.edSenha.Text, "");
  t.query1.FieldByName("nome").SetAsString("ADMINISTRADOR");
  t.Button1Click();
  EXPECT_EQ(Valor("select senha from usuario where codigo = 1"), antes);
  EXPECT_EQ(Valor("select sincronizado from usuario where codigo = 1"), "N");

  // A save refused for a missing required field, then completed: scrambled once.
  Sql("insert into campo_obrigatorio (tabela, c1) values ('usuario', 'email')");
  t.balterarClick();
  t.edSenha.Text = "nova123";
  t.edSenhaApp.Text = "app-secreta";
  t.Button1Click();
  EXPECT_EQ(t.query1.State(), db::dsEdit);
  t.query1.FieldByName("email").SetAsString("a@b.c");
  t.Button1Click();
  EXPECT_EQ(t.query1.State(), db::dsBrowse);
  EXPECT_EQ(common::DecodificaSenha(Valor("select senha from usuario where codigo = 1")), "nova123");
  EXPECT_EQ(Valor("select senha_internet from usuario where codigo = 1"), Md5sum("app-secreta"));
  for (const auto& d : ui_.Shown()) EXPECT_THAT(d.Text, ::testing::Not(::testing::HasSubstr("nova123")));
  EXPECT_EQ(Valor("select count(*) from log where acao like '%nova123%' or obs like '%nova123%'"), "0");
}

TEST_F(FormUsuarioTest, LoginAtivoRepetidoRecusaEInativosPodemRepetir) {
  erp::TForm_Usuario t;
  Abre(t);
  t.bnovoClick();
  ASSERT_EQ(t.query1.State(), db::dsInsert);
  EXPECT_EQ(t.query1.FieldByName("veiculo_entregas").AsString(), "A");
  t.query1.FieldByName("login").SetAsString("admin");
  t.Button1Click();
  EXPECT_EQ(Ultima(), "Atenção! já existe um usuário com o login : admin favor digitar outro "
                      "login ou desativar o usuario.");
  EXPECT_EQ(t.query1.State(), db::dsInsert);
  t.query1.FieldByName("login").SetAsString("antigo");  // only an inactive one has it
  t.Button1Click();
  EXPECT_EQ(Valor("select count(*) from usuario where upper(login) = 'ANTIGO'"), "2");
}

TEST_F(FormUsuarioTest, EntregadorOnlineNaoPodeSerInativado) {
  Sql("update usuario set token = 'tk', online = 'S' where codigo = 1");
  erp::TForm_Usuario t;
  Abre(t);
  t.balterarClick();
  t.query1.FieldByName("ativo").SetAsString("N");
  t.Button1Click();
  EXPECT_THAT(Ultima(), ::testing::StartsWith("Este usuario esta online e não pode ser inativado.\r\n"));
  EXPECT_EQ(Valor("select ativo from usuario where codigo = 1"), "S");
  Sql("update usuario set online = 'N' where codigo = 1");
  t.Button6Click();
  t.Button2Click();
  t.balterarClick();
  t.query1.FieldByName("ativo").SetAsString("N");
  t.Button1Click();
  EXPECT_EQ(Valor("select ativo from usuario where codigo = 1"), "N");
}

TEST_F(FormUsuarioTest, GerarSenhaDaSeisDigitosNaoUsados) {
  Sql("update usuario set senha_pdv = 123456 where codigo = 3");
  erp::TForm_Usuario t;
  Abre(t);
  t.balterarClick();
  for (int i = 0; i < 20; ++i) {
    t.Button5Click();
    const int pin = t.query1.FieldByName("senha_pdv").AsInteger();
    EXPECT_GE(pin, 100000);
    EXPECT_LE(pin, 999999);
    EXPECT_NE(pin, 123456);
  }
  t.Button7Click();
  EXPECT_TRUE(t.query1.FieldByName("senha_pdv").IsNull());
  EXPECT_FALSE(t.bexcluir.Enabled);
}

TEST_F(FormUsuarioTest, CriarEntregadorDoUsuario) {
  erp::TForm_Usuario t;
  Abre(t);
  ui_.QueueAnswer(ui::mrYes);
  t.CriarEntregador1Click();
  EXPECT_EQ(ui_.Shown()[0].Text, "Deseja criar o entregador com base no usuário ADMIN?");
  EXPECT_EQ(Ultima(), "Entregador criado com sucesso.");
  EXPECT_EQ(Valor("select concat_ws('|', nome, ativo, usuario) from entregador"), "ADMIN|S|1");
}

}  // namespace
