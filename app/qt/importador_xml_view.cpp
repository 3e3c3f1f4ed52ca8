#include "app/qt/importador_xml_view.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <utility>

#include "app/qt/qt_texto.h"
#include "app/qt/unidade_delegate.h"
#include "common/dialogos.h"
#include "emission/importador_xml.h"
#include "platform/db/query.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace monitor {

namespace {

using qt_texto::Q;
using qt_texto::U;

std::string Dinheiro(double v) { return rtl::FormatFloat("#,##0.00", v); }
std::string Numero(double v) { return rtl::FormatFloat("#,##0.####", v); }

// The item columns of steps 1 and 5: caption, column, whether it is money.
struct TColuna {
  const char* titulo;
  const char* campo;
  int tipo;  // 0 text, 1 number, 2 money
};
constexpr TColuna kColunasPasso1[] = {
    {"ITEM", "item", 0},         {"CÓD. FORNECEDOR", "produto_aux", 0},
    {"DESCRIÇÃO", "descproduto_aux", 0}, {"NCM", "ncm_aux", 0},
    {"CFOP", "cfop_aux", 0},     {"UN", "unidade_aux", 0},
    {"QTDE", "quantidade", 1},   {"VALOR", "valor", 2},
    {"TOTAL", "total", 2},       {"CST", "situa_tribut", 0}};
constexpr TColuna kColunasPasso5[] = {
    {"ITEM", "item", 0},           {"CÓD. FORNECEDOR", "produto_aux", 0},
    {"DESCRIÇÃO FORNECEDOR", "descproduto_aux", 0}, {"PRODUTO", "produto", 0},
    {"DESCRIÇÃO", "descricao", 0}, {"MARCA", "descmarca", 0},
    {"UNIDADE CONTROLE", "unidade", 0}, {"COEFICIENTE", "indice", 1},
    {"COR", "cor", 0},             {"TAMANHO", "tamanho", 0},
    {"QTDE", "quantidade", 1},     {"CUSTO", "custounitario", 2},
    {"MARKUP", "margemlucro_aux", 1}, {"PREÇO VENDA", "preco_venda", 2},
    {"MARGEM MIN", "margemminima", 1}};
constexpr int kColunaUnidadeImportadorXml = 6, kColunaCor = 8, kColunaTamanho = 9, kColunaMarkup = 12,
              kColunaPreco = 13, kColunaMargem = 14;

QTableWidget* NovaGrade(QWidget* pai, const char* nome) {
  auto* g = new QTableWidget(pai);
  g->setObjectName(nome);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->verticalHeader()->setVisible(false);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return g;
}

QLabel* Faixa(QWidget* pai, const char* texto) {
  auto* l = new QLabel(U(texto), pai);
  l->setStyleSheet("font-weight: bold; color: #000080");
  return l;
}

}  // namespace

// The dialog sees Escape first, as the form asks.
class TJanelaImportaXml : public QDialog {
public:
  std::function<void()> Escape;

protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) {
      if (Escape) Escape();
      return;
    }
    QDialog::keyPressEvent(e);
  }
};

struct TImportadorXmlView::Impl {
  explicit Impl(emission::TForm_importaxml& f) : form(f) {}

  emission::TForm_importaxml& form;
  TJanelaImportaXml dialogo;
  QTabWidget* passos = nullptr;
  QTableWidget* itens1 = nullptr;
  QLabel* qtde = nullptr;
  QLabel* fornecedor = nullptr;
  QProgressBar* progresso = nullptr;
  QTableWidget* cfops = nullptr;
  QListWidget* unidades = nullptr;
  QTableWidget* naoEncontrados = nullptr;
  QLineEdit* pesquisa = nullptr;
  QTableWidget* resultados = nullptr;
  QTableWidget* itens5 = nullptr;
  QPushButton* corTamanho = nullptr;
  QLineEdit* natureza = nullptr;
  QLabel* descNatureza = nullptr;
  QLineEdit* tag = nullptr;
  QLabel* descTag = nullptr;
  QDoubleSpinBox* valorFrete = nullptr;
  QButtonGroup* tipoFrete = nullptr;
  QLineEdit* forma = nullptr;
  QLabel* descForma = nullptr;
  QLineEdit* cartao = nullptr;
  QLabel* descCartao = nullptr;
  QDoubleSpinBox* valor = nullptr;
  QButtonGroup* condicao = nullptr;
  QTableWidget* pagamentos = nullptr;
  QLabel* totalPagamentos = nullptr;
  bool montando = false;

