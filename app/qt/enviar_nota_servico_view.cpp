#include "app/qt/enviar_nota_servico_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/qt/exporta_contabilidade_view.h"
#include "app/qt/qt_texto.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/qt/timer_driver.h"

namespace monitor {

namespace {

using emission::TForm_EnviarNotaServico;

using qt_texto::Q;
using qt_texto::S;

QDate DataEnviarNotaServico(rtl::TDateTime d) {
  if (d <= 0) return {};
  int a = 0, m = 0, dia = 0;
  rtl::DecodeDate(d, a, m, dia);
  return QDate(a, m, dia);
}
rtl::TDateTime DataEnviarNotaServico(const QDate& d) {
  return d.isValid() ? rtl::EncodeDate(d.year(), d.month(), d.day()) : 0;
}

// Every way out of the window is the form's Close; the window itself ends only when the form
// closes.
class TJanelaEnviarNotaServico : public QDialog {
public:
  explicit TJanelaEnviarNotaServico(TForm_EnviarNotaServico& form) : form_(form) {}
  void Encerra() { QDialog::done(QDialog::Rejected); }
  void reject() override {
    if (form_.Fechado())
      Encerra();
    else
      form_.Close();
  }

private:
  TForm_EnviarNotaServico& form_;
};

QPlainTextEdit* Memo(const char* nome) {
  auto* m = new QPlainTextEdit;
  m->setObjectName(nome);
  m->setReadOnly(true);
  return m;
}

QComboBox* Combo(const char* nome, std::initializer_list<const char*> itens) {
  auto* c = new QComboBox;
  c->setObjectName(nome);
  for (const char* i : itens) c->addItem(QString::fromUtf8(i));
  return c;
}

}  // namespace

struct TEnviarNotaServicoView::Impl {
  explicit Impl(TForm_EnviarNotaServico& f) : form(f), janela(f) {}

  TForm_EnviarNotaServico& form;
  TJanelaEnviarNotaServico janela;
  std::function<void()> onCloseAnterior;
  QTabWidget* paginas = nullptr;
  int paginaAtual = 0;
  QLabel* label40 = nullptr;
  QPlainTextEdit *lerronota = nullptr, *memoResp = nullptr, *xmlResposta = nullptr,
                 *memoRespWS = nullptr, *memoLog = nullptr;
  QPushButton *btnConsultar = nullptr, *btnGerarXML = nullptr;
  QLineEdit *edtNumSerie = nullptr, *numero = nullptr, *codigo = nullptr, *chave = nullptr,
            *timeout = nullptr, *edit1 = nullptr, *edit2 = nullptr;
  QDateEdit* vencimento = nullptr;
  QLabel *lserie = nullptr, *lnome = nullptr, *ldata = nullptr, *lvalor = nullptr,
         *lsituacao = nullptr, *lblSchemas = nullptr;
  QComboBox *cbDanfe = nullptr, *cbFormaEmissao = nullptr, *cbAmbiente = nullptr;
  // The tab "Email": each edit bound to a field of the form's account.
  std::vector<std::pair<QLineEdit*, std::string*>> textos;
  std::vector<std::pair<QCheckBox*, bool*>> caixas;
  QPlainTextEdit* mensagem = nullptr;

  // An action of the form; what it raises is shown, and the window shows the form again.
  void Acao(const std::function<void()>& acao) {
    Coleta();
    try {
      acao();
    } catch (const rtl::EAbort&) {
    } catch (const rtl::Exception& e) {
      QMessageBox::warning(&janela, QString::fromUtf8("Atenção"), Q(e.Message));
    }
    Mostra();
  }

  QPushButton* Botao(QGridLayout* g, int linha, int coluna, const char* nome, const char* texto,
                     std::function<void()> acao) {
    auto* b = new QPushButton(QString::fromUtf8(texto));
    b->setObjectName(nome);
    QObject::connect(b, &QPushButton::clicked, &janela, [this, acao = std::move(acao)] { Acao(acao); });
    g->addWidget(b, linha, coluna);
    return b;
  }

