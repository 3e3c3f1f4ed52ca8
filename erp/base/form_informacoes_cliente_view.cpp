// The desktop view of Tform_informacoescliente: the tree fully open in a fixed-pitch font
// so the padded amounts line up; "Fechar (ESC)" and Esc close.
#include <QDialog>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "erp/base/form_informacoes_cliente.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace erp {

namespace {

using ui::qt::ToQString;

void AdicionaNoArvore(QTreeWidgetItem* pai, const TNoArvore& no) {
  auto* item = new QTreeWidgetItem(pai, {ToQString(no.texto)});
  for (const TNoArvore& f : no.filhos) AdicionaNoArvore(item, f);
}

}  // namespace

std::unique_ptr<ui::TTela> Tform_informacoescliente::NovaComVista() {
  auto f = std::make_unique<Tform_informacoescliente>();
  f->OnExibe = [](Tform_informacoescliente& form) {
    QDialog d;
    d.setObjectName(QStringLiteral("form_informacoescliente"));
    d.setWindowTitle(ToQString(form.Caption));
    d.resize(640, 600);
    auto* tv = new QTreeWidget;
    tv->setObjectName(QStringLiteral("tvDados"));
    tv->setHeaderHidden(true);
    QFont fonte(QStringLiteral("Courier New"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setFixedPitch(true);
    fonte.setPixelSize(16);
    tv->setFont(fonte);
    for (const TNoArvore& raiz : form.tvDados) {
      auto* item = new QTreeWidgetItem(tv, {ToQString(raiz.texto)});
      for (const TNoArvore& filho : raiz.filhos) AdicionaNoArvore(item, filho);
    }
    tv->expandAll();
    auto* fechar = new QPushButton(QStringLiteral("Fechar (ESC)"));
    fechar->setObjectName(QStringLiteral("Button1"));
    auto* v = new QVBoxLayout(&d);
    v->addWidget(tv, 1);
    v->addWidget(fechar, 0, Qt::AlignRight);
    QObject::connect(fechar, &QPushButton::clicked, &d, &QDialog::accept);
    return d.exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
  };
  return f;
}

}  // namespace erp
