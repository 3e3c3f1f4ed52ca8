// The monitor program run as a second process by a test: a sender that is killed midway, a
// fresh start after it, or a rival sender on the same row. Header-only; POSIX.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace qvtest
