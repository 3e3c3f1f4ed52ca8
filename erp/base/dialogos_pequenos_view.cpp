// The desktop views of the small lookup windows and dialogs of dialogos_pequenos.h.
#include <QButtonGroup>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "erp/base/dialogos_pequenos.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace erp {

namespace {

using ui::qt::ToQString;

// A read-only grid of "Código" and "Descrição", the description word-wrapped.
QTableWidget* GradeLista(const std::vector<TLinhaLista>& linhas) {
  auto* g = new QTableWidget(static_cast<int>(linhas.size()), 2);
  g->setObjectName(QStringLiteral("cxGrid1"));
  g->setHorizontalHeaderLabels({QString::fromUtf8("Código"), QString::fromUtf8("Descrição")});
  g->horizontalHeader()->setStretchLastSection(true);
  g->verticalHeader()->hide();
  g->setWordWrap(true);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  for (size_t i = 0; i < linhas.size(); ++i) {
    g->setItem(static_cast<int>(i), 0, new QTableWidgetItem(ToQString(linhas[i].codigo)));
    g->setItem(static_cast<int>(i), 1, new QTableWidgetItem(ToQString(linhas[i].descricao)));
  }
  g->resizeRowsToContents();
  if (!linhas.empty()) g->selectRow(0);
  return g;
}

QPushButton* Botao(const char* texto, const char* nome) {
  auto* b = new QPushButton(QString::fromUtf8(texto));
  b->setObjectName(QString::fromUtf8(nome));
  b->setAutoDefault(false);
  return b;
}

// A dialog whose Esc runs `esc` before closing.
class TDialogoPequeno : public QDialog {
public:
  std::function<void()> esc;

protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape && esc) esc();
    QDialog::keyPressEvent(e);
  }
};

int Resultado(QDialog& d) { return d.exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel; }

}  // namespace

std::unique_ptr<ui::TTela> TForm_ListaCodigoAjuste::NovaComVista() {
  auto f = std::make_unique<TForm_ListaCodigoAjuste>();
  f->OnExibe = [](TForm_ListaCodigoAjuste& form) {
    TDialogoPequeno d;
    d.setObjectName(QStringLiteral("Form_ListaCodigoAjuste"));
    d.setWindowTitle(ToQString(form.Caption));
    d.resize(700, 420);
    QTableWidget* g = GradeLista(form.linhas);
    auto* fechar = Botao("Fechar", "BtnFechar");
    auto* v = new QVBoxLayout(&d);
    v->addWidget(g, 1);
    v->addWidget(fechar, 0, Qt::AlignRight);
    QObject::connect(g, &QTableWidget::currentCellChanged, &d,
                     [&form](int linha) { form.atual = linha; });
    QObject::connect(g, &QTableWidget::cellDoubleClicked, &d, &QDialog::accept);
    QObject::connect(g, &QAbstractItemView::activated, &d, &QDialog::accept);  // Enter
    QObject::connect(fechar, &QPushButton::clicked, &d, &QDialog::accept);
    g->setFocus();
    return Resultado(d);
  };
  return f;
}

std::unique_ptr<ui::TTela> TForm_Listamensagempadrao::NovaComVista() {
  auto f = std::make_unique<TForm_Listamensagempadrao>();
  f->OnExibe = [](TForm_Listamensagempadrao& form) {
    TDialogoPequeno d;
    d.setObjectName(QStringLiteral("Form_Listamensagempadrao"));
    d.setWindowTitle(ToQString(form.Caption));
    d.resize(560, 380);
    d.esc = [&form] { form.FormKeyPressEsc(); };
    QTableWidget* g = GradeLista(form.linhas);
    auto* fechar = Botao("Fechar", "BtnFechar");
    auto* v = new QVBoxLayout(&d);
    v->addWidget(g, 1);
    v->addWidget(fechar, 0, Qt::AlignRight);
    QObject::connect(g, &QTableWidget::cellDoubleClicked, &d, [&](int linha) {
      form.Escolhe(static_cast<size_t>(linha));
      d.accept();
    });
    QObject::connect(fechar, &QPushButton::clicked, &d, &QDialog::reject);
    return Resultado(d);
  };
  return f;
}

