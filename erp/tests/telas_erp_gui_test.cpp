// The ERP screens of this folder on the Qt platform of the run (offscreen, or Xvfb's),
// opened by name through the registry: the e-mail dialog with a composed page in its
// styles, "Fechar" sending nothing; the report editor saving what was typed. Grabbed to
// screenshots/form_email.png in the build folder.
#include "erp/telas_erp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "common/form_email.h"
#include "common/telas.h"
#include "erp/editor_relatorio.h"
#include "platform/rtl/files.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/telas.h"
#include "platform/ui/user_interface.h"

namespace {

class TelasErpGui : public ::testing::Test {
protected:
  void SetUp() override {
    ui::SetUi(&ui_);
    ui::SetTelas(&telas_);
    erp::RegistraTelasErp(telas_);
  }
  void TearDown() override {
    telas_.LiberaTodas();
    ui::SetTelas(nullptr);
    ui::SetUi(nullptr);
  }
  // The dialog that is modal once the loop runs.
  static QDialog* Modal() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }

  ui::TScriptedUi ui_;
  ui::TRegistroTelas telas_;
};

TEST_F(TelasErpGui, DialogoDeEmailMostraAPaginaComEstilos) {
  ui::TTela* t = telas_.Cria("TFORM_EMAIL");
  auto* f = dynamic_cast<common::TForm_email*>(t);
  ASSERT_NE(f, nullptr);
  f->EdtPara = "cli@x.com";
  f->EdtAssunto = "Pedido Loja  16/12/2026";
  f->TextOut(2, 1, "Loja Ltda.............................");
  f->TextOut(3, 1, "PEDIDO.Nº.12");
  f->TextOut(5, 1, "Atenciosamente", common::fsItalico);
  f->Anexos = {"/tmp/pedido.pdf"};
  bool visto = false;
  QTimer::singleShot(200, [&] {
    QDialog* d = Modal();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Enviar e-mail");
    EXPECT_EQ(d->findChild<QLineEdit*>("EdtPara")->text().toStdString(), "cli@x.com");
    QTextEdit* m = d->findChild<QTextEdit*>("mensagem");
    const QStringList linhas = m->toPlainText().split('\n');
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(linhas[2].toStdString(), "PEDIDO.Nº.12");
    QTextCursor c(m->document()->findBlockByNumber(4));
    c.movePosition(QTextCursor::Right);
    EXPECT_TRUE(c.charFormat().fontItalic());
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_email.png")));
    visto = true;
    d->findChild<QPushButton*>("BtnFechar")->click();
  });
  EXPECT_EQ(t->ShowModal(), ui::mrCancel);
  EXPECT_TRUE(visto);
  EXPECT_TRUE(ui_.Shown().empty());  // closed: nothing sent, nothing said
}

TEST_F(TelasErpGui, EditorGravaOTextoDigitado) {
  qvtest::TTempDir dir;
  const std::string arquivo = dir.File("5.xml");
  rtl::WriteFileBytes(arquivo, "<Relatorio Titulo=\"A\"/>");
  ui::TTela* t = telas_.Cria("TForm_EditorRelatorio");
  ASSERT_NE(t, nullptr);
  t->SetCampo("arquivo", arquivo);
  QTimer::singleShot(200, [&] {
    QDialog* d = Modal();
    ASSERT_NE(d, nullptr);
    auto* texto = d->findChild<QPlainTextEdit*>("texto");
    EXPECT_EQ(texto->toPlainText().toStdString(), "<Relatorio Titulo=\"A\"/>");
    texto->setPlainText(QString::fromUtf8("<Relatorio Titulo=\"Ação\"/>"));
    d->findChild<QPushButton*>("BtnSalvar")->click();
  });
  EXPECT_EQ(t->ShowModal(), ui::mrOk);
  EXPECT_EQ(rtl::ReadFileBytes(arquivo), "<Relatorio Titulo=\"Ação\"/>");
}

}  // namespace
