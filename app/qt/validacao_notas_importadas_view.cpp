#include "app/qt/validacao_notas_importadas_view.h"

#include <QAction>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <map>
#include <utility>

#include "app/qt/qt_texto.h"
#include "app/qt/unidade_delegate.h"
#include "common/dialogos.h"
#include "emission/importador_xml.h"
#include "emission/validacao_notas_importadas.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"

namespace monitor {

namespace {

using qt_texto::Q;
using qt_texto::U;

QDate ParaQDate(rtl::TDateTime d) {
  int a = 0, m = 0, dia = 0;
  rtl::DecodeDate(d, a, m, dia);
  return QDate(a, m, dia);
}

rtl::TDateTime DeQDate(const QDate& d) { return rtl::EncodeDate(d.year(), d.month(), d.day()); }

// The notes list: caption and field; the entry date and the nature are the editable cells.
constexpr std::pair<const char*, const char*> kColunasNotas[] = {
    {"Código", "codigo"},        {"Número", "numero"},
    {"Série", "serie"},          {"Emissão", "dataemissao"},
    {"Data Saída/Entrada", "datasaidaentrada"}, {"Natureza", "descnatureza"},
    {"Empresa", "nomeempresa"},  {"Fornecedor", "nomefornecedor"},
    {"Total", "total"},          {"Situação", "descsituacao"},
    {"TAG", "desctag"},          {"Itens pendentes", "itenspendentes"}};
constexpr int kColunaData = 4, kColunaNatureza = 5, kColunaUnidade = 4;

constexpr std::pair<const char*, const char*> kColunasItens[] = {
    {"ITEM", "item"},           {"CÓD. FORNECEDOR", "produto_aux"},
    {"DESCRIÇÃO FORNECEDOR", "descproduto_aux"}, {"PRODUTO", "produto"},
    {"UNIDADE CONTROLE", "unidade"},
    {"DESCRIÇÃO", "descricao"}, {"MARCA", "descmarca"},
    {"QTDE", "quantidade"},     {"VALOR", "valor"},
    {"CUSTO", "custounitario"}, {"PREÇO VENDA", "preco_venda"},
    {"CFOP", "cfop_aux"},       {"NATUREZA", "natureza"}};

// The nature cell chooses among the natures' descriptions.
class TNaturezaDelegate : public QStyledItemDelegate {
public:
  TNaturezaDelegate(emission::TForm_validacaonotasimportadas& f, QObject* pai)
      : QStyledItemDelegate(pai), form_(f) {}
  QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* c = new QComboBox(pai);
    for (const auto& [codigo, descricao] : form_.FListaNaturezas) c->addItem(Q(descricao), codigo);
    return c;
  }
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    auto* c = static_cast<QComboBox*>(editor);
    c->setCurrentIndex(c->findText(i.data().toString()));
  }

private:
  emission::TForm_validacaonotasimportadas& form_;
};

// The entry date cell: a date editor with its calendar, at least 110 pixels wide.
class TDataDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* e = new QDateEdit(pai);
    e->setObjectName("edDataEntrada");
    e->setCalendarPopup(true);
    e->setDisplayFormat("dd/MM/yyyy");
    e->setMinimumWidth(110);
    return e;
  }
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    auto* e = static_cast<QDateEdit*>(editor);
    const QDate d = QDate::fromString(i.data().toString(), "dd/MM/yyyy");
    e->setDate(d.isValid() ? d : QDate::currentDate());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
    m->setData(i, static_cast<QDateEdit*>(editor)->date().toString("dd/MM/yyyy"));
  }
};

}  // namespace

struct TValidacaoNotasImportadasView::Impl {
  explicit Impl(emission::TForm_validacaonotasimportadas& f) : form(f) {}

  emission::TForm_validacaonotasimportadas& form;
  QDialog dialogo;
  QButtonGroup* dataUsada = nullptr;
  QDateEdit* de = nullptr;
  QDateEdit* ate = nullptr;
  QComboBox* situacao = nullptr;
  QLineEdit* busca = nullptr;
  QTableWidget* notas = nullptr;
  QTableWidget* itens = nullptr;
  QLineEdit* pesquisa = nullptr;
  QTableWidget* produtos = nullptr;
  bool montando = false;

