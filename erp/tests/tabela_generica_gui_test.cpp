// The generic table on the real database: the search keeps to the caller's table type (a
// type with a quote stays a value), a new row without a type is refused, and the window
// opened by ChamaTabelaGenerica makes a row of that type in capitals whose code comes back,
// grabbed to a PNG.
#include "erp/base/form_tabela_generica.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "common/listas_selecao.h"
#include "erp/tests/telas_erp_db_fixture.h"

namespace {

class TabelaGenericaGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Cad()._supervisor = "S";
    Cad()._empresa = 2;
    Sql("insert into tabela_generica (codigo, descricao, tipo) values (1, 'AZUL', 'COR'), "
        "(2, 'VERDE', 'COR'), (3, 'AZUL MARINHO', 'TECIDO'), (4, 'BRANCO', 'O''COR')");
  }
  static std::vector<std::string> Codigos(erp::TForm_TabelaGenerica& t) {
    std::vector<std::string> r;
    for (t.query1.First(); !t.query1.Eof(); t.query1.Next()) r.push_back(t.query1.FieldByName("codigo").AsString());
    return r;
  }
};

TEST_F(TabelaGenericaGui, PesquisaSoDoTipoENovoSemTipoRecusado) {
  erp::TForm_TabelaGenerica t;
  t.Tag = 1;
  t.Prepara();
  t.Button2Click();
  EXPECT_TRUE(Codigos(t).empty());  // no type, no rows
  t.bnovoClick();
  EXPECT_EQ(ui_.Shown().back().Text, "Tipo da Tabela não informado.");
  EXPECT_NE(t.query1.State(), db::dsInsert);

  struct Caso {
    const char* tipo;
    int codigo;
    const char* texto;
    std::vector<std::string> esperado;
  };
  const Caso casos[] = {
      {"COR", 0, "", {"1", "2"}},
      {"COR", 2, "", {"2"}},
      {"COR", 0, "zu", {"1"}},
      {"O'COR", 0, "", {"4"}},
      {"COR' or '1'='1", 0, "", {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    t.SetCampo("_TIPO_TABELA", c.tipo);
    t.valcod.Valor = c.codigo;
    t.Edit1.Text = c.texto;
    t.Button2Click();
    EXPECT_EQ(Codigos(t), c.esperado);
  }
}

TEST_F(TabelaGenericaGui, JanelaPelaChamadaGravaLinhaDoTipoEDevolveOCodigo) {
  bool visto = false;
  QTimer::singleShot(200, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Marcas");
    auto* grade = d->findChild<QTableWidget*>("DBGrid1");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->rowCount(), 2);
    d->findChild<QPushButton*>("bnovo")->click();
    auto* descricao = d->findChild<QLineEdit*>("descricao");
    ASSERT_NE(descricao, nullptr);
    descricao->setText("amarelo");
    descricao->setModified(true);
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_tabela_generica.png")));
    d->findChild<QPushButton*>("Button1")->click();  // Ok: the new row's code into the tag
    visto = true;
    if (QApplication::activeModalWidget() == d) d->findChild<QPushButton*>("bfechar")->click();
  });
  std::string resultado;
  common::ChamaTabelaGenerica("Form_TabelaGenerica", nullptr, "", false, 5, "COR", resultado);
  EXPECT_TRUE(visto);
  EXPECT_EQ(Valor("select concat_ws('|', codigo, descricao, tipo, empresa) from tabela_generica "
                  "where codigo > 4"),
            resultado + "|AMARELO|COR|2");
}

}  // namespace
