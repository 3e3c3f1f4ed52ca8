// The desktop view of TForm_Infcpf: no close box; Esc closes only when the model allows it;
// Enter in the number field confirms only while the observation is disabled; leaving the
// number field checks it.
#include <QDialog>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "erp/base/form_infcpf.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace erp {

using ui::qt::ToQString;

namespace {

class TDialogoInfcpf : public QDialog {
public:
  explicit TDialogoInfcpf(TForm_Infcpf& form)
      : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), form_(form) {
    setObjectName(QStringLiteral("Form_Infcpf"));
    setWindowTitle(ToQString(form.Caption));
    numero_->setObjectName(QStringLiteral("cpfcnpj"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(16);
    f.setBold(true);
    numero_->setFont(f);
    numero_->setText(ToQString(form.cpfcnpj));
    numero_->installEventFilter(this);
    obs_->setObjectName(QStringLiteral("edtobservacao"));
    obs_->setFixedSize(387, 120);
    obs_->setPlainText(ToQString(form.edtobservacao));
    obs_->setEnabled(form.observacaoHabilitada);
    auto* confirmar = new QPushButton(QString::fromUtf8("Confirmar [Enter]"));
    confirmar->setObjectName(QStringLiteral("Button1"));
    confirmar->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("CPF / CNPJ:")));
    v->addWidget(numero_);
    v->addWidget(new QLabel(QString::fromUtf8("Observação:")));
    v->addWidget(obs_);
    v->addWidget(confirmar);
    form.OnFocaNumero = [this] {
      numero_->setText(ToQString(form_.cpfcnpj));
      numero_->setFocus();
      numero_->selectAll();
    };
    connect(confirmar, &QPushButton::clicked, this, [this] {
      Coleta();
      if (form_.Button1Click()) Fecha(QDialog::Accepted);
    });
  }
  ~TDialogoInfcpf() override { form_.OnFocaNumero = nullptr; }

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == numero_ && !fechando_) {
      if (e->type() == QEvent::FocusOut) {
        Coleta();
        if (form_.cpfcnpjExit()) numero_->setText(ToQString(form_.cpfcnpj));
      } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
          Coleta();
          if (form_.cpfcnpjKeyPressEnter()) Fecha(QDialog::Accepted);
          return true;
        }
      }
    }
    return QDialog::eventFilter(o, e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) {
      if (form_.FormKeyPressEsc()) {
        obs_->clear();
        Fecha(QDialog::Rejected);
      }
      return;
    }
    QDialog::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (!fechando_) e->ignore();  // left only by confirming (or Esc when allowed)
  }

private:
  void Coleta() {
    form_.cpfcnpj = numero_->text().toStdString();
    form_.edtobservacao = obs_->toPlainText().toStdString();
  }
  void Fecha(int r) {
    fechando_ = true;
    done(r);
  }

  TForm_Infcpf& form_;
  QLineEdit* numero_ = new QLineEdit;
  QPlainTextEdit* obs_ = new QPlainTextEdit;
  bool fechando_ = false;
};

}  // namespace

std::unique_ptr<ui::TTela> TForm_Infcpf::NovaComVista() {
  auto f = std::make_unique<TForm_Infcpf>();
  f->OnExibe = [](TForm_Infcpf& form) {
    TDialogoInfcpf d(form);
    return d.exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
  };
  return f;
}

}  // namespace erp
