// The user interface that shared code talks to: modal boxes, the input box, the wait window,
// the desktop's "open", notifications and the message loop. One implementation per process,
// chosen at start-up with SetUi (the Qt one on a desktop, TScriptedUi headless and in tests),
// and used from the main thread only. Implementations never raise for a box the user closed:
// the result says so.
#pragma once

#include <string>

#include "platform/ui/dialogs.h"

namespace ui {

// The kind of a notification, which picks its icon.
enum TNotifyKind { nkInformation, nkWarning, nkError };
// How long a notification stays up when the caller does not say: 10 s.
inline constexpr int kNotifyDefaultMs = 10000;

class IUserInterface {
public:
  virtual ~IUserInterface() = default;

  // Shows the box modally and returns the modal result of the button that closed it.
  virtual int ShowDialog(const TDialogRequest& request) = 0;

  // Asks for one line of text, pre-filled with `value` (shown masked when `password`). True
  // and `value` replaced by the text when confirmed; false and `value` unchanged when cancelled.
  virtual bool InputQuery(const std::string& caption, const std::string& prompt,
                          std::string& value, bool password = false) = 0;

  // The non-modal wait window: ShowWait creates it when it is not open, otherwise only
  // changes its text (so there is never more than one); an empty text is allowed. CloseWait
  // is a no-op when none is open.
  virtual void ShowWait(const std::string& text) = 0;
  virtual void CloseWait() = 0;
  virtual bool WaitOpen() const = 0;
  // The text shown; "" when the window is not open.
  virtual std::string WaitText() const = 0;

  // Lets pending window events and timer ticks run, so that a long loop keeps the screen
  // alive. Must not be called re-entrantly from such an event.
  virtual void ProcessMessages() = 0;

  // Opens a file or address with the desktop's default program and returns at once. A result
  // above 32 is success, as the original's shell call; 32 or below is a failure code. On
  // Linux the desktop implementation hands the address to xdg-open.
  virtual int OpenDocument(const std::string& addressOrFile) = 0;

  // A desktop notification (the notification-area balloon) of `kind`, asked to stay up for
  // `durationMs` milliseconds (a desktop may cut that short); never blocks.
  virtual void Notify(const std::string& title, const std::string& body,
                      TNotifyKind kind = nkInformation, int durationMs = kNotifyDefaultMs) = 0;

  // Ends the application's message loop once the current event returns.
  virtual void Terminate() = 0;
};

// The process's implementation: the one given to SetUi, else a process-wide TScriptedUi that
// writes each box it answers to standard error.
IUserInterface& Ui();
// Set once at start-up, before any other thread or window exists; the caller keeps `ui`
// alive until it calls SetUi(nullptr), which restores the default.
void SetUi(IUserInterface* ui);

}  // namespace ui