std::unique_ptr<ui::TTela> TForm_Mudatiponota::NovaComVista() {
  auto f = std::make_unique<TForm_Mudatiponota>();
  f->OnExibe = [](TForm_Mudatiponota& form) {
    TDialogoPequeno d;
    d.setObjectName(QStringLiteral("Form_Mudatiponota"));
    d.setWindowTitle(ToQString(form.Caption));
    d.esc = [&form] { form.Cancela(); };
    auto* grupo = new QButtonGroup(&d);
    auto* v = new QVBoxLayout(&d);
    for (size_t i = 0; i < Tipos().size(); ++i) {
      auto* r = new QRadioButton(ToQString(Tipos()[i]));
      r->setObjectName(QStringLiteral("rdTipoPedido%1").arg(i));
      grupo->addButton(r, static_cast<int>(i));
      v->addWidget(r);
    }
    if (auto* b = grupo->button(form.rdTipoPedido)) b->setChecked(true);
    auto* ok = Botao("OK", "BtnOk");
    auto* cancelar = Botao("Cancelar", "BtnCancelar");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    QObject::connect(grupo, &QButtonGroup::idClicked, &d, [&form](int id) { form.rdTipoPedido = id; });
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &d, [&] {
      form.Cancela();
      d.reject();
    });
    return Resultado(d);
  };
  return f;
}

std::unique_ptr<ui::TTela> TForm_JurosSobreJuros::NovaComVista() {
  auto f = std::make_unique<TForm_JurosSobreJuros>();
  f->OnExibe = [](TForm_JurosSobreJuros& form) {
    TDialogoPequeno d;
    d.setObjectName(QStringLiteral("Form_JurosSobreJuros"));
    d.setWindowTitle(ToQString(form.Caption));
    auto dinheiro = [](const char* nome) {
      auto* e = new QDoubleSpinBox;
      e->setObjectName(QString::fromUtf8(nome));
      e->setDecimals(2);
      e->setRange(-1e12, 1e12);
      e->setGroupSeparatorShown(true);
      return e;
    };
    QDoubleSpinBox* valor = dinheiro("valor");
    QDoubleSpinBox* juros = dinheiro("juros");
    QDoubleSpinBox* final = dinheiro("valorfinal");
    final->setReadOnly(true);
    auto* vezes = new QSpinBox;
    vezes->setObjectName(QStringLiteral("vezes"));
    vezes->setRange(-1000, 1000);
    valor->setValue(form.valor);
    auto* calcular = Botao("Calcular", "BtnCalcular");
    auto* limpar = Botao("Limpar", "BtnLimpar");
    auto* fechar = Botao("Fechar", "BtnFechar");
    auto* v = new QVBoxLayout(&d);
    auto linha = [&](const char* rotulo, QWidget* w) {
      auto* h = new QHBoxLayout;
      h->addWidget(new QLabel(QString::fromUtf8(rotulo)));
      h->addWidget(w);
      v->addLayout(h);
    };
    linha("Valor:", valor);
    linha("Juros (%):", juros);
    linha("Vezes:", vezes);
    linha("Valor final:", final);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(calcular);
    botoes->addWidget(limpar);
    botoes->addStretch();
    botoes->addWidget(fechar);
    v->addLayout(botoes);
    QObject::connect(calcular, &QPushButton::clicked, &d, [&] {
      form.valor = valor->value();
      form.juros = juros->value();
      form.vezes = vezes->value();
      form.Calcula();
      final->setValue(form.valorfinal);
    });
    QObject::connect(limpar, &QPushButton::clicked, &d, [&] {
      form.Limpa();
      juros->setValue(0);
      vezes->setValue(0);
      final->setValue(0);
    });
    QObject::connect(fechar, &QPushButton::clicked, &d, &QDialog::accept);
    return Resultado(d);
  };
  return f;
}

}  // namespace erp
