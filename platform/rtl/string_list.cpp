#include "platform/rtl/string_list.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <system_error>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/rtl_internal.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

using detail::IsBlank;

using detail::OsReason;

[[noreturn]] void SortedListError() { throw Exception("Operation not allowed on sorted list"); }

// The field that starts with the quote at text[p]: runs to the closing quote (or the end),
// a doubled quote giving one. Leaves p after the closing quote.
std::string ExtractQuoted(const std::string& text, std::size_t& p, char quote) {
  std::string out;
  ++p;
  while (true) {
    const std::size_t q = text.find(quote, p);
    if (q == std::string::npos) {
      out.append(text, p, std::string::npos);
      p = text.size();
      return out;
    }
    if (q + 1 < text.size() && text[q + 1] == quote) {
      out.append(text, p, q + 1 - p);
      p = q + 2;
      continue;
    }
    out.append(text, p, q - p);
    p = q + 1;
    return out;
  }
}

std::string ReadWholeFile(const std::string& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw EFOpenError("Cannot open file \"" + fileName + "\". " + OsReason(errno));
  std::string bytes;
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw EInOutError("Cannot read file \"" + fileName + "\". " + OsReason(err));
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

void WriteWholeFile(const std::string& fileName, const std::string& bytes) {
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0)
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + OsReason(errno));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw EInOutError("Cannot write file \"" + fileName + "\". " + OsReason(err));
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0)
    throw EInOutError("Cannot write file \"" + fileName + "\". " + OsReason(errno));
}

}  // namespace

const std::string& TStringList::Strings(int index) const {
  if (index < 0 || index >= Count()) throw EArgumentOutOfRangeException();
  return items_[static_cast<std::size_t>(index)];
}

void TStringList::Set(int index, const std::string& value) {
  if (index < 0 || index >= Count()) throw EArgumentOutOfRangeException();
  if (sorted_) SortedListError();
  items_[static_cast<std::size_t>(index)] = value;
}

int TStringList::Add(const std::string& s) {
  if (!sorted_) {
    items_.push_back(s);
    return Count() - 1;
  }
  int index;
  if (Find(s, index)) {
    if (duplicates_ == dupIgnore) return index;
    if (duplicates_ == dupError) throw Exception("String list does not allow duplicates");
  }
  items_.insert(items_.begin() + index, s);
  return index;
}

void TStringList::Insert(int index, const std::string& s) {
  if (index < 0 || index > Count()) throw EArgumentOutOfRangeException();
  if (sorted_) SortedListError();
  items_.insert(items_.begin() + index, s);
}

void TStringList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EArgumentOutOfRangeException();
  items_.erase(items_.begin() + index);
}

void TStringList::AddStrings(const TStringList& other) {
  if (&other == this) {
    const TStringList copy = other;
    AddStrings(copy);
    return;
  }
  for (const std::string& s : other.items_) Add(s);
}

void TStringList::Exchange(int index1, int index2) {
  if (index1 < 0 || index1 >= Count() || index2 < 0 || index2 >= Count())
    throw EArgumentOutOfRangeException();
  std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
}

void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex < 0 || curIndex >= Count() || newIndex < 0 || newIndex >= Count())
    throw EArgumentOutOfRangeException();
  if (curIndex == newIndex) return;
  // Checked before the item leaves the list, so a refused move loses nothing.
  if (sorted_) SortedListError();
  std::string s = std::move(items_[static_cast<std::size_t>(curIndex)]);
  items_.erase(items_.begin() + curIndex);
  items_.insert(items_.begin() + newIndex, std::move(s));
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

bool TStringList::SameStrings(const std::string& a, const std::string& b) const {
  return caseSensitive_ ? a == b : AnsiSameText(a, b);
}

int TStringList::IndexOf(const std::string& s) const {
  if (sorted_) {
    int index;
    return Find(s, index) ? index : -1;
  }
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (SameStrings(items_[i], s)) return static_cast<int>(i);
  return -1;
}

bool TStringList::Find(const std::string& s, int& index) const {
  const auto it = std::lower_bound(
      items_.begin(), items_.end(), s,
      [this](const std::string& item, const std::string& key) { return CompareStrings(item, key) < 0; });
  index = static_cast<int>(it - items_.begin());
  return it != items_.end() && CompareStrings(*it, s) == 0;
}

