#include "platform/db/sql_text_internal.h"

#include <cctype>

#include "platform/rtl/strings.h"

namespace db::detail {

namespace {

// When s[i] opens a quoted text or identifier, the index just after it (the end of the text
// for one left open); otherwise i. Inside '...' and "..." a backslash escapes the next byte
// (the server's default mode) and a doubled quote is one quote.
std::size_t SkipQuoted(const std::string& s, std::size_t i) {
  const char q = s[i];
  if (q != '\'' && q != '"' && q != '`') return i;
  std::size_t j = i + 1;
  while (j < s.size()) {
    if (s[j] == '\\' && q != '`') {
      j += 2;
    } else if (s[j] == q) {
      if (j + 1 < s.size() && s[j + 1] == q) {
        j += 2;
      } else {
        return j + 1;
      }
    } else {
      ++j;
    }
  }
  return s.size();
}

// When s[i] opens a comment, the index just after it (a line comment ends before its line
// break); otherwise i. "--" opens a comment only before a blank or a control character, as
// on the server ("1--1" is an expression).
std::size_t SkipComment(const std::string& s, std::size_t i) {
  const std::size_t n = s.size();
  const bool dashes = s[i] == '-' && i + 1 < n && s[i + 1] == '-' &&
                      (i + 2 >= n || static_cast<unsigned char>(s[i + 2]) <= ' ');
  if (s[i] == '#' || dashes) {
    const std::size_t e = s.find('\n', i);
    return e == std::string::npos ? n : e;
  }
  if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
    const std::size_t e = s.find("*/", i + 2);
    return e == std::string::npos ? n : e + 2;
  }
  return i;
}

// Letters, digits and "_"; bytes of UTF-8 sequences count as letters ("descrição").
bool IsNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '_' || u >= 0x80;
}

}  // namespace

TParsedSql ParseSqlParams(const std::string& sql) {
  TParsedSql out;
  out.Sql.reserve(sql.size());
  std::size_t i = 0;
  while (i < sql.size()) {
    std::size_t e = SkipQuoted(sql, i);
    if (e == i) e = SkipComment(sql, i);
    if (e != i) {
      out.Sql.append(sql, i, e - i);
      i = e;
      continue;
    }
    if (sql[i] == ':') {
      if (i + 1 < sql.size() && sql[i + 1] == ':') {
        out.Sql += ':';
        i += 2;
        continue;
      }
      std::size_t j = i + 1;
      while (j < sql.size() && IsNameByte(sql[j])) ++j;
      if (j > i + 1) {
        out.Occurrences.push_back(sql.substr(i + 1, j - i - 1));
        out.Sql += '?';
        i = j;
        continue;
      }
    }
    if (sql[i] == '?') ++out.Marks;
    out.Sql += sql[i++];
  }
  return out;
}

std::vector<std::string> SplitSqlScript(const std::string& script, const std::string& delimiter) {
  std::vector<std::string> out;
  std::size_t start = 0;
  bool hasCode = false;
  const auto emit = [&](std::size_t end) {
    if (hasCode) out.push_back(rtl::Trim(script.substr(start, end - start)));
  };
  std::size_t i = 0;
  while (i < script.size()) {
    std::size_t e = SkipQuoted(script, i);
    if (e != i) {
      hasCode = true;
      i = e;
      continue;
    }
    e = SkipComment(script, i);
    if (e != i) {
      i = e;
      continue;
    }
    if (!delimiter.empty() && script.compare(i, delimiter.size(), delimiter) == 0) {
      emit(i);
      i += delimiter.size();
      start = i;
      hasCode = false;
      continue;
    }
    if (static_cast<unsigned char>(script[i]) > ' ') hasCode = true;
    ++i;
  }
  emit(script.size());
  return out;
}

}  // namespace db::detail
