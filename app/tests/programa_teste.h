// The monitor program run as a second process by a test: a sender that is killed midway, a
// fresh start after it, or a rival sender on the same row. Header-only; POSIX.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/connection.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "tests/support/test_database.h"
#include "tests/support/test_support.h"

namespace qvtest {

// Starts `exe` with `argumentos` in the folder `trabalho`, with QUORVANTIX_SETTINGS at
// `configuracao`; its standard output and error go to the file `saida`. The child's pid.
inline pid_t IniciaPrograma(const std::string& exe, const std::string& trabalho,
                            const std::string& configuracao, const std::string& saida,
                            const std::vector<std::string>& argumentos) {
  std::vector<std::string> args = {exe};
  args.insert(args.end(), argumentos.begin(), argumentos.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int fd = ::open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::dup2(fd, 1) < 0 || ::dup2(fd, 2) < 0 || ::chdir(trabalho.c_str()) != 0)
      ::_exit(126);
    ::setenv("QUORVANTIX_SETTINGS", configuracao.c_str(), 1);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  return pid;
}

// Waits for the child: its exit status, -SIGNAL when killed, 999 when it had to be killed
// after `limite`.
inline int EsperaPrograma(pid_t pid, std::chrono::seconds limite = std::chrono::seconds(60)) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  int estado = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &estado, WNOHANG);
    if (r == pid) break;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > fim) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &estado, 0);
      return 999;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFSIGNALED(estado)) return -WTERMSIG(estado);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// The server account 'pelix' the program starts with (the password `senha` + "-pelix"), made
// anew under the server's lock of the accounts, held until ApagaContasPrograma: another test
// run on the same server waits for it rather than drop them under this one.
inline void CriaContaPrograma(db::TConnection& teste, const std::string& senha) {
  LockServerAccounts();
  teste.ExecuteDirect("DROP USER IF EXISTS 'pelix'@'%', 'monitor'@'%'");
  teste.ExecuteDirect("CREATE USER 'pelix'@'%' IDENTIFIED BY '" + senha + "-pelix'");
  teste.ExecuteDirect("GRANT ALL ON *.* TO 'pelix'@'%' WITH GRANT OPTION");
}

// Readies the program to run against database `banco` of the test server (QV_DB_*): the
// program folder `pasta` gets the executable `exe`, the working folder `trabalho` its ERP.INI,
// and the settings file `configuracao` the accounts' passwords (`senha` + "-pelix" and
// + "-monitor") and the claim's time-out after what it holds. Creates the server account
// 'pelix' on `teste`: the test needs RESOURCE_LOCK conta_monitor and ApagaContasPrograma at
// its end.
inline void PreparaPrograma(db::TConnection& teste, const std::string& banco,
                            const std::string& exe, const std::string& pasta,
                            const std::string& trabalho, const std::string& configuracao,
                            const std::string& senha, int reservaSegundos) {
  CriaContaPrograma(teste, senha);
  const std::string copia = rtl::IncludeTrailingPathDelimiter(pasta) + "quorvantix-monitor";
  WriteFile(copia, ReadFile(exe));
  ::chmod(copia.c_str(), 0700);
  rtl::ForceDirectories(trabalho);
  rtl::TMemIniFile ini(rtl::IncludeTrailingPathDelimiter(trabalho) + "ERP.INI");
  for (const char* chave : {"HOST", "PORT"}) {
    const char* v = std::getenv((std::string("QV_DB_") + chave).c_str());
    ini.WriteString("MONITOR", chave, v ? v : "");
  }
  ini.WriteString("MONITOR", "DATABASE", banco);
  ini.UpdateFile();
  WriteFile(configuracao, ReadFile(configuracao) + "\n[monitor]\nsenha_pelix=" + senha +
                              "-pelix\nsenha_monitor=" + senha + "-monitor\n[envio]\nreserva=" +
                              std::to_string(reservaSegundos) + "\n");
  ::chmod(configuracao.c_str(), 0600);
}

// Drops the server accounts PreparaPrograma made and the program's start-up added, and lets
// the accounts' lock go; a failure is not raised (the next PreparaPrograma drops them first).
inline void ApagaContasPrograma(db::TConnection& teste) {
  try {
    teste.ExecuteDirect("DROP USER IF EXISTS 'pelix'@'%', 'monitor'@'%'");
  } catch (const std::exception&) {
  }
  UnlockServerAccounts();
}

}  // namespace qvtest
