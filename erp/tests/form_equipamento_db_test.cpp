// The equipment register on the real database: a client's screen, a search text with a
// quote, the standards written only when they changed, and the standards' type names.
#include "erp/base/form_equipamento.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tests/cad_db_fixture.h"

namespace {

class FormEquipamentoTest : public qvtest::TCadDbTest {
protected:
  void SetUp() override {
    TCadDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._supervisor = "S";
    Sql("insert into cliente (codigo, razao) values (10, 'HOSPITAL A'), (11, 'CLINICA B')");
    Sql("insert into equipamento (codigo, nome, cliente, numero) values "
        "(1, 'MONITOR 12\"', 10, 'S1'), (2, 'BALANÇA', 11, 'S2'), (3, 'BOMBA D''AGUA', 10, 'S3')");
    Sql("insert into padrao_equipamento (codigo, tipo, identificacao, emitente) values "
        "(5, 3, 'PB-01', 11), (6, 35, 'X-9', 0)");
  }
  void Abre(erp::TForm_Equipamento& t) {
    t.Tag = 1;
    t.Prepara();
    t.Show();
  }
};

TEST_F(FormEquipamentoTest, TelaDeUmClienteListaECriaSoOsDele) {
  erp::TForm_Equipamento t;
  t.cliente = 10;
  Abre(t);
  EXPECT_EQ(t.query1.RecordCount(), 2);
  EXPECT_EQ(t.DBGrid1.Texto(5), "HOSPITAL A");  // the computed client name
  t.Edit1.Text = "D'AG";
  t.Button2Click();
  ASSERT_EQ(t.query1.RecordCount(), 1);
  EXPECT_EQ(t.query1.FieldByName("codigo").AsInteger(), 3);
  t.Edit1.Text = "12\"";
  t.Button2Click();
  EXPECT_EQ(t.query1.RecordCount(), 1);

  t.bnovoClick();
  EXPECT_EQ(t.query1.FieldByName("cliente").AsInteger(), 10);
  t.query1.FieldByName("nome").SetAsString("DESFIBRILADOR");
  t.Button1Click();
  EXPECT_EQ(Valor("select cliente from equipamento where nome = 'DESFIBRILADOR'"), "10");
  EXPECT_EQ(Valor("select count(*) from equipamento_padrao"), "0");  // no standards changed
}

TEST_F(FormEquipamentoTest, PadroesGravadosComOEquipamento) {
  erp::TForm_Equipamento t;
  Abre(t);
  ASSERT_TRUE(t.query1.Locate("codigo", {"2"}));
  t.balterarClick();
  t.qequipamento_padrao.Append();
  EXPECT_EQ(t.qequipamento_padrao.FieldByName("equipamento").AsInteger(), 2);
  t.qequipamento_padrao.FieldByName("padrao").SetAsInteger(5);
  t.qequipamento_padrao.Post();
  EXPECT_EQ(t.qequipamento_padrao.FieldByName("desctipo").AsString(), "Balança");
  EXPECT_EQ(t.qequipamento_padrao.FieldByName("emitente").AsString(), "CLINICA B");
  t.qequipamento_padrao.Append();
  t.qequipamento_padrao.FieldByName("padrao").SetAsInteger(6);
  t.qequipamento_padrao.Post();
  EXPECT_EQ(t.qequipamento_padrao.FieldByName("desctipo").AsString(), "NÃO INFORMADO");
  t.Button1Click();
  EXPECT_EQ(Valor("select group_concat(padrao order by padrao) from equipamento_padrao where "
                  "equipamento = 2"),
            "5,6");
  EXPECT_EQ(t.qequipamento_padrao.RecordCount(), 2);  // loaded again after saving
}

TEST_F(FormEquipamentoTest, NomesDosTiposDePadrao) {
  struct Caso {
    int tipo;
    const char* nome;
  };
  for (const Caso& c : {Caso{1, "Alicate Amperímetro"}, {7, "Indicador de Temperatura °C"},
                        {34, "Radiômetro"}, {35, "NÃO INFORMADO"}, {0, "NÃO INFORMADO"}})
    EXPECT_EQ(erp::DescricaoTipoPadrao(c.tipo), c.nome) << c.tipo;
}

}  // namespace
