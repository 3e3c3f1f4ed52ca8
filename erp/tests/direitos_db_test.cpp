// The rights and restrictions screens on the real database: a right granted once whatever
// its case, refused under a filter or without the right to change rights, removed by the
// search shown; restrictions of a profile and of a user saved from the copied menu.
#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "erp/base/form_direito.h"
#include "erp/base/form_restricoes.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/menu.h"

namespace {

class DireitosTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._usuario = 9;
    Cad()._perfil = 1;
    Cad()._supervisor = "S";
    Sql("insert into tabeladireito (descricao) values ('USUARIO'), ('NOTA'), ('COMPRA')");
    Sql("insert into descricaodireito (descricao) values ('PODE INCLUIR'), ('PODE ALTERAR')");
  }
  std::string Ultima() const { return ui_.Shown().empty() ? "" : ui_.Shown().back().Text; }
};

TEST_F(DireitosTest, ConcedeUmaVezRecusaComFiltroERemoveOQueEstaNaLista) {
  Sql("insert into direito (perfil, form) values (3, 'pode alterar usuario')");
  erp::TForm_direito t;
  t.perf = 3;
  t.FormShow();
  ASSERT_TRUE(t.qtabela.Locate("descricao", {"USUARIO"}));
  ASSERT_TRUE(t.qdescricao.Locate("descricao", {"PODE ALTERAR"}));
  t.Button3Click();
  EXPECT_EQ(Ultima(), "Este direito já está configurado!");
  ASSERT_TRUE(t.qdescricao.Locate("descricao", {"PODE INCLUIR"}));
  t.Button3Click();
  EXPECT_EQ(Valor("select count(*) from direito where perfil = 3 and form = 'PODE INCLUIR USUARIO'"), "1");
  EXPECT_EQ(Valor("select concat_ws('|', acao, obs) from log"),
            "I DIREITO|Incluiu direito para PODE INCLUIR USUARIO");

  t.Edit3.Text = "NOTA";
  t.Button3Click();
  EXPECT_EQ(Ultima(), "Atenção! Não pode existir filtro para poder efetuar a operação!");

  // "Adicionar todos" over the screens shown: only NOTA.
  t.Edit2.Text = "NOT";
  t.Button9Click();
  t.Edit3.Text = "";
  t.Button8Click();
  t.Button10Click();
  EXPECT_EQ(Valor("select count(*) from direito where perfil = 3"), "4");
  EXPECT_EQ(Valor("select count(*) from direito where form like '%COMPRA'"), "0");

  // "<<" removes only what the search shows.
  t.Edit3.Text = "NOTA";
  t.Button8Click();
  t.Button5Click();
  EXPECT_EQ(Valor("select group_concat(form order by form) from direito where perfil = 3"),
            "pode alterar usuario,PODE INCLUIR USUARIO");  // the collation ignores case
}

TEST_F(DireitosTest, SemSupervisorNemDireitoNadaMuda) {
  Cad()._supervisor = "N";
  erp::TForm_direito t;
  t.perf = 3;
  t.FormShow();
  t.Button3Click();
  EXPECT_EQ(Ultima(), "Você não tem permissão para efetuar essa operação: PODE ALTERAR DIREITO");
  EXPECT_EQ(Valor("select count(*) from direito"), "0");
  Sql("insert into direito (usuario, form) values (9, 'PODE ALTERAR DIREITO')");
  t.Button3Click();
  EXPECT_EQ(Valor("select count(*) from direito where perfil = 3"), "1");
  // The rights tables' screens are not built: their buttons refuse instead of doing nothing.
  for (auto clique : {&erp::TForm_direito::Button2Click, &erp::TForm_direito::Button11Click}) {
    try {
      (t.*clique)();
      ADD_FAILURE() << "the button opened nothing and said nothing";
    } catch (const rtl::Exception& e) {
      EXPECT_NE(std::string(e.what()).find("não disponível"), std::string::npos) << e.what();
    }
  }
}

TEST_F(DireitosTest, RestricoesDoPerfilEDoUsuarioPeloMenuCopiado) {
  ui::TMenuItem menu;
  ui::TMenuItem& cadastros = menu.Add();
  cadastros.Caption = "Cadastros";
  cadastros.Name = "Cadastros1";
  ui::TMenuItem& usuarios = cadastros.Add();
  usuarios.Caption = "Usuários";
  usuarios.Name = "Form_Usuario1";
  usuarios.Tag = 7;
  ui::TMenuItem& sep = cadastros.Add();
  sep.Caption = "-";
  ui::TMenuItem& equip = cadastros.Add();
  equip.Caption = "Equipamentos";
  equip.Name = "Form_Equipamento1";
  Sql("insert into restricoes (perfil, nome) values (2, 'FORM_EQUIPAMENTO'), (5, 'FORM_USUARIO')");

  erp::TForm_Restricoes t;
  t.perfil = 2;
  t.SetObjeto("Menu_Principal", &menu);
  t.FormShow();
  EXPECT_EQ(t.client.RecordCount(), 3);  // the top-level caption and two options
  ASSERT_TRUE(t.client.Locate("nome", {"FORM_EQUIPAMENTO"}));
  EXPECT_EQ(t.client.FieldByName("mostrar").AsString(), "N");
  EXPECT_TRUE(t.Menu_Senha.Items[0]->Items[2]->Checked);
  ui::TMenuItem& copiaUsuarios = *t.Menu_Senha.Items[0]->Items[0];
  copiaUsuarios.OnClick(copiaUsuarios);  // restricts it
  t.SpeedButton3Click();
  EXPECT_EQ(Valor("select group_concat(concat(nome, ':', form) order by nome) from restricoes "
                  "where perfil = 2"),
            "FORM_EQUIPAMENTO:0,FORM_USUARIO:7");
  EXPECT_EQ(Valor("select count(*) from restricoes where perfil = 5"), "1");

  // A user's restrictions: only theirs replaced, stored with perfil 0.
  t.usuario = 4;
  t.SpeedButton2Click();  // the unattended "no": the marks stay
  t.SpeedButton3Click();
  EXPECT_EQ(Valor("select count(*) from restricoes where usuario = 4 and perfil = 0"), "2");
  EXPECT_EQ(Valor("select count(*) from restricoes where perfil = 2"), "2");
  EXPECT_EQ(Valor("select count(*) from restricoes where nome = ''"), "0");
}

}  // namespace