  void Monta() {
    TForm_EnviarNotaServico& f = form;
    janela.setWindowTitle(QString::fromUtf8("Nota Fiscal de Serviço Eletrônica"));
    janela.resize(820, 560);
    auto* raiz = new QVBoxLayout(&janela);
    paginas = new QTabWidget;
    paginas->setObjectName("Pagevisual");
    paginas->setTabPosition(QTabWidget::East);
    raiz->addWidget(paginas);

    // --- Envio ---
    auto* envio = new QWidget;
    auto* le = new QVBoxLayout(envio);
    auto* botoes = new QGridLayout;
    Botao(botoes, 0, 0, "Button8", "Enviar Lote RPS", [&f] { f.EnviarLoteRPS(); });
    btnConsultar = Botao(botoes, 0, 1, "btnConsultar", "Consultar por RPS",
                         [&f] { f.ConsultaLoteRPS(true); });
    Botao(botoes, 0, 2, "Button11", "Consultar erros", [&f] { f.ConsultarErros(); });
    Botao(botoes, 0, 3, "btnCancNF", "Cancelamento NFs por XML", [&f] { f.btnCancNFClick(); });
    btnGerarXML = Botao(botoes, 1, 0, "btnGerarXMLNFe", "Gerar XML NFSe",
                        [&f] { f.btnGerarXMLNFeClick(); });
    Botao(botoes, 1, 1, "btnImprimir", "Imprimir DANFSe", [&f] { f.ImprimirDANFSe(); });
    Botao(botoes, 1, 2, "btnenviaemail", "Enviar XML por Email", [&f] { f.btnenviaemailClick(); });
    Botao(botoes, 1, 3, "Button6", "Gerar XML Contabilidade", [&f] { f.Button6Click(); });
    Botao(botoes, 2, 0, "Button3", "Visualizar XML Gravada", [&f] { f.Button3Click(); });
    Botao(botoes, 2, 3, "Button1", "Fechar", [&f] { f.Close(); });
    le->addLayout(botoes);
    label40 = new QLabel;
    label40->setObjectName("Label40");
    label40->setStyleSheet("color: darkblue; font-weight: bold");
    le->addWidget(label40);
    lerronota = Memo("lerronota");
    lerronota->setMaximumHeight(90);
    le->addWidget(lerronota);
    auto* respostas = new QTabWidget;
    respostas->addTab(memoResp = Memo("MemoResp"), QStringLiteral("Respostas"));
    respostas->addTab(xmlResposta = Memo("WBResposta"), QStringLiteral("XML Resposta"));
    respostas->addTab(memoRespWS = Memo("memoRespWS"), QStringLiteral("Log"));
    respostas->addTab(memoLog = Memo("MemoLog"), QStringLiteral("Rota MT"));
    le->addWidget(respostas);
    paginas->addTab(envio, QStringLiteral("Envio"));

    // --- Configurações ---
    auto* config = new QWidget;
    auto* lc = new QVBoxLayout(config);
    auto* abas = new QTabWidget;
    auto* cert = new QWidget;
    auto* fc = new QFormLayout(cert);
    auto* linhaCert = new QHBoxLayout;
    edtNumSerie = new QLineEdit;
    edtNumSerie->setObjectName("edtNumSerie");
    auto* getCert = new QPushButton(QStringLiteral("..."));
    getCert->setObjectName("sbtnGetCert");
    QObject::connect(getCert, &QPushButton::clicked, &janela,
                     [this] { Acao([this] { form.sbtnGetCertClick(); }); });
    linhaCert->addWidget(edtNumSerie);
    linhaCert->addWidget(getCert);
    fc->addRow(QString::fromUtf8("Número de série"), linhaCert);
    vencimento = new QDateEdit;
    vencimento->setObjectName("vencimento");
    vencimento->setCalendarPopup(true);
    vencimento->setDisplayFormat("dd/MM/yyyy");
    // No date shows blank and reads back as none.
    vencimento->setMinimumDate(QDate(1900, 1, 1));
    vencimento->setSpecialValueText(QStringLiteral(" "));
    fc->addRow(QStringLiteral("Vencimento"), vencimento);
    auto* dados = new QGroupBox(QStringLiteral("Dados da Nota"));
    auto* fd = new QFormLayout(dados);
    numero = new QLineEdit;
    numero->setObjectName("numero");
    codigo = new QLineEdit;
    codigo->setObjectName("codigo");
    chave = new QLineEdit;
    chave->setObjectName("chave");
    auto* localizar = new QPushButton(QStringLiteral("Localizar"));
    localizar->setObjectName("Button2");
    QObject::connect(localizar, &QPushButton::clicked, &janela,
                     [this] { Acao([this] { form.Button2Click(); }); });
    auto* linhaNumero = new QHBoxLayout;
    linhaNumero->addWidget(numero);
    linhaNumero->addWidget(localizar);
    fd->addRow(QString::fromUtf8("Número"), linhaNumero);
    fd->addRow(QString::fromUtf8("Código"), codigo);
    fd->addRow(QStringLiteral("Chave"), chave);
    for (QLabel** l : {&lserie, &lnome, &ldata, &lvalor, &lsituacao}) {
      *l = new QLabel;
      fd->addRow(*l);
    }
    lserie->setObjectName("lserie");
    lnome->setObjectName("lnome");
    lsituacao->setObjectName("lsituacao");
    fc->addRow(dados);
    abas->addTab(cert, QStringLiteral("Certificado"));

    auto* geral = new QWidget;
    auto* fg = new QFormLayout(geral);
    fg->addRow(QStringLiteral("DANFE"), cbDanfe = Combo("cbDanfe", {"Retrato", "Paisagem"}));
    fg->addRow(QString::fromUtf8("Forma de emissão"),
               cbFormaEmissao = Combo("cbFormaEmissao", {"Normal on-line", "Contingencia off-line",
                                                         "Contingencia SCAN", "DPEC", "FSDA"}));
    fg->addRow(QStringLiteral("Ambiente"), cbAmbiente = Combo("cbAmbiente", {"Producao", "Teste"}));
    timeout = new QLineEdit;
    timeout->setObjectName("timeout");
    fg->addRow(QStringLiteral("TimeOut"), timeout);
    lblSchemas = new QLabel;
    lblSchemas->setObjectName("lblSchemas");
    fg->addRow(QStringLiteral("Provedor"), lblSchemas);
    abas->addTab(geral, QStringLiteral("Geral"));

    auto* contaEmail = new QWidget;
    auto* fe = new QFormLayout(contaEmail);
    emission::TContaEmailNota& c = f.email;
    const auto texto = [&](const char* rotulo, const char* nome, std::string* campo, bool senha) {
      auto* e = new QLineEdit;
      e->setObjectName(nome);
      if (senha) e->setEchoMode(QLineEdit::Password);
      fe->addRow(QString::fromUtf8(rotulo), e);
      textos.emplace_back(e, campo);
    };
    texto("SMTP", "smtp", &c.smtp, false);
    texto("Porta", "porta", &c.porta, false);
    texto("Usuário", "usuario", &c.usuario, false);
    texto("Senha", "senha", &c.senha, true);
    texto("Assunto", "assunto", &c.assunto, false);
    for (const auto& [nome, rotulo, campo] :
         {std::tuple<const char*, const char*, bool*>{"exige_autenticacao", "Exige autenticação",
                                                      &c.exige_autenticacao},
          {"seguranca_ativada", "Segurança ativada", &c.seguranca_ativada}}) {
      auto* cb = new QCheckBox(QString::fromUtf8(rotulo));
      cb->setObjectName(nome);
      fe->addRow(cb);
      caixas.emplace_back(cb, campo);
    }
    mensagem = new QPlainTextEdit;
    mensagem->setObjectName("mensagem");
    fe->addRow(QStringLiteral("Mensagem"), mensagem);
    texto("E-mail do contador", "email_contador", &c.email_contador, false);
    abas->addTab(contaEmail, QStringLiteral("Email"));

    auto* nota = new QWidget;
    auto* fn = new QFormLayout(nota);
    edit1 = new QLineEdit;
    edit1->setObjectName("Edit1");
    edit2 = new QLineEdit;
    edit2->setObjectName("Edit2");
    fn->addRow(QString::fromUtf8("Próximo número RPS"), edit1);
    fn->addRow(QString::fromUtf8("Lote Serviço"), edit2);
    auto* salvarNumeracao = new QPushButton(QString::fromUtf8("Salvar alterações"));
    salvarNumeracao->setObjectName("Button12");
    QObject::connect(salvarNumeracao, &QPushButton::clicked, &janela, [this] {
      Acao([this] { form.SalvarNumeracao(S(edit1->text()), S(edit2->text())); });
    });
    fn->addRow(salvarNumeracao);
    abas->addTab(nota, QStringLiteral("Nota"));
    QObject::connect(abas, &QTabWidget::currentChanged, &janela, [this, abas, nota](int) {
      if (abas->currentWidget() != nota) return;
      std::string rps, lote;
      form.LerNumeracao(rps, lote);
      edit1->setText(Q(rps));
      edit2->setText(Q(lote));
    });
    lc->addWidget(abas);
    auto* salvar = new QPushButton(QString::fromUtf8("Salvar Configurações"));
    salvar->setObjectName("btnSalvarConfig");
    QObject::connect(salvar, &QPushButton::clicked, &janela,
                     [this] { Acao([this] { form.btnSalvarConfigClick(); }); });
    lc->addWidget(salvar, 0, Qt::AlignRight);
    paginas->addTab(config, QString::fromUtf8("Configurações"));

    // The configuration tab goes through the form's guard.
    QObject::connect(paginas, &QTabWidget::currentChanged, &janela, [this](int nova) {
      if (nova == paginaAtual) return;
      if (!form.PagevisualChanging(nova)) {
        QSignalBlocker bloqueio(paginas);
        paginas->setCurrentIndex(paginaAtual);
        return;
      }
      paginaAtual = nova;
    });
    onCloseAnterior = f.OnClose;
    f.OnClose = [this] {
      if (onCloseAnterior) onCloseAnterior();
      janela.Encerra();
    };
  }

