// TQtUserInterface: ui::IUserInterface on Qt 6 Widgets, for a process with a desktop. The
// caller creates the QApplication first and keeps it alive longer than this object; every
// call runs on the thread that owns the QApplication. Opening documents goes through the
// desktop's default handler (xdg-open on Linux).
#pragma once

#include <memory>
#include <string>

#include "platform/ui/dialogs.h"
#include "platform/ui/user_interface.h"

namespace ui::qt {

class TTrayIcon;

class TQtUserInterface : public ui::IUserInterface {
public:
  // No QApplication: rtl::Exception.
  TQtUserInterface();
  ~TQtUserInterface() override;
  TQtUserInterface(const TQtUserInterface&) = delete;
  TQtUserInterface& operator=(const TQtUserInterface&) = delete;

  // A QMessageBox with the request's icon, title, plain text (line breaks kept) and buttons,
  // left to right in the set's order; the font, when given, is that of the text and the
  // buttons. With any custom caption every button is sized to its caption (its width in the
  // button's font plus 10 pixels, 10 pixels apart) and the box grows to fit them. Enter
  // presses OK, else Yes, else the first button; Escape presses Cancel, else No, else OK;
  // closing the window returns mrCancel, as the original's boxes. The help button leaves the
  // box open. Returns the pressed button's ui:: modal result.
  int ShowDialog(const ui::TDialogRequest& request) override;
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                  bool password = false) override;

  // A small frameless window, centred on the screen, with the text over a busy indicator.
  void ShowWait(const std::string& text) override;
  void CloseWait() override;
  bool WaitOpen() const override;
  std::string WaitText() const override;

  void ProcessMessages() override;
  // 42 once the desktop accepted the address or existing file; 2 when the file does not
  // exist or the text is neither a file nor an address; 0 when the desktop refused it.
  int OpenDocument(const std::string& addressOrFile) override;
  // The balloon of the tray icon given to SetTrayIcon when it is on screen; otherwise a
  // desktop notification through notify-send when that program exists; otherwise nothing.
  // Starts notify-send without waiting for it, with the kind's standard icon
  // ("dialog-information", "dialog-warning", "dialog-error") and the duration as its
  // expiry.
  void Notify(const std::string& title, const std::string& body,
              TNotifyKind kind = nkInformation, int durationMs = kNotifyDefaultMs) override;
  void Terminate() override;

  // The icon whose balloon Notify uses; not owned, nullptr for none. The caller keeps it
  // alive until it sets another or destroys this object.
  void SetTrayIcon(TTrayIcon* icon) { tray_ = icon; }

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  TTrayIcon* tray_ = nullptr;
};

}  // namespace ui::qt
