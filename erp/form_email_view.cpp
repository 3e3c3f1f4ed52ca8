#include "erp/form_email_view.h"

#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/form_email.h"
#include "platform/ui/dialogs.h"

namespace erp {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

QTextCharFormat Formato(unsigned estilo) {
  QTextCharFormat f;
  f.setFontItalic((estilo & common::fsItalico) != 0);
  f.setFontWeight((estilo & common::fsNegrito) != 0 ? QFont::Bold : QFont::Normal);
  f.setFontUnderline((estilo & common::fsSublinhado) != 0);
  return f;
}

}  // namespace

struct TFormEmailView::Impl {
  common::TForm_email& form;
  QDialog janela;
  QLineEdit* para = new QLineEdit;
  QLineEdit* assunto = new QLineEdit;
  QTextEdit* mensagem = new QTextEdit;
  QListWidget* anexos = new QListWidget;
  QString original;  // the page as composed, to tell whether the user changed it
  bool enviado = false;

  explicit Impl(common::TForm_email& f) : form(f) {
    janela.setWindowTitle(Q(form.Caption));
    janela.resize(1000, 640);
    para->setObjectName("EdtPara");
    assunto->setObjectName("EdtAssunto");
    mensagem->setObjectName("mensagem");
    anexos->setObjectName("Anexos");
    mensagem->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mensagem->setLineWrapMode(QTextEdit::NoWrap);
    anexos->setMaximumHeight(70);
    auto* enviar = new QPushButton(QString::fromUtf8("Enviar"));
    enviar->setObjectName("BtnEnviar");
    auto* fechar = new QPushButton(QString::fromUtf8("Fechar"));
    fechar->setObjectName("BtnFechar");
    auto* anexar = new QPushButton(QString::fromUtf8("Anexar arquivo"));
    anexar->setObjectName("btAnexar");
    auto* salvar = new QPushButton(QString::fromUtf8("Salva"));
    salvar->setObjectName("Button1");
    for (QPushButton* b : {enviar, fechar, anexar, salvar}) b->setAutoDefault(false);
    auto* topo = new QVBoxLayout;
    auto linha = [&](const char* rotulo, QWidget* w) {
      auto* h = new QHBoxLayout;
      auto* l = new QLabel(QString::fromUtf8(rotulo));
      l->setMinimumWidth(70);
      h->addWidget(l);
      h->addWidget(w);
      topo->addLayout(h);
    };
    linha("Para:", para);
    linha("Assunto:", assunto);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(anexar);
    botoes->addWidget(salvar);
    botoes->addStretch();
    botoes->addWidget(enviar);
    botoes->addWidget(fechar);
    auto* v = new QVBoxLayout(&janela);
    v->addLayout(topo);
    v->addWidget(mensagem, 1);
    v->addWidget(new QLabel(QString::fromUtf8("Anexos:")));
    v->addWidget(anexos);
    v->addLayout(botoes);
    QObject::connect(enviar, &QPushButton::clicked, &janela, [this] {
      Coleta();
      enviado = form.BtnEnviarClick();
      janela.done(enviado ? QDialog::Accepted : QDialog::Rejected);
    });
    QObject::connect(fechar, &QPushButton::clicked, &janela, [this] { janela.reject(); });
    QObject::connect(salvar, &QPushButton::clicked, &janela, [this] {
      Coleta();
      form.Button1Click();
    });
    QObject::connect(anexar, &QPushButton::clicked, &janela, [this] {
      if (!form.OnEscolheArquivo)
        form.OnEscolheArquivo = [this] {
          return QFileDialog::getOpenFileName(&janela, QString::fromUtf8("Anexar arquivo")).toStdString();
        };
      form.btAnexarClick();
      anexos->clear();
      for (const std::string& a : form.Anexos) anexos->addItem(Q(a));
    });
  }

  void Mostra() {
    para->setText(Q(form.EdtPara));
    assunto->setText(Q(form.EdtAssunto));
    mensagem->clear();
    QTextCursor c(mensagem->document());
    for (size_t i = 0; i < form.mensagem.size(); ++i) {
      if (i) c.insertBlock();
      const common::TLinhaEmail& l = form.mensagem[i];
      // One run per stretch of characters of the same style.
      for (size_t j = 0; j < l.size();) {
        std::string run;
        const unsigned estilo = l[j].Estilo;
        for (; j < l.size() && l[j].Estilo == estilo; ++j) run += l[j].Caractere;
        c.insertText(Q(run), Formato(estilo));
      }
    }
    original = mensagem->toPlainText();
    anexos->clear();
    for (const std::string& a : form.Anexos) anexos->addItem(Q(a));
  }

  void Coleta() {
    form.EdtPara = para->text().toStdString();
    form.EdtAssunto = assunto->text().toStdString();
    const QString texto = mensagem->toPlainText();
    if (texto == original) return;
    form.mensagem.clear();
    for (const QString& linha : texto.split('\n')) {
      common::TLinhaEmail l;
      for (const QChar ch : linha) l.push_back({QString(ch).toStdString(), common::fsNormal});
      form.mensagem.push_back(std::move(l));
    }
  }
};

TFormEmailView::TFormEmailView(common::TForm_email& form) : impl_(std::make_unique<Impl>(form)) {}
TFormEmailView::~TFormEmailView() = default;

int TFormEmailView::Executa() {
  impl_->Mostra();
  impl_->janela.exec();
  return impl_->enviado ? ui::mrOk : ui::mrCancel;
}

void TFormEmailView::Coleta() { impl_->Coleta(); }

QDialog& TFormEmailView::Janela() { return impl_->janela; }

}  // namespace erp
