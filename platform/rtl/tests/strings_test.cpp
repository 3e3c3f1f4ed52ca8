#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rtl {
namespace {

TEST(Strings, CopyAndPosAtTheEdges) {
  struct Case {
    std::string s;
    int index, count;
    std::string expected;
  };
  const Case kCases[] = {
      {"abcdef", 1, 3, "abc"},   {"abcdef", 0, 3, "abc"},    {"abcdef", -5, 2, "ab"},
      {"abcdef", 4, 100, "def"}, {"abcdef", 6, 1, "f"},      {"abcdef", 7, 1, ""},
      {"abcdef", 2, 0, ""},      {"abcdef", 2, -1, ""},      {"", 1, 1, ""},
      {"ação", 2, 2, "\xC3\xA7"},  // bytes, not characters
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.s + " " + std::to_string(c.index) + "," + std::to_string(c.count));
    EXPECT_EQ(Copy(c.s, c.index, c.count), c.expected);
    EXPECT_EQ(MidStr(c.s, c.index, c.count), c.expected);
  }

  struct PosCase {
    std::string sub, s;
    int offset, expected;
  };
  const PosCase kPos[] = {
      {"b", "abcabc", 1, 2}, {"b", "abcabc", 2, 2}, {"b", "abcabc", 3, 5}, {"b", "abcabc", 6, 0},
      {"c", "abcabc", 6, 6}, {"b", "abcabc", 7, 0}, {"b", "abcabc", 0, 0}, {"", "abc", 1, 0},
      {"x", "abc", 1, 0},    {"abcd", "abc", 1, 0}, {"ã", "ação", 1, 4},  // byte position
  };
  for (const PosCase& c : kPos) {
    SCOPED_TRACE(c.sub + " in " + c.s + " from " + std::to_string(c.offset));
    EXPECT_EQ(Pos(c.sub, c.s, c.offset), c.expected);
  }
}

TEST(Strings, LeftRightRepeatReverse) {
  EXPECT_EQ(LeftStr("abc", 2), "ab");
  EXPECT_EQ(LeftStr("abc", 5), "abc");
  EXPECT_EQ(LeftStr("abc", -1), "");
  EXPECT_EQ(RightStr("abc", 2), "bc");
  EXPECT_EQ(RightStr("abc", 5), "abc");
  EXPECT_EQ(RightStr("abc", 0), "");
  EXPECT_EQ(StringOfChar('0', 4), "0000");
  EXPECT_EQ(StringOfChar('0', -2), "");
  EXPECT_EQ(DupeString("ab", 3), "ababab");
  EXPECT_EQ(DupeString("ab", 0), "");
  EXPECT_EQ(ReverseString("12345"), "54321");
}

TEST(Strings, Utf8Characters) {
  struct Case {
    std::string s;
    bool valid;
    int length;
  };
  const Case kCases[] = {
      {"", true, 0},
      {"ação", true, 4},
      {"\xE2\x82\xAC 1,00", true, 6},          // € is three bytes
      {"\xF0\x9F\x98\x80", true, 1},           // U+1F600, four bytes
      {"a\xE7\xE3o", false, 4},                // Windows-1252 "ação": one byte each
      {"\xC0\xAF", false, 2},                  // overlong "/"
      {"\xED\xA0\x80", false, 3},              // surrogate U+D800
      {"\xF4\x90\x80\x80", false, 4},          // above U+10FFFF
      {"\xC3", false, 1},                      // truncated sequence
      {"\xE2\x82", false, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.s);
    EXPECT_EQ(IsValidUTF8(c.s), c.valid);
    EXPECT_EQ(UTF8Length(c.s), c.length);
  }
  EXPECT_EQ(UTF8Copy("ação fiscal", 2, 3), "ção");
  EXPECT_EQ(UTF8Copy("ação", 0, 2), "aç");
  EXPECT_EQ(UTF8Copy("ação", 4, 9), "o");
  EXPECT_EQ(UTF8Copy("ação", 5, 1), "");
}

