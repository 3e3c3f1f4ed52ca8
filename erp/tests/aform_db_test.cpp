// The base cadastre screen on the real database: rights and their refusal, the log rows of
// Ok and Excluír, the tag modes, a post that finds no row, the state read from the table
// before Ok, Excluír and Encerrar, sorting by a title, colours, and the guard that a monitor
// tick sees while Ok posts.
#include "erp/base/aform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/ui/operacao_erp.h"

namespace {

// A screen over pedido (with status, data and usuario).
class TTelaPedido : public erp::TAform {
public:
  TTelaPedido() {
    _nomeForm = "PEDIDO";
    query1.SetSQL("select codigo, empresa, status, data, cliente, usuario from pedido");
    Adiciona("cliente", ui::TTipoControle::tcEdit);
  }
  void Button2Click() override {
    TAform::Button2Click();
    query1.Close();
    std::string texto = sql;
    if (!OrdemConsulta().empty()) texto += " order by " + OrdemConsulta();
    query1.SetSQL(texto);
    query1.Open();
    ++buscas;
    ultimaBusca = texto;
  }
  void query1BeforePost() override { guardaNoPost = ui::OperacaoErpEmCurso(); }
  int buscas = 0;
  std::string ultimaBusca;
  bool guardaNoPost = false;
};

// A screen over usuario, whose rights are "PODE ... USUARIO".
class TTelaUsuarioTeste : public erp::TAform {
public:
  TTelaUsuarioTeste() {
    _nomeForm = "USUARIO";
    query1.SetSQL("select codigo, login, ativo from usuario");
  }
  void Button2Click() override {
    TAform::Button2Click();
    query1.Close();
    query1.Open();
  }
};

// A screen over equipamento: neither status nor finalizado.
class TTelaEquipamentoTeste : public erp::TAform {
public:
  TTelaEquipamentoTeste() {
    _nomeForm = "EQUIPAMENTO";
    query1.SetSQL("select codigo, descricao from equipamento");
  }
  void Button2Click() override {
    TAform::Button2Click();
    query1.Close();
    query1.Open();
  }
};

class AformTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._usuario = 4;
    Cad()._perfil = 2;
    Cad()._empresa = 1;
    Cad()._setor = 3;
    Cad()._supervisor = "N";
  }
  void Concede(const std::string& direito) {
    Sql("insert into direito (form, usuario) values ('" + direito + "', 4)");
  }
  // Opens the screen as an opener does (tag 1 unless given), without a modal loop.
  template <class T>
  void Abre(T& tela, int tag = 1) {
    tela.Tag = tag;
    tela.Prepara();
    tela.Show();
  }
  std::string UltimaMensagem() const { return ui_.Shown().empty() ? "" : ui_.Shown().back().Text; }
};

TEST_F(AformTest, NovoSemDireitoRecusaComAMensagemDeAcessoNegado) {
  TTelaUsuarioTeste tela;
  Abre(tela);
  tela.bnovoClick();
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text,
            "Você não tem permissão para efetuar essa operação: PODE INCLUIR USUARIO");
  EXPECT_EQ(ui_.Shown()[0].Caption, "Acesso negado");
  EXPECT_EQ(tela.PageControl1.ActivePageIndex(), erp::TAform::kConsulta);
  EXPECT_EQ(tela.query1.State(), db::dsBrowse);
}