  void Monta();
  QWidget* Passo1();
  QWidget* Passo2();
  QWidget* Passo3();
  QWidget* Passo4();
  QWidget* Passo5();
  QWidget* Passo6();
  QHBoxLayout* Navegacao(QWidget* pai, bool voltar, const char* proximo,
                         const std::function<void()>& acao);
  void Roda(const std::function<void()>& acao) {
    LeEdicoes();
    try {
      acao();
    } catch (const std::exception& e) {
      common::MensagemFalha(e.what());
    }
    if (form.Fechou) {
      dialogo.accept();
      return;
    }
    Atualiza();
  }
  void LeEdicoes();
  void Atualiza();
  void PreencheItens(QTableWidget* g, const TColuna* colunas, int n);
};

QHBoxLayout* TImportadorXmlView::Impl::Navegacao(QWidget* pai, bool voltar, const char* proximo,
                                                const std::function<void()>& acao) {
  auto* l = new QHBoxLayout;
  l->addStretch(1);
  if (voltar) {
    auto* b = new QPushButton(U("Voltar"), pai);
    b->setObjectName("btVoltar");
    QObject::connect(b, &QPushButton::clicked, pai, [this] { Roda([this] { form.PassoAnterior(); }); });
    l->addWidget(b);
  }
  auto* b = new QPushButton(U(proximo), pai);
  b->setObjectName("btProximo");
  QObject::connect(b, &QPushButton::clicked, pai, [this, acao] { Roda(acao); });
  l->addWidget(b);
  return l;
}

QWidget* TImportadorXmlView::Impl::Passo1() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  auto* selecionar = new QPushButton(U("Selecionar arquivo XML "), p);
  selecionar->setObjectName("btSelecionar");
  QObject::connect(selecionar, &QPushButton::clicked, p,
                   [this] { Roda([this] { form.SelecionaArquivo(); }); });
  auto* topo = new QHBoxLayout;
  topo->addWidget(selecionar);
  fornecedor = new QLabel(p);
  fornecedor->setObjectName("lbFornecedor");
  topo->addWidget(fornecedor, 1);
  l->addLayout(topo);
  progresso = new QProgressBar(p);
  l->addWidget(progresso);
  form.Progresso = [this](int posicao, int maximo) {
    progresso->setMaximum(maximo);
    progresso->setValue(posicao);
  };
  itens1 = NovaGrade(p, "grItens1");
  l->addWidget(itens1, 1);
  qtde = new QLabel(p);
  l->addWidget(qtde);
  auto* nav = new QHBoxLayout;
  auto* cancelar = new QPushButton(U("Cancelar"), p);
  cancelar->setObjectName("btCancelar");
  QObject::connect(cancelar, &QPushButton::clicked, p, [this] { Roda([this] { form.Cancelar(); }); });
  nav->addWidget(cancelar);
  nav->addLayout(Navegacao(p, false, "Próximo passo", [this] { form.ProximoPasso(); }));
  l->addLayout(nav);
  return p;
}

