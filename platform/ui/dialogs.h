// Message-box kinds, buttons and modal results, and the request that describes one box.
// Plain values, no toolkit: a user-interface implementation turns a TDialogRequest into a
// window and answers with the modal result of the button pressed. Safe to share between
// threads (all values; nothing here shows a window).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
  mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll,
  mbHelp, mbClose
};
inline constexpr int kMsgDlgBtnCount = mbClose + 1;

// A set of buttons. Iteration runs in enum order, which is the order a box shows its buttons
// in (and the order ButtonCaptions follows). Values outside the enum are never members.
class TMsgDlgButtons {
public:
  class const_iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TMsgDlgBtn;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TMsgDlgBtn;

    constexpr const_iterator() = default;
    constexpr TMsgDlgBtn operator*() const { return static_cast<TMsgDlgBtn>(pos_); }
    constexpr const_iterator& operator++() {
      pos_ = Next(bits_, pos_ + 1);
      return *this;
    }
    constexpr const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    friend constexpr bool operator==(const const_iterator&, const const_iterator&) = default;

  private:
    friend class TMsgDlgButtons;
    constexpr const_iterator(uint16_t bits, int pos) : bits_(bits), pos_(Next(bits, pos)) {}
    static constexpr int Next(uint16_t bits, int pos) {
      while (pos < kMsgDlgBtnCount && (bits & (1u << pos)) == 0) ++pos;
      return pos;
    }
    uint16_t bits_ = 0;
    int pos_ = kMsgDlgBtnCount;
  };

  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons) {
    for (TMsgDlgBtn b : buttons) bits_ |= Bit(b);
  }

  constexpr bool Contains(TMsgDlgBtn b) const { return Bit(b) != 0 && (bits_ & Bit(b)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }

  constexpr const_iterator begin() const { return const_iterator(bits_, 0); }
  constexpr const_iterator end() const { return const_iterator(bits_, kMsgDlgBtnCount); }

  friend constexpr bool operator==(const TMsgDlgButtons&, const TMsgDlgButtons&) = default;

private:
  static constexpr uint16_t Bit(TMsgDlgBtn b) {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kMsgDlgBtnCount ? static_cast<uint16_t>(1u << i) : 0;
  }
  uint16_t bits_ = 0;
};

// Modal results, with the original's values (callers and saved settings compare numbers).
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrClose = 8;
inline constexpr int mrHelp = 9;
inline constexpr int mrTryAgain = 10;
inline constexpr int mrContinue = 11;
inline constexpr int mrAll = 12;
inline constexpr int mrNoToAll = 13;
inline constexpr int mrYesToAll = 14;

// The result a button ends the box with. The help button shows help and leaves the box open,
// so it has none (mrNone), as in the original; so has a value outside the enum.
constexpr int ModalResultOf(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrNone;
    case mbClose: return mrClose;
  }
  return mrNone;
}

struct TFont {
  std::string Name;  // "" keeps the box's standard font
  int Size = 0;      // points; 0 keeps the standard size
  bool Bold = false, Italic = false, Underline = false;
};

struct TDialogRequest {
  TMsgDlgType Type = mtInformation;
  std::string Caption;  // the window title
  std::string Text;     // may hold line breaks (CRLF, LF or CR)
  TMsgDlgButtons Buttons{mbOK};
  // Replaces the captions in button order (the set's iteration order); an empty entry keeps
  // that button's standard caption, and entries beyond the last button are ignored.
  std::vector<std::string> ButtonCaptions;
  std::optional<TFont> Font;  // of the text; none keeps the standard font
  bool CenterOnScreen = true;  // false: centred on the active window
};

}  // namespace ui
