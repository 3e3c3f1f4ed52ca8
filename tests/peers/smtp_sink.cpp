#include "tests/peers/smtp_sink.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "tests/peers/peers.h"

#ifndef QV_SOURCE_DIR
#define QV_SOURCE_DIR "."
#endif

namespace qvtest {

namespace fs = std::filesystem;

namespace {

// Debian's interpreter, where python3-aiosmtpd is installed (a python3 first on PATH may be
// another one).
constexpr const char* kPython = "/usr/bin/python3";

std::string LerSmtpSink(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string Script(const char* nome) { return std::string(QV_SOURCE_DIR) + "/tests/peers/" + nome; }

}  // namespace

struct TSmtpSink::Impl {
  fs::path pasta;
  pid_t pid = -1;
  int porta = 0;
};

bool TSmtpSink::Disponivel() {
  return access(kPython, X_OK) == 0 &&
         std::system((std::string(kPython) + " -c 'import aiosmtpd' > /dev/null 2>&1").c_str()) == 0;
}

std::string TSmtpSink::CA() { return PkiFile("ca.pem"); }

TSmtpSink::TSmtpSink(bool comTls) : impl_(std::make_unique<Impl>()) {
  std::random_device rd;
  impl_->pasta = fs::temp_directory_path() / ("qvsmtp-" + std::to_string(rd()));
  fs::create_directories(impl_->pasta);
  int canal[2];
  if (pipe(canal) != 0) throw std::runtime_error("smtp sink: pipe");
  std::vector<std::string> args = {kPython, Script("smtp_sink.py"), "--dir", impl_->pasta.string(), "--user",
                                   kUsuario, "--password", kSenha};
  if (comTls) {
    args.insert(args.end(), {"--cert", PkiFile("server.pem"), "--key", PkiFile("server.key")});
  } else {
    args.push_back("--no-tls");
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("smtp sink: fork");
  if (pid == 0) {
    // A caller that blocks SIGTERM for sigwait would hand the block down: the sink must stop.
    sigset_t nenhum;
    sigemptyset(&nenhum);
    sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    dup2(canal[1], STDOUT_FILENO);
    close(canal[0]);
    close(canal[1]);
    const int nulo = open("/dev/null", O_WRONLY);
    if (nulo >= 0) dup2(nulo, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(kPython, argv.data());
    _exit(127);
  }
  impl_->pid = pid;
  close(canal[1]);
  std::string linha;
  for (int tentativas = 0; tentativas < 200 && linha.find('\n') == std::string::npos; ++tentativas) {
    pollfd p{canal[0], POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[64];
    const ssize_t n = read(canal[0], buf, sizeof buf);
    if (n <= 0) break;
    linha.append(buf, static_cast<std::size_t>(n));
  }
  close(canal[0]);
  if (linha.rfind("PORT ", 0) != 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    impl_->pid = -1;
    throw std::runtime_error("smtp sink did not start (is python3-aiosmtpd installed?)");
  }
  impl_->porta = std::stoi(linha.substr(5));
}

TSmtpSink::~TSmtpSink() {
  if (impl_->pid > 0) {
    kill(impl_->pid, SIGTERM);
    waitpid(impl_->pid, nullptr, 0);
  }
  std::error_code ec;
  fs::remove_all(impl_->pasta, ec);
}

int TSmtpSink::Porta() const { return impl_->porta; }

std::vector<TSmtpMensagem> TSmtpSink::Mensagens() const {
  std::vector<fs::path> envs;
  for (const auto& e : fs::directory_iterator(impl_->pasta))
    if (e.path().extension() == ".env") envs.push_back(e.path());
  std::sort(envs.begin(), envs.end());
  std::vector<TSmtpMensagem> out;
  for (const fs::path& env : envs) {
    fs::path eml = env;
    eml.replace_extension(".eml");
    if (!fs::exists(eml)) continue;
    TSmtpMensagem m;
    m.Eml = LerSmtpSink(eml);
    std::istringstream linhas(LerSmtpSink(env));
    for (std::string l; std::getline(linhas, l);) {
      const std::size_t igual = l.find('=');
      if (igual == std::string::npos) continue;
      const std::string nome = l.substr(0, igual), valor = l.substr(igual + 1);
      if (nome == "mail_from") m.MailFrom = valor;
      if (nome == "rcpt") m.RcptTos.push_back(valor);
      if (nome == "tls") m.Tls = valor == "1";
      if (nome == "login") m.Login = valor;
    }
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<std::string> TSmtpSink::Autenticacoes() const {
  std::vector<std::string> out;
  std::istringstream linhas(LerSmtpSink(impl_->pasta / "auth.log"));
  for (std::string l; std::getline(linhas, l);)
    if (!l.empty()) out.push_back(l);
  return out;
}

std::string ResumoEmail(const std::string& eml) {
  std::random_device rd;
  const fs::path arquivo = fs::temp_directory_path() / ("qvmail-" + std::to_string(rd()) + ".eml");
  {
    std::ofstream f(arquivo, std::ios::binary);
    f << eml;
  }
  std::string out;
  FILE* p = popen((std::string(kPython) + " " + Script("email_resumo.py") + " '" + arquivo.string() + "' 2>&1").c_str(), "r");
  if (p != nullptr) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::error_code ec;
  fs::remove(arquivo, ec);
  return out;
}

}  // namespace qvtest
