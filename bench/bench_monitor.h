// What the monitor's cycle benchmarks share: the private MariaDB of `scripts/mariadb env`
// (QV_DB_* variables), a scratch database made from db/schema/, and the count of what the
// monitor's own connection asked of the server in a tick, told twice: by the connection
// layer (every request: text statements, prepares, executions, closes, pings, connects) and
// by the server's status of that session (statements and executions, prepares, closes). The
// server's figure can never exceed the layer's; a tick that counted otherwise is refused.
// Header-only; each benchmark program includes it once.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sql_script.h"
#include "platform/rtl/files.h"

namespace qvbench {

inline std::string Env(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

inline void Conecta(db::TConnection& c, const std::string& banco) {
  c.BeforeConnect = nullptr;
  c.HostName = Env("QV_DB_HOST");
  c.Port = static_cast<unsigned>(std::stoul(Env("QV_DB_PORT").empty() ? "3306" : Env("QV_DB_PORT")));
  c.User = Env("QV_DB_USER");
  c.Password = Env("QV_DB_PASSWORD");
  c.Database = banco;
  c.Connect();
}

// The requests the server counted for the session of `c`, and the session's id.
inline long long PedidosDaSessao(db::TConnection& c, long long& sessao) {
  db::TQuery q(&c);
  q.SetSQL(
      "select connection_id(), (select sum(variable_value) from information_schema.session_status"
      " where variable_name in ('QUESTIONS', 'COM_STMT_PREPARE', 'COM_STMT_CLOSE',"
      " 'COM_STMT_RESET', 'COM_STMT_FETCH', 'COM_STMT_SEND_LONG_DATA'))");
  q.Open();
  sessao = q.Fields(0).AsLargeInt();
  return q.Fields(1).AsLargeInt();
}

// One tick's requests through the monitor's connection.
struct TPedidos {
  long long Camada = 0;  // counted by the connection layer
  long long Sessao = 0;  // counted by the server for the session; -1 when the tick changed it
};

// Runs `tick` and counts its requests through `c`, the monitor's connection. The server's
// count is read on the same session, before and after; its reading counts once on the
// server, the layer's not at all.
template <class F>
TPedidos ContaPedidos(db::TConnection& c, F&& tick) {
  long long sessaoAntes = 0, sessaoDepois = -1;
  const bool conectado = c.Connected();
  const long long servidorAntes = conectado ? PedidosDaSessao(c, sessaoAntes) : 0;
  const uint64_t camadaAntes = c.Counters().Total();
  tick();
  TPedidos p;
  p.Camada = static_cast<long long>(c.Counters().Total() - camadaAntes);
  const long long servidorDepois = c.Connected() ? PedidosDaSessao(c, sessaoDepois) : 0;
  p.Sessao = conectado && sessaoDepois == sessaoAntes ? servidorDepois - servidorAntes - 1 : -1;
  return p;
}

// Sets the counters of a tick over `empresas` companies on `state` (benchmark::State):
// `nome` per company as counted by the layer, `nome`_sessao as the server counted it (when
// the tick kept its session). False, with the state's error set, when the server saw more
// than the layer counted.
template <class State>
bool Relata(State& state, const std::string& nome, const TPedidos& p, int empresas) {
  state.counters[nome] = static_cast<double>(p.Camada) / empresas;
  if (p.Sessao >= 0) state.counters[nome + "_sessao"] = static_cast<double>(p.Sessao) / empresas;
  if (p.Sessao > p.Camada) {
    state.SkipWithError(("the server counted " + std::to_string(p.Sessao) +
                         " requests of the session, the connection layer " +
                         std::to_string(p.Camada))
                            .c_str());
    return false;
  }
  return true;
}

// Connects `erp` to a new database named `prefixo` + the process id, made from every
// db/schema/*.sql of `fontes` in order; gives its name.
inline std::string CriaBanco(db::TConnection& erp, const std::string& prefixo,
                             const std::string& fontes) {
  Conecta(erp, "");
  const std::string nome = prefixo + std::to_string(getpid());
  erp.ExecuteDirect("DROP DATABASE IF EXISTS `" + nome + "`");
  erp.ExecuteDirect("CREATE DATABASE `" + nome +
                    "` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
  erp.ExecuteDirect("USE `" + nome + "`");
  erp.Database = nome;
  for (const std::string& arquivo : rtl::FindFiles(fontes + "/db/schema", "*.sql")) {
    db::TSqlScript script(&erp);
    script.Script().SetText(rtl::ReadFileBytes(arquivo));
    script.Execute();
  }
  return nome;
}

}  // namespace qvbench