TEST_F(AformTest, Tag5OkGuardaRegistraEDevolveONovoCodigo) {
  Concede("PODE INCLUIR USUARIO");
  Sql("insert into usuario (codigo, login) values (7, 'ANA')");
  TTelaUsuarioTeste tela;
  Abre(tela, 5);
  tela.bnovoClick();
  ASSERT_EQ(tela.PageControl1.ActivePageIndex(), erp::TAform::kCadastro);
  EXPECT_EQ(tela.inserealtera, "I");
  EXPECT_EQ(tela.query1.FieldByName("ativo").AsString(), "S");  // pre-filled
  tela.query1.FieldByName("login").SetAsString("BIA");
  tela.Button1Click();
  const std::string novo = Valor("select codigo from usuario where login = 'BIA'");
  EXPECT_EQ(std::to_string(tela.Tag), novo);
  EXPECT_FALSE(tela.Visible());
  EXPECT_TRUE(tela.Released());
  EXPECT_EQ(Valor("select concat_ws('|', empresa, usuario, setor, acao) from log"),
            "1|4|3|I USUARIO  " + novo);
  EXPECT_TRUE(tela.Button1.Enabled);
}

TEST_F(AformTest, OkSemMudancaNaoRegistraEAlteracaoRegistraComObservacao) {
  Concede("PODE ALTERAR PEDIDO");
  Sql("insert into pedido (codigo, status, cliente) values (3, 'A', 10)");
  TTelaPedido tela;
  Abre(tela);
  tela.balterarClick();
  ASSERT_EQ(tela.query1.State(), db::dsEdit);
  EXPECT_TRUE(tela.Button1.Enabled);
  tela.Button1Click();
  EXPECT_EQ(tela.PageControl1.ActivePageIndex(), erp::TAform::kConsulta);
  EXPECT_EQ(Valor("select count(*) from log"), "0");
  EXPECT_TRUE(ui_.Shown().empty());

  tela.balterarClick();
  tela.query1.FieldByName("cliente").SetAsInteger(11);
  tela._obs_log = "cliente trocado";
  tela.Button1Click();
  EXPECT_TRUE(tela.guardaNoPost);  // a monitor tick inside the post waits
  EXPECT_FALSE(ui::OperacaoErpEmCurso());
  EXPECT_EQ(Valor("select cliente from pedido where codigo = 3"), "11");
  EXPECT_EQ(Valor("select concat_ws('|', acao, obs) from log"), "A PEDIDO  3|cliente trocado");
  EXPECT_EQ(tela._obs_log, "");
  EXPECT_EQ(tela.Foco, "DBGrid1");
}

TEST_F(AformTest, PostQueNaoAchaALinhaFalhaEMantemOQueFoiDigitado) {
  Concede("PODE ALTERAR PEDIDO");
  Sql("insert into pedido (codigo, status, cliente) values (3, 'A', 10)");
  TTelaPedido tela;
  Abre(tela);
  tela.balterarClick();
  tela.query1.FieldByName("cliente").SetAsInteger(12);
  Sql("delete from pedido where codigo = 3");
  tela.Button1Click();
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Caption, "Importante - Falha");
  EXPECT_THAT(ui_.Shown()[0].Text,
              ::testing::StartsWith("Ocorreu um erro ao gravar os dados! Form Base Erro: \r\n"
                                    "Record not found or changed by another user"));
  EXPECT_EQ(tela.PageControl1.ActivePageIndex(), erp::TAform::kCadastro);
  EXPECT_EQ(tela.query1.State(), db::dsEdit);
  EXPECT_EQ(tela.query1.FieldByName("cliente").AsInteger(), 12);
  EXPECT_EQ(Valor("select count(*) from log"), "0");
  EXPECT_TRUE(tela.Button1.Enabled);
}

