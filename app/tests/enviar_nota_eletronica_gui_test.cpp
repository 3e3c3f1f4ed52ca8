// The NF-e console's window on the Qt platform of the run (offscreen, or Xvfb's): the window
// each caller prepares (invoice model, invoice editor and its menu, voidings, the correction
// letter) grabbed to screenshots/console_nfe_<caller>.png in the build folder, its buttons
// and key as the form decides them, a click that runs the form's action with the sending
// panel over the pages, the configuration page and Esc.
#include "app/qt/enviar_nota_eletronica_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <string>

#include "emission/console/tests/console_teste.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/qt/tests/gui_test_app.h"

namespace {

using emission::TForm_EnviarNotaEletronica;

class EnviarNotaEletronicaGui : public qvtest::TConsoleTest {
protected:
  // Runs the window until `sonda` has looked at it, then closes it through the form.
  static void Executa(monitor::TEnviarNotaEletronicaView& view, TForm_EnviarNotaEletronica& f,
                      std::function<void(QDialog&)> sonda) {
    QTimer::singleShot(200, &view.Janela(), [&view, &f, sonda] {
      sonda(view.Janela());
      f.Close();
    });
    QTimer guarda;
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [&view] { view.Janela().done(QDialog::Rejected); });
    guarda.start(15000);
    view.Executa();
  }
  static QAbstractButton* Botao(QDialog& j, const char* nome) {
    return j.findChild<QAbstractButton*>(nome);
  }
};

TEST_F(EnviarNotaEletronicaGui, JanelaDeCadaChamador) {
  struct Caso {
    const char* nome;
    std::function<void(TForm_EnviarNotaEletronica&)> prepara;
    bool enviar, consultar, cce, chave, contingencia;
    const char* titulo;
  };
  const Caso kCasos[] = {
      {"modelo_envio",
       [](TForm_EnviarNotaEletronica& f) { f._cpfcnpj = "52998224725"; },
       true, true, false, true, false, "@ Enviar Nota Fiscal Eletronica << NF-e >>"},
      {"editor_menu",
       [](TForm_EnviarNotaEletronica& f) {
         f.numero.SetText("17");
         f.chave.SetText(std::string(44, '3'));
         f.lserie.SetCaption("Série: 1");
         f.lnome.SetCaption("Nome: CLIENTE RIO LTDA");
         f.lvalor.SetCaption("Valor: " + rtl::FormatFloat("#,##0.00", 100));
         f.ldata.SetCaption("Data: 04/03/2025");
         f.lsituacao.SetCaption("Situação: Impressa");
         f.geradoemcontingencia = true;
       },
       true, true, false, true, true, "@ Enviar Nota Fiscal Eletronica << NF-e >>"},
      {"editor_nfce",
       [](TForm_EnviarNotaEletronica& f) { f.modelo_nota = 4; },
       true, true, false, true, false,
       "@ Enviar Nota Fiscal de Consumidor Eletrönica << NFC-e >>"},
      {"inutilizacao_faixa",
       [](TForm_EnviarNotaEletronica& f) {
         f.numero_inicial = "10";
         f.numero_final = "12";
         f.chave.SetText("INUTILIZANDO NUMERAÇÃO");
         f.lnome.SetCaption("Nome: INUTILIZANDO NUMERAÇÃO");
         f.lsituacao.SetCaption("Situação: Inutilizada");
         f.btnCriarEnviar.SetEnabled(false);
         f.btnConsultar.SetEnabled(false);
         f.btnConsultarPorChave.SetEnabled(false);
         f.btnCancNF.SetEnabled(false);
         f.btnCancNFPorChave.SetEnabled(false);
       },
       false, false, false, true, false, "@ Enviar Nota Fiscal Eletronica << NF-e >>"},
      {"carta_correcao",
       [](TForm_EnviarNotaEletronica& f) {
         f.modelo_nota = 0;
         f.carta = 1;
         f.Correcao = "CORRIGE O ENDERECO DO DESTINATARIO";
       },
       false, false, true, false, false, "@ Enviar Carta de Correção OnLine << NF-e >>"},
  };
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(c.nome);
    auto f = NovoConsole();
    c.prepara(*f);
    monitor::TEnviarNotaEletronicaView view(*f);
    f->FormShow();
    bool visto = false;
    Executa(view, *f, [&](QDialog& j) {
      visto = j.isVisible();
      EXPECT_EQ(j.windowTitle().toStdString(), c.titulo);
      EXPECT_EQ(Botao(j, "btnCriarEnviar")->isEnabled(), c.enviar);
      EXPECT_EQ(Botao(j, "btnConsultarPorChave")->isEnabled(), c.consultar);
      EXPECT_EQ(Botao(j, "btnEnviarCCe")->isEnabled(), c.cce);
      EXPECT_TRUE(Botao(j, "btnStatusServ")->isEnabled());
      EXPECT_EQ(j.findChild<QLineEdit*>("chave")->isEnabled(), c.chave);
      EXPECT_EQ(j.findChild<QLabel*>("lContingencia")->isVisible(), c.contingencia);
      EXPECT_EQ(j.findChild<QTabWidget*>("PageControl2")->currentIndex(),
                TForm_EnviarNotaEletronica::prXMLResposta);
      EXPECT_TRUE(j.grab().save(
          QString::fromStdString(std::string(QV_SCREENSHOT_DIR) + "/console_nfe_" + c.nome + ".png")));
    });
    EXPECT_TRUE(visto);
    EXPECT_TRUE(f->Fechado());
  }
}

