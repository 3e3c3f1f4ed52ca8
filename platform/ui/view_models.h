// Models of a check box, a progress bar and a panel, besides the controls of controls.h:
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

// A panel's place and size in its form's client area, in pixels, and whether it shows.
class TPanelModel {
public:
  TPanelModel() = default;
  TPanelModel(const TPanelModel&) = delete;
  TPanelModel& operator=(const TPanelModel&) = delete;

  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;

  // Tells the view to move, show or hide and repaint the panel at once.
  void Changed() {
    if (OnChange) OnChange();
  }
  std::function<void()> OnChange;
};

}  // namespace ui
