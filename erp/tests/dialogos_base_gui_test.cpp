// The stand-alone dialogs of erp/base on the Qt platform of the run, opened by name: the
// wait window over the busy main thread, and the CPF/CNPJ prompt checked against numbers
// that an outside validator (brazilian-utils) judges. Each screen grabbed to a PNG in
// screenshots/ of the build folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <chrono>
#include <thread>

#include "erp/base/form_aguarde.h"
#include "erp/base/form_infcpf.h"
#include "erp/telas_erp.h"
#include "platform/ui/qt/janela_aguarde.h"
#include "platform/ui/qt/tests/gui_test_app.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/telas.h"
#include "platform/ui/user_interface.h"

namespace {

class DialogosBaseGui : public ::testing::Test {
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
  static QDialog* ModalBase() { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }
  std::vector<std::string> MensagensBase() const {
    std::vector<std::string> r;
    for (const auto& s : ui_.Shown()) r.push_back(s.Text);
    return r;
  }

  ui::TScriptedUi ui_;
  ui::TRegistroTelas telas_;
};

TEST_F(DialogosBaseGui, AguardePorNomeAnimaComOLacoOcupadoEFecha) {
  auto* t = dynamic_cast<erp::TForm_aguarde*>(telas_.Cria("TForm_aguarde"));
  ASSERT_NE(t, nullptr);
  t->Mensagem("  ");
  t->Show();
  ASSERT_NE(t->Janela(), nullptr);
  EXPECT_EQ(t->Janela()->TextoMensagem(), "Aguarde, carregando...");
  t->Mensagem("Gerando XML...");
  EXPECT_EQ(t->Janela()->TextoMensagem(), "Gerando XML...");
  // A busy loop that lets events run now and then, as a long operation does.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (t->Janela()->QuadrosDesenhados() < 5 && std::chrono::steady_clock::now() < limite) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    QApplication::processEvents();
  }
  EXPECT_GE(t->Janela()->QuadrosDesenhados(), 5u);
  EXPECT_TRUE(t->Janela()->Janela().grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_aguarde.png")));
  t->Close();
  EXPECT_EQ(t->Janela(), nullptr);
  EXPECT_FALSE(t->Visible());
}

// Valid numbers and their forms as brazilian-utils' isValidCPF/isValidCNPJ and
// formatCPF/formatCNPJ give them; the alphanumeric CNPJ is the tax authority's example.
TEST_F(DialogosBaseGui, InfcpfConfirmaVerificaEFormata) {
  struct Caso {
    const char* digitado;
    bool fecha;
    const char* campo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"52998224725", true, "529.982.247-25", nullptr},
      {"529.982.247-25", true, "529.982.247-25", nullptr},
      {"52998224724", false, "52998224724", "CPF inválido! Favor informar novamente."},
      {"1114447773X", false, "1114447773X", "CPF inválido! Favor informar novamente."},
      {"11.222.333/0001-81", true, "11.222.333/0001-81", nullptr},
      {"11222333000180", false, "11222333000180", "CNPJ inválido! Favor informar novamente."},
      {"12.ABC.345/01DE-35", true, "12.ABC.345/01DE-35", nullptr},
      {"529982247251", false, "529982247251",
       "Quantidade de números inválidos para CPF. Verifique!"},
      {"..-/", true, "", nullptr},
      {"", true, "", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.digitado);
    erp::TForm_Infcpf f;
    int focos = 0;
    f.OnFocaNumero = [&] { ++focos; };
    f.cpfcnpj = c.digitado;
    const size_t antes = ui_.Shown().size();
    EXPECT_EQ(f.Button1Click(), c.fecha);
    EXPECT_EQ(f.cpfcnpj, c.campo);
    if (c.mensagem) {
      ASSERT_EQ(ui_.Shown().size(), antes + 1);
      EXPECT_EQ(ui_.Shown().back().Text, c.mensagem);
      EXPECT_EQ(focos, 1);
    } else {
      EXPECT_EQ(ui_.Shown().size(), antes);
    }
  }
}

TEST_F(DialogosBaseGui, InfcpfAoSairDoCampoEComTeclas) {
  erp::TForm_Infcpf f;
  f.cpfcnpj = "..-/";  // only punctuation: leaving refuses, confirming accepts empty
  EXPECT_FALSE(f.cpfcnpjExit());
  EXPECT_EQ(MensagensBase().back(), "Quantidade de números inválidos para CPF. Verifique!");
  f.cpfcnpj = "   ";
  const size_t antes = ui_.Shown().size();
  EXPECT_TRUE(f.cpfcnpjExit());
  EXPECT_EQ(ui_.Shown().size(), antes);
  f.cpfcnpj = "11144477735";
  EXPECT_TRUE(f.cpfcnpjExit());
  EXPECT_EQ(f.cpfcnpj, "111.444.777-35");
  // Enter confirms only while the observation is disabled; Esc only when allowed.
  EXPECT_FALSE(f.cpfcnpjKeyPressEnter());
  f.observacaoHabilitada = false;
  EXPECT_TRUE(f.cpfcnpjKeyPressEnter());
  f.edtobservacao = "obs";
  EXPECT_FALSE(f.FormKeyPressEsc());
  EXPECT_EQ(f.edtobservacao, "obs");
  f.pode_cancelar = true;
  EXPECT_TRUE(f.FormKeyPressEsc());
  EXPECT_EQ(f.edtobservacao, "");
}

TEST_F(DialogosBaseGui, InfcpfNaTelaRecusaEDepoisAceita) {
  ui::TTela* t = telas_.Cria("TForm_Infcpf");
  auto* f = dynamic_cast<erp::TForm_Infcpf*>(t);
  ASSERT_NE(f, nullptr);
  bool visto = false;
  QTimer::singleShot(200, [&] {
    QDialog* d = ModalBase();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString(), "Informar CPF / Observação");
    auto* numero = d->findChild<QLineEdit*>("cpfcnpj");
    auto* obs = d->findChild<QPlainTextEdit*>("edtobservacao");
    auto* ok = d->findChild<QPushButton*>("Button1");
    numero->setText("529982247251");
    ok->click();
    EXPECT_TRUE(d->isVisible());  // refused, stays open with the number selected
    EXPECT_EQ(numero->selectedText().toStdString(), "529982247251");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(d, &esc);  // callers leave pode_cancelar false
    EXPECT_TRUE(d->isVisible());
    numero->setText("52998224725");
    obs->setPlainText(QString::fromUtf8("Entrega às 10h"));
    EXPECT_TRUE(d->grab().save(QStringLiteral(QV_SCREENSHOT_DIR "/form_infcpf.png")));
    visto = true;
    ok->click();
  });
  EXPECT_EQ(t->ShowModal(), ui::mrOk);
  EXPECT_TRUE(visto);
  EXPECT_EQ(f->cpfcnpj, "529.982.247-25");
  EXPECT_EQ(f->edtobservacao, "Entrega às 10h");
  EXPECT_EQ(MensagensBase(),
            std::vector<std::string>{"Quantidade de números inválidos para CPF. Verifique!"});
}

}  // namespace