TEST(Strings, TrimRemovesControlsAndSpacesOnly) {
  const std::string s = "\t\r\n a b \x01\x1F ";
  EXPECT_EQ(Trim(s), "a b");
  EXPECT_EQ(TrimLeft(s), "a b \x01\x1F ");
  EXPECT_EQ(TrimRight(s), "\t\r\n a b");
  EXPECT_EQ(Trim("   "), "");
  // A non-breaking space (U+00A0) is text, not a blank byte.
  EXPECT_EQ(Trim("\xC2\xA0x\xC2\xA0"), "\xC2\xA0x\xC2\xA0");
}

TEST(Strings, CaseMapping) {
  struct Case {
    std::string lower, upper;
  };
  const Case kAnsi[] = {
      {"ação", "AÇÃO"},
      {"é", "É"},
      {"ÿ", "Ÿ"},
      {"àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ", "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"},
      {"œšž", "ŒŠŽ"},
      {"razão social: joão & cia. nº 12", "RAZÃO SOCIAL: JOÃO & CIA. Nº 12"},
  };
  for (const Case& c : kAnsi) {
    SCOPED_TRACE(c.lower);
    EXPECT_EQ(AnsiUpperCase(c.lower), c.upper);
    EXPECT_EQ(AnsiLowerCase(c.upper), c.lower);
  }
  // ß has no one-letter upper case; × and ÷ are not letters.
  EXPECT_EQ(AnsiUpperCase("ß×÷"), "ß×÷");
  // Bytes that are not UTF-8 pass through.
  EXPECT_EQ(AnsiUpperCase("a\xE7o"), "A\xE7O");

  EXPECT_EQ(UpperCase("ação"), "AçãO");
  EXPECT_EQ(LowerCase("AÇÃO"), "aÇÃo");
}

TEST(Strings, Comparisons) {
  EXPECT_TRUE(SameText("Nota Fiscal", "NOTA fiscal"));
  EXPECT_FALSE(SameText("ação", "AÇÃO"));
  EXPECT_FALSE(SameText("abc", "abcd"));
  EXPECT_TRUE(AnsiSameText("ação", "AÇÃO"));
  EXPECT_FALSE(AnsiSameText("ação", "acao"));

  EXPECT_EQ(CompareText("abc", "ABC"), 0);
  EXPECT_LT(CompareText("abc", "ABD"), 0);
  EXPECT_GT(CompareText("abcd", "ABC"), 0);
  // Upper-casing puts '_' (0x5F) after the letters (0x41..0x5A).
  EXPECT_GT(CompareText("_", "a"), 0);
  EXPECT_LT(CompareStr("B", "a"), 0);
  EXPECT_GT(CompareStr("ab", "a"), 0);
  EXPECT_EQ(CompareStr("x", "x"), 0);

  struct Order {
    std::string less, greater;
  };
  // Dictionary order: the letter decides before its accent or case.
  const Order kText[] = {
      {"acao", "ação"}, {"ação", "acb"}, {"Ábaco", "abel"}, {"é", "f"}, {"", "a"},
      {"casa", "casas"},
  };
  for (const Order& o : kText) {
    SCOPED_TRACE(o.less + " < " + o.greater);
    EXPECT_EQ(AnsiCompareText(o.less, o.greater), -1);
    EXPECT_EQ(AnsiCompareText(o.greater, o.less), 1);
    EXPECT_EQ(AnsiCompareStr(o.less, o.greater), -1);
  }
  EXPECT_EQ(AnsiCompareText("AÇÃO", "ação"), 0);
  EXPECT_EQ(AnsiCompareStr("ação", "Ação"), -1);  // lower case first
  EXPECT_EQ(AnsiCompareStr("b", "B"), -1);
  EXPECT_EQ(AnsiCompareStr("B", "c"), -1);
  EXPECT_EQ(AnsiCompareStr("ação", "ação"), 0);
}