  void Monta();
  void LeFiltros() {
    form.PorEntrada = dataUsada->checkedId() == 1;
    form.De = DeQDate(de->date());
    form.Ate = DeQDate(ate->date());
    form.Situacao =
        static_cast<emission::TForm_validacaonotasimportadas::TSituacao>(situacao->currentIndex());
    form.Busca = busca->text().toStdString();
  }
  // The grid's current note made the form's current note.
  void LocalizaNota() {
    const int linha = notas->currentRow();
    if (linha >= 0 && notas->item(linha, 0))
      form.Notas.Locate("codigo", {notas->item(linha, 0)->text().toStdString()});
  }
  void LocalizaItem() {
    const int linha = itens->currentRow();
    if (!form.Itens.Active()) return;
    form.Itens.First();
    for (int i = 0; i < linha && !form.Itens.Eof(); ++i) form.Itens.Next();
  }
  void Roda(const std::function<void()>& acao, bool refazNotas = true) {
    const int linha = notas->currentRow();
    LocalizaNota();
    LocalizaItem();
    try {
      acao();
    } catch (const std::exception& e) {
      common::MensagemFalha(e.what());
    }
    if (refazNotas) {
      AtualizaNotas();
      if (linha >= 0 && linha < notas->rowCount()) notas->setCurrentCell(linha, 0);
    }
    AtualizaItens();
    AtualizaProdutos();
  }
  void AtualizaNotas();
  void AtualizaItens();

  void AtualizaProdutos();
};