QWidget* TImportadorXmlView::Impl::Passo2() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  l->addWidget(Faixa(p, "CONFIGURE OS CFOPS CORRESPONDENTES AQUI PARA FACILITAR A IMPORTAÇÃO"));
  cfops = NovaGrade(p, "grCfops");
  cfops->setColumnCount(2);
  cfops->setHorizontalHeaderLabels({U("CFOP SAIDA"), U("CFOP ENTRADA")});
  cfops->setEditTriggers(QAbstractItemView::AllEditTriggers);
  l->addWidget(cfops, 1);
  l->addLayout(Navegacao(p, true, "Próximo passo", [this] { form.ProximoPasso(); }));
  return p;
}

QWidget* TImportadorXmlView::Impl::Passo3() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  l->addWidget(Faixa(p, "UNIDADES DE MEDIDA NÃO ENCONTRADAS NO SISTEMA:"));
  l->addWidget(Faixa(p, "Caso não tenha nenhum pode seguir para o próximo passo..."));
  auto* meio = new QHBoxLayout;
  unidades = new QListWidget(p);
  unidades->setObjectName("lsUnidades");
  meio->addWidget(unidades, 1);
  auto* botoes = new QVBoxLayout;
  auto* importar = new QPushButton(U("Importar unidade selecionada ao lado"), p);
  importar->setObjectName("btImportarUnidade");
  QObject::connect(importar, &QPushButton::clicked, p, [this] {
    Roda([this] { form.ImportaUnidadeSelecionada(unidades->currentRow()); });
  });
  auto* cadastrar = new QPushButton(U("Cadastrar unidade"), p);
  QObject::connect(cadastrar, &QPushButton::clicked, p,
                   [this] { Roda([this] { form.CadastraUnidade(); }); });
  botoes->addWidget(importar);
  botoes->addWidget(cadastrar);
  botoes->addStretch(1);
  meio->addLayout(botoes);
  l->addLayout(meio, 1);
  l->addLayout(Navegacao(p, true, "Próximo passo", [this] { form.ProximoPasso(); }));
  return p;
}

QWidget* TImportadorXmlView::Impl::Passo4() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  l->addWidget(Faixa(p, "PRODUTOS NÃO ENCONTRADOS NO SISTEMA:"));
  naoEncontrados = NovaGrade(p, "grNaoEncontrados");
  naoEncontrados->setColumnCount(8);
  naoEncontrados->setHorizontalHeaderLabels({U("Código"), U("Nome"), U("NCM"), U("Unidade"),
                                             U("Origem"), U("Importado"), U("GTIN"),
                                             U("Cód. barras")});
  l->addWidget(naoEncontrados, 1);
  auto* importar = new QPushButton(U("<- Importar produto selecionado"), p);
  importar->setObjectName("btImportarProduto");
  QObject::connect(importar, &QPushButton::clicked, p, [this] {
    Roda([this] { form.ImportaProdutoSelecionado(naoEncontrados->currentRow()); });
  });
  l->addWidget(importar, 0, Qt::AlignLeft);
  l->addLayout(Navegacao(p, true, "Próximo passo", [this] { form.ProximoPasso(); }));
  return p;
}

