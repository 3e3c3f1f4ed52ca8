#include "erp/base/grade_qt.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include "platform/db/dataset.h"
#include "common/dialogos.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/telas.h"

namespace erp {

namespace {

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

}  // namespace

void TJanelaModelo::Evento(const std::function<void()>& f) {
  if (OnColeta) OnColeta();
  try {
    f();
  } catch (const rtl::EAbort&) {
  } catch (const rtl::Exception& e) {
    common::MensagemFalha(e.what());
  }
  if (Tela && Tela->Released()) {
    done(ui::mrOk);
    return;
  }
  if (OnAtualiza) OnAtualiza();
}

QPushButton* TJanelaModelo::BotaoEvento(const char* nome, const char* texto, std::function<void()> f) {
  auto* b = new QPushButton(QString::fromUtf8(texto));
  b->setObjectName(QString::fromUtf8(nome));
  b->setAutoDefault(false);
  connect(b, &QPushButton::clicked, this, [this, f] { Evento(f); });
  return b;
}

QTableWidget* CriaGradeQt(QWidget* pai, const char* nome, ui::TDBGridModel& g,
                          const bool& atualizando, std::function<void(std::function<void()>)> evento) {
  auto* grade = new QTableWidget(pai);
  grade->setObjectName(nome);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->verticalHeader()->hide();
  QPalette pal = grade->palette();
  pal.setColor(QPalette::Highlight, CorQt(ui::clSkyBlue));
  pal.setColor(QPalette::HighlightedText, CorQt(ui::clBlack));
  grade->setPalette(pal);
  QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, grade,
                   [&g, evento](int c) { evento([&g, c] { g.TitleClick(c); }); });
  QObject::connect(grade, &QTableWidget::cellDoubleClicked, grade,
                   [&g, evento](int, int) { evento([&g] { g.DblClick(); }); });
  QObject::connect(grade, &QTableWidget::currentCellChanged, grade,
                   [&g, &atualizando](int r, int, int, int) {
                     if (!atualizando && r >= 0 && g.DataSet && g.DataSet->Active())
                       g.DataSet->SetRecNo(r + 1);
                   });
  grade->installEventFilter(new TFiltroTeclas(grade, [&g, evento](int tecla) {
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    evento([&g] {
      char k = 13;
      g.KeyPress(k);
    });
    return true;
  }));
  return grade;
}

void PreencheGradeQt(QTableWidget& grade, ui::TDBGridModel& g, int escala) {
  db::TDataSet* q = g.DataSet;
  if (q && q->Active() && g.ColumnCount() == 0) g.ColunasDoDataSet();
  grade.clear();
  grade.setColumnCount(g.ColumnCount());
  QStringList titulos;
  for (int c = 0; c < g.ColumnCount(); ++c) {
    titulos << TextoQt(g.Columns(c).Title);
    grade.setColumnWidth(c, g.Columns(c).Width * escala / 100);
    grade.setColumnHidden(c, !g.Columns(c).Visible);
  }
  grade.setHorizontalHeaderLabels(titulos);
  const bool navega = q && q->Active() && q->State() == db::dsBrowse;
  grade.setRowCount(navega ? q->RecordCount() : 0);
  if (!navega || q->IsEmpty()) return;
  const int atual = q->RecNo();
  for (int r = 1; r <= q->RecordCount(); ++r) {
    q->SetRecNo(r);
    for (int c = 0; c < g.ColumnCount(); ++c) {
      auto* item = new QTableWidgetItem(TextoQt(g.Texto(c)));
      const ui::TAparenciaCelula a = g.Aparencia(c, 0);
      item->setForeground(CorQt(a.Fonte));
      if (a.Negrito) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
      }
      grade.setItem(r - 1, c, item);
    }
  }
  q->SetRecNo(atual);
  grade.selectRow(atual - 1);
}

}  // namespace erp
