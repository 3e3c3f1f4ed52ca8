// TMenuItem: the model of a menu item and its submenu, which a desktop view turns into
// actions, with its keyboard shortcut. Owns its sub-items; not copyable; main thread only.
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
  // "F1".."F12", "Ctrl+E", "Ctrl+F12"...; "" for none. A hidden item's shortcut still works.
  std::string ShortCut;
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  // Runs with the item clicked; an item without one only opens its submenu.
  std::function<void(TMenuItem&)> OnClick;
  std::vector<std::unique_ptr<TMenuItem>> Items;

  TMenuItem& Add() {
    Items.push_back(std::make_unique<TMenuItem>());
    return *Items.back();
  }
  // The first enabled item of the tree below (not this one) whose ShortCut equals `tecla`
  // without regard to case; nullptr when none.
  TMenuItem* ItemDoAtalho(const std::string& tecla);
  // Runs the OnClick of ItemDoAtalho(tecla); false when no item has it.
  bool ExecutaAtalho(const std::string& tecla);
};

}  // namespace ui
