#include "platform/ui/qt/menu_qt.h"

#include <QMenu>
#include <QMenuBar>

#include "platform/ui/menu.h"

namespace ui::qt {

namespace {

void Adiciona(QMenu& menu, ui::TMenuItem& item) {
  if (!item.Visible) return;
  if (item.Caption == "-") {
    menu.addSeparator();
    return;
  }
  const QString caption = QString::fromStdString(item.Caption);
  if (!item.Items.empty()) {
    QMenu* sub = menu.addMenu(caption);
    sub->setObjectName(QString::fromStdString(item.Name));
    PreencheMenu(*sub, item);
    return;
  }
  QAction* a = menu.addAction(caption);
  a->setObjectName(QString::fromStdString(item.Name));
  a->setEnabled(item.Enabled);
  if (!item.ShortCut.empty()) a->setShortcut(QKeySequence(QString::fromStdString(item.ShortCut)));
  QObject::connect(a, &QAction::triggered, a, [&item] {
    if (item.OnClick) item.OnClick(item);
  });
}

}  // namespace

void PreencheMenu(QMenu& menu, ui::TMenuItem& item) {
  for (auto& sub : item.Items) Adiciona(menu, *sub);
}

void PreencheMenuBar(QMenuBar& barra, ui::TMenuItem& raiz) {
  for (auto& item : raiz.Items) {
    if (!item->Visible) continue;
    QMenu* m = barra.addMenu(QString::fromStdString(item->Caption));
    m->setObjectName(QString::fromStdString(item->Name));
    PreencheMenu(*m, *item);
  }
}

}  // namespace ui::qt
