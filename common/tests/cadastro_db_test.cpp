#include "common/cadastro.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/formulario.h"

namespace {

using ui::TTipoControle;

class CadastroTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("create table teste (codigo int not null auto_increment primary key, empresa int, "
        "nome varchar(50), valor decimal(15,2), inteiro int, data date, hora time, ativo char(1), "
        "tipo varchar(5), obs text, fone varchar(20), radio int)");
    Cad()._empresa = 4;
    tela_.Name = "Form_teste";
    tela_.Caption = "Cadastro de Teste";
    // The first component never takes part in a write, even named after a column.
    tela_.Adiciona("inteiro", TTipoControle::tcMoeda).DisplayFormat = "#0";
    ui::TControle& codigo = tela_.Adiciona("codigo", TTipoControle::tcMoeda);
    codigo.DisplayFormat = "#0";
    codigo.DecimalPlaces = 0;
    tela_.Adiciona("nome", TTipoControle::tcEdit).Text = "Ana D'Ávila";
    tela_.Adiciona("valor", TTipoControle::tcMoeda).DisplayFormat = "#,##0.00";
    tela_.Adiciona("data", TTipoControle::tcData);
    tela_.Adiciona("hora", TTipoControle::tcMascara).EditMask = ui::kMascaraHora;
    tela_.Adiciona("ativo", TTipoControle::tcCheckBox).Checked = true;
    ui::TControle& tipo = tela_.Adiciona("tipo", TTipoControle::tcCombo);
    tipo.Items = {"Zero", "Um", "Dois"};
    tela_.Adiciona("obs", TTipoControle::tcMemo).Tag = 2;
    tela_.Adiciona("fone", TTipoControle::tcMascara).EditMask = "(99)9999-9999;1;_";
    tela_.Adiciona("radio", TTipoControle::tcRadioGroup).Items = {"a", "b"};
    tela_.Adiciona("lnome", TTipoControle::tcRotulo);
    lista_.SetConnection(&Cad().erp);
    lista_.SetSQL("select * from teste order by codigo");
    lista_.Open();
  }
  ui::TControle& C(const char* nome) { return *tela_.Controle(nome); }
  std::string Linha(int codigo) {
    return Valor("select concat_ws('|', ifnull(nome, 'null'), ifnull(valor, 'null'), "
                 "ifnull(inteiro, 'null'), ifnull(data, 'null'), ifnull(hora, 'null'), ativo, tipo, "
                 "ifnull(obs, 'null'), ifnull(fone, 'null'), ifnull(radio, 'null'), empresa) "
                 "from teste where codigo = " + std::to_string(codigo));
  }

  ui::TFormulario tela_;
  db::TQuery lista_;
};

TEST_F(CadastroTest, InsereComOCodigoDaConexaoEValoresLigados) {
  C("valor").Valor = 12.5;
  C("hora").Text = "00:00";
  C("obs").Text = "linha'1";
  C("fone").Text = "(41)3333-4444";
  // Another session's insert just before ours must not become our logged code.
  Sql("insert into teste (nome) values ('outro')");
  common::GravaRegistro(lista_, tela_, "", "Ana", "I");
  EXPECT_EQ(Linha(2), "Ana D'Ávila|12.50|null|null|null|S|0|linha'1|(41)3333-4444|null|4");
  EXPECT_EQ(Valor("select acao from log"), "I Cadastro de Teste 2-Ana");
}

TEST_F(CadastroTest, AlteraPeloFormatoDeExibicao) {
  Sql("insert into teste (codigo, empresa, nome, data, hora, tipo) values "
      "(9, 4, 'x', '2024-05-01', '10:30', '2')");
  C("codigo").Valor = 9;
  C("valor").Valor = 12.5;
  C("hora").Text = "08:15";
  C("tipo").SetItemIndex(-1);
  C("radio").ItemIndex = 1;
  const common::TComandoRegistro cmd = common::MontaGravacao(lista_, tela_, "teste", "A", 4);
  // 12.5 goes as 1250 over the scale, evaluated by the server.
  EXPECT_NE(cmd.Texto.find("valor = :p2 / 100"), std::string::npos) << cmd.Texto;
  EXPECT_EQ(cmd.Texto.find("inteiro"), std::string::npos) << cmd.Texto;
  common::GravaRegistro(lista_, tela_, "teste", "Ana", "A");
  // An empty date edit changes the date to the zero date; a combo without choice to a blank.
  EXPECT_EQ(Linha(9), "Ana D'Ávila|12.50|null|1899-12-30|08:15:00|S| |||1|4");
  EXPECT_EQ(Valor("select acao from log"), "A Cadastro de Teste 9-Ana");

  // Loaded back: the zero date shows empty, the blank combo none, the memo its text.
  lista_.Close();
  lista_.Open();
  lista_.Locate("codigo", {"9"});
  ASSERT_TRUE(common::CarregaCampos(tela_, lista_));
  EXPECT_EQ(C("data").Text, ui::kDataVazia);
  EXPECT_EQ(C("tipo").ItemIndex, -1);
  EXPECT_EQ(C("valor").Valor, 12.5);
  EXPECT_EQ(C("hora").Text, "08:15:00");
}