QWidget* TImportadorXmlView::Impl::Passo5() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  l->addWidget(Faixa(p, "PRODUTOS PARA VINCULAR MANUALMENTE"));
  pesquisa = new QLineEdit(p);
  pesquisa->setObjectName("edPesquisa");
  l->addWidget(pesquisa);
  l->addWidget(new QLabel(U("pesquisa por codigo, cod fabrica, cod fornecedor, cod barra, marca e nome"), p));
  resultados = NovaGrade(p, "grPesquisa");
  resultados->setColumnCount(4);
  resultados->setHorizontalHeaderLabels({U("Código"), U("Nome"), U("Cód barras"), U("Marca")});
  l->addWidget(resultados, 1);
  auto pesquisar = [this] {
    Roda([this] { form.PesquisaProduto(pesquisa->text().toStdString()); });
    if (resultados->rowCount() > 0) {
      resultados->setFocus();
      resultados->setCurrentCell(0, 0);
    } else {
      pesquisa->setFocus();
      pesquisa->selectAll();
    }
  };
  QObject::connect(pesquisa, &QLineEdit::returnPressed, p, pesquisar);
  auto vincula = [this] {
    const int linha = resultados->currentRow();
    if (linha < 0) return;
    Roda([this, linha] {
      form.Produtos.First();
      for (int i = 0; i < linha && !form.Produtos.Eof(); ++i) form.Produtos.Next();
      form.VinculaProdutoPesquisado();
    });
    pesquisa->setFocus();
    pesquisa->selectAll();
  };
  QObject::connect(resultados, &QTableWidget::cellDoubleClicked, p, [vincula](int, int) { vincula(); });
  l->addWidget(Faixa(p, "Atenção! Confira a UNIDADE DE CONTROLE"));
  itens5 = NovaGrade(p, "grItens5");
  itens5->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  QObject::connect(itens5, &QTableWidget::currentCellChanged, p, [this](int linha, int, int, int) {
    if (!montando && linha >= 0) form.ItemAtual = linha;
  });
  QObject::connect(itens5, &QTableWidget::cellChanged, p, [this](int linha, int coluna) {
    if (montando) return;
    const char* campo = coluna == kColunaMarkup   ? "margemlucro_aux"
                        : coluna == kColunaPreco  ? "preco_venda"
                        : coluna == kColunaMargem ? "margemminima"
                                                  : nullptr;
    if (!campo || linha < 0 || linha >= static_cast<int>(form.Itens.size())) return;
    // Only that column changes: no recomputation.
    form.Itens[linha].Linha.SetFloat(
        campo, rtl::StrToFloatDef(itens5->item(linha, coluna)->text().toStdString(), 0));
  });
  // A unit chosen recomputes the item; the grid is rebuilt once the editor has closed.
  itens5->setItemDelegateForColumn(kColunaUnidadeImportadorXml, NovoDelegateUnidade(itens5, [this](int linha, int codigo) {
    if (linha < 0 || linha >= static_cast<int>(form.Itens.size())) return;
    form.ItemAtual = linha;
    form.AlteraUnidadeItem(codigo);
    QTimer::singleShot(0, &dialogo, [this] { Atualiza(); });
  }));
  l->addWidget(itens5, 2);
  auto* botoes = new QHBoxLayout;
  auto* cadastrar = new QPushButton(U("Cadastrar unidade"), p);
  QObject::connect(cadastrar, &QPushButton::clicked, p,
                   [this] { Roda([this] { form.CadastraUnidade(); }); });
  corTamanho = new QPushButton(U("Cor / Tamanho"), p);
  corTamanho->setObjectName("btCorTamanho");
  QObject::connect(corTamanho, &QPushButton::clicked, p, [this] { Roda([this] { form.CorTamanho(); }); });
  botoes->addWidget(cadastrar);
  botoes->addWidget(corTamanho);
  botoes->addStretch(1);
  l->addLayout(botoes);
  l->addLayout(Navegacao(p, true, "Próximo passo", [this] { form.ProximoPasso(); }));
  return p;
}

