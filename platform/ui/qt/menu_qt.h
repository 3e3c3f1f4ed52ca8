// Qt menus that mirror a ui::TMenuItem tree: each item with sub-items becomes a submenu, each
// other item an action running its OnClick; captions "-" are separators, hidden items are
// left out. The tree must outlive the menus. Main thread only.
#pragma once

class QMenu;
class QMenuBar;

namespace ui {
struct TMenuItem;
}

namespace ui::qt {

// Appends `item`'s sub-items to `menu`.
void PreencheMenu(QMenu& menu, ui::TMenuItem& item);
// One top-level menu of `barra` per sub-item of `raiz`.
void PreencheMenuBar(QMenuBar& barra, ui::TMenuItem& raiz);

}  // namespace ui::qt
