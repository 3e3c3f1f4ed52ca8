#include "platform/ui/qt/qt_user_interface.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/qt/qt_text_internal.h"
#include "platform/ui/qt/tray_icon.h"

namespace ui::qt {

namespace {

// The boxes' standard captions on the Brazilian desktop, in TMsgDlgBtn order; "&" marks the
// access key.
constexpr const char* kStandardCaptions[ui::kMsgDlgBtnCount] = {
    "&Sim",     "&Não",           "OK",              "Cancelar", "&Abortar", "&Repetir",
    "&Ignorar", "&Todos",         "Não &para todos", "Sim para t&odos", "A&juda", "&Fechar"};

// The rule for boxes with custom captions: each button as wide as its caption plus this, and
// this far from the previous one.
constexpr int kCaptionPadding = 10;
constexpr int kButtonGap = 10;

// CRLF and lone CR become LF, the only line break Qt's plain text knows.
QString PlainLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return ToQString(out);
}

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

QMessageBox::Icon IconOf(ui::TMsgDlgType type) {
  switch (type) {
    case ui::mtWarning: return QMessageBox::Warning;
    case ui::mtError: return QMessageBox::Critical;
    case ui::mtInformation: return QMessageBox::Information;
    case ui::mtConfirmation: return QMessageBox::Question;
    case ui::mtCustom: break;
  }
  return QMessageBox::NoIcon;
}

QFont FontOf(const ui::TFont& wanted, QFont font) {
  if (!wanted.Name.empty()) font.setFamily(ToQString(wanted.Name));
  if (wanted.Size > 0) font.setPointSize(wanted.Size);
  font.setBold(wanted.Bold);
  font.setItalic(wanted.Italic);
  font.setUnderline(wanted.Underline);
  return font;
}

class TMessageBox : public QMessageBox {
public:
  TMessageBox(QWidget* parent, bool centreOnScreen)
      : QMessageBox(parent), centreOnScreen_(centreOnScreen) {}

protected:
  void showEvent(QShowEvent* event) override {
    // Sizes the box to its contents, then centres it on its parent.
    QMessageBox::showEvent(event);
    if (centreOnScreen_) CentreOnScreen(*this);
  }
  // Closing the window presses no button (so the result is mrCancel), whether or not the box
  // has an Escape button; QMessageBox would refuse the close or press that button.
  void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }

private:
  bool centreOnScreen_;
};

// Runs the dialog modally. Its parent window may be destroyed meanwhile, taking the dialog
// with it: the pointer is then released and the result is false.
template <class TDialog>
bool ExecModal(std::unique_ptr<TDialog>& dialog, int& code) {
  const QPointer<QDialog> alive(dialog.get());
  code = dialog->exec();
  if (alive) return true;
  (void)dialog.release();
  return false;
}

}  // namespace

struct TQtUserInterface::Impl {
  std::unique_ptr<QFrame> wait;
  QLabel* waitLabel = nullptr;  // owned by `wait`
  std::string waitText;
};

TQtUserInterface::TQtUserInterface() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw rtl::Exception("TQtUserInterface needs a QApplication created first");
  impl_ = std::make_unique<Impl>();
}

TQtUserInterface::~TQtUserInterface() = default;

int TQtUserInterface::ShowDialog(const ui::TDialogRequest& request) {
  QWidget* active = request.CenterOnScreen ? nullptr : QApplication::activeWindow();
  auto box = std::make_unique<TMessageBox>(active, request.CenterOnScreen);
  box->setIcon(IconOf(request.Type));
  box->setWindowTitle(ToQString(request.Caption));
  box->setTextFormat(Qt::PlainText);
  box->setText(PlainLines(request.Text));
  // Set on the box before the buttons exist, so that they and the text inherit it.
  if (request.Font) box->setFont(FontOf(*request.Font, box->font()));

  bool customCaptions = false;
  for (const std::string& c : request.ButtonCaptions) customCaptions |= !c.empty();

  // A box with no buttons could not be answered; it gets OK.
  const ui::TMsgDlgButtons set = request.Buttons.Empty() ? ui::TMsgDlgButtons{ui::mbOK}
                                                         : request.Buttons;
  std::vector<std::pair<QPushButton*, ui::TMsgDlgBtn>> buttons;
  for (ui::TMsgDlgBtn b : set) {
    const std::size_t i = buttons.size();
    const bool own = i < request.ButtonCaptions.size() && !request.ButtonCaptions[i].empty();
    const QString caption = own ? ToQString(request.ButtonCaptions[i])
                                : QString::fromUtf8(kStandardCaptions[b]);
    // One role for all: the button box orders roles by the desktop's convention, and only
    // within a role keeps the order the buttons were added in.
    QPushButton* button = box->addButton(caption, QMessageBox::ActionRole);
    if (customCaptions)
      button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) + kCaptionPadding);
    buttons.emplace_back(button, b);
  }
  if (customCaptions) {
    if (auto* row = box->findChild<QDialogButtonBox*>(); row && row->layout())
      row->layout()->setSpacing(kButtonGap);
  }

  auto find = [&buttons](ui::TMsgDlgBtn b) -> QPushButton* {
    for (const auto& [button, kind] : buttons)
      if (kind == b) return button;
    return nullptr;
  };
  QPushButton* byDefault = find(ui::mbOK);
  if (!byDefault) byDefault = find(ui::mbYes);
  if (!byDefault) byDefault = buttons.front().first;
  box->setDefaultButton(byDefault);
  QPushButton* escape = find(ui::mbCancel);
  if (!escape) escape = find(ui::mbNo);
  if (!escape) escape = find(ui::mbOK);
  if (escape) box->setEscapeButton(escape);

  for (;;) {
    int code = 0;
    if (!ExecModal(box, code)) return ui::mrCancel;
    const QAbstractButton* clicked = box->clickedButton();
    const auto pressed = std::find_if(buttons.begin(), buttons.end(),
                                      [clicked](const auto& p) { return p.first == clicked; });
    if (pressed == buttons.end()) return ui::mrCancel;
    // There is no help to show; the box stays, as with help in the original.
    if (pressed->second != ui::mbHelp) return ui::ModalResultOf(pressed->second);
  }
}

