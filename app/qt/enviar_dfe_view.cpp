#include "app/qt/enviar_dfe_view.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "common/dados_nfe.h"
#include "emission/assistente_virtual.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/qt/timer_driver.h"
#include "platform/ui/qt/view_bindings.h"

namespace monitor {

namespace {

// The dialog's way out is always the form's Close: Esc through FormKeyPress, the close box
// through reject(); the dialog itself ends only in Encerra, which OnClose calls.
class TDialogo : public QDialog {
public:
  explicit TDialogo(emission::TForm_EnviarDFe& form)
      : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowCloseButtonHint),
        form_(form) {}

  void Encerra() { QDialog::done(QDialog::Rejected); }

  void reject() override {
    if (form_.Fechado())
      Encerra();
    else
      form_.Close();
  }

protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) {
      char tecla = 27;
      form_.FormKeyPress(tecla);
      e->accept();
      return;
    }
    QDialog::keyPressEvent(e);
  }

private:
  emission::TForm_EnviarDFe& form_;
};

QPlainTextEdit* MemoEnviarDfe(const char* nome, ui::TMemo& modelo, std::vector<ui::qt::TBinding>& ligacoes) {
  auto* memo = new QPlainTextEdit;
  memo->setObjectName(nome);
  ligacoes.push_back(ui::qt::BindMemo(*memo, modelo));
  return memo;
}

}  // namespace

struct TEnviarDFeView::Impl {
  explicit Impl(emission::TForm_EnviarDFe& f) : form(f), dialogo(f) {}

  void Monta();
  void AbreAssistente();
  // lblTitulo: navy while working and after a success, red after any other answer.
  void PintaTitulo() {
    QPalette p = titulo->palette();
    p.setColor(QPalette::WindowText,
               form.TituloEmVermelho ? QColor(0xff, 0x00, 0x00) : QColor(0x00, 0x00, 0x80));
    titulo->setPalette(p);
  }

  emission::TForm_EnviarDFe& form;
  TDialogo dialogo;
  QLabel* titulo = nullptr;
  QTabWidget* paginas = nullptr;
  std::vector<ui::qt::TBinding> ligacoes;
  // The form's handlers before the view, put back when it goes.
  std::function<void()> onCloseAnterior;
  std::function<void()> timer1Anterior;
};

void TEnviarDFeView::Impl::Monta() {
  dialogo.setWindowTitle(QString::fromStdString(form.Caption));
  dialogo.setFixedSize(770, 481);

  titulo = new QLabel(&dialogo);
  titulo->setObjectName("lblTitulo");
  QFont fonteTitulo(QStringLiteral("Arial"));
  fonteTitulo.setPixelSize(17);
  fonteTitulo.setBold(true);
  titulo->setFont(fonteTitulo);
  titulo->setWordWrap(true);
  titulo->setAlignment(Qt::AlignCenter);
  titulo->setMinimumHeight(48);
  ligacoes.push_back(ui::qt::BindLabel(*titulo, form.lblTitulo));

  // "Retorno Envio XML": the answer text, scrolled when a list of rejections is long.
  auto* msg = new QLabel;
  msg->setObjectName("lblMsg");
  QFont fonteMsg(QStringLiteral("Courier New"));
  fonteMsg.setStyleHint(QFont::TypeWriter);
  fonteMsg.setBold(true);
  msg->setFont(fonteMsg);
  msg->setWordWrap(true);
  msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  msg->setTextInteractionFlags(Qt::TextSelectableByMouse);
  msg->setContentsMargins(6, 6, 6, 6);
  ligacoes.push_back(ui::qt::BindLabel(*msg, form.lblMsg));
  auto* rolagem = new QScrollArea;
  rolagem->setWidgetResizable(true);
  rolagem->setWidget(msg);

  paginas = new QTabWidget(&dialogo);
  paginas->setObjectName("PageControl1");
  paginas->setTabPosition(QTabWidget::South);
  paginas->addTab(rolagem, QString::fromUtf8("Retorno Envio XML"));
  paginas->addTab(MemoEnviarDfe("MemoDados", form.MemoDados, ligacoes),
                  QString::fromUtf8("Retorno Envio TXT"));
  paginas->addTab(MemoEnviarDfe("MemoResp", form.MemoResp, ligacoes), QString::fromUtf8("TXT Respostas"));

  auto* fechar = new QPushButton(QString::fromUtf8("Fechar"), &dialogo);
  fechar->setObjectName("btnFechar");
  QObject::connect(fechar, &QPushButton::clicked, &dialogo, [this] { form.btnFecharClick(); });
  // The assistant's page for this note's answer (a failed send carries its error).
  auto* assistente = new QPushButton(QString::fromUtf8("Assistente"), &dialogo);
  assistente->setObjectName("btnAssistente");
  QObject::connect(assistente, &QPushButton::clicked, &dialogo, [this] { AbreAssistente(); });
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(assistente);
  rodape->addStretch();
  rodape->addWidget(fechar);

  auto* layout = new QVBoxLayout(&dialogo);
  layout->addWidget(titulo);
  layout->addWidget(paginas, 1);
  layout->addLayout(rodape);

  // The colour is a plain field of the form, set by the answer display inside Timer1's
  // action; it is read back once the action returns.
  timer1Anterior = form.Timer1.OnTimer;
  form.Timer1.OnTimer = [this] {
    if (timer1Anterior) timer1Anterior();
    PintaTitulo();
  };
  onCloseAnterior = form.OnClose;
  form.OnClose = [this] {
    if (onCloseAnterior) onCloseAnterior();
    dialogo.Encerra();
  };
  PintaTitulo();
}