  void Coleta() {
    TForm_EnviarNotaServico& f = form;
    f.edtNumSerie = S(edtNumSerie->text());
    f.vencimento =
        vencimento->date() == vencimento->minimumDate() ? 0 : DataEnviarNotaServico(vencimento->date());
    f.numero = S(numero->text());
    f.codigo = S(codigo->text());
    f.cbDanfe = S(cbDanfe->currentText());
    f.cbFormaEmissao = S(cbFormaEmissao->currentText());
    f.cbAmbiente = S(cbAmbiente->currentText());
    f.timeout = S(timeout->text());
    for (auto& [e, campo] : textos) *campo = S(e->text());
    for (auto& [cb, campo] : caixas) *campo = cb->isChecked();
    f.email.mensagem = S(mensagem->toPlainText());
  }

  void Mostra() {
    const TForm_EnviarNotaServico& f = form;
    label40->setText(Q(f.Label40));
    lerronota->setPlainText(Q(f.lerronota));
    memoResp->setPlainText(Q(f.MemoResp));
    xmlResposta->setPlainText(Q(f.MemoResp));
    memoRespWS->setPlainText(Q(f.memoRespWS));
    memoLog->setPlainText(Q(f.MemoLog));
    btnConsultar->setEnabled(f.ConsultarHabilitado);
    btnGerarXML->setEnabled(f.GerarXMLHabilitado);
    edtNumSerie->setText(Q(f.edtNumSerie));
    vencimento->setDate(f.vencimento > 0 ? DataEnviarNotaServico(f.vencimento) : vencimento->minimumDate());
    numero->setText(Q(f.numero));
    codigo->setText(Q(f.codigo));
    chave->setText(Q(f.chave));
    lserie->setText(Q(f.lserie));
    lnome->setText(Q(f.lnome));
    ldata->setText(Q(f.ldata));
    lvalor->setText(Q(f.lvalor));
    lsituacao->setText(Q(f.lsituacao));
    cbDanfe->setCurrentText(Q(f.cbDanfe));
    cbFormaEmissao->setCurrentIndex(cbFormaEmissao->findText(Q(f.cbFormaEmissao)));
    cbAmbiente->setCurrentIndex(cbAmbiente->findText(Q(f.cbAmbiente)));
    timeout->setText(Q(f.timeout));
    lblSchemas->setText(Q(f.lblSchemas));
    for (auto& [e, campo] : textos) e->setText(Q(*campo));
    for (auto& [cb, campo] : caixas) cb->setChecked(*campo);
    mensagem->setPlainText(Q(f.email.mensagem));
  }
};

TEnviarNotaServicoView::TEnviarNotaServicoView(TForm_EnviarNotaServico& form)
    : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
}