TEST(Strings, StartsEndsContains) {
  struct Case {
    std::string part, text;
    bool startsText, endsText, startsStr, endsStr, containsText, containsStr;
  };
  const Case kCases[] = {
      {"NF", "nfe-nf", true, true, false, false, true, false},
      {"nf", "nfe-nf", true, true, true, true, true, true},
      {"AÇÃO", "ação", true, true, false, false, true, false},
      {"-", "nfe-nf", false, false, false, false, true, true},
      {"nfe-nf-x", "nfe-nf", false, false, false, false, false, false},
      {"", "abc", true, true, true, true, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("'" + c.part + "' / '" + c.text + "'");
    EXPECT_EQ(StartsText(c.part, c.text), c.startsText);
    EXPECT_EQ(EndsText(c.part, c.text), c.endsText);
    EXPECT_EQ(StartsStr(c.part, c.text), c.startsStr);
    EXPECT_EQ(EndsStr(c.part, c.text), c.endsStr);
    EXPECT_EQ(ContainsText(c.text, c.part), c.containsText);
    EXPECT_EQ(ContainsStr(c.text, c.part), c.containsStr);
  }
}

TEST(Strings, StringReplace) {
  struct Case {
    std::string s, oldPattern, newPattern;
    unsigned flags;
    std::string expected;
  };
  const Case kCases[] = {
      {"a-b-c", "-", "+", 0, "a+b-c"},
      {"a-b-c", "-", "+", rfReplaceAll, "a+b+c"},
      {"aaa", "aa", "b", rfReplaceAll, "ba"},  // left to right, no overlap
      {"Nota NOTA nota", "nota", "NF", rfReplaceAll, "Nota NOTA NF"},
      {"Nota NOTA nota", "nota", "NF", rfReplaceAll | rfIgnoreCase, "NF NF NF"},
      {"Nota NOTA nota", "nota", "NF", rfIgnoreCase, "NF NOTA nota"},
      {"AÇÃO e ação", "ação", "x", rfReplaceAll | rfIgnoreCase, "x e x"},
      {"Ação", "ÇÃ", "ca", rfIgnoreCase, "Acao"},
      {"abc", "", "x", rfReplaceAll, "abc"},
      {"abc", "b", "", rfReplaceAll, "ac"},
      {"", "a", "b", rfReplaceAll, ""},
      {"\r\n", "\r\n", "|", rfReplaceAll, "|"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.s + " / " + c.oldPattern + " -> " + c.newPattern + " flags " +
                 std::to_string(c.flags));
    EXPECT_EQ(StringReplace(c.s, c.oldPattern, c.newPattern, c.flags), c.expected);
  }
}

TEST(Strings, PadCountsCharacters) {
  struct Case {
    std::string s;
    int length;
    char fill;
    std::string left, right, center;
  };
  const Case kCases[] = {
      {"123", 6, '0', "000123", "123000", "012300"},
      {"ação", 6, '*', "**ação", "ação**", "*ação*"},
      {"ação", 3, ' ', "aç" "\xC3\xA3", "açã", "açã"},
      {"ab", 5, '.', "...ab", "ab...", ".ab.."},
      {"ab", 2, '.', "ab", "ab", "ab"},
      {"ab", 0, '.', "", "", ""},
      {"", 2, '-', "--", "--", "--"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.s + " to " + std::to_string(c.length));
    EXPECT_EQ(PadLeft(c.s, c.length, c.fill), c.left);
    EXPECT_EQ(PadRight(c.s, c.length, c.fill), c.right);
    EXPECT_EQ(PadCenter(c.s, c.length, c.fill), c.center);
  }
}

TEST(Strings, Filters) {
  const std::string cnpj = "12.345.678/0001-95 ação";
  EXPECT_EQ(OnlyNumber(cnpj), "12345678000195");
  EXPECT_EQ(OnlyAlpha("Av. São João, 12"), "AvSoJoo");
  EXPECT_EQ(OnlyAlphaNum("Av. São João, 12"), "AvSoJoo12");
  EXPECT_TRUE(StrIsNumber("0123456789"));
  EXPECT_FALSE(StrIsNumber(""));
  EXPECT_FALSE(StrIsNumber("12 "));
  EXPECT_FALSE(StrIsNumber("-1"));
  EXPECT_FALSE(StrIsNumber("\xD9\xA3"));  // an Arabic-Indic digit is not 0-9
  EXPECT_TRUE(CharIsNum('7'));
  EXPECT_FALSE(CharIsNum('a'));
}

TEST(Strings, RemoveAccents) {
  struct Case {
    std::string in, out;
  };
  const Case kCases[] = {
      {"áàâãäå çñ éêëè íìîï óòôõö úùûü ýÿ", "aaaaaa cn eeee iiii ooooo uuuu yy"},
      {"ÁÀÂÃÄÅ ÇÑ ÉÊËÈ ÍÌÎÏ ÓÒÔÕÖ ÚÙÛÜ ÝŸ", "AAAAAA CN EEEE IIII OOOOO UUUU YY"},
      {"Razão Social: Indústria e Comércio de Calçados Nº 1, 2ª via",
       "Razao Social: Industria e Comercio de Calcados No 1, 2a via"},
      {"æøß€", "æøß€"},
      {"a\xE7o", "a\xE7o"},  // not UTF-8: kept
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(RemoveAccents(c.in), c.out);
  }
}

TEST(Strings, Windows1252) {
  // The 0x80..0x9F block of Windows-1252, then a sample of Latin-1.
  const std::string high(
      "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
      "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F",
      32);
  const std::string highUtf8 =
      "€\xC2\x81‚ƒ„…†‡ˆ‰Š‹Œ\xC2\x8DŽ\xC2\x8F"
      "\xC2\x90‘’“”•–—˜™š›œ\xC2\x9DžŸ";
  EXPECT_EQ(Cp1252ToUtf8(high), highUtf8);
  EXPECT_EQ(Utf8ToCp1252(highUtf8), high);
  EXPECT_EQ(Cp1252ToUtf8("\xA0\xAA\xBA\xC7\xE3\xFF"), "\xC2\xA0ªºÇãÿ");
  EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));

  EXPECT_EQ(Utf8ToCp1252("ação"), "a\xE7\xE3o");
  EXPECT_EQ(Utf8ToCp1252("a\xC2\x80z"), "a?z");       // U+0080 has no byte in 1252
  EXPECT_EQ(Utf8ToCp1252("x\xE2\x82\xBFy", '_'), "x_y");  // U+20BF
  EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");   // one character, one replacement
  EXPECT_EQ(Utf8ToCp1252("a\xE7o"), "a?o");           // invalid byte

  struct Case {
    std::string bytes, utf8;
  };
  const Case kFallback[] = {
      {"a\xE7\xE3o", "ação"},                    // Windows-1252
      {"ação", "ação"},                          // UTF-8 unchanged
      {"pre\x80o \x93x\x94", "pre€o “x”"},
      {"\xC3\xA7\xE7", "Ã§ç"},                   // one bad byte: the whole text is 1252
      {"plain ascii", "plain ascii"},
  };
  for (const Case& c : kFallback) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(DecodeAnsiFallback(c.bytes), c.utf8);
  }
}

