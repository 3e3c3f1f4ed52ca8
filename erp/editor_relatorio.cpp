#include "erp/editor_relatorio.h"

#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/rtl/files.h"
#include "platform/ui/dialogs.h"

namespace erp {

struct TForm_EditorRelatorio::Impl {
  QDialog janela;
  QPlainTextEdit* texto = new QPlainTextEdit;
  bool salvo = false;
  std::string arquivo;

  Impl() {
    janela.resize(900, 600);
    texto->setObjectName("texto");
    texto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* salvar = new QPushButton(QString::fromUtf8("Salvar"));
    salvar->setObjectName("BtnSalvar");
    auto* fechar = new QPushButton(QString::fromUtf8("Fechar"));
    fechar->setObjectName("BtnFechar");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(salvar);
    botoes->addWidget(fechar);
    auto* v = new QVBoxLayout(&janela);
    v->addWidget(texto, 1);
    v->addLayout(botoes);
    QObject::connect(salvar, &QPushButton::clicked, &janela, [this] {
      const QByteArray b = texto->toPlainText().toUtf8();
      rtl::WriteFileBytes(arquivo, std::string(b.constData(), static_cast<size_t>(b.size())));
      salvo = true;
      janela.accept();
    });
    QObject::connect(fechar, &QPushButton::clicked, &janela, [this] { janela.reject(); });
  }
};

TForm_EditorRelatorio::TForm_EditorRelatorio() : impl_(std::make_unique<Impl>()) {
  Caption = "Editor de relatório";
}

TForm_EditorRelatorio::~TForm_EditorRelatorio() = default;

QWidget& TForm_EditorRelatorio::Janela() { return impl_->janela; }
QDialog& TForm_EditorRelatorio::Dialogo() { return impl_->janela; }

int TForm_EditorRelatorio::ShowModal() {
  impl_->arquivo = Campo("arquivo");
  const std::string bytes = rtl::ReadFileBytes(impl_->arquivo);
  impl_->texto->setPlainText(QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())));
  impl_->janela.setWindowTitle(QString::fromStdString(Caption));
  impl_->salvo = false;
  Posiciona();
  SetVisible(true);
  impl_->janela.exec();
  SetVisible(false);
  return impl_->salvo ? ui::mrOk : ui::mrCancel;
}

}  // namespace erp
