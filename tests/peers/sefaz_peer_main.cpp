// qv-sefaz-peer: the local tax authority (TSefazPeer) as a program, for scripts and the demo.
// It serves until SIGTERM or SIGINT; once listening it writes <state-dir>/servicos.ini (the
// services INI that points the component at it) and then <state-dir>/port, so a script that
// sees the port file can use both.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/peers/sefaz_peer.h"

namespace {

// Written beside and renamed, so a reader never sees half a file.
void Gravar(const std::filesystem::path& arquivo, const std::string& texto) {
  const std::filesystem::path temporario = arquivo.string() + ".tmp";
  {
    std::ofstream out(temporario, std::ios::binary | std::ios::trunc);
    out << texto;
    if (!out) throw std::runtime_error("cannot write " + temporario.string());
  }
  std::filesystem::rename(temporario, arquivo);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Local NF-e tax authority for tests and the demo"};
  int port = 0;
  std::string pki, stateDir, schemas;
  app.add_option("--port", port, "0: a free port chosen by the kernel")->default_val(0);
  app.add_option("--pki", pki, "folder of the test PKI (server.pem, server.key, ca.pem...)")
      ->required();
  app.add_option("--state-dir", stateDir,
                 "folder for the port file, the services INI and work files")
      ->required();
  app.add_option("--schemas", schemas, "official schemas folder (default: $QUORVANTIX_SCHEMAS)");
  CLI11_PARSE(app, argc, argv);
  if (port != 0) {
    std::fprintf(stderr,
                 "qv-sefaz-peer: the listener takes a port from the kernel; use --port 0 "
                 "and read %s/port\n",
                 stateDir.c_str());
    return 2;
  }

  // Blocked before the server thread starts, so that only sigwait below receives them.
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGTERM);
  sigaddset(&sinais, SIGINT);
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

  try {
    const std::filesystem::path estado(stateDir);
    std::filesystem::create_directories(estado);
    qvtest::TSefazPeerOptions o;
    o.CertFile = pki + "/server.pem";
    o.KeyFile = pki + "/server.key";
    o.CaFile = pki + "/ca.pem";
    o.OtherCompanyKeyFile = pki + "/other-client.key";
    o.OtherCompanyCertFile = pki + "/other-client.pem";
    o.SchemasDir = schemas;
    o.WorkDir = (estado / "work").string();
    qvtest::TSefazPeer peer(o);
    Gravar(estado / "servicos.ini", peer.ServicosIni());
    Gravar(estado / "port", std::to_string(peer.Port()) + "\n");
    std::printf("qv-sefaz-peer: listening on %s\n", peer.Url("/").c_str());
    std::fflush(stdout);
    int recebido = 0;
    sigwait(&sinais, &recebido);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv-sefaz-peer: %s\n", e.what());
    return 1;
  }
  return 0;
}
