// The desktop view of TForm_listaMultiplaescolha: "Localizar:" with its search edit, "Mostrar
// inativos" (only with an SQL of inactive rows), the box "Todos" that ticks every shown row,
// the read-only grid of check boxes and descriptions, "Ok" and "Cancelar" (Esc too).
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "erp/base/form_lista_multipla_escolha.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace erp {

namespace {

class TDialogoMultiplaEscolha : public QDialog {
public:
  explicit TDialogoMultiplaEscolha(TForm_listaMultiplaescolha& form) : form_(form) {
    setObjectName(QStringLiteral("Form_listaMultiplaescolha"));
    setWindowTitle(ui::qt::ToQString(form.Caption));
    resize(520, 420);
    pesquisa_->setObjectName(QStringLiteral("pesquisa"));
    pesquisa_->setPlaceholderText(QString::fromUtf8("Digite parte da descrição ou o código"));
    inativos_->setObjectName(QStringLiteral("mostraInativos"));
    inativos_->setVisible(form.MostraInativosVisivel());
    todos_->setObjectName(QStringLiteral("Todos"));
    grade_->setObjectName(QStringLiteral("cxGrid1"));
    grade_->setColumnCount(2);
    grade_->setHorizontalHeaderLabels({QStringLiteral("Todos"), QString::fromUtf8("Descrição")});
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->verticalHeader()->hide();
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("Button2"));
    ok->setAutoDefault(false);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("Button1"));
    cancelar->setAutoDefault(false);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Localizar:")));
    topo->addWidget(pesquisa_, 1);
    topo->addWidget(inativos_);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(todos_);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(grade_, 1);
    v->addLayout(botoes);
    Preenche();
    connect(pesquisa_, &QLineEdit::textChanged, this, [this](const QString& t) {
      Coleta();
      form_.pesquisaChange(t.toStdString());
      Preenche();
    });
    connect(inativos_, &QCheckBox::toggled, this, [this](bool marcado) {
      Coleta();
      form_.mostraInativosClick(marcado);
      Preenche();
    });
    connect(todos_, &QCheckBox::clicked, this, [this](bool marcado) {
      form_.MarcaTodas(marcado);
      Preenche();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
      Coleta();
      if (form_.Button2Click()) accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    pesquisa_->setFocus();
  }

private:
  void Preenche() {
    grade_->setRowCount(static_cast<int>(form_.mostradas.size()));
    for (size_t r = 0; r < form_.mostradas.size(); ++r) {
      const auto& l = form_.linhas[form_.mostradas[r]];
      auto* codigo = new QTableWidgetItem(ui::qt::ToQString(l.codigo));
      codigo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      codigo->setCheckState(l.marcada ? Qt::Checked : Qt::Unchecked);
      grade_->setItem(static_cast<int>(r), 0, codigo);
      auto* descricao = new QTableWidgetItem(ui::qt::ToQString(l.descricao));
      descricao->setFlags(Qt::ItemIsEnabled);
      grade_->setItem(static_cast<int>(r), 1, descricao);
    }
  }
  void Coleta() {
    for (int r = 0; r < grade_->rowCount(); ++r)
      form_.Marca(static_cast<size_t>(r), grade_->item(r, 0)->checkState() == Qt::Checked);
  }

  TForm_listaMultiplaescolha& form_;
  QLineEdit* pesquisa_ = new QLineEdit;
  QCheckBox* inativos_ = new QCheckBox(QStringLiteral("Mostrar inativos"));
  QCheckBox* todos_ = new QCheckBox(QStringLiteral("Todos"));
  QTableWidget* grade_ = new QTableWidget;
};

}  // namespace

std::unique_ptr<ui::TTela> TForm_listaMultiplaescolha::NovaComVista() {
  auto f = std::make_unique<TForm_listaMultiplaescolha>();
  f->OnExibe = [](TForm_listaMultiplaescolha& form) {
    TDialogoMultiplaEscolha d(form);
    return d.exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
  };
  return f;
}

}  // namespace erp
