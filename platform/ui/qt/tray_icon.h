// TTrayIcon: the monitor's icon in the desktop's notification area, with its tooltip,
// context menu, double-click handler and balloons. Where the desktop has no notification
// area (offscreen, a bare X server) it keeps its settings and shows nothing. The icon drawn
// is the application's window icon. Needs a QApplication; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/user_interface.h"

namespace ui::qt {

struct TTrayMenuItem {
  std::string Text;
  std::function<void()> Action;
};

class TTrayIcon {
public:
  // No QApplication: rtl::Exception. Starts hidden.
  TTrayIcon();
  ~TTrayIcon();
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  void SetToolTip(const std::string& text);
  const std::string& ToolTip() const { return toolTip_; }

  // Replaces the context menu with the items, top to bottom.
  void SetMenu(std::vector<TTrayMenuItem> items);

  // Runs when the icon is double-clicked.
  std::function<void()> OnDoubleClick;

  // Shown with the kind's icon, asked to stay up for `durationMs` milliseconds (the desktop
  // may cut that short). Nothing happens while the icon is not on screen.
  void ShowBalloon(const std::string& title, const std::string& text, ui::TNotifyKind kind,
                   int durationMs = ui::kNotifyDefaultMs);

  // What the owner asked for.
  void SetVisible(bool visible);
  bool Visible() const { return visible_; }
  // Whether the icon is really in a notification area (asked visible and one exists).
  bool OnScreen() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string toolTip_;
  bool visible_ = false;
};

}  // namespace ui::qt