TEST_F(CadastroTest, FormatoDesconhecidoNaoGrava) {
  Sql("insert into teste (codigo, nome) values (9, 'x')");
  C("codigo").Valor = 9;
  C("valor").DisplayFormat = "0.00";
  try {
    common::GravaRegistro(lista_, tela_, "teste", "Ana", "A");
    FAIL();
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message,
              "Casas decimais de valor não está configurado corretamente para o campo valor\r\n"
              "Verifique os parametros do sistema se está configurado corretamente.");
  }
  EXPECT_EQ(Valor("select nome from teste"), "x");
  EXPECT_EQ(Valor("select count(*) from log"), "0");
}

TEST_F(CadastroTest, CasosSemComando) {
  // A mode other than I or A writes nothing and is still logged with its letter.
  C("codigo").Valor = 3;
  common::GravaRegistro(lista_, tela_, "teste", "Ana", "X");
  EXPECT_EQ(Valor("select count(*) from teste"), "0");
  EXPECT_EQ(Valor("select acao from log"), "X Cadastro de Teste 3-Ana");

  // The parametros table logs no code.
  db::TQuery par(&Cad().erp);
  par.SetSQL("select fantasia from parametros");
  par.Open();
  ui::TFormulario p;
  p.Caption = "Parâmetros";
  p.Adiciona("primeiro", TTipoControle::tcOutro);
  p.Adiciona("fantasia", TTipoControle::tcEdit).Text = "Loja";
  common::GravaRegistro(par, p, "parametros", "geral", "I");
  EXPECT_EQ(Valor("select fantasia from parametros"), "Loja");
  EXPECT_EQ(Valor("select acao from log order by codigo desc limit 1"), "I Parâmetros -geral");
}

TEST_F(CadastroTest, ErroDoBancoMostraEAborta) {
  ui::TFormulario t;
  t.Caption = "X";
  t.Adiciona("primeiro", TTipoControle::tcOutro);
  t.Adiciona("nome", TTipoControle::tcEdit).Text = std::string(80, 'a');  // too long for varchar(50)
  Cad().erp.ExecuteDirect("set session sql_mode = 'STRICT_ALL_TABLES'");
  EXPECT_THROW(common::GravaRegistro(lista_, t, "teste", "Ana", "I"), rtl::EAbort);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text.rfind("Ocorreu o erro : \r\n", 0), 0u);
  EXPECT_EQ(Valor("select count(*) from log"), "0");
}

TEST_F(CadastroTest, LimpaVerificaEExclui) {
  common::LimpaCampos(tela_);
  EXPECT_EQ(C("nome").Text, "");
  EXPECT_EQ(C("tipo").ItemIndex, 0);
  EXPECT_FALSE(C("ativo").Checked);

  EXPECT_FALSE(common::VerificaCamposPreenchidos(tela_, {"NOME", "TIPO", "VALOR"}));
  EXPECT_EQ(ui_.Shown().back().Text, "O(s) campo(s) :  NOME  VALOR são de preenchimento obrigatório!");
  // Names not in upper case never find their controls.
  EXPECT_TRUE(common::VerificaCamposPreenchidos(tela_, {"nome"}));

  common::ExcluiRegistro(tela_, "", "", "Ana", lista_);
  EXPECT_EQ(ui_.Shown().back().Text, "Favor escolher um(a) teste para poder excluír!");

  Sql("insert into teste (codigo, nome) values (9, 'Ana')");
  ui_.QueueAnswer(ui::mrNo);
  EXPECT_THROW(common::ExcluiRegistro(tela_, "", "9", "Ana", lista_), rtl::EAbort);
  EXPECT_EQ(Valor("select count(*) from teste"), "1");
  ui_.QueueAnswer(ui::mrYes);
  common::ExcluiRegistro(tela_, "", "9", "Ana", lista_);
  EXPECT_EQ(Valor("select count(*) from teste"), "0");
  EXPECT_EQ(ui_.Shown().back().Text, "teste  Ana  excluído com sucesso!");
  EXPECT_EQ(Valor("select acao from log"), "E teste 9-Ana");
}

TEST_F(CadastroTest, RotulosESemRegistro) {
  EXPECT_FALSE(common::CarregaCampos(tela_, lista_));
  EXPECT_EQ(ui_.Shown().back().Text, "Não existem registros para serem alterados!");
  Sql("insert into teste (codigo, nome) values (9, 'Ana')");
  lista_.Close();
  lista_.Open();
  common::PreencheRotulos(tela_, lista_);
  EXPECT_EQ(C("lnome").Text, "   nome : Ana");
}

}  // namespace
