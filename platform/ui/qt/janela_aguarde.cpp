#include "platform/ui/qt/janela_aguarde.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygon>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ui::qt {

namespace {

constexpr int kLargura = 320, kAltura = 150;
constexpr int kTopoPontos = 30, kAlturaPontos = 40;
constexpr int kIntervaloMs = 30;
// The darkening window's alpha, of 255.
constexpr double kOpacidadeFundo = 115.0 / 255.0;

int PorDpi(int pixels96, double dpi) {
  return static_cast<int>(std::lround(pixels96 * dpi / 96.0));  // halves away from zero
}

// The paint box of the dots: shows the painter thread's latest frame, or draws one itself
// before the thread has drawn any.
class TCaixaPontos : public QWidget {
public:
  TCaixaPontos(QWidget* pai, std::function<QImage()> quadro) : QWidget(pai), quadro_(std::move(quadro)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.drawImage(0, 0, quadro_());
  }

private:
  std::function<QImage()> quadro_;
};

}  // namespace

double Suaviza(double x) { return x * x * (3 - 2 * x); }

void DesenhaCarregando(QImage& destino, int x, int y, uint32_t decorrido, int altura, int largura,
                       double dpi) {
  if (altura < 1 || largura < 1) return;
  QImage quadro(largura, altura, QImage::Format_ARGB32_Premultiplied);
  quadro.fill(Qt::white);
  const int d = PorDpi(15, dpi), g = PorDpi(6, dpi);
  const double margem = (largura - 3.0 * d - 2.0 * g) / 2.0;
  {
    QPainter p(&quadro);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
      const uint32_t passo = (decorrido + 7500u - 120u * static_cast<uint32_t>(i + 1)) % 750u;
      const double fase = passo / 750.0;
      double escala = 1, opacidade = 1;
      if (fase < 0.45) {
        const double s = Suaviza(fase / 0.45);
        escala = 1 - 0.9 * s;
        opacidade = 1 - 0.3 * s;
      } else if (fase < 0.8) {
        const double s = Suaviza((fase - 0.45) / 0.35);
        escala = 0.1 + 0.9 * s;
        opacidade = 0.7 + 0.3 * s;
      }
      const double r = d / 2.0 * escala;
      const QPointF centro(margem + d / 2.0 + i * (d + g), altura / 2.0);
      p.setBrush(QColor(12, 227, 0, static_cast<int>(std::lround(opacidade * 255))));
      p.drawEllipse(centro, r, r);
    }
  }
  QPainter copia(&destino);
  copia.setCompositionMode(QPainter::CompositionMode_Source);
  copia.drawImage(x, y, quadro);
}

struct TJanelaAguarde::Impl {
  std::unique_ptr<QWidget> fundo;
  std::unique_ptr<QWidget> janela;
  TCaixaPontos* pbLoader = nullptr;  // owned by `janela`
  QLabel* lbmensagem = nullptr;      // owned by `janela`
  std::chrono::steady_clock::time_point inicio = std::chrono::steady_clock::now();

  // Shared with the painter thread: the frame handed over and the stop request.
  mutable std::mutex mutex;
  std::condition_variable acorda;
  QImage ultimo;
  bool parar = false;
  std::atomic<bool> visivel{false};
  std::atomic<uint64_t> quadros{0};
  std::thread pintor;

  uint32_t Decorrido() const {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - inicio)
                                     .count());
  }
  // A frame of the paint box's device pixels, at its screen's dpi.
  QImage Quadro(const QSize& tamanho, double razao) const {
    QImage q(static_cast<int>(std::lround(tamanho.width() * razao)),
             static_cast<int>(std::lround(tamanho.height() * razao)),
             QImage::Format_ARGB32_Premultiplied);
    DesenhaCarregando(q, 0, 0, Decorrido(), q.height(), q.width(), 96.0 * razao);
    q.setDevicePixelRatio(razao);
    return q;
  }
  QImage QuadroParaPintar() const {
    {
      const std::lock_guard<std::mutex> trava(mutex);
      if (!ultimo.isNull()) return ultimo;
    }
    return Quadro(pbLoader->size(), pbLoader->devicePixelRatioF());
  }

  void Pinta(QSize tamanho, double razao) {
    std::unique_lock<std::mutex> trava(mutex);
    while (!parar) {
      if (visivel) {
        trava.unlock();
        QImage q = Quadro(tamanho, razao);
        trava.lock();
        if (parar) break;
        ultimo = std::move(q);
        ++quadros;
        // Shown when the main thread next runs its events; dropped if the box is gone.
        QMetaObject::invokeMethod(pbLoader, [caixa = pbLoader] { caixa->update(); },
                                  Qt::QueuedConnection);
      }
      acorda.wait_for(trava, std::chrono::milliseconds(kIntervaloMs), [this] { return parar; });
    }
  }
};

