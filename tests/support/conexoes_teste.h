// What the fault tests of the send journal share: breaking the database link, waiting for a
// dead sender's claim to run out. Header-only.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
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

// Returns once the claim on the rows of `tabela` that `onde` selects (their envio_reserva) is
// more than `segundos` old by the server's clock, as a sender judges it (`envio_reserva <
// now() - interval <segundos> second`), or `limite` has passed; a row without a claim counts
// as run out. Sleeps what the server says remains rather than asking again and again.
inline void EsperaReservaVencer(db::TConnection& teste, const std::string& tabela,
                                const std::string& onde, int segundos,
                                std::chrono::seconds limite = std::chrono::seconds(30)) {
  const std::string s = std::to_string(segundos);
  const auto fim = std::chrono::steady_clock::now() + limite;
  db::TQuery q(&teste);
  q.SetSQL("select coalesce(min(envio_reserva < now() - interval " + s + " second), 1),"
           " coalesce(max(timestampdiff(microsecond, now(6), envio_reserva + interval " + s +
           " + 1 second)), 0) from " + tabela + " where " + onde);
  for (;;) {
    q.Open();
    const bool vencida = q.Fields(0).AsInteger() == 1;
    const std::int64_t resta = q.Fields(1).AsLargeInt();
    q.Close();
    if (vencida || std::chrono::steady_clock::now() > fim) return;
    // The server's second turns a little after ours may: at least a millisecond at a time.
    std::this_thread::sleep_for(std::chrono::microseconds(std::max<std::int64_t>(resta, 1000)));
  }
}

}  // namespace qvtest
