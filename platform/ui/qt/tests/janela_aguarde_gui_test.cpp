// The wait window's dots judged by ImageMagick: each frame at 144 dpi is compared with the
// three circles that `convert` draws from the animation's formula (phase, scale, opacity);
// the dots' widths and gaps are measured on the frame. The window itself: its message, its
// darkened area without an active window, and its painter thread drawing frames while the
// main thread is busy and stopping with the window.
#include "platform/ui/qt/janela_aguarde.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/ui/qt/tests/gui_test_app.h"

namespace {

using ui::qt::DesenhaCarregando;

// Runs `comando` and returns its standard output and error; the exit code in `rc`.
std::string AguardeShell(const std::string& comando, int& rc) {
  std::string saida;
  FILE* p = ::popen((comando + " 2>&1").c_str(), "r");
  if (!p) {
    rc = -1;
    return saida;
  }
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
  rc = ::pclose(p);
  return saida;
}

constexpr int kAguardeAmostras = 8;

// The ImageMagick drawing of one frame: the dots' sizes, phases and colour as the
// animation's formula gives them, written here apart from the code under test.
std::string AguardeReferencia(uint32_t t, int largura, int altura, double dpi) {
  const double d = std::floor(15 * dpi / 96 + 0.5), g = std::floor(6 * dpi / 96 + 0.5);
  const double margem = (largura - 3 * d - 2 * g) / 2;
  std::string desenho;
  for (int i = 0; i < 3; ++i) {
    const double p = ((t + 7500u - 120u * (i + 1)) % 750u) / 750.0;
    auto suave = [](double x) { return 3 * x * x - 2 * x * x * x; };
    double escala = 1, opacidade = 1;
    if (p < 0.45) {
      escala = 1 - 0.9 * suave(p / 0.45);
      opacidade = 1 - 0.3 * suave(p / 0.45);
    } else if (p < 0.8) {
      escala = 0.1 + 0.9 * suave((p - 0.45) / 0.35);
      opacidade = 0.7 + 0.3 * suave((p - 0.45) / 0.35);
    }
    // Drawn 8 times larger and boxed down, so each pixel holds the circle's exact area;
    // ImageMagick's pixel centres sit at whole coordinates.
    const double r = d / 2 * escala * kAguardeAmostras;
    const double cx = (margem + d / 2 + i * (d + g)) * kAguardeAmostras - 0.5,
                 cy = altura / 2.0 * kAguardeAmostras - 0.5;
    char c[200];
    std::snprintf(c, sizeof c, " -fill 'rgba(12,227,0,%.4f)' -draw 'circle %.3f,%.3f %.3f,%.3f'",
                  std::round(opacidade * 255) / 255, cx, cy, cx + r, cy);
    desenho += c;
  }
  return "-size " + std::to_string(largura * kAguardeAmostras) + "x" +
         std::to_string(altura * kAguardeAmostras) + " xc:white" + desenho +
         " -filter box -resize " + std::to_string(largura) + "x" + std::to_string(altura);
}

// How much of a pixel the green covers: 0 on white, 1 on the opaque dot colour.
double CoberturaAguarde(const QImage& q, int x, int y) {
  return (255 - qRed(q.pixel(x, y))) / 243.0;
}

TEST(JanelaAguarde, QuadroA144DpiIgualAosCirculosDesenhadosPeloImageMagick) {
  int rc = 0;
  if (AguardeShell("command -v compare", rc).empty())
    GTEST_SKIP() << "ImageMagick's compare is not installed";
  const qvtest::TTempDir dir;
  const int largura = 480, altura = 60;  // the 320 x 40 paint box at 144 dpi
  for (uint32_t t : {0u, 100u, 300u, 555u, 4000000000u}) {
    SCOPED_TRACE(t);
    QImage nosso(largura, altura, QImage::Format_RGB32);
    nosso.fill(Qt::black);
    DesenhaCarregando(nosso, 0, 0, t, altura, largura, 144);
    const std::string a = dir.File("nosso.png"), b = dir.File("ref.png");
    ASSERT_TRUE(nosso.save(QString::fromStdString(a)));
    const std::string conv =
        AguardeShell("convert " + AguardeReferencia(t, largura, altura, 144) + " " + b, rc);
    ASSERT_EQ(rc, 0) << conv;
    // RMSE over the whole frame, normalised to 0..1: only anti-aliased edges may differ.
    const std::string cmp = AguardeShell("compare -metric RMSE " + a + " " + b + " null:", rc);
    const auto abre = cmp.find('(');
    ASSERT_NE(abre, std::string::npos) << cmp;
    const double rmse = std::stod(cmp.substr(abre + 1));
    EXPECT_LT(rmse, 0.01) << cmp;
  }
}

TEST(JanelaAguarde, A144DpiOsPontosTem23PixelsEIntervalosDe9) {
  // t = 100: the first two dots are whole (phases 730/750 and 610/750). Widths are the green
  // summed along the centre row, so the anti-aliased edge pixels count by their share.
  QImage q(480, 60, QImage::Format_RGB32);
  DesenhaCarregando(q, 0, 0, 100, 60, 480, 144);
  auto soma = [&](int de, int ate, bool verde) {
    double s = 0;
    for (int x = de; x < ate; ++x) s += verde ? CoberturaAguarde(q, x, 30) : 1 - CoberturaAguarde(q, x, 30);
    return s;
  };
  int primeiro = 0;
  while (CoberturaAguarde(q, primeiro, 30) < 0.01) ++primeiro;
  // The first dot with the gap after it, the gap from centre to centre (32 = 23 + 9), the
  // second dot with its gap.
  EXPECT_NEAR(soma(primeiro, primeiro + 30, true), 23, 0.1);
  EXPECT_NEAR(soma(primeiro + 12, primeiro + 44, false), 9, 0.1);  // centre to centre: 32
  EXPECT_NEAR(soma(primeiro + 30, primeiro + 60, true), 23, 0.1);
  EXPECT_EQ(q.pixel(primeiro + 11, 30), qRgb(12, 227, 0));
  // At 96 dpi: 15 and 6.
  QImage p(320, 40, QImage::Format_RGB32);
  DesenhaCarregando(p, 0, 0, 100, 40, 320, 96);
  double largura = 0;
  for (int x = 0; x < 149; ++x) largura += CoberturaAguarde(p, x, 20);
  EXPECT_NEAR(largura, 15, 0.1);
}

TEST(JanelaAguarde, AreaVaziaNaoDesenhaNada) {
  QImage q(10, 10, QImage::Format_RGB32);
  q.fill(Qt::black);
  DesenhaCarregando(q, 0, 0, 0, 0, 10, 96);
  DesenhaCarregando(q, 0, 0, 0, 10, 0, 96);
  EXPECT_EQ(q.pixel(5, 5), qRgb(0, 0, 0));
}

TEST(JanelaAguarde, MensagemEmBrancoMostraOTextoPadrao) {
  ui::qt::TJanelaAguarde j;
  struct Caso { std::string texto, mostrado; };
  for (const Caso& c : {Caso{"", "Aguarde, carregando..."}, Caso{"   ", "Aguarde, carregando..."},
                        Caso{" Gerando XML... ", " Gerando XML... "}}) {
    SCOPED_TRACE(c.texto);
    j.Mensagem(c.texto);
    EXPECT_EQ(j.TextoMensagem(), c.mostrado);
    EXPECT_EQ(j.Janela().findChild<QLabel*>("lbmensagem")->text().toStdString(), c.mostrado);
  }
  EXPECT_EQ(j.Janela().size(), QSize(320, 150));
  EXPECT_EQ(j.Janela().windowTitle().toStdString(), "Aguarde");
}

TEST(JanelaAguarde, SemJanelaAtivaEscureceAAreaDaTelaECentraAJanela) {
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  ui::qt::TJanelaAguarde j;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(j.Fundo().geometry(), area);
  EXPECT_NEAR(j.Fundo().windowOpacity(), 115.0 / 255, 0.01);
  EXPECT_EQ(j.Janela().pos(), QPoint(area.left() + (area.width() - 320) / 2,
                                     area.top() + (area.height() - 150) / 2));
}

TEST(JanelaAguarde, PintorDesenhaComOLacoOcupadoEParaComAJanela) {
  QPointer<QWidget> janela, fundo;
  {
    ui::qt::TJanelaAguarde j;
    janela = &j.Janela();
    fundo = &j.Fundo();
    EXPECT_FALSE(j.PintorAtivo());
    j.Mostra();
    j.Repinta();
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(fundo->isVisible());
    EXPECT_TRUE(j.PintorAtivo());
    // The main thread busy without running events: frames keep being drawn.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (j.QuadrosDesenhados() < 3 && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(j.QuadrosDesenhados(), 3u);
    const QImage q = j.UltimoQuadro();
    EXPECT_EQ(q.size(), QSize(320, 40));
    // Events run: the box shows the thread's frame.
    qvtest::Spin(50);
    EXPECT_FALSE(janela->grab().isNull());
  }
  EXPECT_FALSE(janela);
  EXPECT_FALSE(fundo);
}

}  // namespace
