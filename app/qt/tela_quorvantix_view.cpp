#include "app/qt/tela_quorvantix_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <utility>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/atualiza_versao.h"
#include "app/qt/importador_notas_view.h"
#include "app/tela_quorvantix.h"
#include "emission/importador_notas.h"
#include "platform/ui/qt/tray_icon.h"
#include "platform/ui/qt/view_bindings.h"
#include "platform/ui/view_models.h"

namespace monitor {

namespace {

// The icon of the window and of the tray when the application has none.
QIcon IconePadrao() {
  QPixmap pixmap(32, 32);
  pixmap.fill(QColor(0x1f, 0x5f, 0x9f));
  QPainter p(&pixmap);
  p.setPen(Qt::white);
  QFont fonte = p.font();
  fonte.setBold(true);
  fonte.setPixelSize(22);
  p.setFont(fonte);
  p.drawText(pixmap.rect(), Qt::AlignCenter, "Q");
  return QIcon(pixmap);
}

// The monitor window: its close box does nothing and minimising hands over to the tray.
class TJanela : public QWidget {
public:
  explicit TJanela(TForm_TelaQuorvantix& form)
      : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                             Qt::WindowCloseButtonHint),
        form_(form) {}

protected:
  void closeEvent(QCloseEvent* e) override {
    form_.Evento([this] { form_.FormClose(); });
    e->ignore();
  }
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && isMinimized()) {
      // After the state change has been handled: hiding inside it confuses some desktops.
      QPointer<TJanela> self(this);
      QTimer::singleShot(0, this, [self] {
        if (self) self->form_.Evento([self] { self->form_.ApplicationEvents1Minimize(); });
      });
    }
  }

private:
  TForm_TelaQuorvantix& form_;
};

// The update window "Atualização do Sistema", shown while the self-update runs.
class TJanelaAtualizacao : public QWidget {
public:
  explicit TJanelaAtualizacao(TForm_AtualizaVersao& janela)
      : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QString::fromUtf8("Atualização do Sistema"));
    setFixedSize(556, 292);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(0xf2, 0xf6, 0xfa));
    setPalette(fundo);

    auto* logo = new QLabel(this);
    logo->setPixmap(IconePadrao().pixmap(64, 64));
    auto* aguarde = new QLabel(QString::fromUtf8("Por favor aguarde..."), this);
    QFont negrito = aguarde->font();
    negrito.setBold(true);
    aguarde->setFont(negrito);
    status_ = new QLabel(this);
    barra_ = new QProgressBar(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addWidget(aguarde);
    layout->addWidget(barra_);
    layout->addWidget(status_);

    ligacoes_.push_back(ui::qt::BindLabel(*status_, janela.lblStatus));
    ligacoes_.push_back(ui::qt::BindProgress(*barra_, janela.pbProgresso));
  }

protected:
  void closeEvent(QCloseEvent* e) override { e->ignore(); }

private:
  QLabel* status_ = nullptr;
  QProgressBar* barra_ = nullptr;
  std::vector<ui::qt::TBinding> ligacoes_;
};

}  // namespace

struct TTelaQuorvantixView::Impl {
  explicit Impl(TForm_TelaQuorvantix& f) : form(f), janela(f) {}

  TForm_TelaQuorvantix& form;
  TJanela janela;
  ui::qt::TTrayIcon tray;
  QMenu menuAcoes;
  std::unique_ptr<TJanelaAtualizacao> atualizacao;
  std::vector<ui::qt::TBinding> ligacoes;

  // A button whose click runs `handler` through the form's Evento.
  template <class B>
  B* Botao(const char* texto, QWidget* pai, std::function<void()> handler) {
    auto* b = new B(pai);
    b->setText(QString::fromUtf8(texto));
    QObject::connect(b, &B::clicked, pai,
                     [this, handler = std::move(handler)] { form.Evento(handler); });
    return b;
  }

  QCheckBox* Chave(ui::TCheckBoxModel& modelo, QWidget* pai) {
    auto* box = new QCheckBox(pai);
    ligacoes.push_back(ui::qt::BindCheckBox(*box, modelo));
    return box;
  }

