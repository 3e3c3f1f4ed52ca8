#include "app/qt/exporta_contabilidade_view.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "emission/servico/enviar_nota_servico.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"

namespace monitor {

namespace {

QDate Data(rtl::TDateTime d) {
  if (d <= 0) return QDate::currentDate();
  int a = 0, m = 0, dia = 0;
  rtl::DecodeDate(d, a, m, dia);
  return QDate(a, m, dia);
}

}  // namespace

void MostraExportacaoContabilidade(QWidget* pai, emission::TForm_EnviarNotaServico& f) {
  using F = emission::TForm_EnviarNotaServico;
  QDialog d(pai);
  d.setObjectName("pperiodo");
  d.setWindowTitle(QString::fromUtf8("Geração de arquivos XML para contabilidade"));
  auto* raiz = new QVBoxLayout(&d);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);

  auto* diretorio = new QLineEdit(QString::fromStdString(f.diretorio));
  diretorio->setObjectName("diretorio");
  auto* pasta = new QToolButton;
  pasta->setObjectName("SpeedButton1");
  pasta->setText(QStringLiteral("..."));
  auto* linhaPasta = new QHBoxLayout;
  linhaPasta->addWidget(diretorio, 1);
  linhaPasta->addWidget(pasta);
  campos->addRow(QStringLiteral("Diretório"), linhaPasta);
  QObject::connect(pasta, &QToolButton::clicked, &d, [&] {
    const std::string inicial = diretorio->text().trimmed().isEmpty()
                                    ? rtl::ProgramPath()
                                    : diretorio->text().trimmed().toStdString();
    const std::string escolhida = f.Complementos().SelecionaPasta(inicial);
    if (!escolhida.empty()) diretorio->setText(QString::fromStdString(escolhida));
  });

  auto* data1 = new QDateEdit(Data(f.data1));
  data1->setObjectName("data1");
  data1->setCalendarPopup(true);
  auto* data2 = new QDateEdit(Data(f.data2));
  data2->setObjectName("data2");
  data2->setCalendarPopup(true);
  campos->addRow(QStringLiteral("Data inicial"), data1);
  campos->addRow(QStringLiteral("Data final"), data2);

  auto* cliente = new QSpinBox;
  cliente->setObjectName("cliente");
  cliente->setRange(0, 999999999);
  cliente->setValue(f.cliente);
  auto* nome = new QLabel(QString::fromStdString(f.nomeclie));
  nome->setObjectName("nomeclie");
  auto* busca = new QPushButton(QStringLiteral("F5"));
  busca->setObjectName("Button7");
  busca->setShortcut(QKeySequence(Qt::Key_F5));
  auto* linhaCliente = new QHBoxLayout;
  linhaCliente->addWidget(cliente);
  linhaCliente->addWidget(busca);
  linhaCliente->addWidget(nome, 1);
  campos->addRow(QStringLiteral("Cliente"), linhaCliente);
  const auto acao = [&](auto&& fn) {
    try {
      fn();
    } catch (const rtl::Exception& e) {
      QMessageBox::warning(&d, QString::fromUtf8("Atenção"), QString::fromStdString(e.Message));
    }
  };
  QObject::connect(cliente, &QSpinBox::editingFinished, &d, [&] {
    acao([&] {
      f.cliente = cliente->value();
      f.clienteExit();
      nome->setText(QString::fromStdString(f.nomeclie));
    });
  });
  QObject::connect(busca, &QPushButton::clicked, &d, [&] {
    acao([&] {
      f.cliente = cliente->value();
      f.Button7Click();
      cliente->setValue(f.cliente);
      nome->setText(QString::fromStdString(f.nomeclie));
    });
  });

  auto* pdf = new QCheckBox(QStringLiteral("Exportar PDF notas"));
  pdf->setObjectName("CheckBox2");
  pdf->setChecked(f.CheckBox2);
  raiz->addWidget(pdf);
  QRadioButton* filtros[] = {new QRadioButton(QStringLiteral("Todas")),
                             new QRadioButton(QStringLiteral("Menos Canceladas")),
                             new QRadioButton(QStringLiteral("Somente Canceladas"))};
  auto* linhaFiltro = new QHBoxLayout;
  for (QRadioButton* r : filtros) linhaFiltro->addWidget(r);
  filtros[f.filtroCanceladas]->setChecked(true);
  raiz->addLayout(linhaFiltro);

  auto* gerar = new QPushButton(QStringLiteral("Gerar"));
  gerar->setObjectName("Button4");
  auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
  cancelar->setObjectName("Button5");
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(gerar);
  botoes->addWidget(cancelar);
  raiz->addLayout(botoes);

  const auto coleta = [&] {
    f.diretorio = diretorio->text().trimmed().toStdString();
    const QDate a = data1->date(), b = data2->date();
    f.data1 = rtl::EncodeDate(a.year(), a.month(), a.day());
    f.data2 = rtl::EncodeDate(b.year(), b.month(), b.day());
    f.cliente = cliente->value();
    f.CheckBox2 = pdf->isChecked();
    for (int i = 0; i < 3; ++i)
      if (filtros[i]->isChecked()) f.filtroCanceladas = static_cast<F::TFiltroCanceladas>(i);
  };
  QObject::connect(gerar, &QPushButton::clicked, &d, [&] {
    coleta();
    acao([&] { f.Button4Click(); });
    if (!f.pperiodoVisivel) d.accept();
  });
  QObject::connect(cancelar, &QPushButton::clicked, &d, [&] {
    coleta();
    f.Button5Click();
    d.reject();
  });
  d.exec();
  if (f.pperiodoVisivel) {
    coleta();
    f.Button5Click();
  }
}

}  // namespace monitor
