// What the monitor's cycle benchmarks share: the private MariaDB of `scripts/mariadb env`
// (QV_DB_* variables), a scratch database made from db/schema/, and the server's count of
// statements. Header-only; each benchmark program includes it once.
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

// The server's global count of statements.
inline long long Perguntas(db::TConnection& c) {
  db::TQuery q(&c);
  q.SetSQL("show global status like 'Questions'");
  q.Open();
  return std::stoll(q.Fields(1).AsString());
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
