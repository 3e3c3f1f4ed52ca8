// The browser window: its caption, the retried creation and the one close sequence on the
// model with a browser of the test's own, then the registered window on Qt WebEngine loading
// a page of the test's folder with the address panel hidden, grabbed to a PNG and closed.
#include "erp/base/form_navegador.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "erp/tests/telas_erp_db_fixture.h"
#include "tests/support/test_support.h"

namespace {

TEST(Navegador, TituloCriacaoRepetidaEFechamentoUmaVez) {
  erp::TForm_NavegadorChrome f;
  EXPECT_EQ(f.Caption, "Initializing browser. Please wait...");
  int tentativas = 0, fechamentos = 0, postados = 0;
  std::vector<std::string> carregados;
  f.CriaNavegador = [&] { return ++tentativas >= 3; };
  f.Carrega = [&](const std::string& a) { carregados.push_back(a); };
  f.FechaNavegador = [&] { ++fechamentos; };
  f.PostaFechamento = [&] { ++postados; };
  f.AddressPnlVisible = false;
  f.AddressEdt = "https://exemplo.com.br/mapa";
  f.FormShow();
  EXPECT_TRUE(f.Timer1Enabled);
  f.Timer1Timer();
  EXPECT_TRUE(f.Timer1Enabled);  // still not created: on again
  EXPECT_EQ(f.Caption, "Initializing browser. Please wait...");
  f.Timer1Timer();
  EXPECT_FALSE(f.Timer1Enabled);
  f.ChromiumWindow1AfterCreated();
  EXPECT_EQ(f.Caption, "Navegador");
  EXPECT_TRUE(f.AddressPnlEnabled);
  EXPECT_EQ(carregados, (std::vector<std::string>{"https://exemplo.com.br/mapa"}));
  // Two close requests before the browser is gone: one sequence, and the forced timer.
  EXPECT_FALSE(f.FormCloseQuery());
  EXPECT_FALSE(f.FormCloseQuery());
  EXPECT_EQ(fechamentos, 1);
  EXPECT_TRUE(f.TimerFechamentoForcadoEnabled);
  f.TimerFechamentoForcadoTimer();  // the browser never reported its end
  EXPECT_FALSE(f.TimerFechamentoForcadoEnabled);
  EXPECT_TRUE(f.FormCloseQuery());
  f.ChromiumWindow1BeforeClose();  // late: nothing more
  EXPECT_EQ(postados, 1);
  erp::TForm_NavegadorChrome g;
  g.titulo = "Mapa";
  g.ChromiumWindow1AfterCreated();
  EXPECT_EQ(g.Caption, "Mapa");
}

class NavegadorGui : public qvtest::TTelasErpDbTest {};

TEST_F(NavegadorGui, PaginaCarregadaSemPainelEFechadaEmOrdem) {
  if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");  // the engine refuses root otherwise
  qvtest::TTempDir dir;
  qvtest::WriteFile(dir.File("pagina.html"),
                    "<html><body style='margin:0;background:rgb(12,227,0)'>Olá</body></html>");
  auto* f = dynamic_cast<erp::TForm_NavegadorChrome*>(telas_.Cria("TForm_NavegadorChrome"));
  ASSERT_NE(f, nullptr);
  f->titulo = "Página de teste";
  f->AddressPnlVisible = false;
  f->AddressEdt = "file://" + dir.File("pagina.html");
  bool carregou = false;
  f->OnCarregou = [&](bool ok) {
    EXPECT_TRUE(ok);
    // Painted once the engine's frame has reached the widget.
    QTimer::singleShot(1500, [&] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->windowTitle().toStdString(), "Página de teste");
      const QImage img = d->grab().toImage();
      EXPECT_TRUE(img.save(QStringLiteral(QV_SCREENSHOT_DIR "/form_navegadorchrome.png")));
      const QRgb p = img.pixel(img.width() / 2, img.height() / 2);
      EXPECT_EQ((std::vector<int>{qRed(p), qGreen(p), qBlue(p)}), (std::vector<int>{12, 227, 0}));
      carregou = true;
      d->close();
    });
  };
  QTimer guarda;
  guarda.setSingleShot(true);
  QObject::connect(&guarda, &QTimer::timeout, [] {
    ADD_FAILURE() << "the page did not load";
    if (auto* d = QApplication::activeModalWidget()) d->close();
  });
  guarda.start(90000);
  f->ShowModal();
  EXPECT_TRUE(carregou);
  EXPECT_TRUE(f->FClosing);
  EXPECT_TRUE(f->FCanClose);
}

}  // namespace