TEnviarNotaServicoView::~TEnviarNotaServicoView() {
  impl_->form.OnClose = std::move(impl_->onCloseAnterior);
}

void TEnviarNotaServicoView::Executa() {
  Impl& i = *impl_;
  TForm_EnviarNotaServico& f = i.form;
  if (f.Fechado()) return;
  i.Mostra();
  ui::qt::TTimerDriver timer1(f.Timer1);
  // The first activation runs once the window is up (the direct send or query).
  QTimer::singleShot(0, &i.janela, [&i] { i.Acao([&i] { i.form.FormActivate(); }); });
  i.janela.exec();
}

void TEnviarNotaServicoView::Coleta() { impl_->Coleta(); }
void TEnviarNotaServicoView::Mostra() { impl_->Mostra(); }
QDialog& TEnviarNotaServicoView::Janela() { return impl_->janela; }

bool TComplementosNotaServicoQt::MostraModal(emission::TForm_EnviarNotaServico& form) {
  TEnviarNotaServicoView view(form);
  form.FormShow();
  view.Executa();
  return true;
}

bool TComplementosNotaServicoQt::SelecionaCertificado(
    const std::vector<emission::TCertificadoPasta>& lista, std::string& numeroSerie) {
  QDialog d;
  d.setWindowTitle(QStringLiteral("Selecione o certificado digital"));
  auto* l = new QVBoxLayout(&d);
  auto* itens = new QListWidget;
  itens->setObjectName("certificados");
  for (const emission::TCertificadoPasta& c : lista)
    itens->addItem(Q(c.Titular + "  -  " + c.NumeroSerie + "  -  vence " +
                     rtl::FormatDateTime("dd/mm/yyyy", c.Vencimento)));
  itens->setCurrentRow(0);
  l->addWidget(itens);
  auto* ok = new QPushButton(QStringLiteral("OK"));
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(itens, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
  l->addWidget(ok, 0, Qt::AlignRight);
  if (d.exec() != QDialog::Accepted || itens->currentRow() < 0) return false;
  numeroSerie = lista[static_cast<std::size_t>(itens->currentRow())].NumeroSerie;
  return true;
}

bool TComplementosNotaServicoQt::Pergunta(const std::string& texto, const std::string& titulo) {
  return QMessageBox::question(nullptr, Q(titulo), Q(texto)) == QMessageBox::Yes;
}

bool TComplementosNotaServicoQt::PedeCodigoCancelamento(std::string& codigo) {
  bool ok = false;
  const QString texto = QInputDialog::getText(nullptr, QStringLiteral("Cancelamento"),
                                              QString::fromUtf8("Código de cancelamento:"),
                                              QLineEdit::Normal, QStringLiteral("1"), &ok);
  if (!ok || texto.trimmed().isEmpty()) return false;
  codigo = S(texto.trimmed());
  return true;
}

std::string TComplementosNotaServicoQt::SelecionaArquivo(const std::string& titulo,
                                                         const std::string& padrao,
                                                         const std::string& filtro,
                                                         const std::string& pasta) {
  // "name|pattern|name|pattern" becomes Qt's "name (pattern);;name (pattern)".
  const QStringList partes = Q(filtro).split(QLatin1Char('|'));
  QStringList filtros;
  for (int i = 0; i + 1 < partes.size(); i += 2)
    filtros << (partes[i].contains(QLatin1Char('(')) ? partes[i] : partes[i] + " (" + partes[i + 1] + ")");
  const QString arquivo = QFileDialog::getOpenFileName(nullptr, Q(titulo), Q(pasta) + "/" + Q(padrao),
                                                       filtros.join(QStringLiteral(";;")));
  return S(arquivo);
}

std::string TComplementosNotaServicoQt::SelecionaPasta(const std::string& inicial) {
  return S(QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Selecione a pasta"), Q(inicial)));
}

bool TComplementosNotaServicoQt::MostraExportacao(emission::TForm_EnviarNotaServico& form) {
  MostraExportacaoContabilidade(QApplication::activeWindow(), form);
  return true;
}

int TComplementosNotaServicoQt::PesquisaCliente() {
  bool ok = false;
  const int codigo = QInputDialog::getInt(nullptr, QStringLiteral("Cliente"),
                                          QString::fromUtf8("Código do cliente:"), 0, 0, 999999999, 1, &ok);
  return ok ? codigo : 0;
}

}  // namespace monitor