void TValidacaoNotasImportadasView::Impl::Monta() {
  dialogo.setWindowTitle(U("Validação de notas de entrada importadas"));
  auto* layout = new QVBoxLayout(&dialogo);

  auto* filtros = new QHBoxLayout;
  dataUsada = new QButtonGroup(&dialogo);
  auto* emissao = new QRadioButton(U("Emissão"), &dialogo);
  auto* entrada = new QRadioButton(U("Entrada/Saída"), &dialogo);
  dataUsada->addButton(emissao, 0);
  dataUsada->addButton(entrada, 1);
  filtros->addWidget(emissao);
  filtros->addWidget(entrada);
  for (QDateEdit** d : {&de, &ate}) {
    filtros->addWidget(new QLabel(d == &de ? U("de:") : U("até:"), &dialogo));
    *d = new QDateEdit(&dialogo);
    (*d)->setCalendarPopup(true);
    (*d)->setDisplayFormat("dd/MM/yyyy");
    filtros->addWidget(*d);
  }
  filtros->addWidget(new QLabel(U("Situação:"), &dialogo));
  situacao = new QComboBox(&dialogo);
  situacao->addItems({U("Todos"), U("Não validada"), U("Validada")});
  filtros->addWidget(situacao);
  filtros->addWidget(new QLabel(U("Buscar (número da nota ou fornecedor):"), &dialogo));
  busca = new QLineEdit(&dialogo);
  busca->setObjectName("edBusca");
  filtros->addWidget(busca, 1);
  auto* filtrar = new QPushButton(U("Filtrar"), &dialogo);
  filtrar->setObjectName("btFiltrar");
  auto filtra = [this] {
    LeFiltros();
    Roda([this] { form.FiltraNotas(); });
  };
  QObject::connect(filtrar, &QPushButton::clicked, &dialogo, filtra);
  QObject::connect(busca, &QLineEdit::returnPressed, &dialogo, filtra);
  filtros->addWidget(filtrar);
  layout->addLayout(filtros);

  notas = new QTableWidget(&dialogo);
  notas->setObjectName("grNotas");
  notas->setColumnCount(static_cast<int>(std::size(kColunasNotas)));
  QStringList titulos;
  for (const auto& [titulo, campo] : kColunasNotas) titulos << U(titulo);
  notas->setHorizontalHeaderLabels(titulos);
  notas->setSelectionBehavior(QAbstractItemView::SelectRows);
  notas->setSelectionMode(QAbstractItemView::SingleSelection);
  notas->verticalHeader()->setVisible(false);
  notas->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
  notas->setItemDelegateForColumn(kColunaData, new TDataDelegate(notas));
  notas->setItemDelegateForColumn(kColunaNatureza, new TNaturezaDelegate(form, notas));
  QObject::connect(notas, &QTableWidget::currentCellChanged, &dialogo,
                   [this](int linha, int, int anterior, int) {
                     if (montando || linha == anterior) return;
                     LocalizaNota();
                     form.CarregaItens();
                     AtualizaItens();
                   });
  QObject::connect(notas, &QTableWidget::cellChanged, &dialogo, [this](int linha, int coluna) {
    if (montando) return;
    const std::string texto = notas->item(linha, coluna)->text().toStdString();
    notas->setCurrentCell(linha, coluna);
    if (coluna == kColunaData) {
      rtl::TDateTime d = 0;
      if (rtl::TryStrToDate(texto, d)) Roda([this, d] { form.AlteraDataEntrada(d); });
    } else if (coluna == kColunaNatureza) {
      Roda([this, texto] { form.AlteraNatureza(texto); });
    }
  });
  notas->setContextMenuPolicy(Qt::ActionsContextMenu);
  using F = emission::TForm_validacaonotasimportadas;
  const std::pair<const char*, void (F::*)()> kMenu[] = {
      {"Marcar como validada", &F::MarcarComoValidada},
      {"Desmarcar como validada", &F::DesmarcarComoValidada}};
  for (const auto& [texto, metodo] : kMenu) {
    auto* acao = new QAction(U(texto), notas);
    QObject::connect(acao, &QAction::triggered, notas,
                     [this, metodo] { Roda([this, metodo] { (form.*metodo)(); }); });
    notas->addAction(acao);
  }
  layout->addWidget(notas, 2);

  auto* meio = new QHBoxLayout;
  auto* tag = new QPushButton(U("Vincular TAG (F5)"), &dialogo);
  tag->setObjectName("btTag");
  QObject::connect(tag, &QPushButton::clicked, &dialogo, [this] { Roda([this] { form.VinculaTag(); }); });
  meio->addWidget(tag);
  auto* novo = new QPushButton(U("Cadastrar produto novo (fornecedor)"), &dialogo);
  QObject::connect(novo, &QPushButton::clicked, &dialogo,
                   [this] { Roda([this] { form.CadastraProdutoNovo(); }, false); });
  meio->addWidget(novo);
  meio->addStretch(1);
  layout->addLayout(meio);

  itens = new QTableWidget(&dialogo);
  itens->setObjectName("grItens");
  itens->setColumnCount(static_cast<int>(std::size(kColunasItens)));
  QStringList ti;
  for (const auto& [titulo, campo] : kColunasItens) ti << U(titulo);
  itens->setHorizontalHeaderLabels(ti);
  itens->setSelectionBehavior(QAbstractItemView::SelectRows);
  itens->setSelectionMode(QAbstractItemView::SingleSelection);
  itens->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  itens->setItemDelegateForColumn(kColunaUnidade, NovoDelegateUnidade(itens, [this](int linha, int codigo) {
    LocalizaNota();
    form.Itens.First();
    for (int i = 0; i < linha && !form.Itens.Eof(); ++i) form.Itens.Next();
    form.AlteraUnidadeItem(codigo);
    QTimer::singleShot(0, &dialogo, [this] { AtualizaItens(); });
  }));
  itens->verticalHeader()->setVisible(false);
  layout->addWidget(itens, 2);

  pesquisa = new QLineEdit(&dialogo);
  pesquisa->setObjectName("edPesquisa");
  layout->addWidget(pesquisa);
  produtos = new QTableWidget(&dialogo);
  produtos->setObjectName("grProdutos");
  produtos->setColumnCount(4);
  produtos->setHorizontalHeaderLabels({U("Código"), U("Nome"), U("Cód barras"), U("Marca")});
  produtos->setSelectionBehavior(QAbstractItemView::SelectRows);
  produtos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  produtos->verticalHeader()->setVisible(false);
  QObject::connect(pesquisa, &QLineEdit::returnPressed, &dialogo, [this] {
    pesquisa->setText(pesquisa->text().toUpper());
    Roda([this] { form.PesquisaProduto(pesquisa->text().toStdString()); }, false);
    if (produtos->rowCount() > 0) {
      produtos->setFocus();
      produtos->setCurrentCell(0, 0);
    } else {
      pesquisa->setFocus();
      pesquisa->selectAll();
    }
  });
  QObject::connect(produtos, &QTableWidget::cellDoubleClicked, &dialogo, [this](int linha, int) {
    const int item = itens->currentRow();
    Roda(
        [this, linha] {
          form.Produtos.First();
          for (int i = 0; i < linha && !form.Produtos.Eof(); ++i) form.Produtos.Next();
          form.VinculaProdutoItem();
        },
        false);
    if (item + 1 < itens->rowCount()) itens->setCurrentCell(item + 1, 0);
    pesquisa->setFocus();
    pesquisa->selectAll();
  });
  layout->addWidget(produtos, 1);

  auto* fechar = new QPushButton(U("Fechar"), &dialogo);
  QObject::connect(fechar, &QPushButton::clicked, &dialogo, &QDialog::accept);
  layout->addWidget(fechar, 0, Qt::AlignRight);
  dialogo.resize(1100, 720);
}

