#include "app/qt/importador_notas_view.h"

#include <QAction>
#include <QButtonGroup>
#include <QColor>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <utility>

#include "app/qt/qt_texto.h"
#include "common/dialogos.h"
#include "emission/importador_notas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace monitor {

namespace {

using qt_texto::Q;

QDate ParaQDateImportadorNotas(rtl::TDateTime d) {
  int a = 0, m = 0, dia = 0;
  rtl::DecodeDate(d, a, m, dia);
  return QDate(a, m, dia);
}

rtl::TDateTime DeQDateImportadorNotas(const QDate& d) { return rtl::EncodeDate(d.year(), d.month(), d.day()); }

// Grid columns: caption and field of the listing.
constexpr std::pair<const char*, const char*> kColunas[] = {
    {"Emp.", "empresa"},    {"Situação", "situacao"}, {"TAG", "desctag"},
    {"NSU", "nsu"},         {"Data", "data"},         {"Série", "serie"},
    {"Número", "numero"},   {"Tipo", "tipo"},         {"Emissão", "data_emissao"},
    {"Manifesto", "data_manifesto"}, {"Fornecedor", "nome"}, {"Total", "total"},
    {"CNPJ", "cnpj"},       {"IE", "ins_estadual"},   {"Chave", "chave"},
    {"Hora Consulta", "hora_consulta"}, {"Código", "codigo"}};

}  // namespace

struct TImportadorNotasView::Impl {
  explicit Impl(emission::TForm_importadornotas& f) : form(f) {}

  void Monta();
  void Comando(const std::function<void()>& c) {
    LeFiltros();
    // The current row of the grid is the form's current row.
    const int linha = grade->currentRow();
    if (linha >= 0 && grade->item(linha, 16))
      form.Notas.Locate("codigo", {grade->item(linha, 16)->text().toStdString()});
    try {
      c();
    } catch (const std::exception& e) {
      common::MensagemFalha(e.what());
    }
    Atualiza();
  }
  void LeFiltros() {
    form.DataInicial = DeQDateImportadorNotas(inicio->date());
    form.DataFinal = DeQDateImportadorNotas(fim->date());
    form.Situacao = static_cast<emission::TForm_importadornotas::TSituacao>(situacoes->checkedId());
  }
  void Atualiza();

  emission::TForm_importadornotas& form;
  QDialog dialogo;
  QDateEdit* inicio = nullptr;
  QDateEdit* fim = nullptr;
  QButtonGroup* situacoes = nullptr;
  QTableWidget* grade = nullptr;
};

