// Text routines with the semantics the ported code takes for granted. Text is UTF-8
// std::string; the byte-based routines count bytes and are 1-based as the original's 8-bit
// strings, the UTF8* and Pad* routines count code points. The "ANSI code page" of the
// original is Windows-1252. All functions are pure and may be called from any thread.
// Bytes that are not valid UTF-8 are never dropped: the case and accent routines pass them
// through unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// --- Byte based, 1-based ---------------------------------------------------------------

// `count` bytes from byte `index`; index < 1 is taken as 1; past the end or count <= 0 gives "".
std::string Copy(const std::string& s, int index, int count);
// 1-based byte position of the first `sub` at or after `offset`; 0 when absent, when `sub`
// is empty or when offset < 1.
int Pos(const std::string& sub, const std::string& s, int offset = 1);
std::string LeftStr(const std::string& s, int count);
std::string RightStr(const std::string& s, int count);
std::string MidStr(const std::string& s, int start, int count);
std::string StringOfChar(char c, int count);
std::string DupeString(const std::string& s, int count);
// Reverses the bytes, as the original's 8-bit routine: meant for ASCII text (digits).
std::string ReverseString(const std::string& s);

// --- UTF-8 characters --------------------------------------------------------------------

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUTF8(std::string_view s);
// Code points; each byte that is not part of a valid sequence counts as one.
int UTF8Length(const std::string& s);
// `count` code points from code point `index` (1-based), with Copy's edge rules.
std::string UTF8Copy(const std::string& s, int index, int count);
// Appends code point `cp` (at most U+10FFFF) in its 1- to 4-byte form.
void AppendUtf8(std::string& out, char32_t cp);

// --- Blanks and case ---------------------------------------------------------------------

// Remove bytes <= ' ' (controls and space) from both ends / the start / the end.
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
// Trim as a view of `s`, without a copy.
std::string_view TrimView(std::string_view s);

// ASCII letters only.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
// ASCII, Latin-1 and Latin Extended-A letters ("ação" <-> "AÇÃO", "ÿ" -> "Ÿ"). The byte
// length never changes, so byte positions found in the folded text hold in the original.
std::string AnsiUpperCase(const std::string& s);
std::string AnsiLowerCase(const std::string& s);

// ASCII case-insensitive. CompareText/CompareStr return < 0, 0 or > 0 in byte order
// (CompareText after upper-casing ASCII letters).
bool SameText(const std::string& a, const std::string& b);
int CompareText(const std::string& a, const std::string& b);
int CompareStr(const std::string& a, const std::string& b);
// Linguistic order as the original's locale compare: letters first compared without
// accents and case ("acao" < "ação" < "acb"), then accents, then (AnsiCompareStr only)
// case, lower case first. Returns -1, 0 or 1; 0 only for texts equal after AnsiLowerCase
// (AnsiCompareText) or for identical texts (AnsiCompareStr).
int AnsiCompareText(const std::string& a, const std::string& b);
int AnsiCompareStr(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);

// Argument order as the original: Starts/Ends take the part first, Contains the text first.
// The *Text forms ignore case as AnsiSameText does. An empty part starts and ends every
// text but is contained in none.
bool StartsText(const std::string& subText, const std::string& text);
bool EndsText(const std::string& subText, const std::string& text);
bool StartsStr(const std::string& subText, const std::string& text);
bool EndsStr(const std::string& subText, const std::string& text);
bool ContainsText(const std::string& text, const std::string& subText);
bool ContainsStr(const std::string& text, const std::string& subText);

// --- Replace, pad, filter ----------------------------------------------------------------

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
// Replaces the first (or with rfReplaceAll every, left to right, non-overlapping)
// occurrence. rfIgnoreCase folds as AnsiLowerCase. An empty oldPattern returns s.
std::string StringReplace(const std::string& s, const std::string& oldPattern,
                          const std::string& newPattern, unsigned flags);

// Lengths in code points. When s is longer than `length`, its first `length` code points;
// length <= 0 gives "". PadCenter puts the odd fill character on the right.
std::string PadLeft(const std::string& s, int length, char fill = ' ');
std::string PadRight(const std::string& s, int length, char fill = ' ');
std::string PadCenter(const std::string& s, int length, char fill = ' ');

std::string OnlyNumber(const std::string& s);    // '0'..'9'
std::string OnlyAlpha(const std::string& s);     // ASCII letters
std::string OnlyAlphaNum(const std::string& s);  // ASCII letters and digits
bool StrIsNumber(const std::string& s);          // non-empty and digits only
bool CharIsNum(char c);

// Accented Latin letters to their ASCII base letter, "º" -> "o", "ª" -> "a"; everything
// else (including bytes that are not UTF-8) unchanged.
std::string RemoveAccents(const std::string& s);

// --- Windows-1252 ------------------------------------------------------------------------

// Every byte converts; the five bytes the code page leaves undefined (0x81 0x8D 0x8F 0x90
// 0x9D) become the C1 controls of the same number.
std::string Cp1252ToUtf8(std::string_view bytes);
// Code points outside Windows-1252, and each byte that is not valid UTF-8, become
// `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');
// The rule for text from files and libraries that may be in either encoding: valid UTF-8
// is returned unchanged, anything else is read as Windows-1252.
std::string DecodeAnsiFallback(std::string_view bytes);

// --- Quotes, splitting, line breaks ------------------------------------------------------

// s between quotes, inner quotes doubled.
std::string QuotedStr(const std::string& s, char quote = '\'');
// Undoes QuotedStr: the text of the leading quoted part with doubled quotes made single.
// s is returned unchanged when it does not start with `quote`, or when it has no closing
// quote and does not end with one.
std::string AnsiDequotedStr(const std::string& s, char quote);
// Every byte of `delimiters` separates; empty fields are kept ("a,,b" -> a, "", b);
// "" gives no field.
std::vector<std::string> SplitString(const std::string& s, const std::string& delimiters);

// Each CRLF, LF and lone CR replaced by `with`.
std::string ChangeLineBreak(const std::string& s, const std::string& with);

}  // namespace rtl