void TValidacaoNotasImportadasView::Impl::AtualizaNotas() {
  montando = true;
  if (auto* b = dataUsada->button(form.PorEntrada ? 1 : 0)) b->setChecked(true);
  de->setDate(ParaQDate(form.De));
  ate->setDate(ParaQDate(form.Ate));
  situacao->setCurrentIndex(form.Situacao);
  notas->setRowCount(0);
  db::TQuery& q = form.Notas;
  if (q.Active()) {
    notas->setRowCount(q.RecordCount());
    int linha = 0;
    for (q.First(); !q.Eof(); q.Next(), ++linha) {
      const bool validada = q.FieldByName("situacao_importacao").AsString() == "V";
      for (int c = 0; c < static_cast<int>(std::size(kColunasNotas)); ++c) {
        const db::TField& campo = q.FieldByName(kColunasNotas[c].second);
        std::string texto = campo.AsString();
        if (c == kColunaData || c == 3)
          texto = campo.IsNull() ? "" : rtl::FormatDateTime("dd/mm/yyyy", campo.AsDateTime());
        if (std::string(kColunasNotas[c].second) == "total")
          texto = rtl::FormatFloat("#,##0.00", campo.AsFloat());
        auto* item = new QTableWidgetItem(Q(texto));
        const bool editavel = c == kColunaData || c == kColunaNatureza;
        if (!editavel) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        const auto cores = emission::TForm_validacaonotasimportadas::CorCelula(editavel, validada);
        item->setBackground(QColor(QRgb(cores.fundo)));
        item->setForeground(QColor(QRgb(cores.texto)));
        notas->setItem(linha, c, item);
      }
    }
    q.First();
  }
  if (notas->rowCount() > 0) notas->setCurrentCell(0, 0);
  montando = false;
}

void TValidacaoNotasImportadasView::Impl::AtualizaItens() {
  itens->setRowCount(0);
  db::TQuery& q = form.Itens;
  if (!q.Active()) return;
  itens->setRowCount(q.RecordCount());
  std::map<int, std::string> unidades;
  for (const auto& [codigo, descricao] : emission::UnidadesCadastradas()) unidades[codigo] = descricao;
  int linha = 0;
  for (q.First(); !q.Eof(); q.Next(), ++linha)
    for (int c = 0; c < static_cast<int>(std::size(kColunasItens)); ++c) {
      std::string texto = q.FieldByName(kColunasItens[c].second).AsString();
      if (c == kColunaUnidade) texto = unidades[q.FieldByName("unidade").AsInteger()];
      auto* item = new QTableWidgetItem(Q(texto));
      if (c != kColunaUnidade) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (q.FieldByName("produto").AsInteger() <= 0) item->setBackground(QColor(255, 220, 220));
      itens->setItem(linha, c, item);
    }
  if (itens->rowCount() > 0) itens->setCurrentCell(0, 0);
}

void TValidacaoNotasImportadasView::Impl::AtualizaProdutos() {
  produtos->setRowCount(0);
  db::TQuery& q = form.Produtos;
  if (!q.Active()) return;
  produtos->setRowCount(q.RecordCount());
  int linha = 0;
  const char* const kCampos[] = {"codigo", "nome", "cod_barra", "marca"};
  for (q.First(); !q.Eof(); q.Next(), ++linha)
    for (int c = 0; c < 4; ++c)
      produtos->setItem(linha, c, new QTableWidgetItem(Q(q.FieldByName(kCampos[c]).AsString())));
}

TValidacaoNotasImportadasView::TValidacaoNotasImportadasView(
    emission::TForm_validacaonotasimportadas& form)
    : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
}

TValidacaoNotasImportadasView::~TValidacaoNotasImportadasView() = default;

void TValidacaoNotasImportadasView::Atualiza() {
  impl_->AtualizaNotas();
  impl_->AtualizaItens();
  impl_->AtualizaProdutos();
}

QDialog& TValidacaoNotasImportadasView::Janela() { return impl_->dialogo; }

void TValidacaoNotasImportadasView::Executa() {
  impl_->form.FormShow();
  Atualiza();
  impl_->dialogo.exec();
}

}  // namespace monitor
