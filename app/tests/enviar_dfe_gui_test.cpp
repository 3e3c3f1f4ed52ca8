// The send dialog's screen on the offscreen Qt platform: its layout, the title's colour after
// a success and after a failure, the close by Timer2, by "Fechar", by Esc and by the close
// box. The answered success is grabbed to screenshots/enviar_dfe.png in the build folder.

#include "app/qt/enviar_dfe_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "common/dados.h"
#include "common/dados_nfe.h"
#include "emission/enviar_dfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_configuracoes.h"
#include "platform/ui/qt/qt_user_interface.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/user_interface.h"
#include "tests/support/test_support.h"

namespace {

// The title's colours: navy while working and after a success, red otherwise.
constexpr const char* kAzul = "#000080";
constexpr const char* kVermelho = "#ff0000";

QString CorDoTitulo(QDialog& janela) {
  return janela.findChild<QLabel*>("lblTitulo")->palette().color(QPalette::WindowText).name();
}

class EnviarDFeGui : public ::testing::Test {
protected:
  void SetUp() override { ui::SetUi(&qtUi_); }
  void TearDown() override { ui::SetUi(nullptr); }

  // A form of this fixture, saving its "temp.xml" in the temporary folder.
  std::unique_ptr<emission::TForm_EnviarDFe> NovoForm(const std::string& acao) {
    auto form = std::make_unique<emission::TForm_EnviarDFe>();
    form->nfe().Configuracoes().Arquivos().SetPathSalvar(dir_.Path());
    form->acao = acao;
    return form;
  }

  // `sonda` runs on the event loop once Timer1's action and the view's update after it are
  // over, before any later tick.
  static void AposAcao(emission::TForm_EnviarDFe& form, std::function<void()> sonda) {
    form.Timer1.OnTimer = [acao = form.Timer1.OnTimer, sonda] {
      acao();
      QTimer::singleShot(0, sonda);
    };
  }

  // Runs the dialog; false when it was still open after `ms`, and then it is ended.
  static bool ExecutaAte(monitor::TEnviarDFeView& view, int ms) {
    bool preso = false;
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [&] {
      preso = true;
      view.Janela().done(QDialog::Rejected);
    });
    guarda.start(ms);
    view.Executa();
    return !preso;
  }

  ui::qt::TQtUserInterface qtUi_;
  common::TCad cad_;
  common::TCADNFE cadnfe_;
  qvtest::TTempDir dir_;
};

