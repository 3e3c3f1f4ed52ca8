// The desktop view of TForm_direito: a header with the operator and today's date, the screens
// list with its search, the verbs with the buttons that grant and remove, the granted list
// with its search, "Ok (Ctrl+O)", "Telas/Opera." and "Direitos"; Esc closes.
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/dados.h"
#include "erp/base/form_direito.h"
#include "erp/base/grade_qt.h"
#include "platform/ui/dialogs.h"

namespace erp {

namespace {

class TDialogoDireito : public TJanelaModelo {
public:
  explicit TDialogoDireito(TForm_direito& form) : form_(form) {
    setObjectName(QStringLiteral("Form_direito"));
    setWindowTitle(TextoQt(form.Caption));
    resize(980, 560);
    Tela = &form;
    OnColeta = [this] { Coleta(); };
    OnAtualiza = [this] { Preenche(); };
    OnFechar = [this] { Evento([this] { form_.Button6Click(); }); };
    auto evento = [this](std::function<void()> f) { Evento(std::move(f)); };
    telas_ = Grade("DBGrid2", form.DBGrid2, evento);
    direitos_ = Grade("DBGrid4", form.DBGrid4, evento);
    concedidos_ = Grade("DBGrid3", form.DBGrid3, evento);
    edit2_->setObjectName(QStringLiteral("Edit2"));
    edit3_->setObjectName(QStringLiteral("Edit3"));

    auto* cabecalho = new QLabel(TextoQt(common::Cad()._nomeusuario) + QStringLiteral("   ") +
                                 QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    cabecalho->setObjectName(QStringLiteral("Label1"));
    auto* meio = new QVBoxLayout;
    meio->addWidget(direitos_, 1);
    auto* grade = new QGridLayout;
    grade->addWidget(BotaoEvento("Button3", ">", [this] { form_.Button3Click(); }), 0, 0);
    grade->addWidget(BotaoEvento("Button7", ">>", [this] { form_.Button7Click(); }), 0, 1);
    grade->addWidget(BotaoEvento("Button4", "<", [this] { form_.Button4Click(); }), 1, 0);
    grade->addWidget(BotaoEvento("Button5", "<<", [this] { form_.Button5Click(); }), 1, 1);
    meio->addLayout(grade);
    meio->addWidget(BotaoEvento("Button10", "Adicionar todos", [this] { form_.Button10Click(); }));

    auto* listas = new QHBoxLayout;
    listas->addLayout(Lista(edit2_, "Button9", [this] { form_.Button9Click(); }, telas_), 3);
    listas->addLayout(meio, 3);
    listas->addLayout(Lista(edit3_, "Button8", [this] { form_.Button8Click(); }, concedidos_), 4);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(BotaoEvento("Button2", "Telas/Opera.", [this] { form_.Button2Click(); }));
    rodape->addWidget(BotaoEvento("Button11", "Direitos", [this] { form_.Button11Click(); }));
    rodape->addStretch();
    rodape->addWidget(BotaoEvento("Button1", "Ok (Ctrl+O)", [this] { form_.Button1Click(); }));
    auto* v = new QVBoxLayout(this);
    v->addWidget(cabecalho);
    v->addLayout(listas, 1);
    v->addLayout(rodape);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+O")), this), &QShortcut::activated,
            this, [this] { Evento([this] { form_.Button1Click(); }); });
    Preenche();
  }

  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() != Qt::Key_Escape) return TJanelaModelo::keyPressEvent(e);
    Evento([this] {
      char k = 27;
      form_.FormKeyPress(k);
    });
  }

private:
  QTableWidget* Grade(const char* nome, ui::TDBGridModel& g,
                      std::function<void(std::function<void()>)> evento) {
    QTableWidget* t = CriaGradeQt(this, nome, g, atualizando_, std::move(evento));
    t->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return t;
  }
  QVBoxLayout* Lista(QLineEdit* edit, const char* localizar, std::function<void()> f,
                     QTableWidget* t) {
    auto* busca = new QHBoxLayout;
    busca->addWidget(edit, 1);
    busca->addWidget(BotaoEvento(localizar, "Localizar", f));
    connect(edit, &QLineEdit::returnPressed, this, [this, f] { Evento(f); });
    auto* v = new QVBoxLayout;
    v->addLayout(busca);
    v->addWidget(t, 1);
    return v;
  }

  // The grids' selections become the models' marks, the typed searches their edits.
  void Coleta() {
    form_.Edit2.Text = edit2_->text().toStdString();
    form_.Edit3.Text = edit3_->text().toStdString();
    for (auto [t, g] : {std::pair{telas_, &form_.DBGrid2}, std::pair{direitos_, &form_.DBGrid4},
                        std::pair{concedidos_, &form_.DBGrid3}})
      Marca(*t, *g);
  }
  void Marca(QTableWidget& t, ui::TDBGridModel& g) {
    g.LimpaMarcas();
    db::TDataSet* q = g.DataSet;
    if (!q || !q->Active() || q->IsEmpty()) return;
    const int atual = t.currentRow() >= 0 ? t.currentRow() + 1 : q->RecNo();
    for (const QModelIndex& i : t.selectionModel()->selectedRows()) {
      q->SetRecNo(i.row() + 1);
      g.MarcaLinhaAtual(true);
    }
    q->SetRecNo(atual);
  }
  void Preenche() {
    atualizando_ = true;
    PreencheGradeQt(*telas_, form_.DBGrid2, 100);
    PreencheGradeQt(*direitos_, form_.DBGrid4, 100);
    PreencheGradeQt(*concedidos_, form_.DBGrid3, 100);
    atualizando_ = false;
  }

  TForm_direito& form_;
  bool atualizando_ = false;
  QLineEdit* edit2_ = new QLineEdit;
  QLineEdit* edit3_ = new QLineEdit;
  QTableWidget* telas_ = nullptr;
  QTableWidget* direitos_ = nullptr;
  QTableWidget* concedidos_ = nullptr;
};

}  // namespace

std::unique_ptr<ui::TTela> TForm_direito::NovaComVista() {
  auto f = std::make_unique<TForm_direito>();
  f->OnShowModal = [](ui::TTela& t) {
    TDialogoDireito d(static_cast<TForm_direito&>(t));
    return d.exec();
  };
  return f;
}

}  // namespace erp
