#include "platform/db/sql_script.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/sql_text_internal.h"

namespace db {

void TSqlScript::Execute() {
  if (!connection_ || !connection_->Connected()) throw EDatabaseError("Not connected");
  const std::vector<std::string> statements = detail::SplitSqlScript(script_.Text(), delimiter_);
  for (std::size_t i = 0; i < statements.size(); ++i) {
    try {
      connection_->ExecuteDirect(statements[i]);
    } catch (const EDatabaseError& e) {
      throw EDatabaseError(
          "Statement " + std::to_string(i + 1) + " failed: " + e.Message + "\n" + statements[i],
          e.ErrorCode);
    }
  }
}

}  // namespace db
