#include "platform/ui/scripted_ui.h"

#include <string>
#include <utility>

namespace ui {

namespace {

// An unattended run must not confirm what it cannot read: pick the button that stops.
int UnattendedAnswer(const TMsgDlgButtons& buttons) {
  if (buttons == TMsgDlgButtons{mbOK}) return mrOk;
  for (TMsgDlgBtn b : {mbNo, mbNoToAll, mbCancel, mbClose, mbAbort})
    if (buttons.Contains(b)) return ModalResultOf(b);
  return mrOk;
}

// The text on one line: every run of line breaks becomes one space, none at the ends.
std::string OneLine(const std::string& text) {
  std::string out;
  bool pendingBreak = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      pendingBreak = !out.empty();
      continue;
    }
    if (pendingBreak) out += ' ';
    pendingBreak = false;
    out += c;
  }
  return out;
}

}  // namespace

void TScriptedUi::QueueAnswer(int modalResult) { answers_.push_back(modalResult); }

void TScriptedUi::QueueInput(std::optional<std::string> text) {
  inputQueue_.push_back(std::move(text));
}

int TScriptedUi::ShowDialog(const TDialogRequest& request) {
  int result;
  if (answers_.empty()) {
    result = UnattendedAnswer(request.Buttons);
  } else {
    result = answers_.front();
    answers_.pop_front();
  }
  shown_.push_back({request.Type, request.Caption, request.Text, request.Buttons,
                    request.ButtonCaptions, result});
  Log(request.Caption, request.Text);
  return result;
}

bool TScriptedUi::InputQuery(const std::string& caption, const std::string& prompt,
                             std::string& value, bool password) {
  std::optional<std::string> answer;
  if (!inputQueue_.empty()) {
    answer = std::move(inputQueue_.front());
    inputQueue_.pop_front();
  }
  inputs_.push_back({caption, prompt, value, password, answer});
  Log(caption, prompt);
  if (!answer) return false;
  value = *answer;
  return true;
}

void TScriptedUi::ShowWait(const std::string& text) {
  if (!waitOpen_) {
    waitOpen_ = true;
    ++waitWindowsCreated_;
  }
  waitText_ = text;
  waitTexts_.push_back(text);
}

void TScriptedUi::CloseWait() {
  waitOpen_ = false;
  waitText_.clear();
}

int TScriptedUi::OpenDocument(const std::string& addressOrFile) {
  opened_.push_back(addressOrFile);
  return 42;
}

void TScriptedUi::Notify(const std::string& title, const std::string& body, TNotifyKind kind,
                         int durationMs) {
  notifications_.push_back({title, body, kind, durationMs});
  if (!OnLog) return;
  const char* nome = kind == nkError ? "error" : kind == nkWarning ? "warning" : "information";
  OnLog("[notify] " + std::string(nome) + " " + std::to_string(durationMs) +
        " ms: " + OneLine(title) + ": " + OneLine(body));
}

void TScriptedUi::Log(const std::string& caption, const std::string& text) {
  if (!OnLog) return;
  const std::string flat = OneLine(text);
  OnLog(caption.empty() ? "[dialog] " + flat : "[dialog] " + OneLine(caption) + ": " + flat);
}

}  // namespace ui