TEST_F(AformTest, EstadoLidoDaTabelaAntesDeOkExcluirEEncerrar) {
  for (const char* d : {"PODE ALTERAR PEDIDO", "PODE EXCLUIR PEDIDO", "PODE ENCERRAR PEDIDO"})
    Concede(d);
  Sql("insert into pedido (codigo, status) values (1, 'E'), (2, 'A'), (3, 'A')");
  TTelaPedido tela;
  Abre(tela);

  // "E": the record opens but cannot be saved, and Encerrar finds it closed elsewhere.
  ASSERT_TRUE(tela.query1.Locate("codigo", {"1"}));
  tela.balterarClick();
  EXPECT_EQ(tela.query1.State(), db::dsEdit);
  EXPECT_FALSE(tela.Button1.Enabled);
  tela.Button6Click();
  ui_.QueueAnswer(ui::mrYes);
  tela.Encerrar1Click();
  EXPECT_EQ(UltimaMensagem(),
            "Atenção este registro já se encontra encerrado por outra tela. Verifique!");
  EXPECT_EQ(Valor("select status from pedido where codigo = 1"), "E");

  // Closed behind the list's back: the grid still says "A", the table does not.
  Sql("update pedido set status = 'F' where codigo = 2");
  ASSERT_TRUE(tela.query1.Locate("codigo", {"2"}));
  tela.bexcluirClick();
  EXPECT_EQ(UltimaMensagem(), "Não é possível excluír registros que já estão encerrados!");
  EXPECT_EQ(Valor("select count(*) from pedido"), "3");
  tela.Encerrar1Click();
  EXPECT_EQ(UltimaMensagem(),
            "O registro encontra se em uma situação que não é possível ser finalizado. Sigla da "
            "situação: [F]");

  // "A": Encerrar marks it "X" without a log row; Excluír deletes and logs.
  ASSERT_TRUE(tela.query1.Locate("codigo", {"3"}));
  ui_.QueueAnswer(ui::mrYes);
  tela.Encerrar1Click();
  EXPECT_EQ(Valor("select status from pedido where codigo = 3"), "X");
  Sql("update pedido set status = 'A' where codigo = 3");
  ui_.QueueAnswer(ui::mrYes);
  tela._informacaolog = "CLIENTE 10";
  tela.bexcluirClick();
  EXPECT_EQ(Valor("select count(*) from pedido where codigo = 3"), "0");
  EXPECT_EQ(Valor("select acao from log"), "E PEDIDO  3 CLIENTE 10");
  EXPECT_FALSE(tela.exclui);
}

TEST_F(AformTest, ExcluirRespondidoNaoOuSemDireitoNaoApaga) {
  Sql("insert into pedido (codigo, status) values (1, 'A')");
  TTelaPedido tela;
  Abre(tela);
  tela.bexcluirClick();
  EXPECT_EQ(UltimaMensagem(),
            "Você não tem permissão para efetuar essa operação: PODE EXCLUIR PEDIDO");
  Concede("PODE EXCLUIR PEDIDO");
  tela.bexcluirClick();  // the unattended answer is "no"
  EXPECT_EQ(ui_.Shown().back().Caption, "Exclusão de registro");
  EXPECT_EQ(Valor("select count(*) from pedido"), "1");
  // Any other delete of the list is refused.
  EXPECT_THROW(tela.query1.Delete(), rtl::EAbort);
  EXPECT_EQ(Valor("select count(*) from log"), "0");
}

TEST_F(AformTest, SemStatusNemFinalizadoOkSempreHabilitadoEEncerrarSemFuncao) {
  Concede("PODE INCLUIR EQUIPAMENTO");
  Sql("insert into equipamento (codigo, descricao) values (1, 'BALANCA')");
  TTelaEquipamentoTeste tela;
  Abre(tela);
  tela.Encerrar1Click();
  EXPECT_EQ(UltimaMensagem(),
            "O registro não pode ser finalizado pois não possui esta funcionalidade!");
  tela.bnovoClick();
  EXPECT_TRUE(tela.Button1.Enabled);
  tela.query1.FieldByName("descricao").SetAsString("IMPRESSORA");
  tela.Button1Click();
  EXPECT_EQ(Valor("select count(*) from equipamento"), "2");
  EXPECT_EQ(tela.Foco, "Edit1");
}

