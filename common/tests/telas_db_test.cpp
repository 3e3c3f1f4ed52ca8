#include "common/telas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tests/cad_db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/ui/formulario.h"
#include "platform/ui/menu.h"
#include "platform/ui/telas.h"

namespace {

// A screen that records how it was shown and answers with the tag its test gives.
struct TRegistroDeExibicao {
  int Modais = 0, NaoModais = 0, Criadas = 0;
  int TagDeSaida = 0;
  std::vector<int> TagsDeEntrada;
};
TRegistroDeExibicao* g_exib = nullptr;

class TFalsa : public ui::TTela {
public:
  TFalsa() {
    ++g_exib->Criadas;
    OnShowModal = [](ui::TTela& t) {
      ++g_exib->Modais;
      g_exib->TagsDeEntrada.push_back(t.Tag);
      t.Tag = g_exib->TagDeSaida;
      return 1;
    };
    OnShow = [](ui::TTela&) { ++g_exib->NaoModais; };
  }
};
class TSemDeslocamento : public TFalsa {
public:
  TSemDeslocamento() { Tag = -1; }
};
class TQuebrada : public ui::TTela {
public:
  int ShowModal() override { throw rtl::Exception("sem dados"); }
};

class TelasTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_exib = &exib_;
    ui::SetTelas(&telas_);
    for (const char* c : {"TForm_Condicao", "Tform_movimentocaixa", "TForm_Grupo", "TForm_Veiculo"})
      telas_.Registra(c, typeid(TFalsa), [] { return std::unique_ptr<ui::TTela>(new TFalsa); });
    telas_.Registra<TSemDeslocamento>("TForm_Fixa");
    telas_.Registra<TQuebrada>("TForm_Quebrada");
    chamador_.Left = 100;
    chamador_.Top = 50;
    Cad()._perfil = 3;
    Sql("insert into restricoes (nome, perfil) values ('FORM_CONDICAO', 3), ('PRODUTO', 3)");
  }
  void TearDown() override {
    telas_.LiberaTodas();
    ui::SetTelas(nullptr);
    g_exib = nullptr;
    TCadDbTest::TearDown();
  }

  TRegistroDeExibicao exib_;
  ui::TRegistroTelas telas_;
  ui::TTela chamador_;
};

TEST_F(TelasTest, RestricaoDoPerfilMasNuncaDoSupervisor) {
  EXPECT_FALSE(common::ChamaTela("form_condicao", &chamador_, false));
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text, "Atenção! Você não tem permissão de abrir a tela: form_condicao");
  EXPECT_EQ(exib_.Criadas, 0);
  // Compared in upper case: "Produto" is refused by the row for "PRODUTO".
  EXPECT_FALSE(common::VerificaRestricaoTela("Produto"));
  // The pick-list procedures do no restriction test.
  EXPECT_EQ(common::ChamaTelaModal("form_condicao", 2), 0);
  EXPECT_EQ(exib_.Modais, 1);

  Cad()._supervisor = "S";
  EXPECT_TRUE(common::ChamaTela("form_condicao", &chamador_, false));
  EXPECT_EQ(ui_.Shown().size(), 2u);
}