QWidget* TImportadorXmlView::Impl::Passo6() {
  auto* p = new QWidget;
  auto* l = new QVBoxLayout(p);
  l->addWidget(Faixa(p, "NATUREZA / FRETE / PAGAMENTOS"));
  auto* g = new QGridLayout;
  auto codigoEDescricao = [p, g](int linha, const char* rotulo, const char* nome, QLineEdit*& edit,
                                 QLabel*& desc) {
    g->addWidget(new QLabel(U(rotulo), p), linha, 0);
    edit = new QLineEdit(p);
    edit->setObjectName(nome);
    edit->setMaximumWidth(90);
    g->addWidget(edit, linha, 1);
    desc = new QLabel(p);
    g->addWidget(desc, linha, 2);
  };
  codigoEDescricao(0, "Natureza da nota", "edNatureza", natureza, descNatureza);
  codigoEDescricao(1, "TAG (Contabilidade)", "edTag", tag, descTag);
  g->addWidget(new QLabel(U("Valor de Frete"), p), 2, 0);
  valorFrete = new QDoubleSpinBox(p);
  valorFrete->setObjectName("edValorFrete");
  valorFrete->setRange(0, 1e9);
  valorFrete->setDecimals(2);
  g->addWidget(valorFrete, 2, 1);
  l->addLayout(g);
  for (QLineEdit* e : {natureza, tag})
    QObject::connect(e, &QLineEdit::editingFinished, p, [this] {
      if (!montando) Roda([] {});
    });

  auto* frete = new QGroupBox(U("Tipo de frete"), p);
  auto* fl = new QVBoxLayout(frete);
  tipoFrete = new QButtonGroup(p);
  const char* const kFretes[] = {"Contratação do frete por conta do remetente (CIF)",
                                 "Contratação do frete por conta do destinatário (FOB)",
                                 "Contratação do frete por conta de terceiros",
                                 "Transporte próprio por conta do remetente",
                                 "Transporte próprio por conta do destinatário",
                                 "Sem ocorrência de transporte"};
  for (int i = 0; i < 6; ++i) {
    auto* r = new QRadioButton(U(kFretes[i]), frete);
    tipoFrete->addButton(r, i + 1);
    fl->addWidget(r);
  }
  QObject::connect(tipoFrete, &QButtonGroup::idClicked, p, [this](int id) {
    Roda([this, id] {
      if (form.Cabecalho.AsFloat("valorfrete") > 0 && !form.Itens.empty())
        form.AlteraTipoFrete(rtl::IntToStr(id));
      else
        form.Cabecalho.SetStr("freteporconta", rtl::IntToStr(id));
    });
  });
  auto* distribui = new QPushButton(U("Distribui valor frete"), frete);
  QObject::connect(distribui, &QPushButton::clicked, p, [this] { Roda([this] { form.DistribuiFrete(); }); });
  fl->addWidget(distribui);
  l->addWidget(frete);

  auto* pag = new QGroupBox(U("Pagamentos"), p);
  auto* pl = new QGridLayout(pag);
  pl->addWidget(new QLabel(U("Forma pagto"), pag), 0, 0);
  forma = new QLineEdit(pag);
  forma->setObjectName("edForma");
  pl->addWidget(forma, 0, 1);
  descForma = new QLabel(pag);
  pl->addWidget(descForma, 0, 2);
  pl->addWidget(new QLabel(U("Cartão"), pag), 1, 0);
  cartao = new QLineEdit(pag);
  cartao->setObjectName("edCartao");
  pl->addWidget(cartao, 1, 1);
  descCartao = new QLabel(pag);
  pl->addWidget(descCartao, 1, 2);
  pl->addWidget(new QLabel(U("Valor"), pag), 2, 0);
  valor = new QDoubleSpinBox(pag);
  valor->setObjectName("edValor");
  valor->setRange(0, 1e9);
  valor->setDecimals(2);
  pl->addWidget(valor, 2, 1);
  auto* condicoes = new QHBoxLayout;
  condicao = new QButtonGroup(pag);
  const char* const kCondicoes[] = {"A vista", "a prazo", "outros", "Sem pagto"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(U(kCondicoes[i]), pag);
    condicao->addButton(r, i);
    condicoes->addWidget(r);
  }
  condicao->button(0)->setChecked(true);
  pl->addLayout(condicoes, 3, 0, 1, 3);
  for (QLineEdit* e : {forma, cartao})
    QObject::connect(e, &QLineEdit::editingFinished, p, [this] {
      descForma->setText(Q(form.DescricaoCodigo("forma_pagto", forma->text().toInt())));
      descCartao->setText(Q(form.DescricaoCodigo("cartao", cartao->text().toInt())));
    });
  auto* adicionar = new QPushButton(U("Adicionar"), pag);
  adicionar->setObjectName("btAdicionar");
  QObject::connect(adicionar, &QPushButton::clicked, p, [this] {
    Roda([this] {
      form.AdicionaPagamento(forma->text().toInt(), cartao->text().toInt(), valor->value(),
                             static_cast<emission::TForm_importaxml::TCondicao>(condicao->checkedId()));
    });
    forma->clear();
    cartao->clear();
    valor->setValue(0);
    descForma->clear();
    descCartao->clear();
    condicao->button(0)->setChecked(true);
    forma->setFocus();
  });
  pl->addWidget(adicionar, 4, 0);
  pagamentos = NovaGrade(pag, "grPagamentos");
  pagamentos->setColumnCount(5);
  pagamentos->setHorizontalHeaderLabels(
      {U("Forma pagto"), U("Valor"), U("Cartão"), U("Comprovante"), U("Troco")});
  QObject::connect(pagamentos, &QTableWidget::cellDoubleClicked, p, [this](int linha, int) {
    emission::TInseridor retirado("baixas_nota");
    Roda([this, linha, &retirado] { retirado = form.RetiraPagamento(linha); });
    forma->setText(Q(retirado.AsStr("form_pagto")));
    cartao->setText(Q(retirado.AsStr("cartao")));
    valor->setValue(retirado.AsFloat("valor"));
    descForma->setText(Q(form.DescricaoCodigo("forma_pagto", retirado.AsInt("form_pagto"))));
    descCartao->setText(Q(form.DescricaoCodigo("cartao", retirado.AsInt("cartao"))));
    if (auto* b = condicao->button(retirado.AsInt("condicao"))) b->setChecked(true);
  });
  pl->addWidget(pagamentos, 5, 0, 1, 3);
  totalPagamentos = new QLabel(pag);
  pl->addWidget(totalPagamentos, 6, 0, 1, 3);
  l->addWidget(pag, 1);
  l->addLayout(Navegacao(p, true, "Finalizar", [this] { form.Finalizar(); }));

  // F5 opens the register of the focused code.
  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), p);
  QObject::connect(f5, &QShortcut::activated, p, [this] {
    QWidget* foco = dialogo.focusWidget();
    const char* campo = foco == forma ? "forma_pagto" : foco == cartao ? "cartao"
                        : foco == natureza ? "natureza" : foco == tag ? "tag" : nullptr;
    if (!campo) return;
    int codigo = 0;
    Roda([this, campo, &codigo] { codigo = form.Localiza(campo); });
    if (codigo > 0 && foco == forma) forma->setText(Q(rtl::IntToStr(codigo)));
    if (codigo > 0 && foco == cartao) cartao->setText(Q(rtl::IntToStr(codigo)));
  });
  return p;
}

