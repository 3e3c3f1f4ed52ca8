// TStringList: the original's list of strings, holding UTF-8 std::string: plain or sorted
// lists, name=value lines, delimited and comma text, and text files. Indices are 0-based
// ints as the original's. A list is a value: copying copies the strings and every setting.
// Not thread-safe; a const list may be read from several threads.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rtl {

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
public:
  using const_iterator = std::vector<std::string>::const_iterator;

  TStringList() = default;

  // --- Items ---
  int Count() const { return static_cast<int>(items_.size()); }
  // Index outside 0..Count()-1: EArgumentOutOfRangeException.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  // Replaces item `index`. On a sorted list: Exception("Operation not allowed on sorted list").
  void Set(int index, const std::string& value);

  // Appends and returns the new index. A sorted list inserts in order; an equal item
  // (under CaseSensitive) is then handled by Duplicates: dupIgnore returns the existing
  // index without adding, dupAccept adds before it, dupError raises
  // Exception("String list does not allow duplicates").
  int Add(const std::string& s);
  // index in 0..Count() (EArgumentOutOfRangeException otherwise). On a sorted list:
  // Exception("Operation not allowed on sorted list").
  void Insert(int index, const std::string& s);
  void Delete(int index);
  void Clear() { items_.clear(); }
  // Adds every item of `other` through Add.
  void AddStrings(const TStringList& other);
  // Makes this list a copy of `other`, items and settings.
  void Assign(const TStringList& other) { *this = other; }
  void Exchange(int index1, int index2);
  // Moves the item at curIndex so that it ends at newIndex (Delete then Insert).
  void Move(int curIndex, int newIndex);

  // --- Search ---
  // First index equal to s (AnsiSameText, or exact with CaseSensitive); binary search on a
  // sorted list. -1 when absent.
  int IndexOf(const std::string& s) const;
  // Binary search, meaningful on a sorted list: true when found; `index` gets the first
  // equal item or, when absent, where s would be inserted.
  bool Find(const std::string& s, int& index) const;

  // --- name=value ---
  // Text before the first NameValueSeparator; "" when the line has none.
  std::string Names(int index) const;
  // Text after the first separator of line `index`; "" when it has none or index < 0
  // (so ValueFromIndex(IndexOfName(x)) is "" for a missing name). index >= Count() raises.
  std::string ValueFromIndex(int index) const;
  // First line whose name equals `name` (same case rule as IndexOf); -1 when none.
  int IndexOfName(const std::string& name) const;
  // Value of the first line named `name`; "" when there is none.
  std::string Values(const std::string& name) const;
  // Replaces the first line named `name`, or appends one; an empty value deletes the line.
  void SetValues(const std::string& name, const std::string& value);

  // --- Whole text ---
  // Every line followed by CRLF ("a\r\nb\r\n"); "" for an empty list.
  std::string Text() const;
  // Clears and adds one item per line; lines end at CRLF, LF or a lone CR, and a final
  // line break adds no empty item.
  void SetText(const std::string& text);
  // Items separated by Delimiter; an item holding the delimiter, the quote or (unless
  // StrictDelimiter) a byte <= ' ' is quoted with inner quotes doubled. A list of one
  // empty item gives two quotes.
  std::string DelimitedText() const;
  // Clears and parses: fields end at Delimiter (and, unless StrictDelimiter, at blanks,
  // which are also skipped around fields); a field starting with QuoteChar runs to the
  // closing quote, doubled quotes inside giving one; empty fields between delimiters and
  // after a final delimiter are kept.
  void SetDelimitedText(const std::string& text);
  // DelimitedText with ',' and '"' and StrictDelimiter false, whatever the settings.
  std::string CommaText() const;
  void SetCommaText(const std::string& text);

  // --- Settings ---
  char Delimiter() const { return delimiter_; }  // default ','
  void SetDelimiter(char c) { delimiter_ = c; }
  char QuoteChar() const { return quoteChar_; }  // default '"'
  void SetQuoteChar(char c) { quoteChar_ = c; }
  bool StrictDelimiter() const { return strictDelimiter_; }  // default false
  void SetStrictDelimiter(bool v) { strictDelimiter_ = v; }
  char NameValueSeparator() const { return nameValueSeparator_; }  // default '='
  void SetNameValueSeparator(char c) { nameValueSeparator_ = c; }
  TDuplicates Duplicates() const { return duplicates_; }  // default dupIgnore
  void SetDuplicates(TDuplicates d) { duplicates_ = d; }
  bool Sorted() const { return sorted_; }  // default false; setting true sorts
  void SetSorted(bool v);
  // Default false (AnsiCompareText order); true uses AnsiCompareStr. A sorted list re-sorts.
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool v);

  // --- Sorting ---
  // Sorts in the list's order (no-op on a Sorted list, which is already in order).
  void Sort();
  // Sorts by cmp (< 0, 0, > 0), keeping the order of equal items. No-op on a Sorted list.
  void CustomSort(const std::function<int(const std::string&, const std::string&)>& cmp);

  // --- Files ---
  // Replaces the items with the file's lines: a UTF-8 BOM is skipped and the bytes are
  // decoded with DecodeAnsiFallback. Failure: EFOpenError("Cannot open file \"<name>\".
  // <OS reason>") for a file that cannot be opened, EInOutError for a read error; the
  // list is unchanged then.
  void LoadFromFile(const std::string& fileName);
  // Writes Text() as UTF-8 without BOM, replacing the file. Failure: EFCreateError
  // ("Cannot create file \"<name>\". <OS reason>") when it cannot be created (missing
  // folder, no permission), EInOutError when writing fails.
  void SaveToFile(const std::string& fileName) const;

  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

private:
  int CompareStrings(const std::string& a, const std::string& b) const;
  bool SameStrings(const std::string& a, const std::string& b) const;

  std::vector<std::string> items_;
  char delimiter_ = ',';
  char quoteChar_ = '"';
  bool strictDelimiter_ = false;
  char nameValueSeparator_ = '=';
  TDuplicates duplicates_ = dupIgnore;
  bool sorted_ = false;
  bool caseSensitive_ = false;
};

}  // namespace rtl
