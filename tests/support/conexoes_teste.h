// What the fault tests that break the database link share. Header-only.
#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace qvtest {

// Kills every session of `teste`'s database but `teste`'s own: what a dropped link does to
// the code under test. Safe from a peer's thread while the main thread waits for its answer.
inline void DerrubaConexoes(db::TConnection& teste) {
  db::TQuery q(&teste);
  q.SetSQL(
      "select id from information_schema.processlist where db = database()"
      " and id <> connection_id()");
  q.Open();
  std::vector<std::string> ids;
  for (q.First(); !q.Eof(); q.Next()) ids.push_back(q.Fields(0).AsString());
  q.Close();
  for (const std::string& id : ids) teste.ExecuteDirect("KILL CONNECTION " + id);
}

}  // namespace qvtest