TEST_F(TelasTest, AbreAClasseRegistradaEReexibeAAberta) {
  Cad()._perfil = 0;
  ASSERT_TRUE(common::ChamaTela("form_condicao", &chamador_, false));
  EXPECT_EQ(exib_.Criadas, 1);
  EXPECT_EQ(exib_.Modais, 1);
  EXPECT_EQ(exib_.TagsDeEntrada, std::vector<int>{1});  // tag 0 made 1
  ui::TTela* aberta = telas_.Aberta("FORM_CONDICAO");
  ASSERT_NE(aberta, nullptr);
  EXPECT_EQ(aberta->ClassName(), "TForm_Condicao");
  EXPECT_EQ(aberta->Name, "form_condicao");

  // Still open after its modal run: the second call shows it, without a second instance.
  ASSERT_TRUE(common::ChamaTela("Form_Condicao", &chamador_, false));
  EXPECT_EQ(exib_.Criadas, 1);
  EXPECT_EQ(exib_.NaoModais, 1);

  EXPECT_FALSE(common::ChamaTela("form_naoexiste", &chamador_, false));
  EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(TelasTest, DeslocamentoDe30Por9) {
  Cad()._perfil = 0;
  struct Caso {
    const char* nome;
    bool mdi;
    int left, top;
    bool mdiChild;
  };
  const Caso casos[] = {
      {"form_movimentocaixa", false, 0, 0, false},   // exact name: never offset
      {"Form_MovimentoCaixa", false, 130, 59, false},  // other capitals are
      {"form_grupo", false, 130, 59, false},
      {"form_veiculo", true, 0, 0, true},            // an MDI child is not offset
      {"form_fixa", true, 0, 0, false},              // tag -1: modal, not offset
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int modais = exib_.Modais;
    ASSERT_TRUE(common::ChamaTela(c.nome, &chamador_, c.mdi));
    ui::TTela* t = telas_.Aberta(c.nome);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Left, c.left);
    EXPECT_EQ(t->Top, c.top);
    EXPECT_EQ(t->MdiChild(), c.mdiChild);
    EXPECT_EQ(exib_.Modais, modais + (c.mdiChild ? 0 : 1));
    telas_.Libera(t);
  }
}

TEST_F(TelasTest, FalhaAoMostrarViraErroComONome) {
  Cad()._perfil = 0;
  try {
    common::ChamaTela("form_quebrada", &chamador_, false);
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message, "Erro ao chamar tela: form_quebrada Erro: sem dados");
  }
  // The modal pick ends quietly and leaves the edit.
  ui::TControle codigo("codigo", ui::TTipoControle::tcMoeda);
  codigo.Valor = 7;
  common::ChamaTelaModal("form_quebrada", nullptr, &codigo, 2);
  EXPECT_EQ(codigo.Valor, 7);
}

TEST_F(TelasTest, ProtocoloDoTagNasEscolhas) {
  ui::TControle codigo("codigo", ui::TTipoControle::tcMoeda);
  codigo.Valor = 5;
  exib_.TagDeSaida = 0;  // closed without choosing
  common::ChamaTelaModal("Form_Grupo", nullptr, &codigo, 2);
  EXPECT_EQ(codigo.Valor, 5);
  exib_.TagDeSaida = 31;
  common::ChamaTelaModal("Form_Grupo", nullptr, &codigo, 2);
  EXPECT_EQ(codigo.Valor, 31);
  EXPECT_TRUE(telas_.Abertas().empty());  // each freed after its call

  common::ChamaTelaPesquisa("TForm_Grupo", &codigo);
  EXPECT_EQ(exib_.TagsDeEntrada.back(), 2);

  // ChamaTelaModal shows an open screen again without passing a value or reading it;
  // ChamaTelaSelecao passes the value, reads the tag and releases it.
  ui::TTela* aberta = telas_.Cria("TForm_Grupo");
  aberta->Name = "form_grupo";
  aberta->Tag = 9;
  exib_.TagDeSaida = 44;
  codigo.Valor = 0;
  common::ChamaTelaModal("form_grupo", nullptr, &codigo, 2);
  EXPECT_EQ(exib_.TagsDeEntrada.back(), 9);
  EXPECT_EQ(codigo.Valor, 0);
  EXPECT_EQ(telas_.Aberta("form_grupo"), aberta);
  common::ChamaTelaSelecao("form_grupo", nullptr, &codigo, 2);
  EXPECT_EQ(exib_.TagsDeEntrada.back(), 2);
  EXPECT_EQ(codigo.Valor, 44);
  EXPECT_EQ(telas_.Aberta("form_grupo"), nullptr);

  EXPECT_EQ(exib_.Criadas, 4);
}