TEST_F(AformTest, SelecaoDevolveOCodigoPelaGradeEFecharDevolveZero) {
  Concede("PODE ALTERAR PEDIDO");
  Sql("insert into pedido (codigo, status) values (8, 'A'), (9, 'A')");
  {
    TTelaPedido tela;
    Abre(tela, 2);
    ASSERT_TRUE(tela.query1.Locate("codigo", {"9"}));
    tela.balterarClick(true);  // the button edits
    EXPECT_EQ(tela.query1.State(), db::dsEdit);
    tela.Button6Click();
    EXPECT_EQ(tela.PageControl1.ActivePageIndex(), erp::TAform::kConsulta);
    tela.DBGrid1.DblClick();
    EXPECT_EQ(tela.Tag, 9);
    EXPECT_FALSE(tela.Visible());
  }
  {
    TTelaPedido tela;
    Abre(tela, 2);
    char enter = 13;
    tela.DBGrid1.KeyPress(enter);
    EXPECT_EQ(tela.Tag, 8);
  }
  {
    TTelaPedido tela;
    Abre(tela, 2);
    tela.bfecharClick();
    EXPECT_EQ(tela.Tag, 0);
    EXPECT_TRUE(tela.Released());
  }
  {
    // Tag 5: Alterar does nothing; the record page refuses to close.
    TTelaPedido tela;
    Abre(tela, 5);
    tela.balterarClick();
    EXPECT_EQ(tela.query1.State(), db::dsBrowse);
    Concede("PODE INCLUIR PEDIDO");
    tela.bnovoClick();
    tela.bfecharClick();  // nothing on the record page
    tela.Close();
    EXPECT_EQ(UltimaMensagem(),
              "Você precisa salvar ou cancelar a operação para poder fechar a tela.");
    EXPECT_FALSE(tela.Released());
  }
}

TEST_F(AformTest, TituloOrdenaAlternandoEColunaCalculadaRecusa) {
  Sql("insert into pedido (codigo, status, cliente) values (1, 'A', 5), (2, 'A', 9)");
  TTelaPedido tela;
  ui::TDBGridColumn& cliente = tela.DBGrid1.AddColumn("cliente", "Cliente");
  ui::TDBGridColumn& nome = tela.DBGrid1.AddColumn("nomecliente", "Nome");
  nome.Kind = ui::TFieldKind::fkLookup;
  nome.KeyFields = "cliente";
  ui::TDBGridColumn& calc = tela.DBGrid1.AddColumn("dobro", "Dobro");
  calc.Kind = ui::TFieldKind::fkCalculated;
  calc.Valor = [](db::TDataSet& d) { return std::to_string(2 * d.FieldByName("cliente").AsInteger()); };
  Abre(tela);

  tela.DBGrid1.TitleClick(0);
  EXPECT_EQ(tela.campoordenar, "cliente,");
  EXPECT_EQ(tela.query1.FieldByName("codigo").AsInteger(), 1);
  tela.DBGrid1.TitleClick(0);
  EXPECT_EQ(tela.campoordenar, "cliente desc, ");
  EXPECT_EQ(tela.ultimaBusca, tela.sql + " order by cliente desc");
  EXPECT_EQ(tela.query1.FieldByName("codigo").AsInteger(), 2);
  EXPECT_EQ(tela.DBGrid1.Texto(2), "18");
  tela.DBGrid1.TitleClick(1);  // a lookup sorts by its key
  EXPECT_EQ(tela.campoordenar, "cliente,");

  const int buscas = tela.buscas;
  tela.DBGrid1.TitleClick(2);
  EXPECT_EQ(UltimaMensagem(), "Não é possível a ordenação por este campo!");
  EXPECT_EQ(ui_.Shown().back().Caption, "Importante - Alerta");
  EXPECT_EQ(tela.campoordenar, "");
  EXPECT_EQ(tela.buscas, buscas);
  (void)cliente;
}

