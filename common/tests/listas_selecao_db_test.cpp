#include "common/listas_selecao.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/formulario.h"
#include "platform/ui/telas.h"

namespace {

// The list screens as their modules will give them: the fields they were given, and the
// choice the test sets.
struct TLista {
  std::string Classe;
  std::string Setor;
  int Tag = 0;
};
TLista* g_lista = nullptr;

class TListaFalsa : public ui::TTela {
public:
  int ShowModal() override {
    g_lista->Classe = ClassName();
    g_lista->Setor = Campo("setor");
    Tag = g_lista->Tag;
    SetCampo("query1codigo", 77);
    SetCampoFloat("query1venda", 9.9);
    SetCampoFloat("query1custo_atual", 4.5);
    SetCampo("query1nome", "Mesa");
    SetCampo("Query2vencimento", "2025-01-31");
    SetCampo("_cor", 3);
    SetCampoFloat("valorselecionado", 8.25);
    Caption = "Escolhido";
    return 1;
  }
};

class ListasTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_lista = &lista_;
    ui::SetTelas(&telas_);
    for (const char* c : {"TForm_ListaProduto", "TForm_ListaProdutoCompra", "TForm_ListaProdSimples",
                          "TForm_TabelaGenerica"})
      telas_.Registra(c, typeid(TListaFalsa), [] { return std::unique_ptr<ui::TTela>(new TListaFalsa); });
    Sql("insert into parametros (empresa, preconoproduto, multiempresa, listaestoquesetor) values "
        "(1, 'N', 0, 0)");
    Cad()._empresa = 1;
    codigo_.Valor = 5;
    preco_.Valor = 2;
    nome_.Text = "antes";
  }
  void TearDown() override {
    telas_.LiberaTodas();
    ui::SetTelas(nullptr);
    TCadDbTest::TearDown();
  }
  void Pesquisa(int setor) {
    cor_ = -1;
    common::PesquisaProduto(1, &codigo_, &preco_, 45000, &nome_, setor, 0, nullptr, &vencimento_, 0,
                            false, nullptr, nullptr, 0, 0, 0, &cor_, nullptr);
  }

  TLista lista_;
  ui::TRegistroTelas telas_;
  ui::TControle codigo_{"codigo", ui::TTipoControle::tcMoeda};
  ui::TControle preco_{"preco", ui::TTipoControle::tcMoeda};
  ui::TControle nome_{"nome", ui::TTipoControle::tcEdit};
  ui::TControle vencimento_{"vencimento", ui::TTipoControle::tcData};
  int cor_ = -1;
};

TEST_F(ListasTest, ProdutoEscolhidoOuCancelado) {
  lista_.Tag = 77;
  Pesquisa(4);
  EXPECT_EQ(lista_.Classe, "TForm_ListaProduto");
  EXPECT_EQ(lista_.Setor, "0");  // listaestoquesetor 0: sector 0 whatever the caller's
  EXPECT_EQ(codigo_.Valor, 77);
  EXPECT_DOUBLE_EQ(preco_.Valor, 9.9);
  EXPECT_EQ(nome_.Text, "Mesa");
  EXPECT_EQ(vencimento_.Text, "31/01/2025");
  EXPECT_EQ(cor_, 3);

  Sql("update parametros set listaestoquesetor = 1");
  Cad().parametros.Close();
  lista_.Tag = 0;
  Pesquisa(4);
  EXPECT_EQ(lista_.Setor, "4");
  // Cancelled: the product search empties the caller's controls...
  EXPECT_EQ(codigo_.Valor, 0);
  EXPECT_EQ(preco_.Valor, 0);
  EXPECT_EQ(nome_.Text, "");
  EXPECT_EQ(cor_, 0);

  // ...the purchase search leaves them.
  codigo_.Valor = 5;
  common::PesquisaProdutoCompra(1, 2, "Forn", 45000, &codigo_, &preco_, &nome_);
  EXPECT_EQ(codigo_.Valor, 5);
  lista_.Tag = 31;
  common::PesquisaProdutoCompra(1, 2, "Forn", 45000, &codigo_, &preco_, &nome_);
  EXPECT_EQ(codigo_.Valor, 31);
  EXPECT_DOUBLE_EQ(preco_.Valor, 8.25);

  lista_.Tag = -1;
  EXPECT_EQ(common::PesquisaProdutoSimples(1, 2), 0);
  // Not registered: nothing chosen.
  EXPECT_EQ(common::EscolheMensagemPadrao("NOTA"), 0);
  EXPECT_TRUE(telas_.Abertas().empty());
}

TEST_F(ListasTest, TabelaGenerica) {
  std::string r = "antes";
  EXPECT_THROW(common::ChamaTabelaGenerica("Form_TabelaGenerica", nullptr, "", false, 2, "", r),
               rtl::EAbort);
  EXPECT_EQ(ui_.Shown().back().Text, "Tipo da Tabela Genérica não informado.");
  common::ChamaTabelaGenerica("Form_Naoexiste", nullptr, "", false, 2, "X", r);
  EXPECT_EQ(r, "antes");

  lista_.Tag = 15;
  common::ChamaTabelaGenerica("Form_TabelaGenerica", nullptr, "", true, 2, "COR", r);
  EXPECT_EQ(r, "Escolhido");

  Sql("insert into unidade (codigo, coeficiente) values (1, 1)");
  db::TQuery q(&Cad().erp);
  q.SetSQL("select codigo, coeficiente from unidade");
  q.Open();
  ASSERT_EQ(q.State(), db::dsBrowse);
  common::ChamaTabelaGenerica("Form_TabelaGenerica", &q, "coeficiente", false, 2, "COR", r);
  EXPECT_EQ(q.State(), db::dsEdit);
  EXPECT_EQ(q.FieldByName("coeficiente").AsInteger(), 15);
  EXPECT_TRUE(telas_.Abertas().empty());
}

}  // namespace