  void AplicaVisibilidade() {
    tray.SetVisible(form.TrayIcon1Visible());
    if (form.Visivel()) {
      janela.showNormal();
      janela.raise();
      janela.activateWindow();
    } else {
      janela.hide();
    }
  }

  void Monta();
};

void TTelaQuorvantixView::Impl::Monta() {
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(IconePadrao());
  janela.setWindowTitle(QString::fromUtf8("Monitor de Documentos Fiscais Eletrônicos"));
  janela.setWindowIcon(QApplication::windowIcon());

  auto* abas = new QTabWidget(&janela);

  // Tab "Monitor": the log.
  auto* abaMonitor = new QWidget;
  auto* memo = new QPlainTextEdit(abaMonitor);
  memo->setObjectName("MemoDados");
  ligacoes.push_back(ui::qt::BindMemo(*memo, form.MemoDados));
  auto* detalhar = new QCheckBox(QString::fromUtf8("Detalhar logs"), abaMonitor);
  auto* limpar = Botao<QPushButton>("Limpar logs", abaMonitor, [this] { form.Button4Click(); });
  auto* linhaMonitor = new QHBoxLayout;
  linhaMonitor->addWidget(detalhar);
  linhaMonitor->addStretch();
  linhaMonitor->addWidget(limpar);
  auto* layoutMonitor = new QVBoxLayout(abaMonitor);
  layoutMonitor->addWidget(memo);
  layoutMonitor->addLayout(linhaMonitor);

  // Tab "Configuração": the database, the switches and the buttons.
  auto* abaConfig = new QWidget;
  auto* banco = new QGroupBox(QString::fromUtf8("Banco de dados"), abaConfig);
  auto* layoutBanco = new QGridLayout(banco);
  const std::pair<const char*, ui::TEdit*> edits[] = {
      {"Host", &form.host}, {"Porta", &form.port}, {"Base", &form.base}};
  int coluna = 0;
  for (const auto& [rotulo, modelo] : edits) {
    auto* edit = new QLineEdit(banco);
    ligacoes.push_back(ui::qt::BindEdit(*edit, *modelo));
    layoutBanco->addWidget(new QLabel(QString::fromUtf8(rotulo), banco), 0, coluna);
    layoutBanco->addWidget(edit, 1, coluna++);
  }

  auto* chaves = new QGroupBox(QString::fromUtf8("Disparos"), abaConfig);
  auto* layoutChaves = new QGridLayout(chaves);
  ui::TCheckBoxModel* modelos[] = {
      &form.ckcontingencia, &form.ckcontador,        &form.ckdownloadxml, &form.ckibpt,
      &form.cknfse,         &form.ckdisparos,        &form.ckgeranotaservico,
      &form.ckImportaNotaAuto, &form.ckCte,          &form.ckGnre,        &form.ckCiot,
      &form.ckDetalharLogs};
  int n = 0;
  for (ui::TCheckBoxModel* modelo : modelos) {
    layoutChaves->addWidget(Chave(*modelo, chaves), n / 2, n % 2);
    ++n;
  }
  QCheckBox* naoManifesta = Chave(form.cknaomanifesta, chaves);
  naoManifesta->setEnabled(false);
  naoManifesta->setVisible(false);
  layoutChaves->addWidget(naoManifesta, n / 2, n % 2);

  auto* linhaBotoes = new QHBoxLayout;
  linhaBotoes->addWidget(Botao<QPushButton>("Salvar", abaConfig, [this] { form.Button2Click(); }));
  linhaBotoes->addWidget(
      Botao<QPushButton>("Pausar disparos", abaConfig, [this] { form.Button3Click(); }));
  linhaBotoes->addWidget(
      Botao<QPushButton>("Iniciar disparos", abaConfig, [this] { form.Button13Click(); }));
  auto* botaoMenu = new QPushButton(QString::fromUtf8("Menu"), abaConfig);
  QObject::connect(botaoMenu, &QPushButton::clicked, botaoMenu,
                   [this, botaoMenu] { menuAcoes.popup(botaoMenu->mapToGlobal(QPoint(0, 0))); });
  linhaBotoes->addWidget(botaoMenu);
  linhaBotoes->addStretch();

  auto* layoutConfig = new QVBoxLayout(abaConfig);
  layoutConfig->addWidget(banco);
  layoutConfig->addWidget(chaves);
  layoutConfig->addLayout(linhaBotoes);
  layoutConfig->addStretch();
  abaConfig->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(abaConfig, &QWidget::customContextMenuRequested, abaConfig,
                   [this, abaConfig](const QPoint& p) { menuAcoes.popup(abaConfig->mapToGlobal(p)); });

  form.MostraNotasImportadas = [](emission::TForm_importadornotas& tela) {
    TImportadorNotasView(tela).Executa();
  };
  for (TForm_TelaQuorvantix::TAcaoMenu& acao : form.MenuAcoes()) {
    if (acao.SeparadorAntes) menuAcoes.addSeparator();
    menuAcoes.addAction(QString::fromStdString(acao.Caption), &menuAcoes, std::move(acao.Executa));
  }

  abas->addTab(abaMonitor, QString::fromUtf8("Monitor"));
  abas->addTab(abaConfig, QString::fromUtf8("Configuração"));
  abas->setCurrentWidget(abaConfig);

  // Under the tabs: the cycle's status line, the progress and the speed buttons.
  auto* hora = new QLabel(&janela);
  ligacoes.push_back(ui::qt::BindLabel(*hora, form.horadisparo));
  auto* progresso = new QProgressBar(&janela);
  ligacoes.push_back(ui::qt::BindProgress(*progresso, form.ProgressBar1));
  auto* versao = new QLabel(&janela);
  ligacoes.push_back(ui::qt::BindLabel(*versao, form.lversao));
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(hora, 1);
  rodape->addWidget(progresso);
  rodape->addWidget(
      Botao<QToolButton>("Disparar timer", &janela, [this] { form.Button1Click(); }));
  rodape->addWidget(Botao<QToolButton>("Esconder", &janela, [this] { form.btEsconderClick(); }));
  rodape->addWidget(Botao<QToolButton>("Fechar", &janela, [this] { form.SpeedButton1Click(); }));
  rodape->addWidget(versao);

  auto* layout = new QVBoxLayout(&janela);
  layout->addWidget(abas);
  layout->addLayout(rodape);
  janela.resize(760, 540);
  janela.setFixedSize(janela.size());

  tray.SetToolTip("Envio de notas para servidor e contadores");
  tray.SetMenu({{"Visualizar sistema", [this] { form.Evento([this] { form.pmnuiOpenClick(); }); }},
                {"Fechar sistema", [this] { form.Evento([this] { form.pmnuiExitClick(); }); }}});
  tray.OnDoubleClick = [this] { form.Evento([this] { form.TrayIcon1DblClick(); }); };

  form.OnVisibilidade = [this] { AplicaVisibilidade(); };
  form.Atualizacao.OnJanela = [this](TForm_AtualizaVersao* janelaModelo) {
    atualizacao.reset();
    if (!janelaModelo) return;
    atualizacao = std::make_unique<TJanelaAtualizacao>(*janelaModelo);
    atualizacao->show();
  };
  AplicaVisibilidade();
}

TTelaQuorvantixView::TTelaQuorvantixView(TForm_TelaQuorvantix& form)
    : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
}

TTelaQuorvantixView::~TTelaQuorvantixView() {
  impl_->form.OnVisibilidade = nullptr;
  impl_->form.MostraNotasImportadas = nullptr;
  impl_->form.Atualizacao.OnJanela = nullptr;
}

QWidget& TTelaQuorvantixView::Janela() { return impl_->janela; }
ui::qt::TTrayIcon& TTelaQuorvantixView::Tray() { return impl_->tray; }

}  // namespace monitor
