// TSqlScript: runs a script of SQL statements, one by one, as text on a TConnection (for
// schemas and migrations). Points to the connection without owning it; one thread at a time.
#pragma once

#include <string>

#include "platform/rtl/string_list.h"

namespace db {

class TConnection;

class TSqlScript {
public:
  TSqlScript() = default;
  explicit TSqlScript(TConnection* connection) : connection_(connection) {}

  void SetConnection(TConnection* connection) { connection_ = connection; }
  TConnection* Connection() const { return connection_; }
  rtl::TStringList& Script() { return script_; }
  // Ends a statement outside quotes, backticks and comments ("-- ", "#", "/* */"); ";" by
  // default. An empty delimiter makes the whole script one statement.
  const std::string& Delimiter() const { return delimiter_; }
  void SetDelimiter(const std::string& delimiter) { delimiter_ = delimiter; }

  // Runs the statements in order, skipping those holding only blanks and comments. Stops at
  // the first failure with EDatabaseError "Statement <n> failed: <server message>" followed
  // by a line with the statement's text, and the server's errno; the statements before it
  // stay done. "Not connected" when there is no open connection.
  void Execute();

private:
  TConnection* connection_ = nullptr;
  rtl::TStringList script_;
  std::string delimiter_ = ";";
};

}  // namespace db
