#include "erp/base/aform_view.h"

#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>
#include <vector>

#include "common/dialogos.h"
#include "erp/base/aform.h"
#include "platform/rtl/exceptions.h"

namespace erp {

namespace {

QString TextoQt(const std::string& s) { return QString::fromStdString(s); }
QColor CorQt(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Enter on the grid goes to the model instead of the dialog's default button.
class TFiltroTeclas : public QObject {
public:
  TFiltroTeclas(QObject* pai, std::function<bool(int)> tecla) : QObject(pai), tecla_(tecla) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (tecla_(k->key())) return true;
    }
    return QObject::eventFilter(o, e);
  }

private:
  std::function<bool(int)> tecla_;
};

// The close box asks the model, which may refuse while a record is being edited.
class TJanelaAform : public QDialog {
public:
  std::function<void()> OnFechar;
  void reject() override {
    if (OnFechar) OnFechar();
    else QDialog::reject();
  }
};

}  // namespace

struct TAformView::Impl {
  TAform& form;
  TJanelaAform janela;
  QStackedWidget* paginas = nullptr;
  QLineEdit* valcod = nullptr;
  QLineEdit* edit1 = nullptr;
  QTableWidget* grade = nullptr;
  std::map<std::string, QPushButton*> botoes;
  std::vector<std::pair<std::string, QLineEdit*>> campos;
  QLabel* rotuloUsuario = nullptr;
  bool atualizando = false;

  explicit Impl(TAform& f) : form(f) {}

  // Runs a model handler; a silent abort ends it, any other failure is shown.
  void Evento(const std::function<void()>& h) {
    try {
      h();
    } catch (const rtl::EAbort&) {
    } catch (const std::exception& e) {
      common::MensagemFalha(e.what());
    }
    Atualiza();
  }

  QPushButton* Botao(const char* nome, TBotao& b, QWidget* pai, std::function<void()> h) {
    auto* p = new QPushButton(TextoQt(b.Caption), pai);
    p->setObjectName(nome);
    p->setFocusPolicy(Qt::NoFocus);
    QObject::connect(p, &QPushButton::clicked, p, [this, h] { Evento(h); });
    botoes[nome] = p;
    return p;
  }

  void Monta() {
    janela.setWindowTitle(TextoQt(form.Caption));
    auto* raiz = new QVBoxLayout(&janela);
    paginas = new QStackedWidget(&janela);
    raiz->addWidget(paginas);

    auto* consulta = new QWidget(paginas);
    consulta->setObjectName("TabSheet1");
    auto* lc = new QVBoxLayout(consulta);
    auto* busca = new QHBoxLayout();
    valcod = new QLineEdit(consulta);
    valcod->setObjectName("valcod");
    valcod->setMaximumWidth(90);
    edit1 = new QLineEdit(consulta);
    edit1->setObjectName("Edit1");
    busca->addWidget(new QLabel("Código", consulta));
    busca->addWidget(valcod);
    busca->addWidget(edit1, 1);
    busca->addWidget(Botao("Button2", form.Button2, consulta, [this] { Coleta(); form.Button2Click(); }));
    lc->addLayout(busca);
    QObject::connect(valcod, &QLineEdit::editingFinished, valcod, [this] {
      Evento([this] { Coleta(); form.valcodExit(); });
    });
    grade = new QTableWidget(consulta);
    grade->setObjectName("DBGrid1");
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->verticalHeader()->hide();
    QPalette pal = grade->palette();
    pal.setColor(QPalette::Highlight, CorQt(ui::clSkyBlue));
    pal.setColor(QPalette::HighlightedText, CorQt(ui::clBlack));
    grade->setPalette(pal);
    lc->addWidget(grade, 1);
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, grade,
                     [this](int c) { Evento([this, c] { form.DBGrid1.TitleClick(c); }); });
    QObject::connect(grade, &QTableWidget::cellDoubleClicked, grade,
                     [this](int, int) { Evento([this] { form.DBGrid1.DblClick(); }); });
    QObject::connect(grade, &QTableWidget::currentCellChanged, grade, [this](int r, int, int, int) {
      if (!atualizando && r >= 0 && form.query1.Active()) form.query1.SetRecNo(r + 1);
    });
    auto* operacoes = new QHBoxLayout();
    operacoes->addWidget(Botao("bnovo", form.bnovo, consulta, [this] { form.bnovoClick(); }));
    operacoes->addWidget(Botao("balterar", form.balterar, consulta, [this] { form.balterarClick(true); }));
    operacoes->addWidget(Botao("bexcluir", form.bexcluir, consulta, [this] { form.bexcluirClick(); }));
    operacoes->addStretch(1);
    operacoes->addWidget(Botao("bfechar", form.bfechar, consulta, [this] { form.bfecharClick(); }));
    lc->addLayout(operacoes);
    paginas->addWidget(consulta);

