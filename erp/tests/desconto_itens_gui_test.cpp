// The item discount dialog on an in-memory item table whose own rule (total = quantity x
// unit value + addition - discount, on posting) stands for the calling screen's, with the
// user's limit read from the real database; the dialog opened by name through
// AbreDescontoItens and grabbed to a PNG.
#include "erp/base/form_desconto_itens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "common/telas.h"
#include "erp/tests/telas_erp_db_fixture.h"
#include "platform/db/mem_table.h"
#include "platform/ui/telas.h"

namespace {

struct TItemDesconto {
  double quantidade, valor, adicional;
};

class DescontoItensGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._usuario = 7;
    for (const char* c : {"quantidade", "metro", "valor", "desconto", "total", "valor_aux", "adicional"})
      itens_.AddFieldDef(c, db::TFieldType::ftFloat);
    itens_.AddFieldDef("item", db::TFieldType::ftInteger);
    itens_.AddFieldDef("produto", db::TFieldType::ftString, 20);
    itens_.AddFieldDef("descricao", db::TFieldType::ftString, 60);
    itens_.CreateDataSet();
    itens_.BeforePost = [](db::TDataSet& d) {
      d.FieldByName("total").SetAsFloat(d.FieldByName("quantidade").AsFloat() * d.FieldByName("valor").AsFloat() +
                                        d.FieldByName("adicional").AsFloat() -
                                        d.FieldByName("desconto").AsFloat());
    };
    form_.SetObjeto("DataSource1", &itens_);
    form_.SetCampo("tabela", "items_pedido");
  }
  void TearDown() override {
    TTelasErpDbTest::TearDown();
  }
  void Itens(std::initializer_list<TItemDesconto> itens) {
    int n = 0;
    for (const TItemDesconto& i : itens) {
      itens_.Append();
      itens_.FieldByName("item").SetAsInteger(++n);
      itens_.FieldByName("produto").SetAsString(std::to_string(100 + n));
      itens_.FieldByName("descricao").SetAsString("Produto " + std::to_string(n));
      itens_.FieldByName("quantidade").SetAsFloat(i.quantidade);
      itens_.FieldByName("valor").SetAsFloat(i.valor);
      itens_.FieldByName("adicional").SetAsFloat(i.adicional);
      itens_.Post();
    }
  }
  std::vector<double> Coluna(const char* nome) {
    std::vector<double> r;
    for (itens_.First(); !itens_.Eof(); itens_.Next()) r.push_back(itens_.FieldByName(nome).AsFloat());
    return r;
  }

  db::TMemTable itens_;
  erp::TForm_descontoitens form_;
};

using ValoresItens = std::vector<double>;

TEST_F(DescontoItensGui, PercentualEValorRateadosPelosItens) {
  Itens({{1, 100, 0}, {1, 33.33, 0}});
  form_.FormShow();
  form_.desconto = 10;
  ASSERT_TRUE(form_.Button3Click());
  EXPECT_EQ(Coluna("desconto"), (ValoresItens{10.00, 3.33}));
  EXPECT_FALSE(form_.Button3Click());  // the button is disabled after a full pass
  form_.Button4Click();
  EXPECT_EQ(Coluna("desconto"), (ValoresItens{0, 0}));
  EXPECT_EQ(Coluna("total"), (ValoresItens{100, 33.33}));
  // 10.00 over 300.00 is 3.3333 % of each total.
  itens_.First();
  itens_.Edit();
  itens_.FieldByName("valor").SetAsFloat(266.67);
  itens_.Post();
  form_.modo = erp::TForm_descontoitens::mdValor;
  form_.desconto = 10;
  ASSERT_TRUE(form_.Button3Click());
  EXPECT_EQ(Coluna("desconto"), (ValoresItens{8.89, 1.11}));  // 266.67 and 33.33 x 3.3333 %
  EXPECT_EQ(form_.desconto, 0);
}