void TImportadorNotasView::Impl::Monta() {
  dialogo.setWindowTitle(QString::fromUtf8("Importador de Notas"));
  auto* layout = new QVBoxLayout(&dialogo);

  auto* topo = new QHBoxLayout;
  inicio = new QDateEdit(&dialogo);
  inicio->setObjectName("DateEdit1");
  inicio->setCalendarPopup(true);
  inicio->setDisplayFormat("dd/MM/yyyy");
  fim = new QDateEdit(&dialogo);
  fim->setObjectName("DateEdit2");
  fim->setCalendarPopup(true);
  fim->setDisplayFormat("dd/MM/yyyy");
  topo->addWidget(new QLabel(QString::fromUtf8("Data inicial"), &dialogo));
  topo->addWidget(inicio);
  topo->addWidget(new QLabel(QString::fromUtf8("Data final"), &dialogo));
  topo->addWidget(fim);
  auto* grupo = new QGroupBox(QString::fromUtf8("Situação"), &dialogo);
  auto* grid = new QGridLayout(grupo);
  situacoes = new QButtonGroup(&dialogo);
  const char* const kSituacoes[] = {"Todos",     "Pendente",  "Disponiveis",        "Importados",
                                    "Esquecida", "Rejeitada", "Confirmar Operação", "Cancelado"};
  for (int i = 0; i < 8; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(kSituacoes[i]), grupo);
    situacoes->addButton(r, i);
    grid->addWidget(r, i / 3, i % 3);
  }
  topo->addWidget(grupo);
  auto* consultar = new QPushButton(QString::fromUtf8("Consultar"), &dialogo);
  consultar->setObjectName("Button1");
  QObject::connect(consultar, &QPushButton::clicked, &dialogo,
                   [this] { Comando([this] { form.Button1Click(); }); });
  topo->addWidget(consultar);
  layout->addLayout(topo);

  grade = new QTableWidget(&dialogo);
  grade->setObjectName("grNotas");
  grade->setColumnCount(static_cast<int>(std::size(kColunas)));
  QStringList titulos;
  for (const auto& [titulo, campo] : kColunas) titulos << QString::fromUtf8(titulo);
  grade->setHorizontalHeaderLabels(titulos);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setSelectionMode(QAbstractItemView::SingleSelection);
  grade->verticalHeader()->setVisible(false);
  grade->setContextMenuPolicy(Qt::ActionsContextMenu);
  using F = emission::TForm_importadornotas;
  const std::pair<const char*, void (F::*)()> kMenu[] = {
      {"Vincular nota já importada", &F::Vincularnotajimportada1Click},
      {"Esquecer este documento", &F::EsquecerDocumento1Click},
      {"Esquecer todos documentos listados", &F::Esquecertodosdocumentoslistados1Click},
      {"Voltar para disponível", &F::Voltarparadisponvel1Click},
      {"Voltar todos documentos listados", &F::Voltartodosdocumentoslistados1Click},
      {"Manifestar - Ciência da Nota", &F::Donwload1Click},
      {"Manifestar - Confirmação da Nota", &F::ManifestarConfirmaodaNota1Click},
      {"Manifestar - Desconhecimento da Nota", &F::Manifestarnota1Click},
      {"Manifestar - Operação não Realizada", &F::ManifestarOperaonoRealizada1Click},
      {"Visualizar nota", &F::Visualizarnota1Click}};
  for (const auto& [texto, metodo] : kMenu) {
    auto* acao = new QAction(QString::fromUtf8(texto), grade);
    QObject::connect(acao, &QAction::triggered, grade,
                     [this, metodo] { Comando([this, metodo] { (form.*metodo)(); }); });
    grade->addAction(acao);
  }
  QObject::connect(grade, &QTableWidget::cellDoubleClicked, &dialogo, [this](int, int) {
    Comando([this] { form.grNotasDblClick(); });
    if (form.Fechou) dialogo.accept();
  });
  layout->addWidget(grade, 1);

  auto* legenda = new QHBoxLayout;
  const std::pair<const char*, const char*> kLegenda[] = {{"Confirmar Operação", "#0000ff"},
                                                          {"Pendente", "#000000"},
                                                          {"Disponível", "#008000"},
                                                          {"Cancelado", "#ff0000"},
                                                          {"Importado", "#808080"}};
  for (const auto& [texto, cor] : kLegenda) {
    auto* l = new QLabel(QString::fromUtf8(texto), &dialogo);
    l->setStyleSheet(QString("color: %1; font-weight: bold").arg(cor));
    legenda->addWidget(l);
  }
  legenda->addStretch(1);
  layout->addLayout(legenda);
  dialogo.resize(1000, 560);
}

void TImportadorNotasView::Impl::Atualiza() {
  inicio->setDate(ParaQDateImportadorNotas(form.DataInicial));
  fim->setDate(ParaQDateImportadorNotas(form.DataFinal));
  if (auto* b = situacoes->button(form.Situacao)) b->setChecked(true);
  grade->setRowCount(0);
  db::TQuery& q = form.Notas;
  if (!q.Active()) return;
  int linha = 0;
  grade->setRowCount(q.RecordCount());
  for (q.First(); !q.Eof(); q.Next(), ++linha) {
    const QColor cor(QRgb(emission::TForm_importadornotas::CorLinha(
        q.FieldByName("status").AsString(), !q.FieldByName("cod_nota").IsNull())));
    for (int c = 0; c < static_cast<int>(std::size(kColunas)); ++c) {
      const db::TField& campo = q.FieldByName(kColunas[c].second);
      std::string texto = campo.AsString();
      if (std::string(kColunas[c].second) == "total")
        texto = rtl::FormatFloat("#,##0.00", campo.AsFloat());
      auto* item = new QTableWidgetItem(Q(texto));
      item->setForeground(cor);
      grade->setItem(linha, c, item);
    }
  }
  if (grade->rowCount() > 0) grade->setCurrentCell(0, 0);
}

TImportadorNotasView::TImportadorNotasView(emission::TForm_importadornotas& form)
    : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
}

TImportadorNotasView::~TImportadorNotasView() = default;

void TImportadorNotasView::Atualiza() { impl_->Atualiza(); }

QDialog& TImportadorNotasView::Janela() { return impl_->dialogo; }

void TImportadorNotasView::Executa() {
  impl_->form.FormShow();
  impl_->Atualiza();
  impl_->dialogo.exec();
  impl_->form.FormClose();
}

}  // namespace monitor
