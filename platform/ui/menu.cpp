#include "platform/ui/menu.h"

#include "platform/rtl/strings.h"

namespace ui {

TMenuItem* TMenuItem::ItemDoAtalho(const std::string& tecla) {
  for (auto& item : Items) {
    if (!item->Enabled) continue;
    if (!item->ShortCut.empty() && rtl::SameText(item->ShortCut, tecla)) return item.get();
    if (TMenuItem* achado = item->ItemDoAtalho(tecla)) return achado;
  }
  return nullptr;
}

bool TMenuItem::ExecutaAtalho(const std::string& tecla) {
  TMenuItem* item = ItemDoAtalho(tecla);
  if (!item) return false;
  if (item->OnClick) item->OnClick(*item);
  return true;
}

}  // namespace ui
