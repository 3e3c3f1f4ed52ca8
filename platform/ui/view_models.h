// Models of a check box and a progress bar, besides the controls of controls.h:
// plain values with a change observer, as ui::TEdit, that a desktop view
// mirrors. Not copyable (the observer belongs to one widget); the main thread owns them.
#pragma once

#include <functional>
#include <string>

namespace ui {

class TCheckBoxModel {
public:
  TCheckBoxModel() = default;
  TCheckBoxModel(const TCheckBoxModel&) = delete;
  TCheckBoxModel& operator=(const TCheckBoxModel&) = delete;

  bool Checked() const { return checked_; }
  // OnChange runs only when the value differs.
  void SetChecked(bool checked);
  const std::string& Caption() const { return caption_; }
  // OnChange runs only when the caption differs.
  void SetCaption(const std::string& caption);

  std::function<void()> OnChange;

private:
  bool checked_ = false;
  std::string caption_;
};

class TProgressModel {
public:
  TProgressModel() = default;
  TProgressModel(const TProgressModel&) = delete;
  TProgressModel& operator=(const TProgressModel&) = delete;

  int Percent() const { return percent_; }
  // Clamped to 0..100; OnChange runs only when the clamped value differs.
  void SetPercent(int percent);

  std::function<void()> OnChange;

private:
  int percent_ = 0;
};

}  // namespace ui