TEST_F(EnviarNotaEletronicaGui, CliqueRodaAAcaoComOPainel) {
  // The build stops before anything is sent: the panel shows why, in red.
  Sql("update items_nota set origem_mercadoria = '' where codigo = 901");
  auto f = NovoConsole();
  monitor::TEnviarNotaEletronicaView view(*f);
  f->FormShow();
  QString status, mensagem;
  bool painel = false;
  Executa(view, *f, [&](QDialog& j) {
    Botao(j, "btnCriarEnviar")->click();
    QApplication::processEvents();
    painel = j.findChild<QFrame*>("panelenviando")->isVisible();
    mensagem = j.findChild<QLabel*>("lerronota")->text();
    status = j.findChild<QLabel*>("Label13")->palette().color(QPalette::WindowText).name();
    EXPECT_TRUE(j.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/console_nfe_painel.png")));
    // Esc first hides the panel, then the window stays until the form closes.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&j, &esc);
    EXPECT_FALSE(j.findChild<QFrame*>("panelenviando")->isVisible());
    EXPECT_FALSE(f->Fechado());
  });
  EXPECT_TRUE(painel);
  EXPECT_EQ(mensagem.toStdString(), "Erro ao preparar dados da nota para envio!");
  EXPECT_EQ(status, "#ff0000");
}

TEST_F(EnviarNotaEletronicaGui, PaginaDeConfiguracao) {
  Cad()._usuario_tecnico = "S";
  Ini({{"WebService", "SSLType", "2"}, {"WebService", "Aguardar", "1500"}});
  auto f = NovoConsole();
  monitor::TEnviarNotaEletronicaView view(*f);
  f->FormShow();
  Executa(view, *f, [&](QDialog& j) {
    auto* paginas = j.findChild<QTabWidget*>("Pagevisual");
    paginas->setCurrentIndex(TForm_EnviarNotaEletronica::pgConfiguracao);
    QApplication::processEvents();
    EXPECT_EQ(f->Pagevisual, TForm_EnviarNotaEletronica::pgConfiguracao);
    EXPECT_EQ(j.findChild<QLineEdit*>("edtAguardar")->text(), "1500");
    EXPECT_EQ(j.findChild<QLineEdit*>("edtToken")->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(j.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/console_nfe_configuracao.png")));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&j, &esc);
    EXPECT_EQ(paginas->currentIndex(), TForm_EnviarNotaEletronica::pgEnvio);
  });
}

TEST_F(EnviarNotaEletronicaGui, PaginaDaContabilidade) {
  auto f = NovoConsole();
  monitor::TEnviarNotaEletronicaView view(*f);
  f->FormShow();
  Executa(view, *f, [&](QDialog& j) {
    Botao(j, "btnGerarXMLContabilidade")->click();
    QApplication::processEvents();
    EXPECT_EQ(j.findChild<QTabWidget*>("Pagevisual")->currentIndex(),
              TForm_EnviarNotaEletronica::pgContabilidade);
    j.findChild<QLineEdit*>("diretorio")->setText(QString::fromStdString(Pasta() + "contador"));
    j.findChild<QComboBox*>("radioespecificos")->setCurrentIndex(1);  // "Export EBS"
    auto* tipo = j.findChild<QComboBox*>("RadioGroup1");
    EXPECT_EQ(tipo->currentText(), QString::fromUtf8("Saídas"));
    EXPECT_FALSE(tipo->isEnabled());
    EXPECT_TRUE(j.grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/console_nfe_contabilidade.png")));
    Botao(j, "Button5")->click();
    QApplication::processEvents();
    EXPECT_EQ(f->Pagevisual, TForm_EnviarNotaEletronica::pgEnvio);
  });
  EXPECT_NE(qvtest::ReadFile(Pasta() + "ERP.INI").find("DiretorioXMLContador=" + Pasta() + "contador"),
            std::string::npos);
}

}  // namespace
