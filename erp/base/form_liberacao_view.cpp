#include "erp/base/form_liberacao_view.h"

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>
#include <string>

#include "common/liberacao.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace erp {

using ui::qt::ToQString;

namespace {

// The dialog of either release: `confirma` runs one attempt and says whether it released.
int ExibeLiberacao(const std::string& titulo, const std::string& permissao,
                   const std::function<bool(const std::string&, const std::string&)>& confirma) {
  QDialog janela;
  janela.setObjectName(QStringLiteral("Form_liberacao"));
  janela.setWindowTitle(ToQString(titulo));
  auto* grade = new QGridLayout(&janela);
  int linha = 0;
  if (!permissao.empty()) {
    auto* rotulo = new QLabel(ToQString(permissao).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    rotulo->setObjectName(QStringLiteral("Label3"));
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    grade->addWidget(rotulo, linha++, 0, 1, 2);
  }
  auto* login = new QLineEdit;
  login->setObjectName(QStringLiteral("Edit1"));
  // CharCase upper: what is typed is shown and used in capitals.
  QObject::connect(login, &QLineEdit::textEdited, login, [login](const QString& t) {
    const int pos = login->cursorPosition();
    login->setText(t.toUpper());
    login->setCursorPosition(pos);
  });
  auto* senha = new QLineEdit;
  senha->setObjectName(QStringLiteral("Edit2"));
  senha->setEchoMode(QLineEdit::Password);
  grade->addWidget(new QLabel(QString::fromUtf8("Usuário supervisor: ")), linha, 0);
  grade->addWidget(login, linha++, 1);
  grade->addWidget(new QLabel(QStringLiteral("Senha:")), linha, 0);
  grade->addWidget(senha, linha++, 1);
  auto* ok = new QPushButton(QStringLiteral("Ok"));
  ok->setObjectName(QStringLiteral("Button1"));
  ok->setDefault(true);
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
  cancelar->setObjectName(QStringLiteral("Button2"));
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(ok);
  botoes->addWidget(cancelar);
  grade->addLayout(botoes, linha, 0, 1, 2);
  QObject::connect(ok, &QPushButton::clicked, &janela, [&] {
    if (confirma(login->text().toStdString(), senha->text().toStdString())) janela.accept();
  });
  QObject::connect(cancelar, &QPushButton::clicked, &janela, &QDialog::reject);
  return janela.exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
}

}  // namespace

std::unique_ptr<ui::TTela> NovaLiberacaoGeral() {
  auto f = std::make_unique<common::TForm_liberacaogeral>();
  f->OnExibe = [](common::TForm_liberacaogeral& form) {
    return ExibeLiberacao(form.Caption, form.Label3, [&form](const std::string& l, const std::string& s) {
      form.Button1Click(l, s);
      return form.liberado;
    });
  };
  return f;
}

std::unique_ptr<ui::TTela> NovaLiberacaoSupervisor() {
  auto f = std::make_unique<common::TForm_liberacaosupervisor>();
  f->OnExibe = [](common::TForm_liberacaosupervisor& form) {
    return ExibeLiberacao(form.Caption, "", [&form](const std::string& l, const std::string& s) {
      form.Button1Click(l, s);
      return form.liberado;
    });
  };
  return f;
}

}  // namespace erp