std::string TStringList::Names(int index) const {
  const std::string& s = Strings(index);
  const std::size_t p = s.find(nameValueSeparator_);
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int index) const {
  if (index < 0) return {};
  const std::string& s = Strings(index);
  const std::size_t p = s.find(nameValueSeparator_);
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

int TStringList::IndexOfName(const std::string& name) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::string& s = items_[i];
    const std::size_t p = s.find(nameValueSeparator_);
    if (p != std::string::npos && p == name.size() && SameStrings(s.substr(0, p), name))
      return static_cast<int>(i);
  }
  return -1;
}

std::string TStringList::Values(const std::string& name) const {
  return ValueFromIndex(IndexOfName(name));
}

void TStringList::SetValues(const std::string& name, const std::string& value) {
  const int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  const std::string line = name + nameValueSeparator_ + value;
  if (i < 0) {
    Add(line);
  } else if (sorted_) {
    // The new line may sort elsewhere.
    Delete(i);
    Add(line);
  } else {
    items_[static_cast<std::size_t>(i)] = line;
  }
}

std::string TStringList::Text() const {
  std::string out;
  std::size_t size = 0;
  for (const std::string& s : items_) size += s.size() + 2;
  out.reserve(size);
  for (const std::string& s : items_) {
    out += s;
    out += "\r\n";
  }
  return out;
}

void TStringList::SetText(const std::string& text) {
  items_.clear();
  std::size_t start = 0;
  const std::size_t n = text.size();
  while (start < n) {
    std::size_t end = start;
    while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
    Add(text.substr(start, end - start));
    if (end < n && text[end] == '\r') ++end;
    if (end < n && text[end] == '\n') ++end;
    start = end;
  }
}

std::string TStringList::DelimitedText() const {
  if (items_.size() == 1 && items_[0].empty()) return std::string{quoteChar_, quoteChar_};
  std::string out;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const std::string& s = items_[i];
    const bool quote = std::any_of(s.begin(), s.end(), [this](char c) {
      return c == quoteChar_ || c == delimiter_ || (!strictDelimiter_ && IsBlank(c));
    });
    if (i > 0) out += delimiter_;
    out += quote ? QuotedStr(s, quoteChar_) : s;
  }
  return out;
}

void TStringList::SetDelimitedText(const std::string& text) {
  items_.clear();
  const std::size_t n = text.size();
  std::size_t p = 0;
  const auto skipBlanks = [&] {
    if (!strictDelimiter_)
      while (p < n && IsBlank(text[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    if (text[p] == quoteChar_) {
      Add(ExtractQuoted(text, p, quoteChar_));
    } else {
      const std::size_t start = p;
      while (p < n && (strictDelimiter_ || !IsBlank(text[p])) && text[p] != delimiter_) ++p;
      Add(text.substr(start, p - start));
    }
    skipBlanks();
    if (p < n && text[p] == delimiter_) {
      if (p + 1 == n) Add(std::string());
      ++p;
      skipBlanks();
    }
  }
}

std::string TStringList::CommaText() const {
  TStringList view;
  view.items_ = items_;
  return view.DelimitedText();
}

void TStringList::SetCommaText(const std::string& text) {
  const char delimiter = delimiter_, quote = quoteChar_;
  const bool strict = strictDelimiter_;
  delimiter_ = ',';
  quoteChar_ = '"';
  strictDelimiter_ = false;
  try {
    SetDelimitedText(text);
  } catch (...) {
    delimiter_ = delimiter, quoteChar_ = quote, strictDelimiter_ = strict;
    throw;
  }
  delimiter_ = delimiter, quoteChar_ = quote, strictDelimiter_ = strict;
}

void TStringList::SetSorted(bool v) {
  if (v == sorted_) return;
  if (v)
    std::stable_sort(items_.begin(), items_.end(), [this](const std::string& a, const std::string& b) {
      return CompareStrings(a, b) < 0;
    });
  sorted_ = v;
}

void TStringList::SetCaseSensitive(bool v) {
  if (v == caseSensitive_) return;
  caseSensitive_ = v;
  if (sorted_) {
    sorted_ = false;
    SetSorted(true);
  }
}

void TStringList::Sort() {
  CustomSort([this](const std::string& a, const std::string& b) { return CompareStrings(a, b); });
}

void TStringList::CustomSort(const std::function<int(const std::string&, const std::string&)>& cmp) {
  if (sorted_ || items_.size() < 2) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [&cmp](const std::string& a, const std::string& b) { return cmp(a, b) < 0; });
}

void TStringList::LoadFromFile(const std::string& fileName) {
  const std::string bytes = ReadWholeFile(fileName);
  std::string_view view(bytes);
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  SetText(DecodeAnsiFallback(view));
}

void TStringList::SaveToFile(const std::string& fileName) const { WriteWholeFile(fileName, Text()); }

}  // namespace rtl
