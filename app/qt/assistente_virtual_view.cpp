#include "app/qt/assistente_virtual_view.h"

#include <QApplication>
#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <memory>

#include "emission/assistente_virtual.h"
#include "platform/rtl/exceptions.h"

namespace monitor {

namespace {

using emission::TForm_AssistenteVirtual;

// 0x00BBGGRR, as the panel colour is stored.
QColor Cor(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

class TJanelaAssistente : public QWidget {
public:
  explicit TJanelaAssistente(QWidget* parent)
      : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        form_(emission::CriaAssistenteVirtual()) {
    setObjectName(TForm_AssistenteVirtual::kNomeTela);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8(TForm_AssistenteVirtual::kCaption));
    setFixedSize(form_->Width, form_->Height);
    setCursor(Qt::PointingHandCursor);
    auto* rotulo = new QLabel(QStringLiteral("IA"), this);  // lblBotao: kept hidden
    rotulo->setObjectName("lblBotao");
    rotulo->setStyleSheet("color: white; font-weight: bold");
    rotulo->hide();
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
      const QRect area = tela->availableGeometry();
      form_->Posiciona(area.width(), area.height());
      move(area.x() + form_->Left, area.y() + form_->Top);
    }
    auto* atalho = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), this);
    atalho->setObjectName("atalhoAssistente");
    atalho->setContext(Qt::ApplicationShortcut);
    connect(atalho, &QShortcut::activated, this,
            [this] { Acao([this] { form_->WMHotKey(TForm_AssistenteVirtual::kHotKey); }); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
      const QWidget* janela = agora ? agora->window() : QApplication::activeWindow();
      if (janela == nullptr || janela == this) return;
      const QString nome = janela->objectName().isEmpty()
                               ? QString::fromLatin1(janela->metaObject()->className())
                               : janela->objectName();
      form_->TelaAtivaMudou(nome.toStdString());
    });
  }

  TForm_AssistenteVirtual& Form() { return *form_; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Cor(TForm_AssistenteVirtual::kCorPainel));
    QPen caneta(Qt::white, 3);
    caneta.setCapStyle(Qt::RoundCap);
    caneta.setJoinStyle(Qt::RoundJoin);
    p.setPen(caneta);
    p.setBrush(Qt::NoBrush);
    for (const TForm_AssistenteVirtual::TTraco& t : TForm_AssistenteVirtual::Icone()) {
      if (t.Tipo == TForm_AssistenteVirtual::TTraco::ttRetanguloArredondado) {
        const QRect r(QPoint(t.Pontos[0].first, t.Pontos[0].second),
                      QPoint(t.Pontos[1].first, t.Pontos[1].second));
        p.drawRoundedRect(r, t.Canto / 2.0, t.Canto / 2.0);
      } else {
        QPolygon linha;
        for (const auto& [x, y] : t.Pontos) linha << QPoint(x, y);
        p.drawPolyline(linha);
      }
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    origem_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
    arrastou_ = false;
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPoint destino = e->globalPosition().toPoint() - origem_;
    if ((destino - pos()).manhattanLength() == 0) return;
    arrastou_ = true;
    move(destino);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || arrastou_) return;
    Acao([this] { form_->pnlBotaoClick(); });
  }

private:
  // What the page's opening raises is shown; nothing is lost.
  template <class F>
  void Acao(F&& f) {
    try {
      f();
    } catch (const rtl::Exception& e) {
      QMessageBox::warning(this, QString::fromUtf8(TForm_AssistenteVirtual::kCaption),
                           QString::fromStdString(e.Message));
    }
  }

  std::unique_ptr<TForm_AssistenteVirtual> form_;
  QPoint origem_;
  bool arrastou_ = false;
};

}  // namespace

QWidget* CriaTelaAssistenteVirtual(QWidget* parent) {
  auto* janela = new TJanelaAssistente(parent);
  janela->show();
  return janela;
}

}  // namespace monitor