TJanelaAguarde::TJanelaAguarde() : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.fundo = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
  m.fundo->setObjectName(QStringLiteral("FFundo"));
  m.fundo->setAutoFillBackground(true);
  QPalette preto = m.fundo->palette();
  preto.setColor(QPalette::Window, Qt::black);
  m.fundo->setPalette(preto);
  m.fundo->setWindowOpacity(kOpacidadeFundo);
  m.fundo->setCursor(Qt::WaitCursor);

  // The window it belongs to: the active one when it is on screen and not minimised;
  // otherwise (a hidden monitor window) the work area of the screen under the mouse.
  QWidget* referencia = QApplication::activeWindow();
  if (referencia && (!referencia->isVisible() || referencia->isMinimized())) referencia = nullptr;
  if (referencia) {
    m.fundo->setGeometry(referencia->frameGeometry());
  } else {
    QScreen* tela = QGuiApplication::screenAt(QCursor::pos());
    if (!tela) tela = QGuiApplication::primaryScreen();
    if (tela) m.fundo->setGeometry(tela->availableGeometry());
  }

  m.janela = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
  m.janela->setObjectName(QStringLiteral("Form_aguarde"));
  m.janela->setWindowTitle(QStringLiteral("Aguarde"));
  m.janela->setFixedSize(kLargura, kAltura);
  m.janela->setAutoFillBackground(true);
  QPalette branco = m.janela->palette();
  branco.setColor(QPalette::Window, Qt::white);
  m.janela->setPalette(branco);
  m.janela->setCursor(Qt::WaitCursor);
  QFont fonte(QStringLiteral("Segoe UI"));
  fonte.setPixelSize(15);
  m.janela->setFont(fonte);

  m.pbLoader = new TCaixaPontos(m.janela.get(), [this] { return impl_->QuadroParaPintar(); });
  m.pbLoader->setObjectName(QStringLiteral("pbLoader"));
  m.pbLoader->setGeometry(0, kTopoPontos, kLargura, kAlturaPontos);

  m.lbmensagem = new QLabel(m.janela.get());
  m.lbmensagem->setObjectName(QStringLiteral("lbmensagem"));
  m.lbmensagem->setGeometry(16, 82, 288, 50);
  m.lbmensagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  m.lbmensagem->setWordWrap(true);
  m.lbmensagem->setStyleSheet(QStringLiteral("color: rgb(85,85,85); background: transparent;"));
  m.lbmensagem->setText(QString::fromUtf8(kMensagemAguardePadrao));

  const QRect f = m.fundo->geometry();
  m.janela->move(f.left() + (f.width() - kLargura) / 2, f.top() + (f.height() - kAltura) / 2);
}

TJanelaAguarde::~TJanelaAguarde() {
  Impl& m = *impl_;
  if (m.pintor.joinable()) {
    {
      const std::lock_guard<std::mutex> trava(m.mutex);
      m.parar = true;
    }
    m.acorda.notify_all();
    m.pintor.join();
  }
  m.janela.reset();
  m.fundo.reset();
}

void TJanelaAguarde::Mensagem(const std::string& texto) {
  const QString q = QString::fromStdString(texto);
  impl_->lbmensagem->setText(q.trimmed().isEmpty() ? QString::fromUtf8(kMensagemAguardePadrao)
                                                   : q);
}

std::string TJanelaAguarde::TextoMensagem() const {
  return impl_->lbmensagem->text().toStdString();
}

void TJanelaAguarde::Mostra() {
  Impl& m = *impl_;
  m.fundo->show();
  m.janela->show();
  m.janela->raise();
  // Corner ellipses of 16 pixels at 96 dpi; Qt's logical pixels already follow the dpi.
  QPainterPath caminho;
  caminho.addRoundedRect(QRectF(0, 0, kLargura + 1, kAltura + 1), 8, 8);
  m.janela->setMask(QRegion(caminho.toFillPolygon().toPolygon()));
  m.visivel = true;
  if (!m.pintor.joinable())
    m.pintor = std::thread(&Impl::Pinta, &m, m.pbLoader->size(), m.pbLoader->devicePixelRatioF());
}

void TJanelaAguarde::Repinta() { impl_->janela->repaint(); }

QWidget& TJanelaAguarde::Janela() { return *impl_->janela; }
QWidget& TJanelaAguarde::Fundo() { return *impl_->fundo; }

QImage TJanelaAguarde::UltimoQuadro() const {
  const std::lock_guard<std::mutex> trava(impl_->mutex);
  return impl_->ultimo;
}

uint64_t TJanelaAguarde::QuadrosDesenhados() const { return impl_->quadros; }

bool TJanelaAguarde::PintorAtivo() const { return impl_->pintor.joinable(); }

}  // namespace ui::qt
