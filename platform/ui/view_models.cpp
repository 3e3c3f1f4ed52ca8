#include "platform/ui/view_models.h"

#include <algorithm>

namespace ui {

void TCheckBoxModel::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (OnChange) OnChange();
}

void TCheckBoxModel::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  if (OnChange) OnChange();
}

void TProgressModel::SetPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == percent_) return;
  percent_ = percent;
  if (OnChange) OnChange();
}

}  // namespace ui
