#include "platform/ui/paginas.h"

#include "platform/rtl/exceptions.h"

namespace ui {

TTabSheet& TPageControlModel::AddPage(const std::string& name, const std::string& caption) {
  pages_.push_back({name, caption, true});
  if (ativa_ < 0) ativa_ = 0;
  return pages_.back();
}

TTabSheet& TPageControlModel::Pages(int i) {
  if (i < 0 || i >= PageCount())
    throw rtl::EArgumentOutOfRangeException("Índice de página fora do controle: " +
                                            std::to_string(i));
  return pages_[static_cast<size_t>(i)];
}

void TPageControlModel::SetActivePageIndex(int i) {
  Pages(i);
  if (i == ativa_) return;
  ativa_ = i;
  if (OnPageShow) OnPageShow(i);
  if (OnChange) OnChange();
}

void TPageControlModel::SetTabsVisible(bool visible) {
  for (auto& p : pages_) p.TabVisible = visible;
  if (OnChange) OnChange();
}

}  // namespace ui