TEST_F(TelasTest, DialogosSemModuloRespondemNadaEscolhido) {
  db::TMemTable itens;
  std::string tx = "x", e2e = "x", cc = "x";
  EXPECT_EQ(common::EscolheMultiplos("select 1", "1,2", "select 2"), "1,2");
  EXPECT_FALSE(common::AbreDescontoItens(nullptr, "items_pedido", "codigo", 1, itens, "N"));
  EXPECT_EQ(common::AbrePagamentoPix(1, 2, 3, "Ana", "1", 45000, "PEDIDO", 10, tx, e2e, cc), 0);
  EXPECT_NO_THROW(common::AbreImpressosISO("PEDIDO", 1));
  EXPECT_THROW(common::ImprimeRecibo("1", "", false, ""), rtl::Exception);

  exib_.TagDeSaida = 12;
  EXPECT_EQ(common::EscolheVeiculo(8), 12);
  EXPECT_EQ(exib_.TagsDeEntrada.back(), 2);
}

TEST_F(TelasTest, MenuDosServidores) {
  ui::TMenuItem item;
  int clicado = 0;
  item.OnClick = [&](ui::TMenuItem& i) { clicado = i.Tag; };
  common::CarregaMenuServidores(item);
  EXPECT_TRUE(item.Items.empty());
  EXPECT_TRUE(item.OnClick);  // no rows: still clickable

  Sql("insert into servidores (codigo, descricao) values (7, 'Matriz'), (3, 'Filial')");
  common::CarregaMenuServidores(item);
  ASSERT_EQ(item.Items.size(), 2u);
  EXPECT_FALSE(item.OnClick);
  EXPECT_EQ(item.Items[0]->Name, "SERVIDOR0");
  EXPECT_EQ(item.Items[0]->Caption, "Filial");
  EXPECT_EQ(item.Items[1]->Name, "SERVIDOR1");
  item.Items[1]->OnClick(*item.Items[1]);
  EXPECT_EQ(clicado, 7);
}

class TEditorFalso : public ui::TTela {
public:
  static inline std::string NovoTexto;  // "" closes without saving
  static inline std::string Lido;
  int ShowModal() override {
    Lido = rtl::ReadFileBytes(Campo("arquivo"));
    if (!NovoTexto.empty()) rtl::WriteFileBytes(Campo("arquivo"), NovoTexto);
    return 1;
  }
};

TEST_F(TelasTest, EdicaoDoRelatorioGuardado) {
  qvtest::TTempDir dir;
  Sql("insert into relatorios (codigo, relatorio) values (5, '<Relatorio Titulo=\"A\"/>')");
  Cad()._supervisor = "S";

  // Without the editor's module: refused, the temporary file gone.
  EXPECT_THROW(common::EditaRelatorio("5", dir.Path()), rtl::Exception);
  EXPECT_FALSE(rtl::FileExists(dir.Path() + "/temp/5.xml"));

  telas_.Registra<TEditorFalso>("TForm_EditorRelatorio");
  TEditorFalso::NovoTexto = "<Relatorio Titulo=\"B\"/>";
  common::EditaRelatorio("5", dir.Path());
  EXPECT_EQ(TEditorFalso::Lido, "<Relatorio Titulo=\"A\"/>");
  EXPECT_EQ(Valor("select relatorio from relatorios where codigo = 5"), "<Relatorio Titulo=\"B\"/>");
  EXPECT_EQ(ui_.Shown().back().Text, "Relatório salvo com sucesso!");
  EXPECT_FALSE(rtl::FileExists(dir.Path() + "/temp/5.xml"));

  // Closed without saving: the template is stored unchanged.
  TEditorFalso::NovoTexto.clear();
  common::EditaRelatorio("5", dir.Path());
  EXPECT_EQ(Valor("select relatorio from relatorios where codigo = 5"), "<Relatorio Titulo=\"B\"/>");

  // A code that is not a number never names a file.
  EXPECT_THROW(common::EditaRelatorio("../5", dir.Path()), rtl::Exception);

  // Without the right nothing happens beyond the refusal.
  Cad()._supervisor = "N";
  const size_t caixas = ui_.Shown().size();
  TEditorFalso::Lido.clear();
  common::EditaRelatorio("5", dir.Path());
  EXPECT_TRUE(TEditorFalso::Lido.empty());
  EXPECT_EQ(ui_.Shown().size(), caixas + 1);
}

}  // namespace
