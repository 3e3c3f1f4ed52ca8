#include "platform/ui/web/vista_web.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace ui::web {

struct TVistaWeb::TDados {
  QPointer<QWebEngineView> vista;
};

TVistaWeb::TVistaWeb(QWidget* pai) : d_(std::make_unique<TDados>()) {
  d_->vista = new QWebEngineView(pai);
  d_->vista->setObjectName(QStringLiteral("ChromiumWindow1"));
  QObject::connect(d_->vista, &QWebEngineView::loadFinished, d_->vista, [this](bool ok) {
    if (OnCarregou) OnCarregou(ok);
  });
  QWebEngineProfile* perfil = d_->vista->page()->profile();
  QObject::connect(perfil, &QWebEngineProfile::downloadRequested, d_->vista,
                   [vista = d_->vista](QWebEngineDownloadRequest* baixa) {
                     const QString destino = QFileDialog::getSaveFileName(
                         vista, QString(), QDir(baixa->downloadDirectory()).filePath(baixa->suggestedFileName()));
                     if (destino.isEmpty()) {
                       baixa->cancel();
                       return;
                     }
                     const QFileInfo info(destino);
                     baixa->setDownloadDirectory(info.absolutePath());
                     baixa->setDownloadFileName(info.fileName());
                     baixa->accept();
                   });
}

TVistaWeb::~TVistaWeb() {
  if (d_->vista && !d_->vista->parent()) delete d_->vista;
}

QWidget* TVistaWeb::Widget() const { return d_->vista; }

void TVistaWeb::Carrega(const std::string& endereco) {
  if (d_->vista) d_->vista->setUrl(QUrl::fromUserInput(QString::fromStdString(endereco)));
}

std::string TVistaWeb::Endereco() const {
  return d_->vista ? d_->vista->url().toString().toStdString() : std::string();
}

void TVistaWeb::Fecha(std::function<void()> fechado) {
  QWebEngineView* v = d_->vista;
  if (!v) {
    if (fechado) QTimer::singleShot(0, std::move(fechado));
    return;
  }
  v->stop();
  v->hide();
  QObject::connect(v->page(), &QObject::destroyed, [fechado = std::move(fechado)] {
    if (fechado) QTimer::singleShot(0, fechado);
  });
  v->deleteLater();  // the page goes with it
}

}  // namespace ui::web
