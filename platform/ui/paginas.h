// TPageControlModel: a page control's pages (name, caption, whether its tab shows) and the
// active page, which a desktop view mirrors; OnPageShow runs when a page becomes active.
// Not copyable; main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct TTabSheet {
  std::string Name;
  std::string Caption;
  bool TabVisible = true;
};

class TPageControlModel {
public:
  TPageControlModel() = default;
  TPageControlModel(const TPageControlModel&) = delete;
  TPageControlModel& operator=(const TPageControlModel&) = delete;

  // Appends a page; the first one added becomes active.
  TTabSheet& AddPage(const std::string& name, const std::string& caption);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Outside 0..PageCount()-1: rtl::EArgumentOutOfRangeException.
  TTabSheet& Pages(int i);
  int ActivePageIndex() const { return ativa_; }
  // Changing the page runs OnPageShow(i), then OnChange; the same page again does nothing.
  // Outside the pages: rtl::EArgumentOutOfRangeException.
  void SetActivePageIndex(int i);
  // Hides or shows every tab button (the pages then change by code only).
  void SetTabsVisible(bool visible);

  std::function<void(int page)> OnPageShow;
  std::function<void()> OnChange;

private:
  std::vector<TTabSheet> pages_;
  int ativa_ = -1;
};

}  // namespace ui
