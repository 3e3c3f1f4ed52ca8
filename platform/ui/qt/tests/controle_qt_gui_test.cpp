// The form model's controls mirrored by Qt widgets, both ways, on the platform of the run.
#include "platform/ui/qt/controle_qt.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/rtl/exceptions.h"
#include "platform/ui/formulario.h"
#include "platform/ui/qt/tests/gui_test_app.h"

namespace {

using ui::TTipoControle;

TEST(ControleQt, ModeloEWidgetNosDoisSentidos) {
  ui::TFormulario f;
  ui::TControle& valor = f.Adiciona("valor", TTipoControle::tcMoeda);
  valor.DisplayFormat = "#,##0.00";
  valor.Valor = 1234.5;
  ui::TControle& tipo = f.Adiciona("tipo", TTipoControle::tcCombo);
  tipo.Items = {"Zero", "Um"};
  tipo.SetItemIndex(1);
  ui::TControle& ativo = f.Adiciona("ativo", TTipoControle::tcCheckBox);
  ui::TControle& obs = f.Adiciona("obs", TTipoControle::tcMemo);
  ui::TControle& rotulo = f.Adiciona("lnome", TTipoControle::tcRotulo);

  QLineEdit eValor;
  QComboBox eTipo;
  QCheckBox eAtivo;
  QPlainTextEdit eObs;
  QLabel eRotulo;
  auto b1 = ui::qt::BindControle(eValor, valor);
  auto b2 = ui::qt::BindControle(eTipo, tipo);
  auto b3 = ui::qt::BindControle(eAtivo, ativo);
  auto b4 = ui::qt::BindControle(eObs, obs);
  auto b5 = ui::qt::BindControle(eRotulo, rotulo);
  EXPECT_EQ(eValor.text().toStdString(), "1.234,50");
  EXPECT_EQ(eTipo.currentText().toStdString(), "Um");

  // The user's changes reach the model.
  eValor.setText("12,5");
  emit eValor.editingFinished();
  EXPECT_DOUBLE_EQ(valor.Valor, 12.5);
  EXPECT_EQ(eValor.text().toStdString(), "12,50");
  eTipo.setCurrentIndex(0);
  EXPECT_EQ(tipo.ItemIndex, 0);
  eAtivo.setChecked(true);
  EXPECT_TRUE(ativo.Checked);
  eObs.setPlainText("linha");
  EXPECT_EQ(obs.Text, "linha");

  // The model's changes reach the widgets.
  rotulo.Text = "   nome : Ana";
  rotulo.Changed();
  EXPECT_EQ(eRotulo.text().toStdString(), "   nome : Ana");
  ativo.Checked = false;
  ativo.Changed();
  EXPECT_FALSE(eAtivo.isChecked());

  QLabel errado;
  EXPECT_THROW(ui::qt::BindControle(errado, valor), rtl::Exception);
}

}  // namespace
