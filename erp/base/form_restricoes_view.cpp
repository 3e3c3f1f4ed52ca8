// The desktop view of TForm_Restricoes: the copied menu (Menu_Senha) as the dialog's menu bar,
// its checked options being the restricted ones, the list of options (column "Tela", the
// restricted ones in red) with "Mudar" on F1, and the buttons that restrict all, release all,
// save and close.
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

#include "erp/base/form_restricoes.h"
#include "erp/base/grade_qt.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/qt/menu_qt.h"

namespace erp {

namespace {

class TDialogoRestricoes : public TJanelaModelo {
public:
  explicit TDialogoRestricoes(TForm_Restricoes& form) : form_(form) {
    setObjectName(QStringLiteral("Form_Restricoes"));
    setWindowTitle(TextoQt(form.Caption));
    resize(760, 520);
    Tela = &form;
    OnAtualiza = [this] { Preenche(); };
    OnFechar = [this] { Evento([this] { form_.SpeedButton4Click(); }); };
    barra_->setObjectName(QStringLiteral("Menu_Senha"));
    barra_->setNativeMenuBar(false);
    grade_->setObjectName(QStringLiteral("DBGrid1"));
    grade_->setColumnCount(1);
    grade_->setHorizontalHeaderLabels({QStringLiteral("Tela")});
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->verticalHeader()->hide();
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int r) {
      if (!atualizando_ && r >= 0 && form_.client.Active()) form_.client.SetRecNo(r + 1);
    });
    auto* mudar = new QShortcut(QKeySequence(Qt::Key_F1), grade_, nullptr, nullptr,
                                Qt::WidgetShortcut);
    mudar->setObjectName(QStringLiteral("Mudar1"));
    connect(mudar, &QShortcut::activated, this, [this] { Evento([this] { form_.Mudar1Click(); }); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BotaoEvento("SpeedButton1", "Restringir todas as opções", [this] { form_.SpeedButton1Click(); }));
    botoes->addWidget(BotaoEvento("SpeedButton2", "Liberar todas as opções", [this] { form_.SpeedButton2Click(); }));
    botoes->addStretch();
    botoes->addWidget(BotaoEvento("SpeedButton3", "Salvar ", [this] { form_.SpeedButton3Click(); }));
    botoes->addWidget(BotaoEvento("SpeedButton4", "Fechar", [this] { form_.SpeedButton4Click(); }));
    auto* v = new QVBoxLayout(this);
    v->setMenuBar(barra_);
    v->addWidget(grade_, 1);
    v->addLayout(botoes);
    MontaMenu();
    Preenche();
  }

private:
  // The copied menu, whose options mark the model; built once, as FormShow made it.
  void MontaMenu() {
    ui::qt::PreencheMenuBar(*barra_, form_.Menu_Senha);
    for (QAction* a : barra_->findChildren<QAction*>()) {
      if (a->menu() || a->isSeparator()) continue;
      ui::TMenuItem* item = Item(form_.Menu_Senha, a->objectName().toStdString());
      if (!item) continue;
      disconnect(a, &QAction::triggered, nullptr, nullptr);
      a->setCheckable(true);
      connect(a, &QAction::triggered, this,
              [this, item] { Evento([this, item] { form_.Marcar_desmarcar(*item); }); });
      opcoes_.emplace_back(a, item);
    }
  }
  // The check marks and the list drawn again from the model.
  void Preenche() {
    for (auto [a, item] : opcoes_) a->setChecked(item->Checked);
    atualizando_ = true;
    db::TMemTable& c = form_.client;
    const bool ativa = c.Active() && !c.IsEmpty();
    grade_->setRowCount(ativa ? c.RecordCount() : 0);
    if (ativa) {
      const int atual = c.RecNo();
      for (int r = 1; r <= c.RecordCount(); ++r) {
        c.SetRecNo(r);
        auto* item = new QTableWidgetItem(TextoQt(c.FieldByName("caption").AsString()));
        if (c.FieldByName("mostrar").AsString() == "N") item->setForeground(Qt::red);
        grade_->setItem(r - 1, 0, item);
      }
      c.SetRecNo(atual);
      grade_->selectRow(atual - 1);
    }
    atualizando_ = false;
  }
  static ui::TMenuItem* Item(ui::TMenuItem& m, const std::string& nome) {
    for (auto& i : m.Items) {
      if (i->Items.empty() && !nome.empty() && i->Name == nome) return i.get();
      if (ui::TMenuItem* achado = Item(*i, nome)) return achado;
    }
    return nullptr;
  }

  TForm_Restricoes& form_;
  bool atualizando_ = false;
  QMenuBar* barra_ = new QMenuBar(this);
  QTableWidget* grade_ = new QTableWidget;
  std::vector<std::pair<QAction*, ui::TMenuItem*>> opcoes_;
};

}  // namespace

std::unique_ptr<ui::TTela> TForm_Restricoes::NovaComVista() {
  auto f = std::make_unique<TForm_Restricoes>();
  f->OnShowModal = [](ui::TTela& t) {
    TDialogoRestricoes d(static_cast<TForm_Restricoes&>(t));
    return d.exec();
  };
  return f;
}

}  // namespace erp
