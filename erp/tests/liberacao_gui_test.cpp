// The supervisor release dialogs on their Qt views and the real database: a form made by
// hand (as LiberaUsuarioTecnico makes it) shows the registered view, a refusal keeps the
// dialog open and a technical user's login then releases it. Grabbed to PNGs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/atividade.h"
#include "common/liberacao.h"
#include "common/settings.h"
#include "erp/tests/telas_erp_db_fixture.h"
#include "platform/ui/telas.h"

namespace {

class LiberacaoGui : public qvtest::TTelasErpDbTest {
protected:
  void SetUp() override {
    TTelasErpDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    qvtest::WriteFile(dir_.File("q.conf"), "[senhas]\nchave=$A5\n");
    common::Settings().Load(dir_.File("q.conf"));
    Cad()._supervisor = "N";
    // "12#" scrambled with 0xA5.
    Sql("insert into usuario (codigo, login, senha, supervisor, tecnico, perfil) values "
        "(21, 'TEC', x'e2809de28094e280a0', 'N', 'S', 0), (24, 'JOAO', x'e2809de28094e280a0', 'N', 'N', 1)");
  }
  void TearDown() override {
    common::Settings().Load(dir_.File("ausente.conf"));
    TTelasErpDbTest::TearDown();
  }
  static void Digita(QDialog& d, const char* login, const char* senha) {
    d.findChild<QLineEdit*>("Edit1")->setText(login);
    d.findChild<QLineEdit*>("Edit2")->setText(senha);
    d.findChild<QPushButton*>("Button1")->click();
  }
  qvtest::TTempDir dir_;
};

TEST_F(LiberacaoGui, UsuarioTecnicoNaTelaRegistrada) {
  bool visto = false;
  QTimer::singleShot(200, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Liberação com nível supervisor");
    EXPECT_EQ(d->findChild<QLabel*>("Label3")->text().toStdString(),
              " Permissão: \n LIBERAÇÃO USUÁRIO TÉCNICO");
    EXPECT_EQ(d->findChild<QLineEdit*>("Edit2")->echoMode(), QLineEdit::Password);
    Digita(*d, "joao", "12#");  // no right: refused, the dialog stays
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_liberacaogeral.png")));
    visto = true;
    Digita(*d, "tec", "12#");
  });
  EXPECT_TRUE(common::LiberaUsuarioTecnico());
  EXPECT_TRUE(visto);
  EXPECT_EQ(ui_.Shown().back().Text,
            "Você não tem permissão para efetuar essa operação: PODE LIBERAR BLOQUEIO DE TELA");
  EXPECT_EQ(Valor("select obs from log"), "LIBEROU COMO SUPERVISOR.");
}

TEST_F(LiberacaoGui, DocumentosIsoPorNomeCancelarNaoLibera) {
  auto* t = dynamic_cast<common::TForm_liberacaosupervisor*>(telas_.Cria("TForm_liberacaosupervisor"));
  ASSERT_NE(t, nullptr);
  QTimer::singleShot(200, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Liberação de documentos ISO");
    EXPECT_EQ(d->findChild<QLabel*>("Label3"), nullptr);
    Digita(*d, "tec", "12#");  // no technical-user rule here
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_liberacaosupervisor.png")));
    d->findChild<QPushButton*>("Button2")->click();
  });
  EXPECT_EQ(t->ShowModal(), ui::mrCancel);
  EXPECT_FALSE(t->liberado);
  EXPECT_EQ(Valor("select count(*) from log"), "0");
}

}  // namespace
