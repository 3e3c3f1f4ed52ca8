#include "erp/base/lista_pesquisa_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

#include "common/dialogos.h"
#include "erp/base/grade_qt.h"
#include "erp/base/lista_pesquisa.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"

namespace erp {

struct TListaPesquisaView::Impl {
  TListaPesquisa& form;
  TJanelaModelo janela;
  QLineEdit* valcod = nullptr;
  QLineEdit* edit1 = nullptr;
  QTableWidget* grade = nullptr;
  QPushButton* localizar = nullptr;
  QTableWidget* detalhe = nullptr;
  QLabel* resumo = nullptr;
  QLabel* foto = nullptr;  // the picture box, when the list has one
  std::vector<QCheckBox*> opcoes;  // as form.Opcoes
  std::vector<QPushButton*> botoes;  // as form.Acoes
  bool atualizando = false;

  explicit Impl(TListaPesquisa& f) : form(f) {}

  // Runs a model handler; a silent abort ends it, any other failure is shown.
  void Evento(const std::function<void()>& h) {
    try {
      Coleta();
      h();
    } catch (const rtl::EAbort&) {
    } catch (const std::exception& e) {
      common::MensagemFalha(e.what());
    }
    Atualiza();
  }

  void Monta() {
    janela.setWindowTitle(TextoQt(form.Caption));
    auto* raiz = new QVBoxLayout(&janela);
    auto* busca = new QHBoxLayout();
    valcod = new QLineEdit(&janela);
    valcod->setObjectName("valcod");
    valcod->setMaximumWidth(90);
    edit1 = new QLineEdit(&janela);
    edit1->setObjectName("Edit1");
    localizar = new QPushButton(TextoQt(form.Button2.Caption), &janela);
    localizar->setObjectName("Button2");
    localizar->setAutoDefault(false);
    QObject::connect(localizar, &QPushButton::clicked, localizar,
                     [this] { Evento([this] { form.Button2Click(); }); });
    QObject::connect(edit1, &QLineEdit::returnPressed, edit1,
                     [this] { Evento([this] { form.Button2Click(); }); });
    busca->addWidget(new QLabel(QString::fromUtf8("Código"), &janela));
    busca->addWidget(valcod);
    busca->addWidget(edit1, 1);
    busca->addWidget(localizar);
    raiz->addLayout(busca);
    if (!form.Opcoes.empty()) {
      auto* linha = new QHBoxLayout();
      for (const TListaPesquisa::TOpcao& o : form.Opcoes) {
        auto* c = new QCheckBox(TextoQt(o.Caption), &janela);
        c->setObjectName(TextoQt(o.Nome));
        linha->addWidget(c);
        opcoes.push_back(c);
      }
      linha->addStretch(1);
      raiz->addLayout(linha);
    }
    grade = CriaGradeQt(&janela, "DBGrid1", form.DBGrid1, atualizando,
                        [this](std::function<void()> h) { Evento(h); });
    QObject::connect(grade, &QTableWidget::currentCellChanged, grade, [this](int r, int, int, int) {
      if (!atualizando && r >= 0) Evento([this] { form.query1AfterScroll(); });
    });
    if (form.TemFoto) {
      foto = new QLabel(&janela);
      foto->setObjectName("Image1");
      foto->setFixedSize(200, 200);
      foto->setScaledContents(true);
      foto->setFrameShape(QFrame::Box);
      auto* lado = new QHBoxLayout();
      lado->addWidget(grade, 1);
      lado->addWidget(foto, 0, Qt::AlignTop);
      raiz->addLayout(lado, 1);
    } else {
      raiz->addWidget(grade, 1);
    }
    if (form.GradeDetalhe) {
      detalhe = CriaGradeQt(&janela, "DBGrid2", *form.GradeDetalhe, atualizando,
                            [this](std::function<void()> h) { Evento(h); });
      raiz->addWidget(detalhe);
      if (!form.AcoesDetalhe.empty()) {
        auto* menu = new QMenu(detalhe);
        for (size_t i = 0; i < form.AcoesDetalhe.size(); ++i) {
          QAction* a = menu->addAction(TextoQt(form.AcoesDetalhe[i].Botao.Caption));
          a->setObjectName(TextoQt(form.AcoesDetalhe[i].Nome));
          QObject::connect(a, &QAction::triggered, a, [this, i] {
            Evento([this, i] {
              if (form.AcoesDetalhe[i].Executa) form.AcoesDetalhe[i].Executa();
            });
          });
        }
        detalhe->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(detalhe, &QWidget::customContextMenuRequested, menu,
                         [this, menu](const QPoint& p) { menu->popup(detalhe->viewport()->mapToGlobal(p)); });
      }
    }
    resumo = new QLabel(&janela);
    resumo->setObjectName("Resumo");
    raiz->addWidget(resumo);
    if (!form.Dica.empty()) raiz->addWidget(new QLabel(TextoQt(form.Dica), &janela));
    auto* rodape = new QHBoxLayout();
    for (size_t i = 0; i < form.Acoes.size(); ++i) {
      auto* p = new QPushButton(TextoQt(form.Acoes[i].Botao.Caption), &janela);
      p->setObjectName(TextoQt(form.Acoes[i].Nome));
      p->setAutoDefault(false);
      QObject::connect(p, &QPushButton::clicked, p, [this, i] {
        Evento([this, i] {
          if (form.Acoes[i].Executa) form.Acoes[i].Executa();
        });
      });
      rodape->addWidget(p);
      botoes.push_back(p);
    }
    rodape->addStretch(1);
    raiz->addLayout(rodape);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), &janela);
    QObject::connect(esc, &QShortcut::activated, &janela, [this] {
      Evento([this] {
        char k = 27;
        form.FormKeyPress(k);
      });
    });
    janela.OnFechar = [this] { Evento([this] { form.Fecha(); }); };
    janela.resize(800, 480);
  }

  // The typed values into the model.
  void Coleta() {
    if (atualizando) return;
    form.valcod.Text = valcod->text().toStdString();
    form.valcod.Valor = valcod->text().toDouble();
    form.Edit1.Text = edit1->text().toUpper().toStdString();
    for (size_t i = 0; i < opcoes.size(); ++i) *form.Opcoes[i].Valor = opcoes[i]->isChecked();
  }

  void Atualiza() {
    atualizando = true;
    valcod->setText(form.valcod.Valor != 0 ? QString::number(form.valcod.Valor, 'f', 0) : QString());
    edit1->setText(TextoQt(form.Edit1.Text));
    localizar->setEnabled(form.Button2.Enabled);
    for (size_t i = 0; i < botoes.size() && i < form.Acoes.size(); ++i) {
      botoes[i]->setEnabled(form.Acoes[i].Botao.Enabled);
      botoes[i]->setVisible(form.Acoes[i].Botao.Visible);
    }
    for (size_t i = 0; i < opcoes.size(); ++i) opcoes[i]->setChecked(*form.Opcoes[i].Valor);
    PreencheGradeQt(*grade, form.DBGrid1, 100);
    if (detalhe) PreencheGradeQt(*detalhe, *form.GradeDetalhe, 100);
    if (foto) {
      QPixmap imagem;
      const std::string& bytes = form.Foto;
      if (!bytes.empty() && imagem.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                                static_cast<uint>(bytes.size())))
        foto->setPixmap(imagem);
      else
        foto->clear();
    }
    resumo->setText(TextoQt(form.Resumo()));
    resumo->setVisible(!form.Resumo().empty());
    if (form.Foco == "Edit1") edit1->setFocus();
    else if (form.Foco == "DBGrid1") grade->setFocus();
    atualizando = false;
  }
};

TListaPesquisaView::TListaPesquisaView(TListaPesquisa& form) : impl_(std::make_unique<Impl>(form)) {
  impl_->Monta();
  form.OnChange = [this] { impl_->Atualiza(); };
  form.OnFecha = [this] { impl_->janela.done(QDialog::Accepted); };
}

TListaPesquisaView::~TListaPesquisaView() {
  impl_->form.OnChange = nullptr;
  impl_->form.OnFecha = nullptr;
}

int TListaPesquisaView::Executa() {
  impl_->Atualiza();
  impl_->janela.exec();
  return impl_->form.Tag > 0 ? ui::mrOk : ui::mrCancel;
}

QDialog& TListaPesquisaView::Janela() { return impl_->janela; }

void UsaViewQt(TListaPesquisa& form) {
  form.OnExibe = [](TListaPesquisa& f) { return TListaPesquisaView(f).Executa(); };
}

}  // namespace erp