    auto* cadastro = new QWidget(paginas);
    cadastro->setObjectName("TabSheet2");
    auto* lr = new QVBoxLayout(cadastro);
    auto* painel = new QFormLayout();
    for (int i = 0; i < form.ComponentCount(); ++i) {
      ui::TControle& c = form.Components(i);
      if (&c == &form.valcod || &c == &form.Edit1 || &c == &form.usuario || &c == &form.data)
        continue;
      if (c.Tipo() == ui::TTipoControle::tcOutro || c.Tipo() == ui::TTipoControle::tcRotulo)
        continue;
      auto* e = new QLineEdit(cadastro);
      e->setObjectName(TextoQt(c.Name()));
      if (c.Name().rfind("edSenha", 0) == 0) e->setEchoMode(QLineEdit::Password);
      painel->addRow(TextoQt(c.Text.empty() ? c.Name() : c.Text), e);
      campos.emplace_back(c.Name(), e);
    }
    lr->addLayout(painel);
    lr->addStretch(1);
    auto* rodape = new QHBoxLayout();
    rotuloUsuario = new QLabel(QString::fromUtf8("Usuário:"), cadastro);
    rotuloUsuario->setObjectName("Label1");
    rodape->addWidget(rotuloUsuario);
    rodape->addStretch(1);
    rodape->addWidget(Botao("Button1", form.Button1, cadastro, [this] { Coleta(); form.Button1Click(); }));
    rodape->addWidget(Botao("Button6", form.Button6, cadastro, [this] { form.Button6Click(); }));
    lr->addLayout(rodape);
    paginas->addWidget(cadastro);