TEST_F(DescontoItensGui, RecusasDeixamOsItensComoEstavam) {
  Itens({{10, 10, 0}, {1, 10, -9.5}});
  form_.FormShow();
  form_.desconto = 0;
  EXPECT_FALSE(form_.Button3Click());
  EXPECT_EQ(ui_.Shown().back().Text, "Você deve definir o desconto para poder continuar!");
  Sql("insert into cliente (razao, opcao, usuario, ativo, desconto_maximo) values "
      "('Vendedor', 'FUNCIONARIO', 7, 'S', 5)");
  form_.desconto = 6;
  EXPECT_FALSE(form_.Button3Click());
  EXPECT_EQ(ui_.Shown().back().Text,
            "Atenção! O % do desconto ultrapassa o limite de desconto permitido. Desconto máximo: 5,00%");
  form_.modo = erp::TForm_descontoitens::mdValor;
  form_.desconto = 5.03;  // 5 % of 100.50
  EXPECT_FALSE(form_.Button3Click());
  EXPECT_EQ(ui_.Shown().back().Text,
            "Atenção! O valor do desconto ultrapassa o limite de desconto permitido. Desconto máximo: R$5,03");
  EXPECT_EQ(Coluna("desconto"), (ValoresItens{0, 0}));
  // 4 % off the unit values: the second row's total goes negative (9.60 - 9.50 - ...), so
  // use its addition: every row is put back, both buttons stop.
  Sql("update cliente set desconto_maximo = 0");
  itens_.Last();
  itens_.Edit();
  itens_.FieldByName("adicional").SetAsFloat(-9.7);
  itens_.Post();
  form_.modo = erp::TForm_descontoitens::mdPercentualUnitario;
  form_.desconto = 4;
  EXPECT_FALSE(form_.Button3Click());
  EXPECT_EQ(ui_.Shown().back().Text,
            "Atenção! O total do produto não pode ser negativo. Fechar a tela e iniciar novamente.");
  EXPECT_EQ(Coluna("valor"), (ValoresItens{10, 10}));
  EXPECT_EQ(Coluna("valor_aux"), (ValoresItens{0, 0}));
  EXPECT_FALSE(form_.LancarHabilitado);
  EXPECT_FALSE(form_.ZerarHabilitado);
}

TEST_F(DescontoItensGui, ZerarNoValorUnitarioSoRestauraQuemTemValorGuardado) {
  Itens({{2, 50, 0}, {1, 20, 0}});
  form_.FormShow();
  form_.modo = erp::TForm_descontoitens::mdPercentualUnitario;
  form_.desconto = 10;
  ASSERT_TRUE(form_.Button3Click());
  EXPECT_EQ(Coluna("valor"), (ValoresItens{45, 18}));
  EXPECT_EQ(Coluna("valor_aux"), (ValoresItens{50, 20}));
  itens_.Last();  // a row added afterwards, without a unit-value discount
  itens_.Append();
  itens_.FieldByName("quantidade").SetAsFloat(1);
  itens_.FieldByName("valor").SetAsFloat(7);
  itens_.Post();
  form_.Button4Click();
  EXPECT_EQ(Coluna("valor"), (ValoresItens{50, 20, 7}));
  EXPECT_EQ(Coluna("valor_aux"), (ValoresItens{0, 0, 0}));
  EXPECT_EQ(Coluna("total"), (ValoresItens{100, 20, 7}));
}

TEST_F(DescontoItensGui, OkRecusaDescontoMaiorQueOTotalForaDaNota) {
  Itens({{1, 10, 0}});
  itens_.First();
  itens_.Edit();
  itens_.FieldByName("desconto").SetAsFloat(12);
  itens_.Post();
  EXPECT_FALSE(form_.Button1Click());
  EXPECT_EQ(ui_.Shown().back().Text, "Não é permitido lançar desconto maior que o valor total.");
  form_.SetCampo("tabela", "items_nota");
  EXPECT_TRUE(form_.Button1Click());
  EXPECT_EQ(form_.Campo("ok"), "S");
}

TEST_F(DescontoItensGui, PorNomeNaTelaLancaEConfirma) {
  Itens({{1, 100, 0}, {2, 25, 0}});
  bool visto = false;
  QTimer::singleShot(200, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Rateio de desconto para itens ");
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_desconto_itens.png")));
    visto = true;
    d->findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_TRUE(common::AbreDescontoItens(nullptr, "items_pedido", "codigo", 9, itens_, "N"));
  EXPECT_TRUE(visto);
}

}  // namespace
