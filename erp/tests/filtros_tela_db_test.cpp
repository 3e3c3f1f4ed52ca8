// Saved search filters on the real database: the collected array as the checks give it, one
// row per user and screen, a value with a quote read back by jq, and the dates restored.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/tests/cad_db_fixture.h"
#include "erp/base/aform.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"

namespace {

class TTelaFiltros : public erp::TAform {
public:
  TTelaFiltros() {
    Name = "form_teste_filtro";
    _nomeForm = "PEDIDO";
    query1.SetSQL("select codigo from pedido");
    Adiciona("data1", ui::TTipoControle::tcData);
    Adiciona("data2", ui::TTipoControle::tcData);
    Adiciona("situacao", ui::TTipoControle::tcCombo).Items = {"Todos", "Abertos", "Fechados"};
    Adiciona("inativos", ui::TTipoControle::tcCheckBox);
    Adiciona("ordem", ui::TTipoControle::tcRadioGroup);
    Adiciona("cliente", ui::TTipoControle::tcMoeda);
    Adiciona("nomecliente", ui::TTipoControle::tcEdit);
  }
};

using FiltrosTelaTest = qvtest::TCadDbTest;

// jq's reading of a JSON text (its stdout).
std::string JqFiltro(const std::string& dir, const std::string& json, const std::string& expr) {
  const std::string arquivo = dir + "/filtro.json";
  rtl::WriteFileBytes(arquivo, json);
  std::string saida;
  FILE* p = popen(("jq -r '" + expr + "' " + arquivo).c_str(), "r");
  if (!p) return "<no jq>";
  char buf[512];
  while (fgets(buf, sizeof buf, p)) saida += buf;
  pclose(p);
  return saida;
}

TEST_F(FiltrosTelaTest, UmaDataGuardaOArrayDoExemploEUmaLinhaPorUsuarioETela) {
  Cad()._usuario = 6;
  TTelaFiltros tela;
  tela.AdicionaFiltroTela("data1", "01/03/2025", "", "", "", "data");
  EXPECT_EQ(tela.FFiltrosJson,
            R"([{"campo":"data1","valor":"01/03/2025","tabela":"","campo_descricao":"","descricao":"","tipo":"data"}])");
  tela.SalvaFiltrosTela(tela.Name);
  EXPECT_EQ(tela.FFiltrosJson, "");
  tela.AdicionaFiltroTela("data1", "02/03/2025", "", "", "", "data");
  tela.AdicionaFiltroTela("data2", "", "", "", "", "data");
  tela.SalvaFiltrosTela(tela.Name);
  EXPECT_EQ(Valor("select count(*) from filtros_tela"), "1");
  EXPECT_EQ(Valor("select concat_ws('|', tela, usuario, json_length(filtro)) from filtros_tela"),
            "form_teste_filtro|6|2");
  tela.SalvaFiltrosTela(tela.Name);  // nothing collected: the row stays
  EXPECT_EQ(Valor("select json_length(filtro) from filtros_tela"), "2");
  EXPECT_TRUE(ui_.Shown().empty());
}

TEST_F(FiltrosTelaTest, ValorComAspasContinuaJSONValido) {
  qvtest::TTempDir dir;
  TTelaFiltros tela;
  tela.AdicionaFiltroTela("nomecliente", "D'Ávila \"Filho\" \\ fim", "", "", "", "texto");
  tela.AdicionaFiltroTela("situacao", "1", "", "", "", "combo");
  tela.SalvaFiltrosTela(tela.Name);
  const std::string guardado = Valor("select filtro from filtros_tela");
  EXPECT_EQ(JqFiltro(dir.Path(), guardado, ".[0].valor"), "D'Ávila \"Filho\" \\ fim\n");
  EXPECT_EQ(JqFiltro(dir.Path(), guardado, ".[1] | keys_unsorted | join(\",\")"),
            "campo,valor,tabela,campo_descricao,descricao,tipo\n");
}

TEST_F(FiltrosTelaTest, RestauraCadaTipoEAsDatasVaziasOuPassadas) {
  Cad()._usuario = 6;
  Sql("insert into cliente (codigo, razao) values (12, 'MARIA')");
  const rtl::TDateTime hoje = rtl::Date();
  const std::string futuro = rtl::FormatDateTime("dd/mm/yyyy", hoje + 10);
  {
    TTelaFiltros tela;
    tela.AdicionaFiltroTela("data1", "", "", "", "", "data");
    tela.AdicionaFiltroTela("data2", "", "", "", "", "data");
    tela.AdicionaFiltroTela("situacao", "2", "", "", "", "combo");
    tela.AdicionaFiltroTela("inativos", "True", "", "", "", "checkbox");
    tela.AdicionaFiltroTela("ordem", "1", "", "", "", "radiogroup");
    tela.AdicionaFiltroTela("cliente", "12", "cliente", "nomecliente", "razao", "integer");
    tela.AdicionaFiltroTela("naoexiste", "1", "", "", "", "combo");
    tela.SalvaFiltrosTela(tela.Name);
  }
  TTelaFiltros tela;
  tela.CarregaFiltrosTela();
  EXPECT_EQ(tela.Controle("data1")->Data(), hoje - 3);
  EXPECT_EQ(tela.Controle("data2")->Data(), hoje);
  EXPECT_EQ(tela.Controle("situacao")->ItemIndex, 2);
  EXPECT_EQ(tela.Controle("situacao")->Text, "Fechados");
  EXPECT_TRUE(tela.Controle("inativos")->Checked);
  EXPECT_EQ(tela.Controle("ordem")->ItemIndex, 1);
  EXPECT_EQ(tela.Controle("cliente")->Valor, 12);
  EXPECT_EQ(tela.Controle("nomecliente")->Text, "MARIA");

  // An end date in the past moves to today, one in the future stays.
  tela.AdicionaFiltroTela("data1", "01/01/2020", "", "", "", "data");
  tela.AdicionaFiltroTela("data2", "01/01/2020", "", "", "", "data");
  tela.SalvaFiltrosTela(tela.Name);
  TTelaFiltros outra;
  outra.CarregaFiltrosTela();
  EXPECT_EQ(outra.Controle("data1")->Text, "01/01/2020");
  EXPECT_EQ(outra.Controle("data2")->Data(), hoje);
  outra.AdicionaFiltroTela("data2", futuro, "", "", "", "data");
  outra.SalvaFiltrosTela(outra.Name);
  TTelaFiltros terceira;
  terceira.CarregaFiltrosTela();
  EXPECT_EQ(terceira.Controle("data2")->Text, futuro);
  EXPECT_EQ(terceira.Controle("data1")->Text, ui::kDataVazia);  // not saved this time: as designed

  // Another user sees the controls as designed; a row that is not an array changes nothing.
  Cad()._usuario = 7;
  Sql("insert into filtros_tela (tela, usuario, filtro) values ('form_teste_filtro', 7, '{x')");
  TTelaFiltros deOutro;
  deOutro.CarregaFiltrosTela();
  EXPECT_EQ(deOutro.Controle("data2")->Text, ui::kDataVazia);
  EXPECT_EQ(deOutro.Controle("situacao")->ItemIndex, -1);
}

TEST_F(FiltrosTelaTest, FalhaAoSalvarMostraEContinua) {
  Sql("drop table filtros_tela");
  TTelaFiltros tela;
  tela.AdicionaFiltroTela("data1", "01/03/2025", "", "", "", "data");
  EXPECT_NO_THROW(tela.SalvaFiltrosTela(tela.Name));
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].Text.rfind("Erro ao salvar filtro de tela. Erro: ", 0), 0u);
  EXPECT_EQ(tela.FFiltrosJson, "");
}

}  // namespace
