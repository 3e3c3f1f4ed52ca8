// The multiple-choice list on the real database, opened by name through EscolheMultiplos:
// the choice read from the caller's list, kept across searches, dropped for rows the reopened
// list lacks, refused when empty; the dialog itself grabbed to a PNG.
#include "erp/base/form_lista_multipla_escolha.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "common/telas.h"
#include "erp/tests/telas_erp_db_fixture.h"
#include "platform/ui/telas.h"

namespace {

const char* const kAtivosMultipla = "select codigo, descricao from forma_pagto where codigo < 100 order by codigo";
const char* const kTodosMultipla = "select codigo, descricao from forma_pagto order by codigo";

class ListaMultiplaGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sql("insert into forma_pagto (codigo, descricao) values (3, 'Dinheiro'), (5, 'Cartão 12x'), "
        "(12, 'Boleto'), (40, 'PIX'), (112, 'Cheque (inativo)')");
    form_.SetCampo("SqlAtivos", kAtivosMultipla);
    form_.SetCampo("SqlInativos", kTodosMultipla);
  }
  void TearDown() override {
    TTelasErpDbTest::TearDown();
  }
  std::vector<std::string> Mostradas() const {
    std::vector<std::string> r;
    for (size_t i : form_.mostradas) r.push_back(form_.linhas[i].codigo);
    return r;
  }
  size_t Posicao(const std::string& codigo) const {
    const auto m = Mostradas();
    return static_cast<size_t>(std::find(m.begin(), m.end(), codigo) - m.begin());
  }

  erp::TForm_listaMultiplaescolha form_;
};

using ListaCodigos = std::vector<std::string>;

TEST_F(ListaMultiplaGui, EscolhaSobreviveAPesquisaEAsTrocasDeLista) {
  form_.SetCampo("Listadecodigos", "3, 5,,3");
  form_.FormShow();
  EXPECT_EQ(form_.selecionados, (ListaCodigos{"3", "5"}));
  EXPECT_TRUE(form_.linhas[0].marcada);
  EXPECT_TRUE(form_.linhas[1].marcada);
  EXPECT_FALSE(form_.linhas[2].marcada);
  // "12": the description "Cartão 12x" and the code 12; not the inactive 112 (not listed).
  form_.pesquisaChange(" 12 ");
  EXPECT_EQ(Mostradas(), (ListaCodigos{"5", "12"}));
  form_.Marca(Posicao("12"), true);
  form_.pesquisaChange("pix");  // without case; 12 is hidden now
  EXPECT_EQ(Mostradas(), (ListaCodigos{"40"}));
  form_.Marca(0, true);
  form_.mostraInativosClick(true);
  form_.pesquisaChange("");
  form_.Marca(Posicao("112"), true);
  form_.Marca(Posicao("3"), false);
  ASSERT_TRUE(form_.Button2Click());
  EXPECT_EQ(form_.Campo("Listadecodigos"), "5,12,40,112");
  // Back to the active rows: the inactive 112 is dropped.
  form_.mostraInativosClick(false);
  ASSERT_TRUE(form_.Button2Click());
  EXPECT_EQ(form_.Campo("Listadecodigos"), "5,12,40");
  // Nothing ticked: refused, the list stays.
  form_.MarcaTodas(false);
  EXPECT_FALSE(form_.Button2Click());
  EXPECT_EQ(ui_.Shown().back().Text, "Não foram selecionados nenhum registro.");
  EXPECT_EQ(form_.Campo("Listadecodigos"), "5,12,40");
}

TEST_F(ListaMultiplaGui, PorNomeNaTelaOkDevolveOsCodigosECancelarNada) {
  bool visto = false;
  QTimer::singleShot(200, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Lista de multipla escolha");
    EXPECT_FALSE(d->findChild<QCheckBox*>("mostraInativos")->isHidden());
    auto* grade = d->findChild<QTableWidget*>("cxGrid1");
    ASSERT_EQ(grade->rowCount(), 4);
    EXPECT_EQ(grade->item(0, 0)->checkState(), Qt::Checked);  // 3 came chosen
    grade->item(3, 0)->setCheckState(Qt::Checked);            // PIX
    d->findChild<QLineEdit*>("pesquisa")->setText("bol");
    EXPECT_EQ(grade->rowCount(), 1);
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_lista_multipla_escolha.png")));
    visto = true;
    d->findChild<QPushButton*>("Button2")->click();
  });
  EXPECT_EQ(common::EscolheMultiplos(kAtivosMultipla, "3", kTodosMultipla), "3,40");
  EXPECT_TRUE(visto);
  QTimer::singleShot(200, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->findChild<QCheckBox*>("mostraInativos")->isHidden());
    d->findChild<QPushButton*>("Button1")->click();
  });
  EXPECT_EQ(common::EscolheMultiplos(kAtivosMultipla, "3,5", ""), "3,5");
}

}  // namespace