void TImportadorXmlView::Impl::Monta() {
  dialogo.setWindowTitle(U("Importador de XML de notas"));
  auto* layout = new QVBoxLayout(&dialogo);
  passos = new QTabWidget(&dialogo);
  passos->setObjectName("pcPassos");
  passos->addTab(Passo1(), U("Passo 1"));
  passos->addTab(Passo2(), U("Passo 2"));
  passos->addTab(Passo3(), U("Passo 3"));
  passos->addTab(Passo4(), U("Passo 4"));
  passos->addTab(Passo5(), U("Passo 5"));
  passos->addTab(Passo6(), U("Passo 6"));
  layout->addWidget(passos);
  dialogo.Escape = [this] { Roda([this] { form.TeclaEscape(); }); };
  dialogo.resize(1100, 680);
}

void TImportadorXmlView::Impl::LeEdicoes() {
  if (montando || !natureza) return;
  // Step 6's typed codes and freight go into the header as they stand.
  form.DefineNatureza(natureza->text().toInt());
  form.DefineTag(tag->text().toInt());
  if (form.Passo == 6) form.DefineValorFrete(valorFrete->value());
  for (int i = 0; i < cfops->rowCount() && i < static_cast<int>(form.ParesCFOP.size()); ++i)
    if (auto* item = cfops->item(i, 1)) form.ParesCFOP[i].cfop_entrada = item->text().toInt();
}

