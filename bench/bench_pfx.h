// The key of the benchmarks that sign: the test PKI's client.pfx ($QUORVANTIX_PKI/client.pfx,
// else the pki folder of the build the program sits in); when neither exists a throw-away
// RSA-2048 PFX is made with the openssl command. And the floor of every signing figure: the
// same key's RSA signature with OpenSSL's EVP calls alone, never through the project's
// facade, so that no change of the facade moves a floor. Header-only: each benchmark is one
// program.
#pragma once

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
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

// The key pair of a PFX, loaded with OpenSSL alone.
class TChave {
public:
  TChave(const std::string& pfx, const std::string& senha) {
    OSSL_PROVIDER_load(nullptr, "legacy");
    OSSL_PROVIDER_load(nullptr, "default");
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pfx.data());
    PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(pfx.size()));
    const bool aberto = p12 != nullptr && PKCS12_parse(p12, senha.c_str(), &chave_, &cert_, nullptr) == 1;
    PKCS12_free(p12);
    if (!aberto) throw std::runtime_error("the bench PFX does not open");
  }
  ~TChave() {
    EVP_PKEY_free(chave_);
    X509_free(cert_);
  }
  TChave(const TChave&) = delete;
  TChave& operator=(const TChave&) = delete;

  // One RSA PKCS#1 v1.5 SHA-1 signature of the bytes, its contexts made for the call.
  std::string Assinar(const std::string& dados) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string assinatura(static_cast<size_t>(EVP_PKEY_get_size(chave_)), '\0');
    size_t tamanho = assinatura.size();
    const bool ok =
        EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave_) == 1 &&
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                       reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) throw std::runtime_error("EVP_DigestSign failed");
    assinatura.resize(tamanho);
    return assinatura;
  }

  // One RSA verification with the certificate's public key.
  bool Verificar(const std::string& dados, const std::string& assinatura) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok =
        EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, X509_get0_pubkey(cert_)) == 1 &&
        EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(assinatura.data()),
                         assinatura.size(), reinterpret_cast<const unsigned char*>(dados.data()),
                         dados.size()) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
  }

private:
  EVP_PKEY* chave_ = nullptr;
  X509* cert_ = nullptr;
};

// The SHA-1 digest of the bytes with EVP alone.
inline std::string DigestSHA1(const std::string& dados) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned tamanho = 0;
  if (EVP_Digest(dados.data(), dados.size(), md, &tamanho, EVP_sha1(), nullptr) != 1)
    throw std::runtime_error("EVP_Digest failed");
  return std::string(reinterpret_cast<const char*>(md), tamanho);
}

// The floor of the signing benchmarks: `vezes` bare RSA-2048 SHA-1 signatures per iteration
// with the bench key, of a canonical SignedInfo's size (560 bytes). `State` is
// benchmark::State (a template keeps this header free of the library's).
template <class State, class NaoOtimizar>
inline void AssinaturaRSANua(State& state, const std::string& senha, NaoOtimizar naoOtimizar,
                             int vezes = 1) {
  const TChave chave(PfxDoBench(senha), senha);
  const std::string dados(560, 'x');
  for (auto _ : state)
    for (int i = 0; i < vezes; ++i) {
      std::string assinatura = chave.Assinar(dados);
      naoOtimizar(assinatura);
    }
}

}  // namespace bench
