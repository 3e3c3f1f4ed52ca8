#include "platform/rtl/strings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/rtl/rtl_internal.h"

namespace rtl {

namespace {

using uchar = unsigned char;

// A byte that is not part of a valid sequence decodes to this range (lone surrogates,
// which valid UTF-8 never yields), so it stays distinct from every real character.
constexpr char32_t kInvalidBase = 0xDC00;

struct Decoded {
  char32_t cp;
  std::size_t len;
  bool valid;
};

// Strict decoding of one code point at s[i] (i < s.size()).
Decoded DecodeAt(std::string_view s, std::size_t i) {
  const uchar b0 = static_cast<uchar>(s[i]);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t len;
  char32_t cp;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return {kInvalidBase + b0, 1, false};
  }
  if (s.size() - i < len) return {kInvalidBase + b0, 1, false};
  for (std::size_t k = 1; k < len; ++k) {
    const uchar b = static_cast<uchar>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {kInvalidBase + b0, 1, false};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return {kInvalidBase + b0, 1, false};
  return {cp, len, true};
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Case pairs kept to U+0000..U+017F, where every pair has the same UTF-8 length; the few
// letters of that range without a same-length partner (ß, ı, İ, ĸ, ŉ, ſ) stay as they are.
char32_t ToLowerCp(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  if (c == 0x178) return 0xFF;
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return (c % 2 == 0) ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
  return c;
}

char32_t ToUpperCp(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return (c % 2 == 1) ? c - 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 0) ? c - 1 : c;
  return c;
}

// The ASCII letter an accented Latin letter is written with, or 0.
char BaseLetter(char32_t c) {
  // U+00C0..U+00FF; '\0' where the character has no base letter here.
  static constexpr char kLatin1[64 + 1] =
      "AAAAAA\0CEEEEIIII\0NOOOOO\0\0UUUUY\0\0"
      "aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";
  if (c >= 0xC0 && c <= 0xFF) return kLatin1[c - 0xC0];
  if (c == 0xBA) return 'o';
  if (c == 0xAA) return 'a';
  if (c == 0x178) return 'Y';
  return 0;
}

// `map` takes ASCII to ASCII, as both case maps do: the ASCII run a text starts with (all of
// it, for nearly every key and name) is mapped in place on a copy.
template <class F>
std::string MapCodePoints(const std::string& s, F map) {
  std::string out = s;
  std::size_t i = 0;
  for (; i < out.size() && static_cast<uchar>(out[i]) < 0x80; ++i)
    out[i] = static_cast<char>(map(static_cast<uchar>(out[i])));
  if (i == out.size()) return out;
  out.resize(i);
  for (; i < s.size();) {
    const Decoded d = DecodeAt(s, i);
    if (d.valid)
      AppendUtf8(out, map(d.cp));
    else
      out += s[i];
    i += d.len;
  }
  return out;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
using detail::IsBlank;
using detail::IsDigit;
bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int Sign(long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Primary key of a character in the linguistic order: its letter without accent or case.
char32_t PrimaryKey(char32_t c) {
  const char32_t lower = ToLowerCp(c);
  const char base = BaseLetter(lower);
  return base ? static_cast<char32_t>(AsciiLower(base)) : lower;
}

// Compares a and b code point by code point under key(); -1, 0 or 1.
template <class Key>
int CompareBy(std::string_view a, std::string_view b, Key key) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // An ASCII byte is its own code point.
    const auto ua = static_cast<uchar>(a[i]), ub = static_cast<uchar>(b[j]);
    if (ua < 0x80 && ub < 0x80) {
      const char32_t ka = key(ua), kb = key(ub);
      if (ka != kb) return ka < kb ? -1 : 1;
      ++i;
      ++j;
      continue;
    }
    const Decoded da = DecodeAt(a, i);
    const Decoded db = DecodeAt(b, j);
    const char32_t ka = key(da.cp), kb = key(db.cp);
    if (ka != kb) return ka < kb ? -1 : 1;
    i += da.len;
    j += db.len;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// FoldEqual past the size check: the ASCII start of both (all of nearly every key) is
// compared byte by byte.
[[gnu::noinline]] bool FoldEqualSameSize(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    const auto ua = static_cast<uchar>(a[i]), ub = static_cast<uchar>(b[i]);
    if ((ua | ub) >= 0x80) break;
    if (ua != ub && AsciiLower(static_cast<char>(ua)) != AsciiLower(static_cast<char>(ub)))
      return false;
  }
  return i == a.size() ||
         CompareBy(a.substr(i), b.substr(i), [](char32_t c) { return ToLowerCp(c); }) == 0;
}

// Equal under AnsiLowerCase; lengths must match since the folding keeps byte lengths.
inline bool FoldEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldEqualSameSize(a, b);
}


// Windows-1252 0x80..0x9F; the undefined five map to the C1 control of the same number.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int ToCp1252(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int k = 0; k < 32; ++k)
    if (kCp1252High[k] == cp) return 0x80 + k;
  return -1;
}

}  // namespace

// --- Byte based --------------------------------------------------------------------------