TEST_F(EnviarDFeGui, SucessoNoAzulFechaPeloTimer2) {
  auto form = NovoForm("enviar");
  QElapsedTimer relogio;
  // What the dispatcher leaves after an authorised send.
  form->Timer1.OnTimer = [&f = *form, &relogio] {
    f.Timer1.SetEnabled(false);
    f.resposta = {emission::kRetSucesso, "(ENVIO COM SUCESSO) Nota Fiscal enviada com sucesso!",
                  "Autorizado o uso da NF-e"};
    f.lblTitulo.SetCaption(f.resposta.retTitulo);
    f.lblMsg.SetCaption(f.resposta.retMsg);
    f.MemoDados.Add(f.resposta.retMsg);
    f.Timer2.SetEnabled(true);
    relogio.start();
  };
  monitor::TEnviarDFeView view(*form);
  QDialog& janela = view.Janela();

  EXPECT_EQ(janela.windowTitle(), QString::fromUtf8("Envio de Documento Eletrônico"));
  EXPECT_TRUE(janela.windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(janela.size(), QSize(770, 481));
  EXPECT_EQ(janela.minimumSize(), janela.maximumSize());
  EXPECT_EQ(janela.findChild<QLabel*>("lblTitulo")->text(),
            QString::fromUtf8("Carregando informações."));
  auto* paginas = janela.findChild<QTabWidget*>();
  ASSERT_NE(paginas, nullptr);
  ASSERT_EQ(paginas->count(), 3);
  EXPECT_EQ(paginas->tabText(0), "Retorno Envio XML");
  EXPECT_EQ(paginas->tabText(1), "Retorno Envio TXT");
  EXPECT_EQ(paginas->tabText(2), "TXT Respostas");
  auto* fechar = janela.findChild<QAbstractButton*>("btnFechar");
  ASSERT_NE(fechar, nullptr);
  EXPECT_EQ(fechar->text(), "Fechar");

  bool aberta = false;
  QString cor;
  AposAcao(*form, [&] {
    aberta = janela.isVisible();
    cor = CorDoTitulo(janela);
    // Kept in the build folder so that it can be looked at after the run.
    EXPECT_TRUE(janela.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/enviar_dfe.png")));
  });
  ASSERT_TRUE(ExecutaAte(view, 5000));
  const qint64 decorrido = relogio.elapsed();

  EXPECT_TRUE(aberta);
  EXPECT_EQ(cor, kAzul);
  EXPECT_TRUE(form->Fechado());
  EXPECT_FALSE(janela.isVisible());
  EXPECT_GE(decorrido, 450);
  EXPECT_LT(decorrido, 2000);
  EXPECT_EQ(paginas->currentIndex(), 0);
  EXPECT_EQ(janela.findChild<QLabel*>("lblTitulo")->text(),
            "(ENVIO COM SUCESSO) Nota Fiscal enviada com sucesso!");
  EXPECT_EQ(janela.findChild<QLabel*>("lblMsg")->text(), "Autorizado o uso da NF-e");
  EXPECT_EQ(janela.findChild<QPlainTextEdit*>("MemoDados")->toPlainText(),
            "Autorizado o uso da NF-e");
}

// No current note: the send runs nothing, and an answer of 0 is shown as a failure.
TEST_F(EnviarDFeGui, FalhaNoVermelhoFicaAteFechar) {
  auto form = NovoForm("enviar");
  monitor::TEnviarDFeView view(*form);
  QDialog& janela = view.Janela();
  QString cor;
  QString titulo = "?";
  bool abertaDepoisDoTimer2 = false;
  AposAcao(*form, [&] {
    cor = CorDoTitulo(janela);
    titulo = janela.findChild<QLabel*>("lblTitulo")->text();
    // Past the 500 ms Timer2 would take.
    QTimer::singleShot(800, &janela, [&] {
      abertaDepoisDoTimer2 = janela.isVisible() && !form->Fechado();
      janela.findChild<QAbstractButton*>("btnFechar")->click();
    });
  });
  ASSERT_TRUE(ExecutaAte(view, 5000));

  EXPECT_EQ(form->resposta.retCod, emission::kRetNadaExecutado);
  EXPECT_EQ(cor, kVermelho);
  EXPECT_EQ(titulo, "");
  EXPECT_TRUE(abertaDepoisDoTimer2);
  EXPECT_TRUE(form->Fechado());
}

// An unknown action leaves the dialog as it was shown; Esc and the close box end it through
// the form.
TEST_F(EnviarDFeGui, EscEBotaoDeFecharPassamPeloForm) {
  struct Caso {
    const char* nome;
    std::function<void(QDialog&)> fecha;
  };
  const Caso kCasos[] = {
      {"Esc",
       [](QDialog& j) {
         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&j, &esc);
       }},
      {"caixa de fechar", [](QDialog& j) { j.close(); }},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    auto form = NovoForm("abrir");
    int fechamentos = 0;
    form->OnClose = [&] { ++fechamentos; };
    monitor::TEnviarDFeView view(*form);
    QDialog& janela = view.Janela();
    QString titulo;
    QString cor;
    AposAcao(*form, [&] {
      titulo = janela.findChild<QLabel*>("lblTitulo")->text();
      cor = CorDoTitulo(janela);
      c.fecha(janela);
    });
    ASSERT_TRUE(ExecutaAte(view, 5000));
    EXPECT_EQ(titulo, QString::fromUtf8("Carregando informações."));
    EXPECT_EQ(cor, kAzul);
    EXPECT_TRUE(form->Fechado());
    EXPECT_EQ(fechamentos, 1);
    EXPECT_FALSE(janela.isVisible());
  }
}

}  // namespace