bool TQtUserInterface::InputQuery(const std::string& caption, const std::string& prompt,
                                  std::string& value, bool password) {
  auto dialog = std::make_unique<QInputDialog>(QApplication::activeWindow());
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setWindowTitle(ToQString(caption));
  dialog->setLabelText(PlainLines(prompt));
  dialog->setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  dialog->setTextValue(ToQString(value));
  int code = QDialog::Rejected;
  if (!ExecModal(dialog, code) || code != QDialog::Accepted) return false;
  value = FromQString(dialog->textValue());
  return true;
}

void TQtUserInterface::ShowWait(const std::string& text) {
  if (!impl_->wait) {
    auto window = std::make_unique<QFrame>(
        nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Without a title bar the window needs its own edge to stand out.
    window->setFrameStyle(QFrame::Panel | QFrame::Raised);
    window->setMinimumWidth(320);
    auto* layout = new QVBoxLayout(window.get());
    auto* label = new QLabel(window.get());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* busy = new QProgressBar(window.get());
    busy->setRange(0, 0);  // no range: the bar runs as a busy indicator
    busy->setTextVisible(false);
    layout->addWidget(label);
    layout->addWidget(busy);
    impl_->waitLabel = label;
    impl_->wait = std::move(window);
  }
  impl_->waitText = text;
  impl_->waitLabel->setText(PlainLines(text));
  impl_->wait->adjustSize();
  CentreOnScreen(*impl_->wait);
  impl_->wait->show();
  impl_->wait->raise();
  // The caller usually blocks next: paint now rather than at the next event.
  impl_->wait->repaint();
}

void TQtUserInterface::CloseWait() {
  impl_->wait.reset();
  impl_->waitLabel = nullptr;
  impl_->waitText.clear();
}

bool TQtUserInterface::WaitOpen() const { return impl_->wait != nullptr; }

std::string TQtUserInterface::WaitText() const {
  return impl_->wait ? impl_->waitText : std::string();
}

void TQtUserInterface::ProcessMessages() { QCoreApplication::processEvents(); }

int TQtUserInterface::OpenDocument(const std::string& addressOrFile) {
  // The shell's codes: above 32 is success, 2 is "file not found", 0 a refusal.
  constexpr int kOpened = 42, kNotFound = 2, kRefused = 0;
  if (addressOrFile.empty()) return kNotFound;
  const QString text = ToQString(addressOrFile);
  QUrl url;
  if (const QFileInfo file(text); file.exists()) {
    url = QUrl::fromLocalFile(file.absoluteFilePath());
  } else {
    url = QUrl(text);
    // One letter before the colon is a drive of a Windows path, not a scheme.
    if (!url.isValid() || url.scheme().size() < 2) return kNotFound;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return kNotFound;
  }
  return QDesktopServices::openUrl(url) ? kOpened : kRefused;
}

void TQtUserInterface::Notify(const std::string& title, const std::string& body,
                              TNotifyKind kind, int durationMs) {
  if (tray_ && tray_->OnScreen() && QSystemTrayIcon::supportsMessages()) {
    tray_->ShowBalloon(title, body, kind, durationMs);
    return;
  }
  const QString program = QStandardPaths::findExecutable(QStringLiteral("notify-send"));
  if (program.isEmpty()) return;
  // notify-send refuses an empty summary; "--" keeps a text starting with "-" from being
  // read as an option.
  const QString summary =
      title.empty() ? QGuiApplication::applicationDisplayName() : ToQString(title);
  const QString icon = kind == nkError     ? QStringLiteral("dialog-error")
                       : kind == nkWarning ? QStringLiteral("dialog-warning")
                                           : QStringLiteral("dialog-information");
  QProcess::startDetached(program, {QStringLiteral("-i"), icon, QStringLiteral("-t"),
                                    QString::number(durationMs), QStringLiteral("--"), summary,
                                    ToQString(body)});
}

void TQtUserInterface::Terminate() { QCoreApplication::quit(); }

}  // namespace ui::qt
