// The key of the benchmarks that sign: the test PKI's client.pfx ($QUORVANTIX_PKI/client.pfx,
// else the pki folder of the build the program sits in); when neither exists a throw-away
// RSA-2048 PFX is made with the openssl command. Header-only: each benchmark is one program.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "fiscal/core/dfe_ssl.h"
#include "platform/rtl/files.h"

namespace bench {

inline std::string PfxGerado(const std::string& senha) {
  char modelo[] = "/tmp/qv-bench-pfx-XXXXXX";
  const char* pasta = mkdtemp(modelo);
  if (pasta == nullptr) throw std::runtime_error("mkdtemp failed");
  const std::string p = pasta;
  const std::string comando =
      "openssl req -x509 -newkey rsa:2048 -nodes -keyout " + p + "/k.pem -out " + p +
      "/c.pem -days 2 -subj '/CN=EMPRESA BENCH:12345678000195' 2>/dev/null && "
      "openssl pkcs12 -export -inkey " + p + "/k.pem -in " + p + "/c.pem -out " + p +
      "/b.pfx -passout pass:" + senha + " 2>/dev/null";
  const int rc = std::system(comando.c_str());
  std::string pfx = rc == 0 ? rtl::ReadFileBytes(p + "/b.pfx") : std::string();
  std::error_code ec;
  std::filesystem::remove_all(p, ec);
  if (pfx.empty()) throw std::runtime_error("openssl could not make a PFX");
  return pfx;
}

// The PFX bytes; `senha` is the test PKI's password, given to a generated one too.
inline std::string PfxDoBench(const std::string& senha) {
  namespace fs = std::filesystem;
  std::string pasta;
  if (const char* env = std::getenv("QUORVANTIX_PKI"); env != nullptr && *env != '\0') {
    pasta = env;
  } else {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) pasta = (exe.parent_path().parent_path() / "pki").string();
  }
  const std::string arquivo = pasta + "/client.pfx";
  if (!pasta.empty() && rtl::FileExists(arquivo)) return rtl::ReadFileBytes(arquivo);
  return PfxGerado(senha);
}

// The SSL facade on OpenSSL and libxml2 with that PFX loaded.
inline void ConfigurarSSL(dfe::TDFeSSL& ssl, const std::string& senha) {
  ssl.SetSSLCryptLib(dfe::cryOpenSSL);
  ssl.SetSSLXmlSignLib(dfe::xsLibXml2);
  ssl.SetDadosPFX(PfxDoBench(senha));
  ssl.SetSenha(senha);
  ssl.CarregarCertificado();
}

// The floor of the signing benchmarks: one bare RSA-2048 SHA-1 signature per iteration,
// through the facade with the bench key, of a canonical SignedInfo's size (560 bytes).
// `State` is benchmark::State (a template keeps this header free of the library's).
template <class State, class NaoOtimizar>
inline void AssinaturaRSANua(State& state, const std::string& senha, NaoOtimizar naoOtimizar) {
  dfe::TDFeSSL ssl;
  ConfigurarSSL(ssl, senha);
  const std::string dados(560, 'x');
  for (auto _ : state) {
    std::string assinatura = ssl.CalcHash(dados, dfe::dgstSHA1, dfe::outBinary, true);
    naoOtimizar(assinatura);
  }
}

}  // namespace bench
