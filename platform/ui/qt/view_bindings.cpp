#include "platform/ui/qt/view_bindings.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>
#include <memory>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/memo.h"
#include "platform/ui/qt/qt_text_internal.h"
#include "platform/ui/view_models.h"

namespace ui::qt {

TBinding::TBinding(std::function<void()> release) : release_(std::move(release)) {}

TBinding::~TBinding() { Release(); }

TBinding::TBinding(TBinding&& other) noexcept : release_(std::move(other.release_)) {
  other.release_ = nullptr;
}

TBinding& TBinding::operator=(TBinding&& other) noexcept {
  if (this != &other) {
    Release();
    release_ = std::move(other.release_);
    other.release_ = nullptr;
  }
  return *this;
}

void TBinding::Release() noexcept {
  if (!release_) return;
  std::function<void()> release = std::move(release_);
  release_ = nullptr;
  release();
}

TBinding BindMemo(QPlainTextEdit& view, ui::TMemo& memo) {
  view.setReadOnly(true);
  view.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QStringList lines;
  for (const std::string& line : memo.Lines()) lines << ToQString(line);
  view.setPlainText(lines.join(u'\n'));

  // An empty document and a document of one empty line look the same to Qt, so whether the
  // view holds a line is kept here: the next line then starts a new paragraph or not.
  auto hasLines = std::make_shared<bool>(!lines.isEmpty());
  QPointer<QPlainTextEdit> target(&view);
  memo.OnAdd = [target, hasLines](const std::string& line) {
    if (!target) return;
    QScrollBar* bar = target->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor end(target->document());
    end.movePosition(QTextCursor::End);
    end.insertText(*hasLines ? u'\n' + ToQString(line) : ToQString(line));
    *hasLines = true;
    if (atEnd) bar->setValue(bar->maximum());
  };
  memo.OnClear = [target, hasLines] {
    *hasLines = false;
    if (target) target->clear();
  };
  return TBinding([&memo] {
    memo.OnAdd = nullptr;
    memo.OnClear = nullptr;
  });
}

TBinding BindEdit(QLineEdit& edit, ui::TEdit& model) {
  edit.setText(ToQString(model.Text()));
  // textEdited, not textChanged: the model's own text shown in the edit is not written back
  // (a text that is not UTF-8 would come back altered).
  const QMetaObject::Connection typed = QObject::connect(
      &edit, &QLineEdit::textEdited,
      [&model](const QString& text) { model.SetText(FromQString(text)); });
  QPointer<QLineEdit> target(&edit);
  model.OnChange = [target, &model] {
    const QString text = ToQString(model.Text());
    // Unchanged text is not set again, so the cursor stays where the user is typing.
    if (target && target->text() != text) target->setText(text);
  };
  return TBinding([typed, &model] {
    QObject::disconnect(typed);
    model.OnChange = nullptr;
  });
}

TBinding BindLabel(QLabel& label, ui::TLabel& model) {
  label.setTextFormat(Qt::PlainText);
  label.setText(ToQString(model.Caption()));
  QPointer<QLabel> target(&label);
  model.OnChange = [target, &model] {
    if (target) target->setText(ToQString(model.Caption()));
  };
  return TBinding([&model] { model.OnChange = nullptr; });
}

TBinding BindCheckBox(QCheckBox& box, TCheckBoxModel& model) {
  box.setText(ToQString(model.Caption()));
  box.setChecked(model.Checked());
  const QMetaObject::Connection toggled = QObject::connect(
      &box, &QCheckBox::toggled, [&model](bool checked) { model.SetChecked(checked); });
  QPointer<QCheckBox> target(&box);
  model.OnChange = [target, &model] {
    if (!target) return;
    target->setText(ToQString(model.Caption()));
    target->setChecked(model.Checked());
  };
  return TBinding([toggled, &model] {
    QObject::disconnect(toggled);
    model.OnChange = nullptr;
  });
}

TBinding BindProgress(QProgressBar& bar, TProgressModel& model) {
  bar.setRange(0, 100);
  bar.setValue(model.Percent());
  QPointer<QProgressBar> target(&bar);
  model.OnChange = [target, &model] {
    if (target) target->setValue(model.Percent());
  };
  return TBinding([&model] { model.OnChange = nullptr; });
}

}  // namespace ui::qt