TEST_F(AformTest, CoresDaGradePeloEstadoDoRegistro) {
  Sql("insert into pedido (codigo, status) values (1, 'A'), (2, 'F'), (3, 'C'), (4, 'D'), "
      "(5, 'B'), (6, 'X')");
  TTelaPedido tela;
  tela.DBGrid1.AddColumn("codigo", "Código");
  Abre(tela);
  struct Caso {
    const char* codigo;
    unsigned estado;
    uint32_t fonte, fundo;
    bool negrito;
  };
  const Caso casos[] = {
      {"1", 0, ui::clWindowText, ui::clWindow, false},
      {"2", 0, ui::clGray, ui::clWindow, false},
      {"3", 0, ui::clRed, ui::clWindow, false},
      {"4", 0, ui::clGray, ui::clWindow, false},
      {"5", 0, ui::clGray, ui::clWindow, false},
      {"6", 0, ui::clWindowText, ui::clWindow, false},
      {"3", ui::gdSelected, ui::clBlack, ui::clSkyBlue, true},
      {"2", ui::gdSelected | ui::gdFocused, ui::clBlack, ui::clSkyBlue, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.codigo) + " " + std::to_string(c.estado));
    ASSERT_TRUE(tela.query1.Locate("codigo", {c.codigo}));
    const ui::TAparenciaCelula a = tela.DBGrid1.Aparencia(0, c.estado);
    EXPECT_EQ(a.Fonte, c.fonte);
    EXPECT_EQ(a.Fundo, c.fundo);
    EXPECT_EQ(a.Negrito, c.negrito);
  }
}

TEST_F(AformTest, NovoSemBuscaAntesBuscaOCodigo1EPreencheOsCampos) {
  Concede("PODE INCLUIR PEDIDO");
  TTelaPedido tela;
  tela.Tag = 1;
  tela.FormCreate();  // shown without its search
  tela._mostradados = false;
  tela.FormShow();
  EXPECT_EQ(tela.buscas, 0);
  tela.bnovoClick();
  EXPECT_EQ(tela.buscas, 1);
  EXPECT_EQ(tela.valcod.Text, "");
  EXPECT_EQ(tela.query1.FieldByName("status").AsString(), "A");
  EXPECT_EQ(tela.query1.FieldByName("empresa").AsInteger(), 1);
  EXPECT_EQ(tela.query1.FieldByName("usuario").AsInteger(), 4);
  EXPECT_FALSE(tela.query1.FieldByName("data").IsNull());
  EXPECT_TRUE(tela.Label1Visible);
}

TEST_F(AformTest, AtalhosDoMenuChamamAsOperacoes) {
  Sql("insert into pedido (codigo, status) values (1, 'A')");
  TTelaPedido tela;
  Abre(tela);
  EXPECT_TRUE(tela.PopupMenu1.ExecutaAtalho("F1"));  // Novo, refused: no right
  EXPECT_EQ(UltimaMensagem(),
            "Você não tem permissão para efetuar essa operação: PODE INCLUIR PEDIDO");
  EXPECT_TRUE(tela.PopupMenu1.ExecutaAtalho("ctrl+e"));
  EXPECT_EQ(UltimaMensagem(),
            "Você não tem permissão para efetuar essa operação: PODE ENCERRAR PEDIDO");
  EXPECT_FALSE(tela.PopupMenu1.ExecutaAtalho("F9"));
  int visiveis = 0;
  for (auto& i : tela.PopupMenu1.Items) visiveis += i->Visible ? 1 : 0;
  EXPECT_EQ(visiveis, 2);  // "Encerrar" and "Manual do Sistema"
  EXPECT_TRUE(tela.PopupMenu1.ExecutaAtalho("F4"));  // Fechar
  EXPECT_EQ(tela.Tag, 0);
  EXPECT_TRUE(tela.Released());
}

TEST_F(AformTest, EscalaPelaLarguraDaTela) {
  for (auto [largura, escala] : {std::pair{1920, 95}, {1366, 100}, {1024, 100}}) {
    TTelaEquipamentoTeste tela;
    tela.LarguraTela = largura;
    tela.FormCreate();
    EXPECT_EQ(tela.Escala, escala) << largura;
  }
}

}  // namespace
