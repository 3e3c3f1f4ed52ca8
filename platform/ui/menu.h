// TMenuItem: the model of a menu item and its submenu, which a desktop view turns into
// actions. Owns its sub-items; not copyable; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

struct TMenuItem {
  TMenuItem() = default;
  TMenuItem(const TMenuItem&) = delete;
  TMenuItem& operator=(const TMenuItem&) = delete;

  std::string Name;
  std::string Caption;
  int Tag = 0;
  // Runs with the item clicked; an item without one only opens its submenu.
  std::function<void(TMenuItem&)> OnClick;
  std::vector<std::unique_ptr<TMenuItem>> Items;

  TMenuItem& Add() {
    Items.push_back(std::make_unique<TMenuItem>());
    return *Items.back();
  }
};

}  // namespace ui
