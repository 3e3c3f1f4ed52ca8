// The ERP's main menu: every registered screen has one option that opens it by name, and a
// profile's restriction of that screen refuses it.
#include "erp/menu_principal.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "common/tests/cad_db_fixture.h"
#include "erp/telas_erp.h"
#include "platform/ui/menu.h"
#include "platform/rtl/strings.h"
#include "platform/ui/telas.h"

namespace {

class TTelaContada : public ui::TTela {
public:
  int ShowModal() override {
    ++aberturas;
    return 0;
  }
  static inline int aberturas = 0;
};

class MenuPrincipalTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ui::SetTelas(&telas_);
    TTelaContada::aberturas = 0;
  }
  void TearDown() override {
    telas_.LiberaTodas();
    ui::SetTelas(nullptr);
    TCadDbTest::TearDown();
  }
  // Every leaf option of the tree with the path of captions to it.
  static void Folhas(ui::TMenuItem& m, std::vector<ui::TMenuItem*>& saida) {
    for (auto& i : m.Items) {
      if (i->Items.empty())
        saida.push_back(i.get());
      else
        Folhas(*i, saida);
    }
  }
  ui::TRegistroTelas telas_;
};

TEST_F(MenuPrincipalTest, CadaTelaRegistradaTemUmaOpcaoQueAAbre) {
  erp::RegistraTelasErp(telas_);
  ui::TMenuItem menu;
  erp::MontaMenuPrincipal(menu, telas_);
  EXPECT_EQ(menu.Name, "Menu_Principal");
  std::vector<ui::TMenuItem*> folhas;
  Folhas(menu, folhas);
  std::set<std::string> nomes;
  for (ui::TMenuItem* f : folhas) nomes.insert(f->Name);
  for (const std::string& classe : telas_.Classes()) {
    SCOPED_TRACE(classe);
    EXPECT_EQ(nomes.count(erp::NomeTela(classe) + "1"), 1u);
  }
  EXPECT_EQ(folhas.size(), telas_.Classes().size());
}

TEST_F(MenuPrincipalTest, OpcaoAbrePeloNomeERespeitaARestricaoDoPerfil) {
  telas_.Registra<TTelaContada>("TForm_Equipamento");
  telas_.Registra<TTelaContada>("TForm_Novidade");
  telas_.Registra<TTelaContada>("TMonitorInterno");  // not a screen of the menu
  ui::TMenuItem menu;
  erp::MontaMenuPrincipal(menu, telas_);
  ASSERT_EQ(menu.Items.size(), 2u);
  EXPECT_EQ(menu.Items[0]->Caption, "Cadastros");
  ASSERT_EQ(menu.Items[0]->Items.size(), 1u);
  ui::TMenuItem& equipamento = *menu.Items[0]->Items[0];
  EXPECT_EQ(equipamento.Caption, "Equipamentos");
  EXPECT_EQ(menu.Items[1]->Caption, "Outras telas");
  EXPECT_EQ(menu.Items[1]->Items[0]->Caption, "Novidade");

  Cad()._supervisor = "N";
  Cad()._perfil = 3;
  equipamento.OnClick(equipamento);
  EXPECT_EQ(TTelaContada::aberturas, 1);
  ASSERT_NE(telas_.Aberta("Form_Equipamento"), nullptr);
  telas_.LiberaTodas();

  // The restrictions screen stores the option's name without its last character.
  Sql("insert into restricoes (nome, perfil) values ('" +
      rtl::UpperCase(equipamento.Name.substr(0, equipamento.Name.size() - 1)) + "', 3)");
  equipamento.OnClick(equipamento);
  EXPECT_EQ(TTelaContada::aberturas, 1);
  ASSERT_FALSE(ui_.Shown().empty());
  EXPECT_EQ(ui_.Shown().back().Text,
            "Atenção! Você não tem permissão de abrir a tela: Form_Equipamento");
}

}  // namespace
