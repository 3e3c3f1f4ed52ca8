// The desktop view of TForm_Documentosporlink: title and link edits with "Adicionar", the
// list of links with its menu, and the web view (platform/ui/web) beside it; Esc closes.
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "erp/base/form_documentos_link.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"
#include "platform/ui/web/vista_web.h"

namespace erp {

using ui::qt::ToQString;

std::unique_ptr<ui::TTela> TForm_Documentosporlink::NovaComVista() {
  auto f = std::make_unique<TForm_Documentosporlink>();
  f->OnExibe = [](TForm_Documentosporlink& form) {
    QDialog d;
    d.setObjectName(QStringLiteral("Form_Documentosporlink"));
    d.setWindowTitle(ToQString(form.Caption));
    d.resize(1000, 640);
    auto* nome = new QLineEdit;
    nome->setObjectName(QStringLiteral("edtNome"));
    QObject::connect(nome, &QLineEdit::textEdited, nome, [nome](const QString& t) {
      const int cursor = nome->cursorPosition();
      nome->setText(t.toUpper());
      nome->setCursorPosition(cursor);
    });
    auto* link = new QLineEdit;
    link->setObjectName(QStringLiteral("edtLink"));
    auto* adicionar = new QPushButton(QStringLiteral("Adicionar"));
    adicionar->setObjectName(QStringLiteral("Button1"));
    adicionar->setAutoDefault(false);
    auto* grade = new QTableWidget(0, 1);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Nome do Arquivo")});
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->verticalHeader()->hide();
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::web::TVistaWeb web(&d);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QString::fromUtf8("Nome/Título")));
    esquerda->addWidget(nome);
    esquerda->addWidget(new QLabel(QStringLiteral("Link do arquivo")));
    esquerda->addWidget(link);
    esquerda->addWidget(adicionar);
    esquerda->addWidget(grade, 1);
    auto* h = new QHBoxLayout(&d);
    h->addLayout(esquerda, 1);
    h->addWidget(web.Widget(), 3);

    auto mostra = [&] {
      grade->setRowCount(static_cast<int>(form.linhas.size()));
      for (size_t i = 0; i < form.linhas.size(); ++i)
        grade->setItem(static_cast<int>(i), 0, new QTableWidgetItem(ToQString(form.linhas[i].nome)));
      if (form.atual >= 0) grade->selectRow(form.atual);
    };
    mostra();
    QObject::connect(grade, &QTableWidget::currentCellChanged, &d, [&form](int linha) { form.atual = linha; });
    QObject::connect(adicionar, &QPushButton::clicked, &d, [&] {
      form.edtNome = nome->text().toStdString();
      form.edtLink = link->text().toStdString();
      if (form.Button1Click()) mostra();
    });
    auto* menu = new QMenu(&d);
    QAction* excluir = menu->addAction(QString::fromUtf8("Excluír"));
    excluir->setObjectName(QStringLiteral("Exclur1"));
    QAction* visualizar = menu->addAction(QStringLiteral("Visualizar arquivo"));
    visualizar->setObjectName(QStringLiteral("Visualizararquivo1"));
    QObject::connect(excluir, &QAction::triggered, &d, [&] {
      form.Exclur1Click();
      mostra();
    });
    QObject::connect(visualizar, &QAction::triggered, &d, [&] { form.Visualizararquivo1Click(); });
    QObject::connect(grade, &QWidget::customContextMenuRequested, &d,
                     [&](const QPoint& p) { menu->popup(grade->viewport()->mapToGlobal(p)); });
    form.OnVisualiza = [&web](const std::string& url) { web.Carrega(url); };
    d.exec();
    form.OnVisualiza = nullptr;
    return ui::mrOk;
  };
  return f;
}

}  // namespace erp
