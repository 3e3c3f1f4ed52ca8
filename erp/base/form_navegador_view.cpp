// The desktop view of TForm_NavegadorChrome: the address panel over the web view
// (platform/ui/web). Hiding a modal dialog ends its loop, so after the first close request
// the view waits in a loop of its own until the model lets the window go.
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "erp/base/form_navegador.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"
#include "platform/ui/web/vista_web.h"

namespace erp {

namespace {

using ui::qt::ToQString;

class TDialogoNavegador : public QDialog {
public:
  explicit TDialogoNavegador(TForm_NavegadorChrome& form) : form_(form) {}

protected:
  void closeEvent(QCloseEvent* e) override {
    if (!form_.FormCloseQuery()) e->ignore();
  }
  void reject() override {
    if (form_.FormCloseQuery()) QDialog::reject();
  }

private:
  TForm_NavegadorChrome& form_;
};

}  // namespace

std::unique_ptr<ui::TTela> TForm_NavegadorChrome::NovaComVista() {
  auto f = std::make_unique<TForm_NavegadorChrome>();
  f->OnExibe = [](TForm_NavegadorChrome& form) {
    TDialogoNavegador d(form);
    d.setObjectName(QStringLiteral("Form_NavegadorChrome"));
    d.setWindowTitle(ToQString(form.Caption));
    d.resize(900, 640);
    auto* painel = new QWidget;
    painel->setObjectName(QStringLiteral("AddressPnl"));
    painel->setFixedHeight(30);
    auto* endereco = new QLineEdit(ToQString(form.AddressEdt));
    endereco->setObjectName(QStringLiteral("AddressEdt"));
    auto* ir = new QPushButton(QStringLiteral("Go"));
    ir->setObjectName(QStringLiteral("GoBtn"));
    auto* h = new QHBoxLayout(painel);
    h->setContentsMargins(2, 2, 2, 2);
    h->addWidget(endereco, 1);
    h->addWidget(ir);
    painel->setEnabled(form.AddressPnlEnabled);
    painel->setVisible(form.AddressPnlVisible);
    auto* v = new QVBoxLayout(&d);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(painel);

    std::unique_ptr<ui::web::TVistaWeb> vista;
    QTimer timer1, forcado;
    timer1.setInterval(300);
    forcado.setInterval(6000);
    forcado.setSingleShot(true);
    QEventLoop espera;
    QObject::connect(&timer1, &QTimer::timeout, &d, [&form] { form.Timer1Timer(); });
    QObject::connect(&forcado, &QTimer::timeout, &d, [&form] { form.TimerFechamentoForcadoTimer(); });
    QObject::connect(ir, &QPushButton::clicked, &d, [&] {
      form.AddressEdt = endereco->text().toStdString();
      form.GoBtnClick();
    });
    form.OnTimers = [&] {
      if (form.Timer1Enabled != timer1.isActive()) form.Timer1Enabled ? timer1.start() : timer1.stop();
      if (form.TimerFechamentoForcadoEnabled != forcado.isActive())
        form.TimerFechamentoForcadoEnabled ? forcado.start() : forcado.stop();
    };
    form.CriaNavegador = [&] {
      vista = std::make_unique<ui::web::TVistaWeb>(&d);
      v->addWidget(vista->Widget(), 1);
      vista->OnCarregou = [&form](bool ok) {
        if (form.OnCarregou) form.OnCarregou(ok);
      };
      QTimer::singleShot(0, &d, [&] {
        form.ChromiumWindow1AfterCreated();
        d.setWindowTitle(ToQString(form.Caption));
        painel->setEnabled(form.AddressPnlEnabled);
      });
      return true;
    };
    form.Carrega = [&](const std::string& a) {
      endereco->setText(ToQString(a));
      if (vista) vista->Carrega(a);
    };
    form.FechaNavegador = [&] {
      if (vista) vista->Fecha([&form] { form.ChromiumWindow1BeforeClose(); });
      else form.ChromiumWindow1BeforeClose();
    };
    form.Esconde = [&] { d.hide(); };
    form.PostaFechamento = [&] { QTimer::singleShot(0, &espera, [&] { espera.quit(); }); };
    QTimer::singleShot(0, &d, [&form] { form.FormShow(); });
    d.exec();
    if (!form.FCanClose) espera.exec();
    for (auto* gancho : {&form.Esconde, &form.PostaFechamento, &form.FechaNavegador, &form.OnTimers})
      *gancho = nullptr;
    form.CriaNavegador = nullptr;
    form.Carrega = nullptr;
    return ui::mrOk;
  };
  return f;
}

}  // namespace erp