void TImportadorXmlView::Impl::PreencheItens(QTableWidget* g, const TColuna* colunas, int n) {
  g->setColumnCount(n);
  QStringList titulos;
  for (int c = 0; c < n; ++c) titulos << U(colunas[c].titulo);
  g->setHorizontalHeaderLabels(titulos);
  g->setRowCount(static_cast<int>(form.Itens.size()));
  for (int i = 0; i < static_cast<int>(form.Itens.size()); ++i) {
    const emission::TInseridor& l = form.Itens[i].Linha;
    for (int c = 0; c < n; ++c) {
      const std::string campo = colunas[c].campo;
      std::string texto = colunas[c].tipo == 2   ? Dinheiro(l.AsFloat(campo))
                          : colunas[c].tipo == 1 ? Numero(l.AsFloat(campo))
                                                 : l.AsStr(campo);
      if (g == itens5 && campo == "unidade") texto = form.DescricaoCodigo("unidade", l.AsInt(campo));
      if (g == itens5 && (campo == "cor" || campo == "tamanho"))
        texto = form.DescricaoAtributo(l.AsInt(campo));
      auto* item = new QTableWidgetItem(Q(texto));
      const bool editavel = g == itens5 && (c == kColunaUnidadeImportadorXml || c == kColunaMarkup ||
                                            c == kColunaPreco || c == kColunaMargem);
      if (!editavel) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (g == itens5 && l.AsInt("produto") <= 0) item->setBackground(QColor(255, 220, 220));
      g->setItem(i, c, item);
    }
  }
}