std::string Copy(const std::string& s, int index, int count) {
  if (index < 1) index = 1;
  const std::size_t start = static_cast<std::size_t>(index) - 1;
  if (count <= 0 || start >= s.size()) return {};
  return s.substr(start, static_cast<std::size_t>(count));
}

int Pos(const std::string& sub, const std::string& s, int offset) {
  if (sub.empty() || offset < 1 || static_cast<std::size_t>(offset) > s.size()) return 0;
  const std::size_t p = s.find(sub, static_cast<std::size_t>(offset) - 1);
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string LeftStr(const std::string& s, int count) {
  if (count <= 0) return {};
  return s.substr(0, static_cast<std::size_t>(count));
}

std::string RightStr(const std::string& s, int count) {
  if (count <= 0) return {};
  const std::size_t n = std::min(s.size(), static_cast<std::size_t>(count));
  return s.substr(s.size() - n);
}

std::string MidStr(const std::string& s, int start, int count) { return Copy(s, start, count); }

std::string StringOfChar(char c, int count) {
  return count <= 0 ? std::string() : std::string(static_cast<std::size_t>(count), c);
}

std::string DupeString(const std::string& s, int count) {
  std::string out;
  if (count <= 0) return out;
  out.reserve(s.size() * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out += s;
  return out;
}

std::string ReverseString(const std::string& s) { return std::string(s.rbegin(), s.rend()); }

// --- UTF-8 -------------------------------------------------------------------------------

bool IsValidUTF8(std::string_view s) {
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    // Eight bytes at a time over the ASCII that nearly every text is.
    if (n - i >= 8) {
      uint64_t block;
      std::memcpy(&block, s.data() + i, sizeof block);
      if ((block & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    if (static_cast<uchar>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const Decoded d = DecodeAt(s, i);
    if (!d.valid) return false;
    i += d.len;
  }
  return true;
}

int UTF8Length(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) i += DecodeAt(s, i).len;
  return n;
}

std::string UTF8Copy(const std::string& s, int index, int count) {
  if (index < 1) index = 1;
  if (count <= 0) return {};
  std::size_t i = 0;
  for (int n = 1; n < index && i < s.size(); ++n) i += DecodeAt(s, i).len;
  if (i >= s.size()) return {};
  std::size_t end = i;
  for (int n = 0; n < count && end < s.size(); ++n) end += DecodeAt(s, end).len;
  return s.substr(i, end - i);
}

// --- Blanks and case ---------------------------------------------------------------------

std::string Trim(const std::string& s) { return std::string(TrimView(s)); }

std::string_view TrimView(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && IsBlank(s[i])) ++i;
  while (n > i && IsBlank(s[n - 1])) --n;
  return s.substr(i, n - i);
}

std::string TrimLeft(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}

std::string TrimRight(const std::string& s) {
  std::size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string UpperCase(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

std::string LowerCase(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// Lambdas rather than the functions themselves, so the maps are inlined.
std::string AnsiUpperCase(const std::string& s) {
  return MapCodePoints(s, [](char32_t c) { return ToUpperCp(c); });
}
std::string AnsiLowerCase(const std::string& s) {
  return MapCodePoints(s, [](char32_t c) { return ToLowerCp(c); });
}

bool SameText(const std::string& a, const std::string& b) { return CompareText(a, b) == 0; }

int CompareText(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = static_cast<uchar>(AsciiUpper(a[i]));
    const int cb = static_cast<uchar>(AsciiUpper(b[i]));
    if (ca != cb) return ca - cb;
  }
  return Sign(static_cast<long>(a.size()) - static_cast<long>(b.size()));
}

int CompareStr(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = static_cast<uchar>(a[i]);
    const int cb = static_cast<uchar>(b[i]);
    if (ca != cb) return ca - cb;
  }
  return Sign(static_cast<long>(a.size()) - static_cast<long>(b.size()));
}

int AnsiCompareText(const std::string& a, const std::string& b) {
  if (const int c = CompareBy(a, b, PrimaryKey)) return c;
  return CompareBy(a, b, ToLowerCp);
}

int AnsiCompareStr(const std::string& a, const std::string& b) {
  if (const int c = AnsiCompareText(a, b)) return c;
  // Same letters, accents and length: the first difference is one of case.
  for (std::size_t i = 0; i < a.size();) {
    const Decoded da = DecodeAt(a, i);
    const Decoded db = DecodeAt(b, i);
    if (da.cp != db.cp) return ToLowerCp(da.cp) == da.cp ? -1 : 1;
    i += da.len;
  }
  return 0;
}

bool AnsiSameText(const std::string& a, const std::string& b) { return FoldEqual(a, b); }

bool StartsText(const std::string& subText, const std::string& text) {
  return subText.size() <= text.size() &&
         FoldEqual(std::string_view(text).substr(0, subText.size()), subText);
}

bool EndsText(const std::string& subText, const std::string& text) {
  return subText.size() <= text.size() &&
         FoldEqual(std::string_view(text).substr(text.size() - subText.size()), subText);
}

bool StartsStr(const std::string& subText, const std::string& text) {
  return subText.size() <= text.size() && text.compare(0, subText.size(), subText) == 0;
}

bool EndsStr(const std::string& subText, const std::string& text) {
  return subText.size() <= text.size() &&
         text.compare(text.size() - subText.size(), subText.size(), subText) == 0;
}

bool ContainsText(const std::string& text, const std::string& subText) {
  return !subText.empty() && AnsiLowerCase(text).find(AnsiLowerCase(subText)) != std::string::npos;
}

bool ContainsStr(const std::string& text, const std::string& subText) {
  return !subText.empty() && text.find(subText) != std::string::npos;
}

// --- Replace, pad, filter ----------------------------------------------------------------

std::string StringReplace(const std::string& s, const std::string& oldPattern,
                          const std::string& newPattern, unsigned flags) {
  if (oldPattern.empty()) return s;
  const bool ignoreCase = (flags & rfIgnoreCase) != 0;
  // Folding keeps byte lengths, so positions found in the folded copy hold in s.
  const std::string hay = ignoreCase ? AnsiLowerCase(s) : std::string();
  const std::string needle = ignoreCase ? AnsiLowerCase(oldPattern) : std::string();
  const std::string& h = ignoreCase ? hay : s;
  const std::string& n = ignoreCase ? needle : oldPattern;
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t p = h.find(n, from);
    if (p == std::string::npos) break;
    out.append(s, from, p - from);
    out += newPattern;
    from = p + n.size();
    if ((flags & rfReplaceAll) == 0) break;
  }
  out.append(s, from, std::string::npos);
  return out;
}

std::string PadLeft(const std::string& s, int length, char fill) {
  if (length <= 0) return {};
  const int n = UTF8Length(s);
  if (n >= length) return UTF8Copy(s, 1, length);
  return std::string(static_cast<std::size_t>(length - n), fill) + s;
}

std::string PadRight(const std::string& s, int length, char fill) {
  if (length <= 0) return {};
  const int n = UTF8Length(s);
  if (n >= length) return UTF8Copy(s, 1, length);
  return s + std::string(static_cast<std::size_t>(length - n), fill);
}

std::string PadCenter(const std::string& s, int length, char fill) {
  if (length <= 0) return {};
  const int n = UTF8Length(s);
  if (n >= length) return UTF8Copy(s, 1, length);
  const int left = (length - n) / 2;
  return std::string(static_cast<std::size_t>(left), fill) + s +
         std::string(static_cast<std::size_t>(length - n - left), fill);
}

std::string OnlyNumber(const std::string& s) {
  std::string out;
  std::copy_if(s.begin(), s.end(), std::back_inserter(out), IsDigit);
  return out;
}

std::string OnlyAlpha(const std::string& s) {
  std::string out;
  std::copy_if(s.begin(), s.end(), std::back_inserter(out), IsAsciiAlpha);
  return out;
}

std::string OnlyAlphaNum(const std::string& s) {
  std::string out;
  std::copy_if(s.begin(), s.end(), std::back_inserter(out),
               [](char c) { return IsDigit(c) || IsAsciiAlpha(c); });
  return out;
}

bool StrIsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

bool CharIsNum(char c) { return IsDigit(c); }

std::string RemoveAccents(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Decoded d = DecodeAt(s, i);
    const char base = d.valid ? BaseLetter(d.cp) : 0;
    if (base)
      out += base;
    else
      out.append(s, i, d.len);
    i += d.len;
  }
  return out;
}

// --- Windows-1252 ------------------------------------------------------------------------

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const uchar b = static_cast<uchar>(c);
    if (b < 0x80)
      out += c;
    else if (b < 0xA0)
      AppendUtf8(out, kCp1252High[b - 0x80]);
    else
      AppendUtf8(out, b);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = DecodeAt(utf8, i);
    const int b = d.valid ? ToCp1252(d.cp) : -1;
    out += b < 0 ? replacement : static_cast<char>(b);
    i += d.len;
  }
  return out;
}

std::string DecodeAnsiFallback(std::string_view bytes) {
  return IsValidUTF8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

// --- Quotes, splitting, line breaks ------------------------------------------------------

std::string QuotedStr(const std::string& s, char quote) {
  std::string out;
  out.reserve(s.size() + 2);
  out += quote;
  for (const char c : s) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

std::string AnsiDequotedStr(const std::string& s, char quote) {
  if (s.empty() || s[0] != quote) return s;
  std::string out;
  std::size_t i = 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        out += quote;
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    out += s[i++];
  }
  // Nothing quoted, or a quote that runs to the end without a closing one: not a quoted text.
  if ((out.empty() || i >= s.size()) && s.back() != quote) return s;
  return out;
}

std::vector<std::string> SplitString(const std::string& s, const std::string& delimiters) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (delimiters.find(s[i]) != std::string::npos) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  out.push_back(s.substr(start));
  return out;
}

std::string ChangeLineBreak(const std::string& s, const std::string& with) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += with;
    } else if (s[i] == '\n') {
      out += with;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace rtl
