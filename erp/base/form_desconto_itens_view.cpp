// The desktop view of TForm_descontoitens: the item rows (read-only), the three totals, the
// discount with its three modes, "Lançar", "Zerar desconto" and "Ok"; Esc closes without
// confirming.
#include <QButtonGroup>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "erp/base/form_desconto_itens.h"
#include "platform/db/dataset.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace erp {

namespace {

class TDialogoDescontoItens : public QDialog {
public:
  explicit TDialogoDescontoItens(TForm_descontoitens& form) : form_(form) {
    setObjectName(QStringLiteral("Form_descontoitens"));
    setWindowTitle(ui::qt::ToQString(form.Caption));
    resize(760, 460);
    metro_ = form.Campo("utiliza_metro") == "S";
    grade_->setObjectName(QStringLiteral("cxGrid1"));
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->hide();
    QStringList titulos{QString::fromUtf8("Código"), QString::fromUtf8("Descrição"),
                        QStringLiteral("Qtde.")};
    if (metro_) titulos << QStringLiteral("Metro");
    titulos << QStringLiteral("Valor") << QStringLiteral("Desconto") << QStringLiteral("Total");
    grade_->setColumnCount(static_cast<int>(titulos.size()));
    grade_->setHorizontalHeaderLabels(titulos);
    grade_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    valor_->setObjectName(QStringLiteral("desconto"));
    valor_->setDecimals(4);
    valor_->setMaximum(1e12);
    auto* grupo = new QButtonGroup(this);
    const char* modos[] = {"Percentual (%)", "Valor (R$)", "Percentual (%) (vlr Unit.)"};
    auto* linhaModos = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
      auto* r = new QRadioButton(QString::fromUtf8(modos[i]));
      r->setObjectName(QStringLiteral("modo%1").arg(i));
      grupo->addButton(r, i);
      linhaModos->addWidget(r);
    }
    grupo->button(form.modo)->setChecked(true);
    lancar_->setObjectName(QStringLiteral("Button3"));
    zerar_->setObjectName(QStringLiteral("Button4"));
    auto* ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("Button1"));
    for (QPushButton* b : {lancar_, zerar_, ok}) b->setAutoDefault(false);
    totais_->setObjectName(QStringLiteral("totais"));
    auto* linhaDesconto = new QHBoxLayout;
    linhaDesconto->addWidget(new QLabel(QStringLiteral("Desconto:")));
    linhaDesconto->addWidget(valor_);
    linhaDesconto->addLayout(linhaModos);
    linhaDesconto->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lancar_);
    botoes->addWidget(zerar_);
    botoes->addStretch();
    botoes->addWidget(ok);
    auto* v = new QVBoxLayout(this);
    v->addWidget(grade_, 1);
    v->addWidget(totais_);
    v->addLayout(linhaDesconto);
    v->addLayout(botoes);
    connect(grupo, &QButtonGroup::idClicked, this,
            [this](int id) { form_.modo = static_cast<TForm_descontoitens::TModo>(id); });
    connect(lancar_, &QPushButton::clicked, this, [this] {
      form_.desconto = valor_->value();
      form_.Button3Click();
      Mostra();
    });
    connect(zerar_, &QPushButton::clicked, this, [this] {
      form_.Button4Click();
      Mostra();
    });
    connect(ok, &QPushButton::clicked, this, [this] {
      if (form_.Button1Click()) accept();
    });
    Mostra();
  }

private:
  void Mostra() {
    db::TDataSet& d = form_.Itens();
    grade_->setRowCount(d.RecordCount());
    int r = 0;
    auto celula = [&](int c, const QString& t) { grade_->setItem(r, c, new QTableWidgetItem(t)); };
    auto numero = [](double v, const char* mascara) {
      return ui::qt::ToQString(rtl::FormatFloat(mascara, v));
    };
    for (d.First(); !d.Eof(); d.Next(), ++r) {
      int c = 0;
      celula(c++, ui::qt::ToQString(d.FieldByName("produto").AsString()));
      celula(c++, ui::qt::ToQString(d.FieldByName("descricao").AsString()));
      celula(c++, numero(d.FieldByName("quantidade").AsFloat(), "#,##0.000"));
      if (metro_) celula(c++, numero(d.FieldByName("metro").AsFloat(), "#,##0.000"));
      celula(c++, numero(d.FieldByName("valor").AsFloat(), "#,##0.00"));
      celula(c++, numero(d.FieldByName("desconto").AsFloat(), "#,##0.00"));
      celula(c++, numero(d.FieldByName("total").AsFloat(), "#,##0.00"));
    }
    d.First();
    totais_->setText(QString::fromUtf8("Total bruto: %1    Total desconto: %2    Total liquido: %3")
                         .arg(numero(form_.totbruto(), "#,##0.00"), numero(form_.totdesconto(), "#,##0.00"),
                              numero(form_.totgeral(), "#,##0.00")));
    valor_->setValue(form_.desconto);
    lancar_->setEnabled(form_.LancarHabilitado);
    zerar_->setEnabled(form_.ZerarHabilitado);
  }

  TForm_descontoitens& form_;
  bool metro_ = false;
  QTableWidget* grade_ = new QTableWidget;
  QLabel* totais_ = new QLabel;
  QDoubleSpinBox* valor_ = new QDoubleSpinBox;
  QPushButton* lancar_ = new QPushButton(QString::fromUtf8("Lançar"));
  QPushButton* zerar_ = new QPushButton(QStringLiteral("Zerar desconto"));
};

}  // namespace

std::unique_ptr<ui::TTela> TForm_descontoitens::NovaComVista() {
  auto f = std::make_unique<TForm_descontoitens>();
  f->OnExibe = [](TForm_descontoitens& form) {
    TDialogoDescontoItens d(form);
    return d.exec() == QDialog::Accepted ? ui::mrOk : ui::mrCancel;
  };
  return f;
}

}  // namespace erp