void TImportadorXmlView::Impl::Atualiza() {
  montando = true;
  for (int i = 0; i < passos->count(); ++i) passos->setTabEnabled(i, i == form.Passo - 1);
  passos->setCurrentIndex(form.Passo - 1);

  PreencheItens(itens1, kColunasPasso1, static_cast<int>(std::size(kColunasPasso1)));
  qtde->setText(Q("Qtde registros: " + rtl::IntToStr(form.QtdeRegistros())));
  fornecedor->setText(Q(form.DescricaoCodigo("cliente", form.Cabecalho.AsInt("cliente"))));

  cfops->setRowCount(static_cast<int>(form.ParesCFOP.size()));
  for (int i = 0; i < static_cast<int>(form.ParesCFOP.size()); ++i) {
    auto* saida = new QTableWidgetItem(Q(rtl::IntToStr(form.ParesCFOP[i].cfop_saida)));
    saida->setFlags(saida->flags() & ~Qt::ItemIsEditable);
    cfops->setItem(i, 0, saida);
    cfops->setItem(i, 1, new QTableWidgetItem(Q(rtl::IntToStr(form.ParesCFOP[i].cfop_entrada))));
  }

  unidades->clear();
  for (const std::string& u : form.UnidadesNaoEncontradas) unidades->addItem(Q(u));
  if (unidades->count() > 0) unidades->setCurrentRow(0);

  naoEncontrados->setRowCount(static_cast<int>(form.ProdutosNaoEncontrados.size()));
  for (int i = 0; i < static_cast<int>(form.ProdutosNaoEncontrados.size()); ++i) {
    const auto& p = form.ProdutosNaoEncontrados[i];
    const std::string valores[] = {p.codigo, p.nome,      p.ncm,  p.unidade,
                                   p.origem, p.importado, p.gtin, p.cod_barra};
    for (int c = 0; c < 8; ++c) {
      auto* item = new QTableWidgetItem(Q(valores[c]));
      if (p.importado == "SIM") item->setForeground(QColor(Qt::gray));
      naoEncontrados->setItem(i, c, item);
    }
  }
  if (naoEncontrados->rowCount() > 0 && naoEncontrados->currentRow() < 0)
    naoEncontrados->setCurrentCell(0, 0);

  resultados->setRowCount(0);
  if (form.Produtos.Active()) {
    resultados->setRowCount(form.Produtos.RecordCount());
    int linha = 0;
    for (form.Produtos.First(); !form.Produtos.Eof(); form.Produtos.Next(), ++linha) {
      const char* const kCampos[] = {"codigo", "nome", "cod_barra", "marca"};
      for (int c = 0; c < 4; ++c)
        resultados->setItem(linha, c,
                            new QTableWidgetItem(Q(form.Produtos.FieldByName(kCampos[c]).AsString())));
    }
  }
  PreencheItens(itens5, kColunasPasso5, static_cast<int>(std::size(kColunasPasso5)));
  itens5->setColumnHidden(kColunaCor, !form.ControlaGrade);
  itens5->setColumnHidden(kColunaTamanho, !form.ControlaGrade);
  corTamanho->setVisible(form.ControlaGrade);
  if (!form.Itens.empty()) itens5->setCurrentCell(form.ItemAtual, 0);

  const emission::TInseridor& c = form.Cabecalho;
  natureza->setText(c.AsInt("natureza") > 0 ? Q(c.AsStr("natureza")) : QString());
  descNatureza->setText(Q(form.DescricaoCodigo("natureza", c.AsInt("natureza"))));
  tag->setText(c.AsInt("tag_contador") > 0 ? Q(c.AsStr("tag_contador")) : QString());
  descTag->setText(Q(form.DescricaoCodigo("tag", c.AsInt("tag_contador"))));
  valorFrete->setValue(c.AsFloat("valorfrete"));
  if (auto* b = tipoFrete->button(c.AsInt("freteporconta"))) b->setChecked(true);

  pagamentos->setRowCount(static_cast<int>(form.Pagamentos.size()));
  double total = 0;
  for (int i = 0; i < static_cast<int>(form.Pagamentos.size()); ++i) {
    const emission::TInseridor& p = form.Pagamentos[i];
    total += p.AsFloat("valor");
    const std::string valores[] = {form.DescricaoCodigo("forma_pagto", p.AsInt("form_pagto")),
                                   Dinheiro(p.AsFloat("valor")),
                                   form.DescricaoCodigo("cartao", p.AsInt("cartao")),
                                   p.AsStr("numero_cartao"), Dinheiro(p.AsFloat("troco"))};
    for (int k = 0; k < 5; ++k) pagamentos->setItem(i, k, new QTableWidgetItem(Q(valores[k])));
  }
  totalPagamentos->setText(Q("Total: " + Dinheiro(total)));
  montando = false;
}

TImportadorXmlView::TImportadorXmlView(emission::TForm_importaxml& form)
    : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
  impl_->Atualiza();
}

// The form may outlive the view: it keeps no hook into it.
TImportadorXmlView::~TImportadorXmlView() { impl_->form.Progresso = nullptr; }

void TImportadorXmlView::Atualiza() { impl_->Atualiza(); }

QDialog& TImportadorXmlView::Janela() { return impl_->dialogo; }

void TImportadorXmlView::Executa() {
  Impl& i = *impl_;
  if (!i.form.EscolheArquivo)
    i.form.EscolheArquivo = [&i] {
      return QFileDialog::getOpenFileName(&i.dialogo, U("Selecione a NFE"), QString(),
                                          U("Arquivos NFE (*.XML *.xml);;Todos os Arquivos (*.*)"))
          .toStdString();
    };
  QTimer::singleShot(0, &i.dialogo, [&i] { i.Roda([&i] { i.form.FormShow(); }); });
  i.dialogo.exec();
}

}  // namespace monitor