void TEnviarDFeView::Impl::AbreAssistente() {
  std::unique_ptr<emission::TForm_AssistenteVirtual> proprio;
  emission::TForm_AssistenteVirtual* a = emission::Form_AssistenteVirtual;
  if (a == nullptr) {
    proprio = emission::CriaAssistenteVirtual();
    a = proprio.get();
  }
  try {
    const common::TCADNFE& m = common::CADNFE();
    const int tipo = m.nota.Active() && !m.nota.IsEmpty() ? m.nota.FieldByName("tipo").AsInteger() : 0;
    const int r = form.resposta.retCod;
    const bool falhou = r != emission::kRetSucesso && r != emission::kRetServidorForaDoAr &&
                        r != emission::kRetContingencia && r != emission::kRetNadaExecutado;
    if (!falhou || !emission::AbreAssistenteDoEnvio(*a, tipo, form.resposta.retMsg, m._cod_nota))
      a->AbreAssistente();
  } catch (const rtl::Exception& e) {
    QMessageBox::warning(&dialogo, QString::fromUtf8(emission::TForm_AssistenteVirtual::kCaption),
                         QString::fromStdString(e.Message));
  }
}

TEnviarDFeView::TEnviarDFeView(emission::TForm_EnviarDFe& form)
    : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
}

TEnviarDFeView::~TEnviarDFeView() {
  impl_->form.OnClose = std::move(impl_->onCloseAnterior);
  impl_->form.Timer1.OnTimer = std::move(impl_->timer1Anterior);
}

void TEnviarDFeView::Executa() {
  Impl& i = *impl_;
  if (i.form.Fechado()) return;
  // "XML Resposta" (2), the reply in a browser, has no page here: its text is on
  // "TXT Respostas".
  const int pagina = std::clamp(i.form.PaginaAtiva, 0, 3);
  i.paginas->setCurrentIndex(pagina == 3 ? 2 : pagina);
  i.PintaTitulo();
  // Armed here so that the form's 500 ms count from the dialog's showing; they live past
  // exec(), which returns only after the tick that closed the form.
  ui::qt::TTimerDriver timer1(i.form.Timer1);
  ui::qt::TTimerDriver timer2(i.form.Timer2);
  i.dialogo.exec();
}

QDialog& TEnviarDFeView::Janela() { return impl_->dialogo; }

bool TComplementosEnviarDFeQt::MostraModal(emission::TForm_EnviarDFe& form) {
  TEnviarDFeView view(form);
  form.FormShow();
  view.Executa();
  return true;
}

}  // namespace monitor
