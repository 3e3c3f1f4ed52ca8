#include "platform/rtl/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace rtl {
namespace {

using Lines = std::vector<std::string>;

Lines Items(const TStringList& l) { return Lines(l.begin(), l.end()); }

TStringList ListOf(const Lines& lines) {
  TStringList l;
  for (const std::string& s : lines) l.Add(s);
  return l;
}

TEST(StringList, TextSplitsOnAnyLineBreakAndJoinsWithCrLf) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case kCases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two breaks
      {"\r\n", {""}},
      {"", {}},
      {"x=1\r\ny = a=b \n", {"x=1", "y = a=b "}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TStringList l;
    l.Add("old");
    l.SetText(c.text);
    EXPECT_EQ(Items(l), c.lines);
  }
  EXPECT_EQ(ListOf({"a", "b"}).Text(), "a\r\nb\r\n");
  EXPECT_EQ(ListOf({"", ""}).Text(), "\r\n\r\n");
  EXPECT_EQ(TStringList().Text(), "");
}

TEST(StringList, SetDelimitedText) {
  struct Case {
    std::string text;
    char delimiter;
    bool strict;
    Lines lines;
  };
  const Case kCases[] = {
      {"a,b,c", ',', false, {"a", "b", "c"}},
      {"a b,c", ',', false, {"a", "b", "c"}},  // blanks separate too
      {"a b,c", ',', true, {"a b", "c"}},
      {"  a , b  ", ',', false, {"a", "b"}},
      {"  a , b  ", ',', true, {"  a ", " b  "}},
      {"a,,b", ',', false, {"a", "", "b"}},
      {"a,,b", ',', true, {"a", "", "b"}},
      {",a", ',', true, {"", "a"}},
      {"a,", ',', false, {"a", ""}},
      {"a,", ',', true, {"a", ""}},
      {"\"a b\",c", ',', false, {"a b", "c"}},
      {"\"say \"\"hi\"\"\",x", ',', false, {"say \"hi\"", "x"}},
      {"\"a,b\";c", ';', true, {"a,b", "c"}},
      {"\"\",x", ',', false, {"", "x"}},
      {"\"open", ',', false, {"open"}},  // unterminated quote runs to the end
      {"\"ab\"cd,e", ',', false, {"ab", "cd", "e"}},
      {"a\"b,c", ',', false, {"a\"b", "c"}},  // a quote inside a field is text
      {"01;Ação;;R$ 1,00", ';', true, {"01", "Ação", "", "R$ 1,00"}},
      {"", ',', false, {}},
      {"   ", ',', false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("[" + c.text + "] strict=" + std::to_string(c.strict));
    TStringList l;
    l.SetDelimiter(c.delimiter);
    l.SetStrictDelimiter(c.strict);
    l.Add("old");
    l.SetDelimitedText(c.text);
    EXPECT_EQ(Items(l), c.lines);
  }
}

TEST(StringList, DelimitedTextQuotesWhatWouldNotReadBack) {
  struct Case {
    Lines lines;
    bool strict;
    std::string text;
  };
  const Case kCases[] = {
      {{"a", "b"}, false, "a,b"},
      {{"a b", "c"}, false, "\"a b\",c"},
      {{"a b", "c"}, true, "a b,c"},
      {{"a,b", "x"}, true, "\"a,b\",x"},
      {{"say \"hi\""}, true, "\"say \"\"hi\"\"\""},
      {{"a", "", "b"}, false, "a,,b"},
      {{""}, false, "\"\""},
      {{}, false, ""},
      {{"tab\there"}, false, "\"tab\there\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    TStringList l = ListOf(c.lines);
    l.SetStrictDelimiter(c.strict);
    EXPECT_EQ(l.DelimitedText(), c.text);
    TStringList back;
    back.SetStrictDelimiter(c.strict);
    back.SetDelimitedText(c.text);
    EXPECT_EQ(Items(back), c.lines);
  }
}

TEST(StringList, CommaTextIgnoresTheListsDelimiterSettings) {
  TStringList l;
  l.SetDelimiter(';');
  l.SetQuoteChar('\'');
  l.SetStrictDelimiter(true);
  l.SetCommaText("a b,'c',\"d,e\"");
  EXPECT_EQ(Items(l), (Lines{"a", "b", "'c'", "d,e"}));
  EXPECT_EQ(l.CommaText(), "a,b,'c',\"d,e\"");
  EXPECT_EQ(l.Delimiter(), ';');
  EXPECT_EQ(l.QuoteChar(), '\'');
  EXPECT_TRUE(l.StrictDelimiter());
  EXPECT_EQ(l.DelimitedText(), "a;b;'''c''';d,e");
}

TEST(StringList, NamesAndValues) {
  TStringList l;
  l.SetText("CNPJ=12345678000195\r\nUrl=http://h/p?a=1&b=2\r\nsem separador\r\nVazio=\r\n=anon");

  EXPECT_EQ(l.Values("cnpj"), "12345678000195");
  EXPECT_EQ(l.Values("URL"), "http://h/p?a=1&b=2");  // value keeps its inner "="
  EXPECT_EQ(l.Values("Vazio"), "");
  EXPECT_EQ(l.Values("Ausente"), "");
  EXPECT_EQ(l.Values("sem separador"), "");
  EXPECT_EQ(l.IndexOfName("ausente"), -1);
  EXPECT_EQ(l.IndexOfName("vazio"), 3);
  EXPECT_EQ(l.IndexOfName("CNP"), -1);  // a prefix of a name is not the name
  EXPECT_EQ(l.Names(1), "Url");
  EXPECT_EQ(l.Names(2), "");
  EXPECT_EQ(l.Names(4), "");
  EXPECT_EQ(l.ValueFromIndex(1), "http://h/p?a=1&b=2");
  EXPECT_EQ(l.ValueFromIndex(2), "");
  EXPECT_EQ(l.ValueFromIndex(4), "anon");
  EXPECT_EQ(l.ValueFromIndex(l.IndexOfName("ausente")), "");
  EXPECT_THROW(l.ValueFromIndex(5), EArgumentOutOfRangeException);

  l.SetValues("URL", "x");   // replaced in place, under the new spelling
  l.SetValues("Novo", "1");  // appended
  l.SetValues("cnpj", "");   // deleted
  l.SetValues("Ausente", "");
  EXPECT_EQ(Items(l), (Lines{"URL=x", "sem separador", "Vazio=", "=anon", "Novo=1"}));

  TStringList colon;
  colon.SetNameValueSeparator(':');
  colon.SetText("Host: a=b\r\nPort:80");
  EXPECT_EQ(colon.Values("host"), " a=b");
  EXPECT_EQ(colon.Values("Port"), "80");

  TStringList exact;
  exact.SetCaseSensitive(true);
  exact.SetText("Chave=1\r\nchave=2");
  EXPECT_EQ(exact.Values("chave"), "2");
  EXPECT_EQ(exact.Values("CHAVE"), "");
  EXPECT_EQ(exact.IndexOf("chave=2"), 1);
  EXPECT_EQ(exact.IndexOf("CHAVE=2"), -1);
}

TEST(StringList, IndexOfIgnoresCaseOfAccentedLetters) {
  TStringList l = ListOf({"Nota", "AÇÃO", "ação"});
  EXPECT_EQ(l.IndexOf("NOTA"), 0);
  EXPECT_EQ(l.IndexOf("ação"), 1);  // the first equal one
  EXPECT_EQ(l.IndexOf("acao"), -1);
  EXPECT_EQ(l.IndexOf(""), -1);
}

TEST(StringList, SortedListsAndDuplicates) {
  const Lines input = {"pera", "Banana", "abacate", "banana", "Ágata", "uva"};
  struct Case {
    TDuplicates duplicates;
    Lines expected;
  };
  const Case kCases[] = {
      {dupIgnore, {"abacate", "Ágata", "Banana", "pera", "uva"}},
      {dupAccept, {"abacate", "Ágata", "banana", "Banana", "pera", "uva"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.duplicates);
    TStringList l;
    l.SetSorted(true);
    l.SetDuplicates(c.duplicates);
    for (const std::string& s : input) l.Add(s);
    EXPECT_EQ(Items(l), c.expected);
    int index = -1;
    EXPECT_TRUE(l.Find("BANANA", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(l.Find("caju", index));
    EXPECT_EQ(index, c.duplicates == dupAccept ? 4 : 3);  // where it would go
    EXPECT_EQ(l.IndexOf("PERA"), c.duplicates == dupAccept ? 4 : 3);
    EXPECT_EQ(l.IndexOf("caju"), -1);
  }

  TStringList strict;
  strict.SetSorted(true);
  strict.SetDuplicates(dupError);
  strict.Add("a");
  try {
    strict.Add("A");
    FAIL() << "duplicate accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "String list does not allow duplicates");
  }
  EXPECT_EQ(strict.Count(), 1);

  TStringList ignore;
  ignore.SetSorted(true);
  EXPECT_EQ(ignore.Add("b"), 0);
  EXPECT_EQ(ignore.Add("a"), 0);
  EXPECT_EQ(ignore.Add("B"), 1);  // ignored: the index of the existing "b"
  EXPECT_EQ(ignore.Count(), 2);

  // Case-sensitive: both spellings stay, lower case first.
  TStringList cs;
  cs.SetCaseSensitive(true);
  cs.SetSorted(true);
  for (const std::string& s : input) cs.Add(s);
  EXPECT_EQ(Items(cs), (Lines{"abacate", "Ágata", "banana", "Banana", "pera", "uva"}));
  EXPECT_EQ(cs.IndexOf("BANANA"), -1);
  cs.SetCaseSensitive(false);  // re-sorts; equal items keep their order
  EXPECT_EQ(Items(cs), (Lines{"abacate", "Ágata", "banana", "Banana", "pera", "uva"}));

  TStringList later = ListOf({"c", "a", "b"});
  later.SetSorted(true);
  EXPECT_EQ(Items(later), (Lines{"a", "b", "c"}));
  EXPECT_THROW(later.Insert(0, "x"), Exception);
  EXPECT_THROW(later.Set(0, "x"), Exception);
  EXPECT_THROW(later.Move(0, 2), Exception);
  EXPECT_EQ(Items(later), (Lines{"a", "b", "c"}));
  later.SetValues("b", "2");  // added in order
  later.SetValues("b", "1");  // replaced, and moved to where its new text sorts
  EXPECT_EQ(Items(later), (Lines{"a", "b", "b=1", "c"}));
}

TEST(StringList, SortAndCustomSort) {
  TStringList l = ListOf({"10", "9", "Zé", "zebra", "eva", "100", "Éden"});
  l.Sort();
  EXPECT_EQ(Items(l), (Lines{"10", "100", "9", "Éden", "eva", "Zé", "zebra"}));
  l.CustomSort([](const std::string& a, const std::string& b) {
    return static_cast<int>(a.size()) - static_cast<int>(b.size());
  });
  // By byte length, equal lengths keeping their order.
  EXPECT_EQ(Items(l), (Lines{"9", "10", "100", "eva", "Zé", "Éden", "zebra"}));
  EXPECT_FALSE(l.Sorted());
}

TEST(StringList, EditingAndIndexErrors) {
  TStringList l = ListOf({"a", "b", "c"});
  l.Insert(0, "x");
  l.Insert(4, "y");
  EXPECT_EQ(Items(l), (Lines{"x", "a", "b", "c", "y"}));
  l.Move(0, 4);
  EXPECT_EQ(Items(l), (Lines{"a", "b", "c", "y", "x"}));
  l.Move(3, 0);
  EXPECT_EQ(Items(l), (Lines{"y", "a", "b", "c", "x"}));
  l.Exchange(0, 4);
  l.Delete(2);
  l.Set(1, "A");
  EXPECT_EQ(Items(l), (Lines{"x", "A", "c", "y"}));
  l.AddStrings(l);
  EXPECT_EQ(l.Count(), 8);

  TStringList copy = l;
  copy.Set(0, "changed");
  EXPECT_EQ(l[0], "x");

  const struct {
    const char* what;
    void (*call)(TStringList&);
  } kBad[] = {
      {"Strings(-1)", [](TStringList& s) { (void)s.Strings(-1); }},
      {"[Count]", [](TStringList& s) { (void)s[s.Count()]; }},
      {"Set(Count)", [](TStringList& s) { s.Set(s.Count(), "z"); }},
      {"Insert(Count+1)", [](TStringList& s) { s.Insert(s.Count() + 1, "z"); }},
      {"Insert(-1)", [](TStringList& s) { s.Insert(-1, "z"); }},
      {"Delete(Count)", [](TStringList& s) { s.Delete(s.Count()); }},
      {"Exchange(0,Count)", [](TStringList& s) { s.Exchange(0, s.Count()); }},
      {"Move(0,Count)", [](TStringList& s) { s.Move(0, s.Count()); }},
      {"Names(Count)", [](TStringList& s) { (void)s.Names(s.Count()); }},
  };
  for (const auto& b : kBad) {
    SCOPED_TRACE(b.what);
    TStringList s = ListOf({"a", "b"});
    try {
      b.call(s);
      ADD_FAILURE() << "no exception";
    } catch (const EArgumentOutOfRangeException& e) {
      EXPECT_EQ(e.Message, "Argument out of range");
    }
    EXPECT_EQ(Items(s), (Lines{"a", "b"}));
  }
}

TEST(StringList, Files) {
  qvtest::TTempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const Case kCases[] = {
      {"cp1252.txt", "a\xE7\xE3o\r\npre\x80o", {"ação", "pre€o"}},
      {"utf8.txt", "ação\nÃ§", {"ação", "Ã§"}},
      {"bom.txt", "\xEF\xBB\xBF" "ação\r\n", {"ação"}},
      {"bom1252.txt", "\xEF\xBB\xBF" "a\xE7o", {"aço"}},
      {"empty.txt", "", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    qvtest::WriteFile(dir.File(c.name), c.bytes);
    TStringList l;
    l.LoadFromFile(dir.File(c.name));
    EXPECT_EQ(Items(l), c.lines);
  }

  const TStringList out = ListOf({"ação", "", "x"});
  out.SaveToFile(dir.File("out.txt"));
  EXPECT_EQ(qvtest::ReadFile(dir.File("out.txt")), "a\xC3\xA7\xC3\xA3o\r\n\r\nx\r\n");
  ListOf({"y"}).SaveToFile(dir.File("out.txt"));  // replaced, not appended
  EXPECT_EQ(qvtest::ReadFile(dir.File("out.txt")), "y\r\n");

  const std::string missing = dir.File("nope.txt");
  TStringList kept = ListOf({"kept"});
  try {
    kept.LoadFromFile(missing);
    FAIL() << "missing file loaded";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message, "Cannot open file \"" + missing + "\". No such file or directory");
  }
  EXPECT_EQ(Items(kept), Lines{"kept"});

  const std::string noFolder = dir.File("no/such/folder/out.txt");
  try {
    out.SaveToFile(noFolder);
    FAIL() << "saved into a missing folder";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message, "Cannot create file \"" + noFolder + "\". No such file or directory");
  }
  EXPECT_THROW(out.SaveToFile(dir.Path()), EFCreateError);  // a folder is not writable as a file
}

}  // namespace
}  // namespace rtl
