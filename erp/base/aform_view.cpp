#include "erp/base/aform_view.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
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
#include "erp/base/grade_qt.h"
#include "platform/rtl/exceptions.h"

namespace erp {

struct TAformView::Impl {
  TAform& form;
  TJanelaModelo janela;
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
    grade = CriaGradeQt(consulta, "DBGrid1", form.DBGrid1, atualizando,
                        [this](std::function<void()> h) { Evento(h); });
    lc->addWidget(grade, 1);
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
    PreencheGradeQt(*grade, form.DBGrid1, form.Escala);
    db::TQuery& q = form.query1;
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
