// The desktop view of TForm_TEF: on top, the maker's title band (a double click shows the
// log), the operator message in large centred text, and the payment run one second after
// the window shows; the window closes when it ends, and a terminal's error is raised again
// once the modal loop is over.
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "erp/base/form_tef.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace erp {

namespace {

using ui::qt::ToQString;

class TTituloTef : public QLabel {
public:
  using QLabel::QLabel;
  std::function<void()> duploClique;

protected:
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (duploClique) duploClique();
  }
};

}  // namespace

std::unique_ptr<ui::TTela> TForm_TEF::NovaComVista() {
  auto f = std::make_unique<TForm_TEF>();
  f->OnExibe = [](TForm_TEF& form) {
    QDialog d(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    d.setObjectName(QStringLiteral("Form_TEF"));
    d.setWindowTitle(ToQString(form.Caption));
    d.resize(520, 360);
    auto* titulo = new TTituloTef(QStringLiteral("TRAVENQUIST"));
    titulo->setObjectName(QStringLiteral("lbTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("background:#1f3a5f;color:white;font-size:20px;padding:8px"));
    auto* processando = new QLabel(QString::fromUtf8("Processando operação de pagamento"));
    processando->setAlignment(Qt::AlignCenter);
    auto* mensagem = new QLabel(ToQString(form.lMensagemOperador));
    mensagem->setObjectName(QStringLiteral("lMensagemOperador"));
    mensagem->setAlignment(Qt::AlignCenter);
    mensagem->setWordWrap(true);
    QFont grande = mensagem->font();
    grande.setPixelSize(22);
    grande.setBold(true);
    mensagem->setFont(grande);
    auto* log = new QPlainTextEdit;
    log->setObjectName(QStringLiteral("mLog"));
    log->setReadOnly(true);
    log->setVisible(form.mLogVisivel);
    auto* v = new QVBoxLayout(&d);
    v->addWidget(titulo);
    v->addWidget(processando);
    v->addWidget(mensagem, 1);
    v->addWidget(log, 1);
    titulo->duploClique = [&form, log] {
      form.lbTituloDblClick();
      log->setVisible(form.mLogVisivel);
    };
    size_t mostradas = 0;
    form.OnAtualiza = [&] {
      mensagem->setText(ToQString(form.lMensagemOperador));
      for (; mostradas < form.mLog.size(); ++mostradas) log->appendPlainText(ToQString(form.mLog[mostradas]));
      mensagem->repaint();
    };
    std::exception_ptr erro;
    QTimer::singleShot(1000, &d, [&] {
      try {
        form.Timer1Timer();
      } catch (...) {
        erro = std::current_exception();
      }
      d.accept();
    });
    d.exec();
    form.OnAtualiza = nullptr;
    if (erro) std::rethrow_exception(erro);
    return ui::mrOk;
  };
  return f;
}

}  // namespace erp
