// TScriptedUi: the user interface of the headless monitor and of the tests. It never blocks:
// each box and input box is answered from a queue or by the unattended default, and every
// request is recorded for the caller to read. Main thread only, as IUserInterface.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/user_interface.h"

namespace ui {

// A box as it was asked for, with the answer it got.
struct TShownDialog {
  TMsgDlgType Type = mtInformation;
  std::string Caption;
  std::string Text;
  TMsgDlgButtons Buttons;
  std::vector<std::string> ButtonCaptions;
  int Result = mrNone;
};

// An input box as it was asked for; Answer is the text given, or none when cancelled.
struct TInputRecord {
  std::string Caption;
  std::string Prompt;
  std::string Value;  // the pre-filled value passed in
  bool Password = false;
  std::optional<std::string> Answer;
};

struct TNotification {
  std::string Title;
  std::string Body;
  TNotifyKind Kind = nkInformation;
  int DurationMs = kNotifyDefaultMs;
};

class TScriptedUi : public IUserInterface {
public:
  TScriptedUi() = default;
  TScriptedUi(const TScriptedUi&) = delete;
  TScriptedUi& operator=(const TScriptedUi&) = delete;

  // The next box returns `modalResult` as given, whether or not the box has that button.
  void QueueAnswer(int modalResult);
  // The next input box is confirmed with `text`, or cancelled when it is none.
  void QueueInput(std::optional<std::string> text);

  // Takes the next queued answer. With the queue empty, the unattended default, which never
  // goes ahead with what the box asks: mrOk for an OK-only box; otherwise mrNo when the box
  // has mbNo, else mrNoToAll (mbNoToAll), else mrCancel (mbCancel), else mrClose (mbClose),
  // else mrAbort (mbAbort), else mrOk. Records the box, then sends OnLog one line
  // "[dialog] <caption>: <text>" (just "[dialog] <text>" without a caption), the text's line
  // breaks turned into single spaces.
  int ShowDialog(const TDialogRequest& request) override;
  // Takes the next queued input; with the queue empty, cancels (false, value unchanged).
  // Records the request and logs it as a box with its prompt as the text.
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value,
                  bool password = false) override;

  void ShowWait(const std::string& text) override;
  void CloseWait() override;
  bool WaitOpen() const override { return waitOpen_; }
  std::string WaitText() const override { return waitOpen_ ? waitText_ : std::string(); }
  // Only counts the calls (MessagesProcessed).
  void ProcessMessages() override { ++messagesProcessed_; }
  // Records the address and returns 42 (success).
  int OpenDocument(const std::string& addressOrFile) override;
  // Records the notification and sends OnLog one line
  // "[notify] <kind> <durationMs> ms: <title>: <body>" (kind "information", "warning" or
  // "error"; line breaks turned into single spaces).
  void Notify(const std::string& title, const std::string& body,
              TNotifyKind kind = nkInformation, int durationMs = kNotifyDefaultMs) override;
  void Terminate() override { terminated_ = true; }

  // --- What happened, in order ---
  const std::vector<TShownDialog>& Shown() const { return shown_; }
  const std::vector<TInputRecord>& Inputs() const { return inputs_; }
  // The text of every ShowWait call.
  const std::vector<std::string>& WaitTexts() const { return waitTexts_; }
  // How many times a wait window was created (a ShowWait while one is open creates none).
  int WaitWindowsCreated() const { return waitWindowsCreated_; }
  const std::vector<TNotification>& Notifications() const { return notifications_; }
  // How many times ProcessMessages was called.
  int MessagesProcessed() const { return messagesProcessed_; }
  const std::vector<std::string>& OpenedDocuments() const { return opened_; }
  bool Terminated() const { return terminated_; }

  // One line per box answered and per notification; none when empty.
  std::function<void(const std::string&)> OnLog;

private:
  void Log(const std::string& caption, const std::string& text);

  std::deque<int> answers_;
  std::deque<std::optional<std::string>> inputQueue_;
  std::vector<TShownDialog> shown_;
  std::vector<TInputRecord> inputs_;
  std::vector<std::string> waitTexts_;
  std::vector<TNotification> notifications_;
  std::vector<std::string> opened_;
  std::string waitText_;
  int waitWindowsCreated_ = 0;
  int messagesProcessed_ = 0;
  bool waitOpen_ = false;
  bool terminated_ = false;
};

}  // namespace ui
