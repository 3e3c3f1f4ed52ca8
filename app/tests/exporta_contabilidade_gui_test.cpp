// The accountant-export panel over the service-note dialog on the offscreen Qt platform: the
// form's values shown, the values typed put back, and "Cancelar" saving the folder to ERP.INI
// and hiding the panel.
#include "app/qt/exporta_contabilidade_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "emission/servico/enviar_nota_servico.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "tests/support/test_support.h"

namespace {

class ExportaContabilidadeGui : public ::testing::Test {
protected:
  common::TCad cad_;
  common::TCADNFE cadnfe_;
  qvtest::TTempDir dir_;
};

TEST_F(ExportaContabilidadeGui, PainelLevaOsValoresAoForm) {
  emission::TForm_EnviarNotaServico f(dir_.Path());
  f.diretorio = "/tmp/contador";
  f.data1 = rtl::EncodeDate(2024, 5, 1);
  f.data2 = rtl::EncodeDate(2024, 5, 31);
  f.filtroCanceladas = emission::TForm_EnviarNotaServico::fcMenosCanceladas;
  f.pperiodoVisivel = true;
  bool visto = false;
  QTimer::singleShot(100, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName(), QStringLiteral("pperiodo"));
    auto* pasta = d->findChild<QLineEdit*>("diretorio");
    EXPECT_EQ(pasta->text(), QStringLiteral("/tmp/contador"));
    EXPECT_EQ(d->findChild<QDateEdit*>("data1")->date(), QDate(2024, 5, 1));
    const auto radios = d->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_TRUE(radios[1]->isChecked());
    pasta->setText(QString::fromStdString(dir_.File("saida")));
    d->findChild<QCheckBox*>("CheckBox2")->setChecked(true);
    radios[2]->setChecked(true);
    visto = true;
    d->findChild<QAbstractButton*>("Button5")->click();
  });
  monitor::MostraExportacaoContabilidade(nullptr, f);
  EXPECT_TRUE(visto);
  EXPECT_FALSE(f.pperiodoVisivel);
  EXPECT_EQ(f.diretorio, dir_.File("saida"));
  EXPECT_TRUE(f.CheckBox2);
  EXPECT_EQ(f.filtroCanceladas, emission::TForm_EnviarNotaServico::fcSomenteCanceladas);
  EXPECT_NE(qvtest::ReadFile(dir_.File("ERP.INI")).find("DiretorioXMLContador=" + dir_.File("saida")),
            std::string::npos);
}

}  // namespace

int main(int argc, char** argv) { return qvtest::RunGuiTests(argc, argv); }
