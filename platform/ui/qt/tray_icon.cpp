#include "platform/ui/qt/tray_icon.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>
#include <cstddef>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/ui/qt/qt_text_internal.h"

namespace ui::qt {

struct TTrayIcon::Impl {
  QSystemTrayIcon icon;
  QMenu menu;
  std::vector<TTrayMenuItem> items;
};

TTrayIcon::TTrayIcon() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw rtl::Exception("TTrayIcon needs a QApplication created first");
  impl_ = std::make_unique<Impl>();
  QIcon image = QApplication::windowIcon();
  // Without an image the desktop shows nothing, so a program that set none still gets one.
  if (image.isNull()) image = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
  impl_->icon.setIcon(image);
  impl_->icon.setContextMenu(&impl_->menu);
  QObject::connect(&impl_->icon, &QSystemTrayIcon::activated,
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     if (reason == QSystemTrayIcon::DoubleClick && OnDoubleClick) OnDoubleClick();
                   });
}

TTrayIcon::~TTrayIcon() {
  impl_->icon.hide();
  impl_->icon.setContextMenu(nullptr);
}

void TTrayIcon::SetToolTip(const std::string& text) {
  toolTip_ = text;
  impl_->icon.setToolTip(ToQString(text));
}

void TTrayIcon::SetMenu(std::vector<TTrayMenuItem> items) {
  // Deleted later, not now: the handler of one of these actions may be what replaces them.
  for (QAction* old : impl_->menu.actions()) {
    impl_->menu.removeAction(old);
    old->deleteLater();
  }
  impl_->items = std::move(items);
  for (std::size_t i = 0; i < impl_->items.size(); ++i) {
    QAction* action = impl_->menu.addAction(ToQString(impl_->items[i].Text));
    // By index into the owned list, copied before it runs: the handler may replace the menu.
    QObject::connect(action, &QAction::triggered, [impl = impl_.get(), i] {
      if (i >= impl->items.size() || !impl->items[i].Action) return;
      const std::function<void()> run = impl->items[i].Action;
      run();
    });
  }
}

void TTrayIcon::ShowBalloon(const std::string& title, const std::string& text,
                            ui::TNotifyKind kind, int durationMs) {
  if (!OnScreen()) return;
  QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::Information;
  if (kind == ui::nkWarning) icon = QSystemTrayIcon::Warning;
  if (kind == ui::nkError) icon = QSystemTrayIcon::Critical;
  impl_->icon.showMessage(ToQString(title), ToQString(text), icon, durationMs);
}

void TTrayIcon::SetVisible(bool visible) {
  visible_ = visible;
  // Showing with no notification area only makes Qt warn; the request is kept instead.
  if (!visible) impl_->icon.hide();
  else if (QSystemTrayIcon::isSystemTrayAvailable()) impl_->icon.show();
}

bool TTrayIcon::OnScreen() const { return visible_ && impl_->icon.isVisible(); }

}  // namespace ui::qt
