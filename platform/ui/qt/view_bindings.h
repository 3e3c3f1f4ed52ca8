// Bindings that make a Qt widget mirror a model, for the monitor window. A binding takes over
// the model's observers from its creation and clears them when destroyed; the model must
// outlive it, while the widget may go first (the binding then does nothing). Main thread
// only.
#pragma once

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;

namespace ui {
class TCheckBoxModel;
class TEdit;
class TLabel;
class TMemo;
class TProgressModel;
}  // namespace ui

namespace ui::qt {

// Owns the link between one widget and its model; moving hands it over.
class TBinding {
public:
  TBinding() = default;
  // `release` undoes the link; it runs once, when the binding is destroyed or assigned over.
  explicit TBinding(std::function<void()> release);
  ~TBinding();
  TBinding(TBinding&& other) noexcept;
  TBinding& operator=(TBinding&& other) noexcept;
  TBinding(const TBinding&) = delete;
  TBinding& operator=(const TBinding&) = delete;

private:
  void Release() noexcept;
  std::function<void()> release_;
};

// The view becomes read-only with the fixed-pitch system font and shows the memo's lines,
// then each added line at the end (following it when the view was scrolled to the end);
// Clear empties it.
TBinding BindMemo(QPlainTextEdit& view, ui::TMemo& memo);
// Two-way: the edit shows the model's text, and what the user types is set on the model.
TBinding BindEdit(QLineEdit& edit, ui::TEdit& model);
// The label shows the caption as plain text.
TBinding BindLabel(QLabel& label, ui::TLabel& model);
// Two-way for the checked state; the caption goes from the model to the box.
TBinding BindCheckBox(QCheckBox& box, TCheckBoxModel& model);
// The bar runs 0..100 and shows the model's percentage.
TBinding BindProgress(QProgressBar& bar, TProgressModel& model);

}  // namespace ui::qt
