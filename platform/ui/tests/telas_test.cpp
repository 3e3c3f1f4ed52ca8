#include "platform/ui/telas.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/exceptions.h"

namespace ui {
namespace {

class TCondicao : public TTela {};
class TOutra : public TTela {};

// Counts the screens alive, to see who frees them.
int g_vivas = 0;
class TContada : public TTela {
public:
  TContada() { ++g_vivas; }
  ~TContada() override { --g_vivas; }
};

TEST(RegistroTelas, ClassesPorNomeSemCaixaEDuplicadasRecusadas) {
  TRegistroTelas r;
  r.Registra<TCondicao>("TForm_Condicao");
  r.Registra<TCondicao>("TFORM_CONDICAO");  // the same class again: nothing changes
  EXPECT_EQ(r.Classes(), std::vector<std::string>{"TForm_Condicao"});
  try {
    r.Registra<TOutra>("tform_condicao");
    FAIL() << "a second class under a taken name was accepted";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "A class named tform_condicao already exists");
  }

  TTela* t = r.Cria("tform_CONDICAO");
  ASSERT_NE(t, nullptr);
  EXPECT_NE(dynamic_cast<TCondicao*>(t), nullptr);
  EXPECT_EQ(t->ClassName(), "TForm_Condicao");
  EXPECT_EQ(r.Cria("TForm_Nenhuma"), nullptr);
}

TEST(RegistroTelas, AbertasPorNomeLiberadasComODono) {
  TRegistroTelas r;
  r.Registra<TContada>("TForm_A");
  TTela* dono = r.Cria("TForm_A");
  dono->Name = "form_a";
  TTela* filha = r.Cria("TForm_A", dono);
  filha->Name = "Form_Filha";
  EXPECT_EQ(g_vivas, 2);
  EXPECT_EQ(r.Aberta("FORM_FILHA"), filha);

  // Released: no longer found, freed at the purge.
  filha->Release();
  EXPECT_EQ(r.Aberta("form_filha"), nullptr);
  r.Purga();
  EXPECT_EQ(g_vivas, 1);

  // Freeing an owner frees what it owns.
  r.Cria("TForm_A", dono);
  EXPECT_EQ(g_vivas, 2);
  r.Libera(dono);
  EXPECT_EQ(g_vivas, 0);
  EXPECT_TRUE(r.Abertas().empty());
}

TEST(RegistroTelas, CamposPorNomeSemCaixa) {
  TTela t;
  t.SetCampo("query1codigo", 42);
  t.SetCampoFloat("query1venda1", 12.5);
  t.SetCampo("Nome", "Loja");
  EXPECT_EQ(t.CampoInteiro("QUERY1CODIGO"), 42);
  EXPECT_DOUBLE_EQ(t.CampoFloat("Query1Venda1"), 12.5);
  EXPECT_EQ(t.Campo("nome"), "Loja");
  EXPECT_EQ(t.Campo("nunca"), "");
  EXPECT_EQ(t.CampoInteiro("nunca"), 0);
}

}  // namespace
}  // namespace ui
