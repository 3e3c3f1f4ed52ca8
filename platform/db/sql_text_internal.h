// Reading SQL text the way the server does for quotes and comments: named parameters and
// script statements. Only for this module's .cpp files and tests.
#pragma once

#include <string>
#include <vector>

namespace db::detail {

// `Sql` is the text with each ":name" replaced by "?" and each "::" by ":";
// `Occurrences` holds the name of each "?" in order (a repeated name appears each time);
// `Marks` counts the "?" written as such outside quotes and comments.
// Quotes ('...', "..." with backslash escapes and doubled quotes), backticks and comments
// ("-- " to the end of the line, "#" to the end of the line, "/* */") are copied unchanged.
struct TParsedSql {
  std::string Sql;
  std::vector<std::string> Occurrences;
  std::size_t Marks = 0;
};
TParsedSql ParseSqlParams(const std::string& sql);

// The statements of a script split at `delimiter` outside quotes, backticks and comments,
// trimmed of blanks; statements holding only blanks and comments are left out. An empty
// delimiter gives the whole script as one statement.
std::vector<std::string> SplitSqlScript(const std::string& script, const std::string& delimiter);

}  // namespace db::detail