    for (auto& item : form.PopupMenu1.Items) {
      if (item->ShortCut.empty()) continue;
      auto* atalho = new QShortcut(QKeySequence(TextoQt(item->ShortCut)), &janela);
      const std::string tecla = item->ShortCut;
      QObject::connect(atalho, &QShortcut::activated, &janela, [this, tecla] {
        Evento([this, tecla] {
          Coleta();
          form.PopupMenu1.ExecutaAtalho(tecla);
        });
      });
    }
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &janela);
    QObject::connect(esc, &QShortcut::activated, &janela, [this] {
      Evento([this] {
        char k = 27;
        form.FormKeyPress(k);
      });
    });
    grade->installEventFilter(new TFiltroTeclas(grade, [this](int tecla) {
      if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
      Evento([this] {
        char k = 13;
        form.DBGrid1.KeyPress(k);
      });
      return true;
    }));
    janela.resize(form.Escala * 8, form.Escala * 5);
  }

  // The typed values into the model (and the record fields into query1 while editing).
  void Coleta() {
    form.valcod.Text = valcod->text().toStdString();
    form.valcod.Valor = valcod->text().toDouble();
    form.Edit1.Text = edit1->text().toUpper().toStdString();
    const auto st = form.query1.State();
    const bool editando = st == db::dsEdit || st == db::dsInsert;
    for (auto& [nome, e] : campos) {
      db::TField* f = form.query1.Active() ? form.query1.FindField(nome) : nullptr;
      if (!f) {
        if (ui::TControle* c = form.Controle(nome)) c->Text = e->text().toStdString();
        continue;
      }
      if (editando && e->isModified() && QString::fromStdString(f->AsString()) != e->text())
        f->SetAsString(e->text().toStdString());
    }
  }

  void Atualiza() {
    atualizando = true;
    paginas->setCurrentIndex(form.PageControl1.ActivePageIndex());
    for (auto& [nome, p] : botoes) {
      TBotao* b = nome == "Button1" ? &form.Button1 : nome == "Button6" ? &form.Button6
                : nome == "bnovo" ? &form.bnovo : nome == "balterar" ? &form.balterar
                : nome == "bexcluir" ? &form.bexcluir : nome == "bfechar" ? &form.bfechar
                : &form.Button2;
      p->setEnabled(b->Enabled);
      p->setVisible(b->Visible);
    }
    rotuloUsuario->setVisible(form.Label1Visible);
    db::TQuery& q = form.query1;
    ui::TDBGridModel& g = form.DBGrid1;
    if (q.Active() && g.ColumnCount() == 0) g.ColunasDoDataSet();
    grade->clear();
    grade->setColumnCount(g.ColumnCount());
    QStringList titulos;
    for (int c = 0; c < g.ColumnCount(); ++c) {
      titulos << TextoQt(g.Columns(c).Title);
      grade->setColumnWidth(c, g.Columns(c).Width * form.Escala / 100);
      grade->setColumnHidden(c, !g.Columns(c).Visible);
    }
    grade->setHorizontalHeaderLabels(titulos);
    const bool navega = q.Active() && q.State() == db::dsBrowse;
    grade->setRowCount(navega ? q.RecordCount() : 0);
    if (navega && !q.IsEmpty()) {
      const int atual = q.RecNo();
      for (int r = 1; r <= q.RecordCount(); ++r) {
        q.SetRecNo(r);
        for (int c = 0; c < g.ColumnCount(); ++c) {
          auto* item = new QTableWidgetItem(TextoQt(g.Texto(c)));
          const ui::TAparenciaCelula a = g.Aparencia(c, 0);
          item->setForeground(CorQt(a.Fonte));
          grade->setItem(r - 1, c, item);
        }
      }
      q.SetRecNo(atual);
      grade->selectRow(atual - 1);
    }
    for (auto& [nome, e] : campos) {
      const db::TField* f = q.Active() ? q.FindField(nome) : nullptr;
      const ui::TControle* c = form.Controle(nome);
      e->setText(f ? TextoQt(f->AsString()) : c ? TextoQt(c->Text) : QString());
      e->setModified(false);
      e->setReadOnly(f && q.State() != db::dsEdit && q.State() != db::dsInsert);
    }
    if (form.Foco == "Edit1") edit1->setFocus();
    else if (form.Foco == "DBGrid1") grade->setFocus();
    atualizando = false;
  }
};

TAformView::TAformView(TAform& form) : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
  form.OnChange = [this] { impl_->Atualiza(); };
  form.OnFecha = [this] { impl_->janela.done(QDialog::Accepted); };
  impl_->janela.OnFechar = [this] {
    impl_->Evento([this] {
      if (impl_->form.PageControl1.ActivePageIndex() == TAform::kCadastro)
        impl_->form.Close();  // refused with its message
      else
        impl_->form.bfecharClick();
    });
  };
}

TAformView::~TAformView() {
  impl_->form.OnChange = nullptr;
  impl_->form.OnFecha = nullptr;
}

int TAformView::Executa() {
  impl_->Atualiza();
  impl_->janela.exec();
  return impl_->form.Tag > 0 ? ui::mrOk : ui::mrCancel;
}

void TAformView::Atualiza() { impl_->Atualiza(); }

QDialog& TAformView::Janela() { return impl_->janela; }

void UsaViewQt(TAform& form) {
  form.OnExibe = [](TAform& f) { return TAformView(f).Executa(); };
}

}  // namespace erp