TEST(Strings, Quotes) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(QuotedStr("a\"b", '"'), "\"a\"\"b\"");

  struct Case {
    std::string in, out;
  };
  const Case kDequote[] = {
      {"'it''s'", "it's"}, {"'abc'", "abc"},   {"abc", "abc"},   {"'abc", "'abc"},
      {"'abc'def", "abc"}, {"''", ""},         {"", ""},         {"'a'''", "a'"},
      {"x'a'", "x'a'"},    {"''x", "''x"},
  };
  for (const Case& c : kDequote) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(AnsiDequotedStr(c.in, '\''), c.out);
  }
}

TEST(Strings, SplitString) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitString("a,,b", ","), (V{"a", "", "b"}));
  EXPECT_EQ(SplitString("a;b,c", ";,"), (V{"a", "b", "c"}));
  EXPECT_EQ(SplitString(",a,", ","), (V{"", "a", ""}));
  EXPECT_EQ(SplitString("abc", ","), (V{"abc"}));
  EXPECT_EQ(SplitString("", ","), V{});
}

TEST(Strings, ChangeLineBreak) {
  EXPECT_EQ(ChangeLineBreak("a\r\nb\nc\rd", "|"), "a|b|c|d");
  EXPECT_EQ(ChangeLineBreak("a\n\rb", "|"), "a||b");  // LF then CR: two breaks
  EXPECT_EQ(ChangeLineBreak("a\r\n\r\nb\r", "\r\n"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(ChangeLineBreak("x", ";"), "x");
}

}  // namespace
}  // namespace rtl
